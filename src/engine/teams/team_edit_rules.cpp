/*
 * Carries out the team editor's rules on copies of characters. Each edit copies the affected
 * characters, changes the copy and returns it, or returns nothing when nothing would change. Rank
 * edits run the attribute list through cleanAttributes before and after the change, so a wheel
 * step never leaves duplicates, zero ranks or attributes the professions cannot raise. A lone
 * character is wrapped by teamOf into a one-character team, so the team-level rank and bonus
 * questions can be asked about it as character 1. The cell geometry, ribbon and foreign-skill
 * checks only read the team and tables.
 */
#include "engine/teams/team_edit_rules.h"

#include "engine/base/base_tables.h"
#include "engine/base/game_ids.h"
#include "engine/equipment/item_database.h"
#include "engine/skills/attribute_ranks.h"
#include "engine/skills/skill_description.h"
#include "engine/skills/skill_engine.h"
#include "engine/skills/skill_tables.h"
#include "engine/teams/team_character.h"

#include <algorithm>

namespace tessel {

namespace {

constexpr int BarSlots = SkillTemplate::SlotCount;
// Highest bonus the bonus block holds; withBonus clamps requests to 0..7.
constexpr int MaxBonus = 7;
// The ribbon keeps this many attributes after sorting; the lowest weights are cut.
constexpr int RibbonLength = 9;

bool inTeam(const Team& team, int row) {
    // The count is clamped to the array size, so a count above MaxCharacters never admits a row
    // past the array. A count of 0 or below admits no row.
    return row >= 0 && row < std::min(team.count, Team::MaxCharacters);
}

bool onBar(int position) {
    return position >= 0 && position < BarSlots;
}

// The profession's key in the profession table; empty for no profession.
QString professionKey(const ItemDatabase& items, int profession) {
    // Ids outside First..Last give an empty key, for which primaryAttributeOf finds no attribute.
    if (profession < Profession::First || profession > Profession::Last)
        return {};
    const ProfessionRecord* record = items.professions.find(profession);
    return record ? record->key : QString();
}

// The character alone as character 1 of a team, for the team's questions.
Team teamOf(const TeamCharacter& character) {
    Team team;
    // Count 1 makes characterRank and characterBonus accept character number 1.
    team.count = 1;
    team.characters[0] = character;
    return team;
}

// The primary attribute of the profession with this key, or Attribute::None.
int primaryAttributeOf(const AttributeTable& attributes, const QString& key) {
    // The empty-key test ends the loop at once, so "no profession" never matches a record whose
    // profession key is empty.
    for (int id = 0; id <= Attribute::MaxId && !key.isEmpty(); ++id) {
        const AttributeRecord* record = attributes.find(id);
        if (record && record->isPrimary && record->professionKey == key)
            return id;
    }
    return Attribute::None;
}

// The character with the attribute at this rank and its list cleaned; none
// when the list is full and has no place for the attribute.
std::optional<TeamCharacter> withRank(const WheelEngines& engines, const TeamCharacter& character,
                                      int attribute, int rank, const QString& primaryKey,
                                      const QString& secondaryKey) {
    TeamCharacter changed = character;
    SkillTemplate& bar = changed.skillTemplate;
    // Cleaning first merges duplicates, so find_if hits the one entry whose rank counts. It also
    // frees the slots of dropped entries before the fullness check below.
    cleanAttributes(bar, engines.attributes, primaryKey, secondaryKey);
    auto end = bar.attributes.begin() + bar.attributeCount;
    auto entry = std::find_if(bar.attributes.begin(), end,
                              [&](const AttributeRank& e) { return e.attributeId == attribute; });
    if (entry != end) {
        // An existing entry takes even rank 0; the second clean then removes it. A rank of 0 for
        // an absent attribute adds nothing.
        entry->rank = rank;
    } else if (rank > 0) {
        if (bar.attributeCount >= SkillTemplate::MaxAttributes)
            return std::nullopt;
        bar.attributes[bar.attributeCount++] = AttributeRank{attribute, rank};
    }
    cleanAttributes(bar, engines.attributes, primaryKey, secondaryKey);
    return changed;
}

std::optional<TeamCharacter> withBonus(const WheelEngines& engines, const TeamCharacter& character,
                                       int attribute, int bonus) {
    const int current = characterBonus(engines.items, teamOf(character), 1, attribute);
    bonus = std::clamp(bonus, 0, MaxBonus);
    TeamCharacter changed = character;
    // Nothing is returned when the clamped bonus equals the current one. For example, bonus 7
    // stepped up clamps back to 7. Nothing is also returned when setCharacterBonus refuses an
    // attribute outside the primary profession's block.
    if (bonus == current || !setCharacterBonus(engines.items, changed, attribute, bonus))
        return std::nullopt;
    return changed;
}

// Alt: the next rank in the step's direction whose description text differs.
std::optional<int> breakpointRank(const WheelEngines& engines, const TeamCharacter& character, int skillId,
                                  int rank, int bonus, int step) {
    auto text = [&](int r) {
        // Texts are compared at the effective rank r + bonus. For example, with rank 5 and bonus 2
        // the current text is the one for 7.
        return composeSkillDescription(engines.skills, engines.lists, engines.attributes, skillId,
                                       QString::number(r + bonus), character.skillTemplate.primary, 0)
            .text;
    };
    const QString current = text(rank);
    if (step > 0) {
        for (int r = rank + 1; r <= MaxBaseRank; ++r) {
            if (text(r) != current)
                return r;
        }
        return std::nullopt;
    }
    // Going down starts one below the rank, capped so a rank above MaxBaseRank starts at
    // MaxBaseRank. Once a differing text is found, it walks on down while that text repeats. For
    // example, with texts A at ranks 0–3, B at 4–6 and C at 7, from rank 7 it reaches B at 6,
    // walks to 4 and returns 4.
    for (int r = std::min(rank, MaxBaseRank + 1) - 1; r >= 0; --r) {
        const QString found = text(r);
        if (found == current)
            continue;
        while (r > 0 && text(r - 1) == found)
            --r;
        return r;
    }
    return std::nullopt;
}

} // namespace

void cleanAttributes(SkillTemplate& bar, const AttributeTable& attributes, const QString& primaryKey,
                     const QString& secondaryKey) {
    // The stored count is clamped to the array, so an out-of-range count reads no slot beyond it.
    const int count = std::clamp(bar.attributeCount, 0, static_cast<int>(bar.attributes.size()));
    std::vector<AttributeRank> kept;
    for (int i = 0; i < count; ++i) {
        const AttributeRank entry = bar.attributes[i];
        auto same = std::find_if(kept.begin(), kept.end(),
                                 [&](const AttributeRank& k) { return k.attributeId == entry.attributeId; });
        if (same != kept.end())
            same->rank = entry.rank;
        else
            kept.push_back(entry);
    }
    // Zero ranks are erased after merging. A duplicate whose last rank is 0 therefore drops the
    // attribute, even when an earlier entry had a rank.
    std::erase_if(kept, [&](const AttributeRank& entry) {
        return entry.rank == 0 || !canRaiseAttribute(attributes, entry.attributeId, primaryKey, secondaryKey);
    });
    // The array is cleared first so slots beyond the new count keep no old entries.
    bar.attributes = {};
    bar.attributeCount = static_cast<int>(kept.size());
    std::copy(kept.begin(), kept.end(), bar.attributes.begin());
}

void cleanAttributes(const ItemDatabase& items, SkillTemplate& bar) {
    cleanAttributes(bar, items.attributes, professionKey(items, bar.primary),
                    professionKey(items, bar.secondary));
}

std::optional<SkillCell> skillCellAt(QPoint point, int rowCount) {
    if (point.x() < 0 || point.y() < 0)
        return std::nullopt;
    if (point.x() % CellWidth == CellWidth - 1 || point.y() % CellHeight > 64)
        return std::nullopt;
    // For example, point (140, 70) gives 140 mod 66 = 8 and 70 mod 68 = 2, so it lands in row 1,
    // position 2.
    const SkillCell cell{point.y() / CellHeight, point.x() / CellWidth};
    if (cell.row >= rowCount || !onBar(cell.position))
        return std::nullopt;
    return cell;
}

QRect skillCellRect(SkillCell cell) {
    return QRect(CellWidth * cell.position, CellHeight * cell.row, 64, 64);
}

std::vector<CharacterChange> dropSkill(const Team& team, DragSource source, SkillCell target, bool ctrl) {
    if (!inTeam(team, target.row) || !onBar(target.position))
        return {};
    // The target's character is copied first; targetSkill refers into that copy, not into the
    // team.
    CharacterChange targetChange{target.row, team.characters[target.row]};
    int& targetSkill = targetChange.character.skillTemplate.skills[target.position];
    if (source.row == -1) {
        // A list drop of the skill the cell already holds returns no change at all.
        if (targetSkill == source.skillId)
            return {};
        targetSkill = source.skillId;
        return {targetChange};
    }
    if (!inTeam(team, source.row) || !onBar(source.position))
        return {};
    // Within one row both cells live in the same copy, so a single change carries the swap.
    if (source.row == target.row) {
        if (source.position == target.position)
            return {};
        auto& skills = targetChange.character.skillTemplate.skills;
        skills[source.position] = skills[target.position];
        // The moved skill comes from the drag source's skillId, not from the team.
        skills[target.position] = source.skillId;
        return {targetChange};
    }
    // The target's old skill is saved before it is overwritten, so the source copy can take it in
    // a swap.
    const int old = targetSkill;
    targetSkill = source.skillId;
    if (ctrl)
        return {targetChange};
    CharacterChange sourceChange{source.row, team.characters[source.row]};
    sourceChange.character.skillTemplate.skills[source.position] = old;
    // The source row's change comes first, the target's second.
    return {sourceChange, targetChange};
}

std::vector<CharacterChange> dropSkillOffBar(const Team& team, DragSource source, bool ctrl) {
    // A list source has row −1, which inTeam rejects, so only a dragged bar skill without Ctrl is
    // emptied (set to 0).
    if (ctrl || !inTeam(team, source.row) || !onBar(source.position))
        return {};
    CharacterChange change{source.row, team.characters[source.row]};
    change.character.skillTemplate.skills[source.position] = 0;
    return {change};
}

std::optional<TeamCharacter> wheelAttribute(const WheelEngines& engines, const TeamCharacter& character,
                                            int skillId, WheelModifier modifier, int step, bool overscroll) {
    if (step == 0)
        return std::nullopt;
    // Any wheel delta counts as one notch in its direction.
    step = step > 0 ? 1 : -1;
    const QString primaryKey = professionKey(engines.items, character.skillTemplate.primary);
    const QString secondaryKey = professionKey(engines.items, character.skillTemplate.secondary);
    const bool primaryAttribute = modifier == WheelModifier::Ctrl || modifier == WheelModifier::ShiftCtrl;
    int attribute = Attribute::None;
    if (primaryAttribute) {
        attribute = primaryAttributeOf(engines.attributes, primaryKey);
    } else if (const SkillRecord* skill = engines.skills.skills().find(skillId)) {
        attribute = skill->attribute;
    }
    if (attribute < 0 || !canRaiseAttribute(engines.attributes, attribute, primaryKey, secondaryKey))
        return std::nullopt;

    const Team single = teamOf(character);
    // A template with no attribute entries counts as rank 0 here.
    const int rank = characterRank(single, 1, attribute).value_or(0);
    const int bonus = characterBonus(engines.items, single, 1, attribute);
    // Both Shift variants change only the bonus and ignore overscroll; Alt uses the breakpoint
    // search.
    switch (modifier) {
    case WheelModifier::Shift:
    case WheelModifier::ShiftCtrl:
        return withBonus(engines, character, attribute, bonus + step);
    case WheelModifier::Alt: {
        const std::optional<int> next = breakpointRank(engines, character, skillId, rank, bonus, step);
        if (!next)
            return std::nullopt;
        return withRank(engines, character, attribute, *next, primaryKey, secondaryKey);
    }
    case WheelModifier::None:
    case WheelModifier::Ctrl:
        break;
    }
    // For example, with overscroll at rank 12 and bonus 3, a notch up returns the character with
    // bonus 4. Without overscroll the clamp below keeps 12 and nothing is returned.
    if (overscroll && step < 0 && rank == 0)
        return withBonus(engines, character, attribute, bonus - 1);
    if (overscroll && step > 0 && rank == MaxBaseRank)
        return withBonus(engines, character, attribute, bonus + 1);
    const int next = std::clamp(rank + step, 0, MaxBaseRank);
    // A notch down at rank 0, or up at MaxBaseRank, clamps to the same rank and returns nothing.
    if (next == rank)
        return std::nullopt;
    return withRank(engines, character, attribute, next, primaryKey, secondaryKey);
}

AttributeRibbon attributeRibbon(const ItemDatabase& items, const AttributeTable& attributes, const Team& team,
                                int row) {
    if (!inTeam(team, row))
        return {};
    const SkillTemplate& bar = team.characters[row].skillTemplate;
    const QString primaryKey = professionKey(items, bar.primary);
    const QString secondaryKey = professionKey(items, bar.secondary);
    struct Entry {
        const AttributeRecord* record;
        int rank;
        int bonus;
        int weight;
    };
    std::vector<Entry> entries;
    // Attributes are visited by rising id; the stable sort keeps that order among equal weights.
    for (int id = 0; id <= Attribute::MaxId; ++id) {
        if (!canRaiseAttribute(attributes, id, primaryKey, secondaryKey))
            continue;
        const AttributeRecord* record = attributes.find(id);
        // Rows are 0-based, but characterRank and characterBonus number characters from 1.
        const int rank = characterRank(team, row + 1, id).value_or(0);
        const int bonus = characterBonus(items, team, row + 1, id);
        // An attribute with neither rank nor bonus is left out of the ribbon.
        if (rank + bonus == 0)
            continue;
        const bool primary = record->professionKey == primaryKey;
        // For example, the primary attribute at rank 0 weighs 1000. A primary-profession attribute
        // at rank 8 weighs 108, and a secondary one at rank 12 weighs 12. So with ranks up to 12,
        // the primary profession always sorts ahead.
        const int weight = primary ? (record->isPrimary ? 1000 : rank + 100) : rank;
        entries.push_back({record, rank, bonus, weight});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.weight > b.weight; });
    if (entries.size() > RibbonLength)
        entries.resize(RibbonLength);

