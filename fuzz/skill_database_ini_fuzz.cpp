// The .ini of a skill database, and the wiki addresses made from it.
#include "engine/skills/skill_databases.h"
#include "engine/skills/skill_tables.h"
#include "settings/ini_file.h"

#include <QByteArray>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const tessel::SkillDatabaseSettings settings =
        tessel::readSkillDatabaseSettings(tessel::IniFile::fromBytes(bytes));
    tessel::SkillRecord skill;
    skill.id = 2356;
    skill.name = QStringLiteral("\"Finish Him!\"");
    skill.wikiName = QStringLiteral("Finish Him");
    (void)tessel::skillWikiAddress(settings.wikiShow, skill);
    (void)tessel::skillWikiAddress(settings.wikiEdit, skill);
    return 0;
}
