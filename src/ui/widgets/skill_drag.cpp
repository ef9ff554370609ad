#include "ui/widgets/skill_drag.h"

#include <QMimeData>

namespace tessel {

QMimeData* skillMimeData(int skillId, const QString& name) {
    auto* data = new QMimeData;
    data->setData(SkillMimeType, QByteArray::number(skillId));
    data->setText(name);
    return data;
}

int droppedSkill(const QMimeData* data) {
    if (!data || !data->hasFormat(SkillMimeType))
        return 0;
    bool ok = false;
    const int id = QString::fromLatin1(data->data(SkillMimeType)).toInt(&ok);
    return ok && id > 0 && id <= 4095 ? id : 0;
}

} // namespace tessel
