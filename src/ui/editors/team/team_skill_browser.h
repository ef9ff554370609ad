#pragma once

#include <QWidget>

namespace tessel {

struct EditorContext;

// Placeholder until the skill browser lands.
class TeamSkillBrowser : public QWidget {
    Q_OBJECT

public:
    explicit TeamSkillBrowser(const EditorContext& context, QWidget* parent = nullptr);
    void reload() {}
    int currentSkill() const { return 0; }
};

} // namespace tessel
