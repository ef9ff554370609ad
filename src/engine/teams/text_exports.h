#pragma once

// Texts for forums, wikis and chats made from skill templates, team builds and
// equipment templates. Lines are separated by CR LF; a character's description
// keeps its own line feeds. Unknown ids show as the tables' error texts and
// never read outside a table.

#include "engine/equipment/equipment_template.h"
#include "engine/skills/skill_template.h"
#include "engine/teams/team.h"

#include <QString>

namespace tessel {

class AttributeTable;
class ProfessionTable;
class SkillTable;
struct ItemDatabase;
struct Settings;
struct TeamEngines;

// The eight skill names in bar order, one a line; an empty slot (or a skill the
// table lacks) shows the name of skill 0.
QString skillNamesText(const SkillTemplate& skillTemplate, const SkillTable& skills);

// "12 Fire Magic, 9 Energy Storage": the attribute entries from rank 12 down to
// 1, entries of one rank in template order; "None" when no entry has a rank of
// 1 to 12.
QString attributeListText(const SkillTemplate& skillTemplate, const AttributeTable& attributes);

// "[build prof=Primary/Secondary Attr=12 ...][Skill]...[/build]" with the
// professions' Team Builder names, the attributes' wiki names without blanks and
// the skills' wiki names. No line break.
QString wikiBuildTag(const SkillTemplate& skillTemplate, const SkillTable& skills,
                     const AttributeTable& attributes, const ProfessionTable& professions);

// One line a character: "[[Name@rank]" for each skill, the rank being the
// character's rank with bonus in the skill's attribute ("[[Name]" when it has
// none, as for a character without attribute entries).
QString teamSkillNamesText(const Team& team, const SkillTable& skills, const ItemDatabase& items);

// How the forum text sets the character titles and the skill bars.
struct ForumTextSettings {
    int titleSize = 15;        // font size of the titles
    bool boldOnly = false;     // titles bold only, without a size tag
    bool simpleBBCode = false; // skill bars as plain name lists, not wiki build tags

    static ForumTextSettings from(const Settings& settings);
};

// The BBCode text of the whole team: per character its title, its name and
// description (when it has a description), its skill code, its equipment and
// weapon set codes, and its skill bar. Equipment that names another profession
// than the character's primary asks through the engines' message service
// whether to strip it; Cancel leaves out only that code's line.
QString teamForumText(const Team& team, const TeamEngines& engines, const ForumTextSettings& settings);

// One line per program slot the template holds: the item's full name.
QString equipItemsText(const ItemDatabase& items, const EquipmentTemplate& equipment);

// One block per program slot the template holds: the item's name, then the
// names of its inscription, prefix or insignia, and suffix or rune, one a line.
// Blocks are separated by an empty line.
QString equipPartsText(const ItemDatabase& items, const EquipmentTemplate& equipment);

// One block per program slot the template holds: the item's full name, then
// its stats for the template's profession, each line as "· stat". Blocks are
// separated by an empty line.
QString equipStatsText(const ItemDatabase& items, const EquipmentTemplate& equipment);

} // namespace tessel
