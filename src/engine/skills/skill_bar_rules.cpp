/*
 * Applies the skill editor's bar rules and builds the texts and attribute panels derived from a
 * template and the game tables. skillIn is the shared filter: every rule and text skips a slot
 * whose id is 0, unknown or of type 0, so a slot emptied by enforceSkillRules stops affecting
 * later checks in the same pass. attributePanels gives the panel ids that withPanelRanks reads,
 * and attributePointsSpent prices the rebuilt attribute list with attributePointCost.
 */
#include "engine/skills/skill_bar_rules.h"

#include "engine/base/base_tables.h"
#include "engine/base/game_ids.h"
#include "engine/equipment/item_database.h"

#include <QStringList>
#include <algorithm>
#include <array>

namespace tessel {

namespace {

// Signet of Capture: a bar may hold it several times.
constexpr int RepeatableSkillId = 3;
// The highest rank an attribute field of a code holds.
constexpr int MaxCodeRank = 15;

using SlotIndex = std::size_t;

// The skill in a slot, or nullptr for an empty slot, a skill of type 0 or an
// id the table does not know: the rules leave those alone.
const SkillRecord* skillIn(const SkillTable& skills, const SkillTemplate& bar, int slot) {
    // slot must be 0 to SlotCount - 1; callers pass loop slots or a changed slot already checked
    // against that range.
    const int id = bar.skills[static_cast<SlotIndex>(slot)];
    const SkillRecord* skill = id == 0 ? nullptr : skills.find(id);
    return skill && skill->skillType != 0 ? skill : nullptr;
}

// "Name (" for a skill named "Name (Luxon)" or "Name (Kurzick)", else empty.
QString allegianceStem(const QString& name) {
    for (const QLatin1StringView ending : {QLatin1StringView(" (Luxon)"), QLatin1StringView(" (Kurzick)")}) {
        if (name.endsWith(ending))
            return name.left(name.size() - ending.size() + 2);
    }
    return {};
}

// Whether `other` is the same skill as `kept` for the duplicate rule: the
// same name, or either allegiance form of an allegiance skill.
bool duplicates(const SkillRecord& kept, const SkillRecord& other) {
    const QString stem = allegianceStem(kept.name);
    // The stem comes from kept only, so the stem "Foo (" matches both "Foo (Luxon)" and "Foo
    // (Kurzick)".
    return stem.isEmpty() ? other.name == kept.name : other.name.startsWith(stem);
}

// The profession's key and name in the profession table, or a failure.
Result<const ProfessionRecord*> professionOf(const ItemDatabase& items, int profession) {
    const ProfessionRecord* record = items.professions.find(profession);
    // An empty key counts as missing, since the panels match attributes by key.
    if (!record || record->key.isEmpty())
        return Failure(QStringLiteral("Profession %1 is not in the profession table.").arg(profession));
    return record;
}

QString professionName(const ProfessionRecord& record) {
    return record.name.isEmpty() ? record.key : record.name;
}

} // namespace

std::vector<int> enforceSkillRules(const SkillTable& skills, SkillTemplate& bar, int changed,
                                   bool checkSkills) {
    // Marks each slot set to 0 once, even when two rules empty it, so the returned list has no
    // repeats.
    std::array<bool, SkillTemplate::SlotCount> emptied{};
    const auto empty = [&](int slot) {
        bar.skills[static_cast<SlotIndex>(slot)] = 0;
        emptied[static_cast<SlotIndex>(slot)] = true;
    };

    // The profession check covers every slot, the changed one included, before any skill check.
    for (int slot = 0; slot < SkillTemplate::SlotCount; ++slot) {
        const SkillRecord* skill = skillIn(skills, bar, slot);
        if (skill && skill->profession != Profession::None && skill->profession != bar.primary &&
            skill->profession != bar.secondary)
            empty(slot);
    }

    if (checkSkills) {
        const bool changedInBar = changed >= 0 && changed < SkillTemplate::SlotCount;
        // If the profession pass emptied the changed slot, skillIn now sees id 0 and nothing is
        // preferred.
        const SkillRecord* preferred = changedInBar ? skillIn(skills, bar, changed) : nullptr;
        if (preferred && preferred->id != RepeatableSkillId) {
            for (int slot = 0; slot < SkillTemplate::SlotCount; ++slot) {
                // The changed slot is skipped here and in the loops below, so these checks never
                // empty the preferred skill.
                const SkillRecord* other = slot == changed ? nullptr : skillIn(skills, bar, slot);
                if (other && duplicates(*preferred, *other))
                    empty(slot);
            }
        }

        // The changed slot's skill counts first, then the slots kept in order.
        int pveOnlyCount = preferred && preferred->pveOnly ? 1 : 0;
        // Example: with a PvE-only preferred skill and PvE-only skills in slots 0, 2 and 5, slots
        // 0 and 2 raise the count to 3 and slot 5 is emptied.
        for (int slot = 0; slot < SkillTemplate::SlotCount; ++slot) {
            const SkillRecord* skill = slot == changed ? nullptr : skillIn(skills, bar, slot);
            if (!skill)
                continue;
            // Other elite skills are emptied only when the preferred skill is elite.
            if (preferred && preferred->elite && skill->elite) {
                empty(slot);
                continue;
            }
            // A slot emptied here for being elite or a fourth PvE-only skill continues before the
            // duplicate scan, so it removes no later copies.
            if (skill->pveOnly) {
                if (pveOnlyCount == 3) {
                    empty(slot);
                    continue;
                }
                ++pveOnlyCount;
            }
            if (skill->id == RepeatableSkillId)
                continue;
            // Among the remaining slots the earliest copy stays and later copies are emptied;
            // slots emptied before read as id 0 and are passed over.
            for (int later = slot + 1; later < SkillTemplate::SlotCount; ++later) {
                const SkillRecord* other = later == changed ? nullptr : skillIn(skills, bar, later);
                if (other && duplicates(*skill, *other))
                    empty(later);
            }
        }
    }

    std::vector<int> slots;
    // Collected in slot order, so the result is ascending.
    for (int slot = 0; slot < SkillTemplate::SlotCount; ++slot) {
        if (emptied[static_cast<SlotIndex>(slot)])
            slots.push_back(slot);
    }
    return slots;
}

QString usedCampaignsText(const SkillTemplate& bar, const SkillTable& skills,
                          const CampaignTable& campaigns) {
    QStringList names;
    // Campaign 0 is never listed, and records whose id is EmptySlotId are skipped.
    for (int campaign = 1; campaign <= Campaign::Last; ++campaign) {
        const CampaignRecord& record = campaigns[static_cast<std::size_t>(campaign)];
        if (record.id == EmptySlotId)
            continue;
        for (int slot = 0; slot < SkillTemplate::SlotCount; ++slot) {
            const SkillRecord* skill = skillIn(skills, bar, slot);
            if (skill && skill->campaign == campaign) {
                names << record.name;
                // One matching skill is enough; the break keeps each campaign name to a single
                // entry.
                break;
            }
        }
    }
    return names.isEmpty() ? QStringLiteral("None") : names.join(u", ");
}

QString usedAttributesText(const SkillTemplate& bar, const SkillTable& skills,
                           const AttributeTable& attributes, bool shorten) {
    struct Count {
        const AttributeRecord* attribute;
        int skills;
    };
    std::vector<Count> counts; // in the order the attributes first appear
    for (int slot = 0; slot < SkillTemplate::SlotCount; ++slot) {
        const SkillRecord* skill = skillIn(skills, bar, slot);
        const AttributeRecord* attribute =
            skill && skill->attribute != Attribute::None ? attributes.find(skill->attribute) : nullptr;
        if (!attribute)
            continue;
        // Attributes are told apart by the record pointer that attributes.find returns.
        const auto known = std::find_if(counts.begin(), counts.end(),
                                        [&](const Count& count) { return count.attribute == attribute; });
        if (known != counts.end())
            ++known->skills;
        else
            counts.push_back({attribute, 1});
    }
    if (counts.empty())
        return QStringLiteral("None");
    // stable_sort keeps first-appearance order among equal counts: one skill each of attributes A
    // then B, plus two of C, give "2× C, 1× A, 1× B".
    std::stable_sort(counts.begin(), counts.end(),
                     [](const Count& a, const Count& b) { return a.skills > b.skills; });
    QStringList parts;
    for (const Count& count : counts)
        parts << QStringLiteral("%1× %2").arg(count.skills).arg(count.attribute->name);
    const QString text = parts.join(u", ");
    return shorten ? shortenAttributeNames(attributes, text) : text;
}

Result<AttributePanels> attributePanels(const AttributeTable& attributes, const ItemDatabase& items,
                                        int primary, int secondary) {
    const Result<const ProfessionRecord*> first = professionOf(items, primary);
    if (!first)
        return Failure(first.error());
    AttributePanels panels;
    int primaryAttribute = EmptySlotId;
    for (int id = 0; id <= Attribute::MaxId; ++id) {
        const AttributeRecord* attribute = attributes.find(id);
        if (!attribute || attribute->professionKey != (*first)->key)
            continue;
        // Only the first isPrimary attribute in id order becomes the primary attribute; a later
        // isPrimary one joins the list as an ordinary attribute.
        if (attribute->isPrimary && primaryAttribute == EmptySlotId)
            primaryAttribute = id;
        else
            panels.primary.push_back(id);
    }
    if (primaryAttribute == EmptySlotId)
        return Failure(QStringLiteral("The attribute table gives %1 no primary attribute.")
                           .arg(professionName(**first)));
    panels.primary.insert(panels.primary.begin(), primaryAttribute);
    // The limit counts the primary attribute after its insertion, so five ids in all pass and six
    // fail.
    if (panels.primary.size() > static_cast<std::size_t>(AttributePanels::MaxPrimary))
        return Failure(
            QStringLiteral("The attribute table gives %1 %2 attributes; a primary profession has at most %3.")
                .arg(professionName(**first))
                .arg(panels.primary.size())
                .arg(AttributePanels::MaxPrimary));

    // Returns before any secondary lookup, so no secondary needs no profession table entry.
    if (secondary == Profession::None || secondary == primary)
        return panels;
    const Result<const ProfessionRecord*> second = professionOf(items, secondary);
    if (!second)
        return Failure(second.error());
    for (int id = 0; id <= Attribute::MaxId; ++id) {
        const AttributeRecord* attribute = attributes.find(id);
        // Every isPrimary attribute of the secondary is left out, not only the first.
        if (attribute && attribute->professionKey == (*second)->key && !attribute->isPrimary)
            panels.secondary.push_back(id);
    }
    if (panels.secondary.size() > static_cast<std::size_t>(AttributePanels::MaxSecondary))
        return Failure(
            QStringLiteral("The attribute table gives %1 %2 attributes besides its primary attribute; a "
                           "secondary profession has at most %3.")
                .arg(professionName(**second))
                .arg(panels.secondary.size())
                .arg(AttributePanels::MaxSecondary));
    return panels;
}

SkillTemplate withPanelRanks(const SkillTemplate& bar, const AttributePanels& panels,
                             const std::map<int, int>& baseRanks) {
    SkillTemplate result = bar;
    // All attribute entries are cleared; every other template field is kept from bar.
    result.attributes = {};
    int count = 0;
    for (const std::vector<int>* group : {&panels.primary, &panels.secondary}) {
        for (const int id : *group) {
            const auto rank = baseRanks.find(id);
            // Entries past MaxAttributes are skipped without a failure, as are ranks below 1 and
            // ids missing from baseRanks.
            if (rank == baseRanks.end() || rank->second < 1 || count == SkillTemplate::MaxAttributes)
                continue;
            // A base rank of 20 is stored as 15.
            result.attributes[static_cast<std::size_t>(count++)] = {id, std::min(rank->second, MaxCodeRank)};
        }
    }
    result.attributeCount = count;
    return result;
}

PointsSpent attributePointsSpent(const SkillTemplate& bar) {
    // Clamping keeps the loop inside the array: a negative count sums nothing, a count above the
    // array size sums every entry.
    const int entries = std::clamp(bar.attributeCount, 0, static_cast<int>(bar.attributes.size()));
    PointsSpent spent;
    for (int entry = 0; entry < entries; ++entry)
        spent.points += attributePointCost(bar.attributes[static_cast<std::size_t>(entry)].rank);
    return spent;
}

QString attributeRankText(int attribute, const std::map<int, int>& effectiveRanks) {
    switch (attribute) {
    case Attribute::None:
    case Attribute::Lightbringer:
        return QStringLiteral("0");
    case Attribute::Sunspear:
        return QStringLiteral("0..10");
    case Attribute::Luxon:
    case Attribute::Kurzick:
        return QStringLiteral("0..12");
    default:
        break;
    }
    // Ids below Kurzick that the switch does not name, the other title tracks, give "0..10".
    if (attribute < Attribute::Kurzick)
        return QStringLiteral("0..10");
    const auto rank = effectiveRanks.find(attribute);
    // Any other id is looked up in effectiveRanks; an id missing there, such as an attribute
    // without a panel, shows "0".
    return rank == effectiveRanks.end() ? QStringLiteral("0") : QString::number(rank->second);
}

} // namespace tessel
