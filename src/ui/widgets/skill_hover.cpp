/*
 * Keeps one hovered skill id; set emits skillChanged only when that id actually changes.
 */
#include "ui/widgets/skill_hover.h"

namespace tessel {

void SkillHover::enter(int skillId) {
    set(skillId > 0 ? skillId : 0);
}

void SkillHover::leave(int skillId) {
    if (skillId == skill_)
        set(0);
}

void SkillHover::set(int skillId) {
    if (skillId == skill_)
        return;
    skill_ = skillId;
    Q_EMIT skillChanged(skill_);
}

} // namespace tessel