    AttributeRibbon ribbon;
    QStringList parts;
    for (const Entry& entry : entries) {
        QString part = entry.record->name + QStringLiteral(": ") + QString::number(entry.rank);
        if (entry.bonus > 0)
            part += u'+' + QString::number(entry.bonus);
        parts << part;
        // Only the base rank costs points; the bonus is free.
        ribbon.points += attributePointCost(entry.rank);
    }
    // Reaching the budget exactly is still within it; only more points set overBudget.
    ribbon.overBudget = ribbon.points > AttributePointBudget;
    ribbon.entries = parts;
    ribbon.text = parts.join(QStringLiteral(", ")) +
                  QStringLiteral(" [%1/%2]").arg(ribbon.points).arg(AttributePointBudget);
    return ribbon;
}

bool isForeignSkill(const SkillTable& skills, const SkillTemplate& bar, int skillId) {
    // Empty slots (0) and negative ids are not looked up. Skills of profession 0 or below are
    // never foreign.
    const SkillRecord* skill = skillId > 0 ? skills.find(skillId) : nullptr;
    return skill && skill->profession > 0 && skill->profession != bar.primary &&
           skill->profession != bar.secondary;
}

bool hasForeignSkills(const SkillTable& skills, const SkillTemplate& bar) {
    return std::any_of(bar.skills.begin(), bar.skills.end(),
                       [&](int id) { return isForeignSkill(skills, bar, id); });
}

