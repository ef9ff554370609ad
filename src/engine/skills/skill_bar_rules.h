#pragma once

#include "engine/skills/attribute_ranks.h"
#include "engine/skills/skill_tables.h"
#include "engine/skills/skill_template.h"
#include "platform/result.h"

#include <QString>
#include <map>
#include <vector>

namespace tessel {

class AttributeTable;
struct ItemDatabase;

// The rules the skill editor keeps on a bar. Slots are 0-based here.

// Slot `changed` just got a new skill. Empties every slot whose skill belongs
// to a profession other than none, the primary and the secondary. With
// checkSkills it then keeps the bar to one elite skill, three PvE-only skills
// and no duplicates (a Luxon and a Kurzick form count as one skill; the
// skill with id 3 may fill several slots), preferring the changed slot's
// skill (a changed slot outside 0 to 7 prefers none). Returns the slots
// emptied (set to 0), ascending. Ids the table does not know are left alone.
std::vector<int> enforceSkillRules(const SkillTable& skills, SkillTemplate& bar, int changed,
                                   bool checkSkills);

// "Used campaigns": the names of campaigns 1 to 4, in that order, that a bar
// skill belongs to, joined by ", "; "None" when there are none.
QString usedCampaignsText(const SkillTemplate& bar, const SkillTable& skills, const CampaignTable& campaigns);

// "Used attributes": the bar skills counted per attribute (skills without an
// attribute and empty slots left out), largest count first (equal counts in
// the order they first appear), as "2× Healing Prayers, 1× Divine Favor";
// "None" when there are none. With shorten the names are shortened
// (shortenAttributeNames), for a label that would be too wide.
QString usedAttributesText(const SkillTemplate& bar, const SkillTable& skills,
                           const AttributeTable& attributes, bool shorten);

// The attribute panels of the editor, as attribute ids. primary: the primary
// profession's primary attribute, then its other attributes in id order;
// secondary: the secondary profession's attributes that are not its primary
// attribute, in id order (none without a secondary).
struct AttributePanels {
    static constexpr int MaxPrimary = 5;
    static constexpr int MaxSecondary = 4;

    std::vector<int> primary;
    std::vector<int> secondary;

    bool operator==(const AttributePanels&) const = default;
};

// The panels of two professions (ids 0 to 10; secondary 0, or the primary
// again, for none), from the attributes 0 to 50 whose profession key is the
// profession's key in the item database's profession table. Fails with a
// message naming the profession when a profession is not in that table, the
// primary has no primary attribute, or a profession has more attributes
// than its panels hold.
Result<AttributePanels> attributePanels(const AttributeTable& attributes, const ItemDatabase& items,
                                        int primary, int secondary);

// The template with its attribute list rebuilt from the panels: every panel
// attribute whose base rank (by attribute id) is at least 1, in panel order
// (primary panels first). Ranks of attributes without a panel are dropped;
// a rank above 15, which no code can hold, is written as 15.
SkillTemplate withPanelRanks(const SkillTemplate& bar, const AttributePanels& panels,
                             const std::map<int, int>& baseRanks);

// The points the template's base ranks cost (attributePointCost of each).
PointsSpent attributePointsSpent(const SkillTemplate& bar);

// The rank text the skill popup gets for a skill of an attribute: "0" for
// no attribute (−1) and Lightbringer (−3), "0..10" for Sunspear (−2), "0..12"
// for Luxon and Kurzick (−4, −5), "0..10" below −5; otherwise the attribute's
// effective rank (base + bonus) when it has a panel (effectiveRanks holds
// exactly those), else "0".
QString attributeRankText(int attribute, const std::map<int, int>& effectiveRanks);

} // namespace tessel
