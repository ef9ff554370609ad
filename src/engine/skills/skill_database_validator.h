#pragma once

#include "engine/skills/skill_tables.h"

#include <QString>
#include <QStringList>

namespace tessel {

class AttributeTable;

// The number of skills a complete database holds.
inline constexpr int ExpectedSkillCount = 1320;

// Findings listed before the rest are only counted.
inline constexpr qsizetype MaxValidationFindings = 1000;

// Checks a skill database file line by line. Each finding is one line:
// "[FATAL ERROR]", "[ERROR]" or "[WARNING]", the place ("Line 7:" or
// "Line 7 (Name):", lines counted from 0) and the message. Empty when clean.
// After 1,000 findings one more line counts the rest ("[ERROR] ... and 7
// more", "[WARNING] ..." when they are all warnings). A file larger than 8 MB
// or of more than 10,000 lines is one fatal error.
QStringList validateSkillDatabase(const QString& path, const AttributeTable& attributes,
                                  const SkillTypeTable& types);
// The same for the lines of a database file that exists.
QStringList validateSkillDatabaseLines(const QStringList& lines, const AttributeTable& attributes,
                                       const SkillTypeTable& types);

// Whether a report holds an error or a fatal error (warnings alone pass).
bool hasValidationErrors(const QStringList& findings);

} // namespace tessel
