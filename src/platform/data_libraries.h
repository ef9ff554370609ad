#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>

namespace tessel {

// The data libraries beside the program: resource files that stand in for the
// Windows resource DLLs. A resource is found by library, type name and numeric
// id ("csv.dll", "CSV", 6). Each set of libraries maps its files under a root
// of its own, so several sets (tests, a reload after an update) never collide.
class DataLibraries {
public:
    explicit DataLibraries(QString folder);
    ~DataLibraries();
    DataLibraries(const DataLibraries&) = delete;
    DataLibraries& operator=(const DataLibraries&) = delete;

    // Every library the program needs, in the order the start-up checks them.
    static const QStringList& requiredFiles();
    // The libraries loaded at start-up, in loading order (file-type icons are
    // loaded later, by the associations).
    static const QStringList& startupLoadOrder();

    const QString& folder() const { return folder_; }

    // The first required file that is missing from the folder, or empty.
    QString firstMissingFile() const;

    // Loads one library by file name; true when it is (or already was) loaded.
    bool load(const QString& fileName);
    // Releases one library; its resources are gone until it is loaded again.
    void unload(const QString& fileName);
    // Unloads and loads again, for a library file that was replaced on disk.
    bool reload(const QString& fileName);
    bool isLoaded(const QString& fileName) const;

    // The bytes of a resource, or nothing when the library is not loaded or has
    // no such resource.
    std::optional<QByteArray> resource(const QString& fileName, const QString& type, int id) const;

    // The version text a library carries ("2.0.0.0"), or empty when it has none.
    static QString versionOf(const QString& libraryFile);

private:
    QString rootOf(const QString& fileName) const;

    QString folder_;
    QString root_;
    std::map<QString, QString> loaded_; // file name -> mapped file path
};

} // namespace tessel
