#pragma once

#include <QString>

class QMimeData;

namespace tessel {

// A skill dragged anywhere in the program (skill lists, bars, team rows): the
// skill id in ASCII decimal under this type, and its name as text.
inline const QString SkillMimeType = QStringLiteral("application/x-tessel-skill");

QMimeData* skillMimeData(int skillId, const QString& name);
// The skill id a drop carries (1 to 4,095), or 0.
int droppedSkill(const QMimeData* data);

} // namespace tessel
