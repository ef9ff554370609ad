#pragma once

#include <QString>
#include <Qt>

class QDragMoveEvent;
class QMimeData;
class QPixmap;
class QWidget;

namespace tessel {

// A skill dragged anywhere in the program (skill lists, bars, team rows): the
// skill id in ASCII decimal under this type, and its name as text.
inline const QString SkillMimeType = QStringLiteral("application/x-tessel-skill");

QMimeData* skillMimeData(int skillId, const QString& name);
// Drags the skill from source with its picture under the mouse (made in
// memory, nothing written to disk); returns when it is dropped or given up.
Qt::DropAction dragSkill(QWidget* source, int skillId, const QString& name, const QPixmap& picture);
// Accepts a drag that carries a skill, ignores any other.
void acceptSkillDrag(QDragMoveEvent* event);
// The skill id a drop carries (1 to 4,095), or 0.
int droppedSkill(const QMimeData* data);

} // namespace tessel
