#pragma once

// Texts the read-only views show for ids of a template.

#include <QString>

namespace tessel {

class AttributeTable;
class SkillTable;
class ProfessionTable;

// The profession's name; "None" for 0 and "Unknown profession" for an id the
// table lacks.
QString professionName(const ProfessionTable& professions, int id);
// "Elementalist/Monk", or the primary alone when there is no secondary.
QString professionsText(const ProfessionTable& professions, int primary, int secondary);
// The skill's name; empty for 0 or a skill the table lacks.
QString skillName(const SkillTable& skills, int id);
// The attribute's name, or "Attribute <id>" for one the table lacks.
QString attributeName(const AttributeTable& attributes, int id);

} // namespace tessel