SkillTemplate withoutForeignSkills(const SkillTable& skills, SkillTemplate bar) {
    // The check reads the unchanged copy while slots of the returned bar are emptied.
    const SkillTemplate original = bar;
    for (int& id : bar.skills)
        if (isForeignSkill(skills, original, id))
            id = 0;
    return bar;
}

Team copyBuild(const Team& target, const Team& source, bool keepAssignments) {
    Team copy;
    // The result has at least 4 characters even when the source has fewer. Rows past the source's
    // count stay default-constructed.
    copy.count = std::clamp(source.count, 4, Team::MaxCharacters);
    // A negative source count copies no characters.
    const int sourceCount = std::clamp(source.count, 0, Team::MaxCharacters);
    const int oldCount = std::clamp(target.count, 0, Team::MaxCharacters);
    for (int i = 0; i < copy.count; ++i) {
        TeamCharacter& character = copy.characters[i];
        if (i < sourceCount)
            character = source.characters[i];
        // The bonus block comes from the copied source character, padded to its full length, and
        // the assignment after it from the target's old character. For example, from a 2-character
        // source onto a 6-character target, all 4 rows keep the target's assignees.
        if (keepAssignments && i < oldCount)
            character.assignmentField =
                characterBonusBlock(character) + target.characters[i].assignmentField.mid(BonusBlockLength);
    }
    return copy;
}

} // namespace tessel
