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

void check(bool condition) {
    if (!condition)
        std::abort();
}

// Takes the entries by value and returns the copy with every entry removed whose key matches
// case-insensitively; for example, "fuzzkey" and "FuzzKey" both go.
Entries without(Entries entries, const QString& key) {
    std::erase_if(entries,
                  [&key](const auto& entry) { return entry.first.compare(key, Qt::CaseInsensitive) == 0; });
    return entries;
}

// Writes one key and checks the file read again from its bytes.
void checkWrite(const tessel::IniFile& original, const QString& section) {
    const QString key = QStringLiteral("FuzzKey");
    // The value holds a space, a comma, '=', ';' and brackets, which the writer must keep from
    // being read back as file syntax. The original file's section count fills %1.
    const QString value = QStringLiteral("v a,l=ue;[x] %1").arg(original.sectionNames().size());
    tessel::IniFile changed = original;
    // A write the file refuses is not a failure; nothing is checked in that case.
    if (!changed.writeString(section, key, value))
        return;
    // The file is read again from the written bytes rather than from the in-memory copy, so the
    // serialized form itself is tested.
    const tessel::IniFile reread = tessel::IniFile::fromBytes(changed.toBytes());
    check(reread.readString(section, key) == value);
    // Only the original section names are compared. In the written section every entry except the
    // key must be unchanged; every other section must be identical.
    for (const QString& name : original.sectionNames()) {
        if (name.compare(section, Qt::CaseInsensitive) == 0)
            check(without(reread.sectionEntries(name), key) == without(original.sectionEntries(name), key));
        else
            check(reread.sectionEntries(name) == original.sectionEntries(name));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const tessel::IniFile ini = tessel::IniFile::fromBytes(bytes);
    // A file that was only read must write back byte for byte and must not count as modified.
    check(ini.toBytes() == bytes);
    check(!ini.isModified());

    tessel::Settings settings;
    tessel::readSettings(ini, settings);
    // Whatever the file holds, the settings read from it must stay in range: port 1 to 65535,
    // BBCode size 1 to 32, each title rank 0 to 12, and at most MaxChannelBookmarks bookmarks.
    check(settings.port >= 1 && settings.port <= 65535);
    check(settings.gwBbcodeSize >= 1 && settings.gwBbcodeSize <= 32);
    for (const tessel::TitleRankSetting& title : tessel::readTitleSettings(ini))
        check(title.rank >= 0 && title.rank <= 12);
    (void)tessel::readViewSettings(ini);
    check(tessel::readChannelBookmarks(ini).bookmarks.size() <= tessel::MaxChannelBookmarks);

    const QStringList sections = ini.sectionNames();
    // With no sections, only the write into a new section below runs.
    if (!sections.isEmpty()) {
        checkWrite(ini, sections.front());
        tessel::IniFile erased = ini;
        // Erasing a section that exists must succeed, and the section must be gone once the file
        // is read again from bytes.
        check(erased.eraseSection(sections.front()));
        check(!tessel::IniFile::fromBytes(erased.toBytes()).hasSection(sections.front()));
    }
    // Also exercises a section that may not exist yet, so the write may have to create it.
    checkWrite(ini, QStringLiteral("Fuzz Section"));
    return 0;
}
