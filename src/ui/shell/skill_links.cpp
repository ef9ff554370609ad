#include "ui/shell/skill_links.h"

#include "engine/skills/skill_databases.h"
#include "engine/skills/skill_tables.h"

namespace tessel {

namespace {

// The wiki pages are named after the skill's wiki name; the build search takes
// its display name; the official wiki also knows every skill by its number.
const QString GuildWarsWikiPattern = QStringLiteral("https://wiki.guildwars.com/wiki/%wikistr2%");
const QString SecondWikiPattern = QStringLiteral("https://guildwars.fandom.com/wiki/%wikistr2%");
const QString BuildSearchPattern =
    QStringLiteral("https://gwpvx.fandom.com/wiki/Special:Search?search=%escstr%");
const QString SkillLookupPattern = QStringLiteral("https://wiki.guildwars.com/wiki/Game_link:Skill_%id%");

} // namespace

QString skillLinkAddress(SkillLink link, const SkillRecord& skill, const SkillDatabaseSettings& database) {
    switch (link) {
    case SkillLink::WikiPage:
        return database.wikiShow.isEmpty() ? QString() : skillWikiAddress(database.wikiShow, skill);
    case SkillLink::WikiEdit:
        return database.wikiEdit.isEmpty() ? QString() : skillWikiAddress(database.wikiEdit, skill);
    case SkillLink::GuildWarsWiki:
        return skillWikiAddress(GuildWarsWikiPattern, skill);
    case SkillLink::SecondWiki:
        return skillWikiAddress(SecondWikiPattern, skill);
    case SkillLink::BuildSearch:
        return skillWikiAddress(BuildSearchPattern, skill);
    case SkillLink::SkillLookup:
        return skillWikiAddress(SkillLookupPattern, skill);
    }
    return {};
}

} // namespace tessel
