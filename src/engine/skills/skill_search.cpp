#include "engine/skills/skill_search.h"

#include "engine/skills/skill_activation.h"
#include "engine/skills/skill_tables.h"

namespace tessel {

namespace {

bool Meets(Requirement requirement, bool has) {
    return requirement == Requirement::Either || has == (requirement == Requirement::With);
}

template <typename T> bool InRange(T value, const std::optional<T>& low, const std::optional<T>& high) {
    return (!low || value >= *low) && (!high || value <= *high);
}

bool NameMatches(const TFertigkeitszuordnung& skill, const QString& needle, bool startsWith) {
    if (needle.isEmpty())
        return true;
    for (const QString* name : {&skill.Name, &skill.WikiName}) {
        if (startsWith ? name->startsWith(needle, Qt::CaseInsensitive)
                       : name->contains(needle, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool ProfessionMatches(const TFertigkeitszuordnung& skill, const SkillSearchCriteria& criteria) {
    if (criteria.byAttribute)
        return skill.Attribute == criteria.attribute;
    if (criteria.profession == EmptySlotID)
        return true;
    return skill.Profession == criteria.profession || skill.Profession == Profession::None ||
           (criteria.secondProfession != EmptySlotID && skill.Profession == criteria.secondProfession);
}

} // namespace

QStringList SearchSkills(const SkillTable& skills, const SkillSearchCriteria& criteria) {
    QStringList found;
    for (int id = 1; id < SkillTable::MaxId; ++id) {
        const TFertigkeitszuordnung* skill = skills.find(id);
        if (!skill || skill->SkillType == 0)
            continue;
        if (!NameMatches(*skill, criteria.name, criteria.nameStartsWith))
            continue;
        if (!criteria.description.isEmpty() &&
            !skill->Description.contains(criteria.description, Qt::CaseInsensitive))
            continue;
        if (criteria.skillType != EmptySlotID && skill->SkillType != criteria.skillType)
            continue;
        if (!ProfessionMatches(*skill, criteria))
            continue;
        if (criteria.campaign != EmptySlotID && skill->Campaign != criteria.campaign)
            continue;
        if (!InRange(skill->Energy, criteria.minEnergy, criteria.maxEnergy) ||
            !InRange(skill->Recharge, criteria.minRecharge, criteria.maxRecharge))
            continue;
        if ((criteria.minActivation || criteria.maxActivation) &&
            !InRange(ActivationValue(skill->Activation), criteria.minActivation, criteria.maxActivation))
            continue;
        if (!Meets(criteria.sacrifice, skill->Sacrifice != 0) || !Meets(criteria.upkeep, skill->Upkeep) ||
            !Meets(criteria.elite, skill->Elite) || !Meets(criteria.pveOnly, skill->PvEOnly))
            continue;
        found << QString::number(id);
    }
    return found;
}

} // namespace tessel
