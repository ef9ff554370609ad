#pragma once

#include "settings/ini_file.h"

#include <QString>
#include <QStringList>
#include <array>

namespace tessel {

// The five settings files of the settings folder, open for the whole run.
class SettingsFiles {
public:
    enum class File { Bookmarks, Settings, Titles, Updates, View };
    static constexpr int FileCount = 5;

    // Reads the five files from the folder. Missing files are empty; a file that
    // exists but cannot be read is listed in loadErrors() and is not written back.
    explicit SettingsFiles(const QString& folder);

    const QString& folder() const { return folder_; }
    static QString fileName(File file);

    IniFile& file(File which) { return files_[static_cast<std::size_t>(which)]; }
    const IniFile& file(File which) const { return files_[static_cast<std::size_t>(which)]; }
    IniFile& bookmarks() { return file(File::Bookmarks); }
    IniFile& settings() { return file(File::Settings); }
    IniFile& titles() { return file(File::Titles); }
    IniFile& updates() { return file(File::Updates); }
    IniFile& view() { return file(File::View); }
    const IniFile& bookmarks() const { return file(File::Bookmarks); }
    const IniFile& settings() const { return file(File::Settings); }
    const IniFile& titles() const { return file(File::Titles); }
    const IniFile& updates() const { return file(File::Updates); }
    const IniFile& view() const { return file(File::View); }

    const QStringList& loadErrors() const { return loadErrors_; }

    // Writes every changed file. Goes on after a failure so that the other files
    // are not lost, and fails with the first failure's text.
    Result<void> saveAll();

private:
    QString folder_;
    std::array<IniFile, FileCount> files_;
    QStringList loadErrors_;
};

} // namespace tessel
