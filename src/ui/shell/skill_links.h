#pragma once

#include <QString>
#include <cstdint>

namespace tessel {

struct SkillDatabaseSettings;
struct SkillRecord;

// The web pages the skill menu opens for a skill.
enum class SkillLink : std::uint8_t {
    WikiPage,      // the database's wiki page pattern
    WikiEdit,      // the database's wiki edit pattern
    GuildWarsWiki, // the official Guild Wars wiki
    SecondWiki,    // the community's Guild Wars wiki
    BuildSearch,   // builds that use the skill
    SkillLookup,   // the skill by its number
};

// The address of that page for the skill; empty when the database gives no
// pattern for it. The caller opens only http and https addresses.
QString skillLinkAddress(SkillLink link, const SkillRecord& skill, const SkillDatabaseSettings& database);

} // namespace tessel
