/*
 * Turns profession, skill and attribute ids into display texts by looking them up in the tables it
 * is given. Each lookup has its own fallback for id 0 or for an id the table lacks.
 */
#include "ui/editors/editor_texts.h"

#include "engine/base/base_tables.h"
#include "engine/equipment/item_database.h"
#include "engine/skills/skill_tables.h"

namespace tessel {

QString professionName(const ProfessionTable& professions, int id) {
    if (id == 0)
        return QStringLiteral("None");
    const ProfessionRecord* profession = professions.find(id);
    return profession ? profession->name : QStringLiteral("Unknown profession");
}

QString professionsText(const ProfessionTable& professions, int primary, int secondary) {
    const QString first = professionName(professions, primary);
    // Example: primary 3 with secondary 0 gives the primary's name alone; primary 3 with secondary
    // 4 gives both names joined by a slash.
    return secondary == 0 ? first : first + u'/' + professionName(professions, secondary);
}

QString skillName(const SkillTable& skills, int id) {
    // Id 0 is never looked up, so it gives an empty name even if the table holds a record for 0.
    const SkillRecord* skill = id == 0 ? nullptr : skills.find(id);
    return skill ? skill->name : QString();
}

QString attributeName(const AttributeTable& attributes, int id) {
    const AttributeRecord* attribute = attributes.find(id);
    // Example: an unknown id 57 gives "Attribute 57".
    return attribute ? attribute->name : QStringLiteral("Attribute %1").arg(id);
}

} // namespace tessel
