#pragma once

#include "engine/skills/skill_template.h"
#include "ui/browser/preview_pictures.h"

#include <QWidget>
#include <array>
#include <optional>

class QLabel;

namespace tessel {

struct Engines;
class SkillHover;
class SkillPreviewSlot;

// The browser's preview of a skill template: the professions' pictures, the
// eight skill pictures and the attribute line. Each skill is a child widget
// named "Skill 3: <name>" (or "Skill 3: empty") for assistive tools, with the
// skill's name as its tooltip; it reports the skill under the mouse to the
// SkillHover.
class SkillPreview : public QWidget {
    Q_OBJECT

public:
    SkillPreview(const Engines& engines, SkillHover& hover, QWidget* parent = nullptr);
    ~SkillPreview() override;

    void showTemplate(const SkillTemplate& skillTemplate);
    void clear();
    // Draws the shown template again with fresh pictures and names, after the
    // skill database or the display settings changed.
    void refresh();

    QSize sizeHint() const override;

Q_SIGNALS:
    // The right button went down on a skill: the browser opens the skill link menu.
    void skillMenuRequested(int skillId, const QPoint& globalPos);
    // The mouse entered a skill (skillId and where), or left it (0): the place
    // for a skill information popup.
    void skillHovered(int skillId, const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Engines& engines_;
    PreviewPictures pictures_;
    std::optional<SkillTemplate> shown_;
    std::array<SkillPreviewSlot*, SkillTemplate::SlotCount> slots_{};
    QLabel* professions_;
    QLabel* attributes_;
    QPixmap primaryPicture_;
    QPixmap secondaryPicture_;
};

} // namespace tessel
