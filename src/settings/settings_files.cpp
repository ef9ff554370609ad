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
    for (int i = 0; i < FileCount; ++i) {
        IniFile& ini = files_[static_cast<std::size_t>(i)];
        if (!ini.load(folder_ + u'/' + fileName(static_cast<File>(i))))
            loadErrors_.append(ini.errorString());
    }
}

bool SettingsFiles::saveAll(QString* error) {
    bool ok = true;
    for (IniFile& ini : files_) {
        if (!ini.isModified() || ini.save())
            continue;
        if (ok && error)
            *error = ini.errorString();
        ok = false;
    }
    return ok;
}

} // namespace tessel
