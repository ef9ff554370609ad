/*
 * Packs a skill into drag data, as its decimal id under SkillMimeType plus its name as text. It
 * also starts such drags and reads the id back from drops, with a range check.
 */
#include "ui/widgets/skill_drag.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QPixmap>
#include <QWidget>

namespace tessel {

QMimeData* skillMimeData(int skillId, const QString& name) {
    auto* data = new QMimeData;
    data->setData(SkillMimeType, QByteArray::number(skillId));
    data->setText(name);
    return data;
}

Qt::DropAction dragSkill(QWidget* source, int skillId, const QString& name, const QPixmap& picture) {
    // The QDrag is parented to source; exec runs the whole drag and returns when it ends, with
    // MoveAction as the default.
    auto* drag = new QDrag(source);
    drag->setMimeData(skillMimeData(skillId, name));
    if (!picture.isNull())
        drag->setPixmap(picture.scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // 24,24 is the middle of the 48-pixel picture, so the picture sits centred under the mouse.
    drag->setHotSpot(QPoint(24, 24));
    return drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

void acceptSkillDrag(QDragMoveEvent* event) {
    // Going through droppedSkill means data that has the type but no valid id is already refused
    // while dragging.
    if (droppedSkill(event->mimeData()) > 0)
        event->acceptProposedAction();
    else
        event->ignore();
}

int droppedSkill(const QMimeData* data) {
    if (!data || !data->hasFormat(SkillMimeType))
        return 0;
    bool ok = false;
    const int id = QString::fromLatin1(data->data(SkillMimeType)).toInt(&ok);
    // Text that does not parse, or an id outside 1..4095, gives 0; for example "5000" gives 0.
    return ok && id > 0 && id <= 4095 ? id : 0;
}

} // namespace tessel
