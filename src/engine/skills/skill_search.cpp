/*
 * Filters the skill table by a set of criteria. searchSkills walks the ids in ascending order,
 * looks each one up in the table and keeps the ones that skillMatches accepts. skillMatches checks
 * the name first, then the description, type, profession or attribute, campaign, the numeric
 * ranges and the four yes/no properties, and it returns at the first test that fails. The helpers
 * in the unnamed namespace hold the rule for each test and share no state.
 */
#include "engine/skills/skill_search.h"

#include "engine/skills/skill_activation.h"
#include "engine/skills/skill_tables.h"

namespace tessel {

namespace {

// Either accepts any skill. With needs has to be true, and Without needs it to be false.
bool meets(Requirement requirement, bool has) {
    return requirement == Requirement::Either || has == (requirement == Requirement::With);
}

// An absent bound does not limit the value, and both bounds are inclusive. For example, value 10
// with low 10 and no high passes.
template <typename T> bool inRange(T value, const std::optional<T>& low, const std::optional<T>& high) {
    return (!low || value >= *low) && (!high || value <= *high);
}

bool isWordSeparator(QChar c) {
    return c.isSpace() || c == u'-';
}

// Whether the initials of the words of a name (words part at blanks and
// hyphens; a word's initial is its first letter or digit) begin with the
// letters of the needle, blanks in the needle skipped.
bool initialsMatch(const QString& name, const QString& needle) {
    // Blanks in the needle are skipped wherever they appear, so "p b" and "pb" compare the same
    // letters.
    qsizetype at = 0; // next character of the needle
    const auto nextNeedleChar = [&] {
        while (at < needle.size() && needle[at].isSpace())
            ++at;
    };
    nextNeedleChar();
    // inWord is false after a separator. initialTaken becomes true once the current word has given
    // its first letter or digit, so the rest of the word is ignored.
    bool inWord = false;
    bool initialTaken = false;
    for (const QChar c : name) {
        if (at == needle.size())
            return true;
        if (isWordSeparator(c)) {
            inWord = false;
            continue;
        }
        if (!inWord) {
            inWord = true;
            initialTaken = false;
        }
        // A word that starts with a non-alphanumeric character, such as an apostrophe, takes its
        // initial from its first letter or digit.
        if (initialTaken || !c.isLetterOrNumber())
            continue;
        initialTaken = true;
        // The first differing initial fails the match, because the needle must be a prefix of the
        // initials. Trace "Power Block" with "p b": P matches p, the blank is skipped, B matches
        // b, and the needle is used up, so the result is true.
        if (c.toCaseFolded() != needle[at].toCaseFolded())
            return false;
        ++at;
        nextNeedleChar();
    }
    return at == needle.size();
}

bool nameMatches(const SkillRecord& skill, const QString& needle, NameMode mode) {
    if (needle.isEmpty())
        return true;
    // The wiki name is tried only when the main name fails, so a skill matches when either of its
    // names matches.
    for (const QString* name : {&skill.name, &skill.wikiName}) {
        switch (mode) {
        case NameMode::Contains:
            if (name->contains(needle, Qt::CaseInsensitive))
                return true;
            break;
        case NameMode::StartsWith:
            if (name->startsWith(needle, Qt::CaseInsensitive))
                return true;
            break;
        case NameMode::Initials:
            if (initialsMatch(*name, needle))
                return true;
            break;
        }
    }
    return false;
}

bool professionMatches(const SkillRecord& skill, const SkillSearchCriteria& criteria) {
    if (criteria.byAttribute)
        return skill.attribute == criteria.attribute;
    // With no primary profession chosen, every profession passes and the second profession is
    // ignored.
    if (criteria.profession == EmptySlotId)
        return true;
    return skill.profession == criteria.profession || skill.profession == Profession::None ||
           (criteria.secondProfession != EmptySlotId && skill.profession == criteria.secondProfession);
}

} // namespace

bool skillMatches(const SkillRecord& skill, const SkillSearchCriteria& criteria) {
    if (!nameMatches(skill, criteria.name, criteria.nameMode))
        return false;
    if (!criteria.description.isEmpty() &&
        !skill.description.contains(criteria.description, Qt::CaseInsensitive))
        return false;
    if (criteria.skillType != EmptySlotId && skill.skillType != criteria.skillType)
        return false;
    if (!professionMatches(skill, criteria))
        return false;
    if (criteria.campaign != EmptySlotId && skill.campaign != criteria.campaign)
        return false;
    if (!inRange(skill.energy, criteria.minEnergy, criteria.maxEnergy) ||
        !inRange(skill.recharge, criteria.minRecharge, criteria.maxRecharge))
        return false;
    // The activation text is converted only when a bound is set, so a search without activation
    // limits never parses it.
    if ((criteria.minActivation || criteria.maxActivation) &&
        !inRange(activationValue(skill.activation), criteria.minActivation, criteria.maxActivation))
        return false;
    // Sacrifice is stored as a percentage, so any non-zero value counts as having it.
    return meets(criteria.sacrifice, skill.sacrifice != 0) && meets(criteria.upkeep, skill.upkeep) &&
           meets(criteria.elite, skill.elite) && meets(criteria.pveOnly, skill.pveOnly);
}

std::vector<int> searchSkills(const SkillTable& skills, const SkillSearchCriteria& criteria) {
    std::vector<int> found;
    // The ids run from 1 to MaxId - 1, so slot 0 and the last slot are never listed. Skill type 0
    // is skipped as well.
    for (int id = 1; id < SkillTable::MaxId; ++id) {
        const SkillRecord* skill = skills.find(id);
        if (skill && skill->skillType != 0 && skillMatches(*skill, criteria))
            found.push_back(id);
    }
    return found;
}

} // namespace tessel
