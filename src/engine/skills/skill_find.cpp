/*
 * Turns the skill editor's find bar into search criteria and builds the fixed skill listings of
 * the editor tabs and the team skill browser. criteriaFromFindBar parses the number fields with
 * the helpers below, sets only the criteria whose fields count, and returns nothing when no field
 * restricts. The listing functions set up SkillSearchCriteria and run searchSkills over the table.
 * Two of them then keep or drop ids by each skill's profession.
 */
#include "engine/skills/skill_find.h"

#include "engine/skills/skill_tables.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace tessel {

namespace {

// A non-negative integer, or nothing for any other text.
std::optional<int> wholeNumber(const QString& text) {
    bool ok = false;
    // toInt accepts only integer text after trimming, so " 5 " gives 5, while "2.5" and "-1" give
    // nothing.
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < 0)
        return std::nullopt;
    return value;
}

// A non-negative number of seconds, in the C or the user's decimal form, or
// nothing for any other text.
std::optional<double> seconds(const QString& text) {
    const QString trimmed = text.trimmed();
    // The C form is tried first, so "1.5" is 1.5 everywhere. With group separators rejected, the C
    // locale refuses "1,5", and a system locale with a decimal comma then reads it as 1.5. The
    // isfinite check turns away "inf" and "nan".
    for (QLocale locale : {QLocale::c(), QLocale::system()}) {
        // "1,5" is one and a half where the comma is the decimal sign, and no number elsewhere.
        locale.setNumberOptions(QLocale::RejectGroupSeparator);
        bool ok = false;
        const double value = locale.toDouble(trimmed, &ok);
        if (ok && std::isfinite(value) && value >= 0)
            return value;
    }
    return std::nullopt;
}

// Sets the low or the high end of a range when the field counts; true then.
template <typename T>
bool applyNumber(NumberMode mode, const std::optional<T>& value, std::optional<T>& low,
                 std::optional<T>& high) {
    // A field in mode Any, or whose text did not parse, leaves both ends unset and does not count
    // as a restriction.
    if (mode == NumberMode::Any || !value)
        return false;
    (mode == NumberMode::Min ? low : high) = value;
    return true;
}

// Counts every non-blank character, not just letters, so "S B" counts 2 and "S.B" counts 3.
qsizetype letterCount(const QString& text) {
    qsizetype count = 0;
    for (const QChar c : text)
        count += c.isSpace() ? 0 : 1;
    return count;
}

} // namespace

std::optional<SkillSearchCriteria> criteriaFromFindBar(const FindBarState& state, int primary,
                                                       int secondary) {
    SkillSearchCriteria criteria;
    bool restricted = false;

    // Outside initials mode the raw size counts blanks and is not trimmed, so "a b" (3 characters)
    // restricts, while initials "a b" count only 2.
    const bool nameCounts = state.nameMode == NameMode::Initials
                                ? letterCount(state.name) >= MinFindInitialsLength
                                : state.name.size() >= MinFindNameLength;
    if (nameCounts) {
        criteria.name = state.name.toLower();
        criteria.nameMode = state.nameMode;
        restricted = true;
    }
    if (state.skillType != -1) {
        criteria.skillType = state.skillType;
        restricted = true;
    }
    switch (state.scope) {
    case FindBarState::Scope::All:
        break;
    case FindBarState::Scope::CharacterProfessions:
        criteria.profession = primary;
        criteria.secondProfession = secondary;
        restricted = true;
        break;
    case FindBarState::Scope::Profession:
        criteria.profession = state.scopeId;
        restricted = true;
        break;
    case FindBarState::Scope::Attribute:
        criteria.byAttribute = true;
        criteria.attribute = state.scopeId;
        restricted = true;
        break;
    }
    if (state.campaign != -1) {
        criteria.campaign = state.campaign;
        restricted = true;
    }
    restricted |=
        applyNumber(state.energyMode, wholeNumber(state.energy), criteria.minEnergy, criteria.maxEnergy);
    restricted |=
        applyNumber(state.castMode, seconds(state.cast), criteria.minActivation, criteria.maxActivation);
    restricted |=
        applyNumber(state.recastMode, wholeNumber(state.recast), criteria.minRecharge, criteria.maxRecharge);
    if (state.description.size() >= MinFindDescriptionLength) {
        criteria.description = state.description.toLower();
        restricted = true;
    }
    // All four requirements are copied even when Either. Only a value other than Either marks the
    // search as restricted.
    criteria.sacrifice = state.sacrifice;
    criteria.upkeep = state.upkeep;
    criteria.elite = state.elite;
    criteria.pveOnly = state.pveOnly;
    for (const Requirement requirement : {state.sacrifice, state.upkeep, state.elite, state.pveOnly})
        restricted |= requirement != Requirement::Either;

    if (!restricted)
        return std::nullopt;
    return criteria;
}

std::vector<int> attributeTabSkills(const SkillTable& skills, int attribute) {
    SkillSearchCriteria criteria;
    criteria.byAttribute = true;
    criteria.attribute = attribute;
    return searchSkills(skills, criteria);
}

std::vector<int> noAttributeTabSkills(const SkillTable& skills, int primary, int secondary) {
    const std::vector<int> withoutAttribute = attributeTabSkills(skills, Attribute::None);
    std::vector<int> listed;
    std::vector<int> seen; // the professions listed already
    // The seen list keeps a profession from being listed twice, for example when the secondary
    // equals the primary or is the "no profession" id.
    for (const int profession : {int(Profession::None), primary, secondary}) {
        if (std::find(seen.begin(), seen.end(), profession) != seen.end())
            continue;
        seen.push_back(profession);
        // Within each profession the ids keep the order in which attributeTabSkills returned them.
        for (const int id : withoutAttribute) {
            if (skills.find(id)->profession == profession)
                listed.push_back(id);
        }
    }
    return listed;
}

std::vector<int> pveOnlyTabSkills(const SkillTable& skills, int primary, int secondary) {
    SkillSearchCriteria criteria;
    criteria.pveOnly = Requirement::With;
    criteria.profession = primary;
    criteria.secondProfession = secondary;
    return searchSkills(skills, criteria);
}

std::vector<int> professionSkills(const SkillTable& skills, int profession) {
    // An empty criteria set matches without restriction. The profession filter is then applied
    // here by exact profession id.
    std::vector<int> listed = searchSkills(skills, SkillSearchCriteria{});
    std::erase_if(listed, [&](int id) { return skills.find(id)->profession != profession; });
    return listed;
}

std::vector<int> campaignPveOnlySkills(const SkillTable& skills, int campaign) {
    SkillSearchCriteria criteria;
    criteria.campaign = campaign;
    criteria.pveOnly = Requirement::With;
    return searchSkills(skills, criteria);
}

} // namespace tessel
