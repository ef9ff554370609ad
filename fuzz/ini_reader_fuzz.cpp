// Settings file bytes -> IniFile. An unchanged file must give back its bytes;
// a written key must read back, and every other section must read as before.
#include "settings/bookmark_settings.h"
#include "settings/ini_file.h"
#include "settings/settings.h"
#include "settings/title_settings.h"
#include "settings/view_settings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

using Entries = std::vector<std::pair<QString, QString>>;

void Check(bool condition) {
    if (!condition)
        std::abort();
}

Entries Without(Entries entries, const QString& key) {
    std::erase_if(entries,
                  [&key](const auto& entry) { return entry.first.compare(key, Qt::CaseInsensitive) == 0; });
    return entries;
}

// Writes one key and checks the file read again from its bytes.
void CheckWrite(const tessel::IniFile& original, const QString& section) {
    const QString key = QStringLiteral("FuzzKey");
    const QString value = QStringLiteral("v a,l=ue;[x] %1").arg(original.sectionNames().size());
    tessel::IniFile changed = original;
    if (!changed.writeString(section, key, value))
        return;
    const tessel::IniFile reread = tessel::IniFile::fromBytes(changed.toBytes());
    Check(reread.readString(section, key) == value);
    for (const QString& name : original.sectionNames()) {
        if (name.compare(section, Qt::CaseInsensitive) == 0)
            Check(Without(reread.sectionEntries(name), key) == Without(original.sectionEntries(name), key));
        else
            Check(reread.sectionEntries(name) == original.sectionEntries(name));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const tessel::IniFile ini = tessel::IniFile::fromBytes(bytes);
    Check(ini.toBytes() == bytes);
    Check(!ini.isModified());

    tessel::TSettings settings;
    tessel::ReadSettings(ini, settings);
    Check(settings.Port >= 1 && settings.Port <= 65535);
    Check(settings.GWBBcodeSize >= 1 && settings.GWBBcodeSize <= 32);
    for (const tessel::TitleRankSetting& title : tessel::ReadTitleSettings(ini))
        Check(title.rank >= 0 && title.rank <= 12);
    (void)tessel::ReadViewSettings(ini);
    Check(tessel::ReadChannelBookmarks(ini).bookmarks.size() <= tessel::kMaxChannelBookmarks);

    const QStringList sections = ini.sectionNames();
    if (!sections.isEmpty()) {
        CheckWrite(ini, sections.front());
        tessel::IniFile erased = ini;
        Check(erased.eraseSection(sections.front()));
        Check(!tessel::IniFile::fromBytes(erased.toBytes()).hasSection(sections.front()));
    }
    CheckWrite(ini, QStringLiteral("Fuzz Section"));
    return 0;
}
