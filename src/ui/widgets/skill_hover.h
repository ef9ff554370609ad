#pragma once

#include <QObject>

namespace tessel {

// The skill under the mouse: the widgets that show skills (slots, bars, lists)
// report it as the mouse enters and leaves them, and the skill menu reads it
// when it opens. 0 is none.
class SkillHover : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    int skill() const { return skill_; }
    // The mouse is over a widget showing this skill (0 or less: none).
    void enter(int skillId);
    // The mouse left a widget showing this skill. Another widget that reported
    // in the meantime keeps its skill.
    void leave(int skillId);

Q_SIGNALS:
    void skillChanged(int skillId);

private:
    void set(int skillId);
    int skill_ = 0;
};

} // namespace tessel
