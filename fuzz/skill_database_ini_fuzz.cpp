// The .ini of a skill database, and the wiki addresses made from it. What was
// read, written back into the file in place of its [Menu] and [Wiki] sections,
// reads back equal; an address has every placeholder filled.
#include "engine/skills/skill_databases.h"
#include "engine/skills/skill_tables.h"
#include "settings/ini_file.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

bool sameSettings(const tessel::SkillDatabaseSettings& a, const tessel::SkillDatabaseSettings& b) {
    return a.menuName == b.menuName && a.menuHint == b.menuHint &&
           a.showGuildWarsWiki == b.showGuildWarsWiki && a.showSecondWiki == b.showSecondWiki &&
           a.wikiShow == b.wikiShow && a.wikiEdit == b.wikiEdit;
}

QString flag(bool on) {
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

void checkAddress(const QString& pattern, const tessel::SkillRecord& skill) {
    const QString address = tessel::skillWikiAddress(pattern, skill);
    for (const char* placeholder : {"%wikistr%", "%wikistr2%", "%escstr%", "%escstr2%", "%id%"})
        check(!address.contains(QLatin1String(placeholder)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const tessel::IniFile ini = tessel::IniFile::fromBytes(bytes);
    const tessel::SkillDatabaseSettings settings = tessel::readSkillDatabaseSettings(ini);

    // The same file with its database settings written anew: its encoding and
    // line ends stay, the values go through the writer.
    tessel::IniFile written = ini;
    written.eraseSection(u"Menu");
    written.eraseSection(u"Wiki");
    check(written.writeString(u"Menu", u"Name", settings.menuName));
    check(written.writeString(u"Menu", u"Hint", settings.menuHint));
    check(written.writeString(u"Wiki", u"ShowGWW", flag(settings.showGuildWarsWiki)));
    check(written.writeString(u"Wiki", u"ShowWikia", flag(settings.showSecondWiki)));
    check(written.writeString(u"Wiki", u"WikiShow", settings.wikiShow));
    check(written.writeString(u"Wiki", u"WikiEdit", settings.wikiEdit));
    check(sameSettings(tessel::readSkillDatabaseSettings(tessel::IniFile::fromBytes(written.toBytes())),
                       settings));

    // A name with quote marks, which the addresses write as "%22".
    tessel::SkillRecord skill;
    skill.id = 2356;
    skill.name = QStringLiteral("\"Finish Him!\"");
    skill.wikiName = QStringLiteral("Finish Him");
    checkAddress(settings.wikiShow, skill);
    checkAddress(settings.wikiEdit, skill);
    return 0;
}
