#pragma once

#include <QDir>
#include <QString>
#include <QStringList>
#include <optional>

namespace tessel {

// The Wine prefix the game runs in. It stands in for the Windows registry (the
// prefix's system.reg and user.reg) and for the Windows folders (drive_c, the
// dosdevices links, the user's documents).
class WinePrefix {
public:
    enum class Hive { LocalMachine, CurrentUser };

    // The prefix named by $WINEPREFIX, else $HOME/.wine.
    WinePrefix();
    explicit WinePrefix(QString prefixFolder);

    const QString& folder() const { return folder_; }

    // A string value (REG_SZ or REG_EXPAND_SZ, unexpanded) of a registry key, or
    // nothing when the key, the value or a string of that name is missing. Key and
    // value names compare case-insensitively; an empty value name reads the key's
    // default value. Local-machine keys under "Software" are also looked up under
    // "Software\Wow6432Node", where 32-bit programs write on 64-bit prefixes.
    std::optional<QString> readRegistryString(Hive hive, const QString& keyPath,
                                              const QString& valueName) const;
    // Whether the key exists (with values of its own or only with subkeys).
    bool hasKey(Hive hive, const QString& keyPath) const;

    // The Unix path of an absolute Windows path ("C:\..." or "C:/..."): C: is the
    // prefix's drive_c, other drives follow the prefix's dosdevices links, and Z:
    // is the root folder when the prefix has no link for it. Each component that
    // exists is matched case-insensitively against the disk; the rest is kept as
    // written. Empty for anything that is not an absolute path on a drive.
    QString toUnixPath(const QString& windowsPath) const;

    // The user's documents folders that exist, in this order: the prefix
    // user's Documents (or "My Documents"), then the real home's documents folder.
    QStringList documentsFolders() const;

private:
    QString registryFile(Hive hive) const;
    QString driveRoot(QChar letter) const;

    QString folder_;
};

// The path of the entry in a folder whose name equals the given one ignoring
// case (an exact match preferred), restricted to the given kinds; empty when
// there is none. Windows names are case-insensitive, Linux names are not.
QString findEntryIgnoringCase(const QString& folder, const QString& name,
                              QDir::Filters kinds = QDir::AllEntries);

} // namespace tessel
