/*
 * Opens the five settings files of one folder at construction and later writes back the ones that
 * changed. Each file's slot in files_ is its File value, so fileName and the constructor agree on
 * which name belongs to which slot.
 */
#include "settings/settings_files.h"

namespace tessel {

QString SettingsFiles::fileName(File file) {
    switch (file) {
    case File::Bookmarks:
        return QStringLiteral("bookmarks.ini");
    case File::Settings:
        return QStringLiteral("settings.ini");
    case File::Titles:
        return QStringLiteral("titles.ini");
    case File::Updates:
        return QStringLiteral("updates.ini");
    case File::View:
        return QStringLiteral("view.ini");
    }
    return {};
}

SettingsFiles::SettingsFiles(const QString& folder) : folder_(folder) {
    // Load failures are collected, not returned, so construction always completes: an unreadable
    // titles.ini adds its error and the other files still load.
    for (int i = 0; i < FileCount; ++i) {
        IniFile& ini = files_[static_cast<std::size_t>(i)];
        if (const Result<void> loaded = ini.load(folder_ + u'/' + fileName(static_cast<File>(i))); !loaded)
            loadErrors_.append(loaded.error());
    }
}

Result<void> SettingsFiles::saveAll() {
    Result<void> result;
    for (IniFile& ini : files_) {
        if (!ini.isModified())
            continue;
        // Every file is tried; the first failure is the one reported.
        if (Result<void> saved = ini.save(); !saved && result)
            result = std::move(saved);
    }
    return result;
}

} // namespace tessel
