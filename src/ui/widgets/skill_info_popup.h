#pragma once

#include "engine/skills/skill_description.h"

#include <QHash>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>

class QLabel;
class QTimer;

namespace tessel {

struct Engines;
struct SkillTemplate;

// What the popup shows: a skill at the rank its attribute has for the caller,
// with the primary sentence of a character of primaryProfession whose primary
// attribute is at primaryRank.
struct SkillPopupRequest {
    int skillId = 0;
    QString rankText; // as composeSkillDescription takes it: "9", "0" (the whole range), "0..12"
    int primaryProfession = 0;
    int primaryRank = 0; // effective rank of the primary profession's primary attribute
    bool operator==(const SkillPopupRequest&) const = default;
};

// The request for a skill of a template: the template's rank of the skill's
// attribute ("0" when it has none), its primary profession and the rank of
// that profession's primary attribute. bonus, when given, adds an attribute's
// bonus (runes, headgear) to its rank.
SkillPopupRequest skillPopupRequest(const Engines& engines, const SkillTemplate& skillTemplate, int skillId,
                                    const std::function<int(int attribute)>& bonus = {});

// Where the popup of that size goes for the mouse at cursor: right of and below
// it, or left of and above it where it would pass the right or bottom edge of
// the screen's available area.
QPoint skillPopupPosition(const QPoint& cursor, const QSize& size, const QRect& available);

// The skill information popup of the whole program: the skill's picture, name,
// type, description at the caller's ranks, the primary attribute sentence and
// the costs and times with their icons. A tool-tip window: frameless, on top,
// never focused. The mouse over the popup itself hides it.
class SkillInfoPopup : public QWidget {
    Q_OBJECT

public:
    explicit SkillInfoPopup(const Engines& engines, QWidget* parent = nullptr);
    ~SkillInfoPopup() override;

    // Shows the skill near the global mouse position; the same request again
    // only moves the window. An unknown skill hides the popup.
    void showSkill(const SkillPopupRequest& request, const QPoint& globalPos);
    // The mouse moved over the same skill: the window follows within a few
    // milliseconds, one move per timer tick however often the mouse reports.
    void followMouse(const QPoint& globalPos);
    void hidePopup();
    // The skill shown, 0 when hidden.
    int shownSkill() const;
    // How often the contents were composed.
    int compositions() const { return compositions_; }
    // The skill database or the display settings changed: the next request
    // composes again; a shown popup hides, its skill may be gone.
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    // One cost or time: its icon and value in a box named "Figure" + kind
    // ("FigureEnergy"), whose accessible name is the kind and the value.
    struct Figure {
        QWidget* box = nullptr;
        QLabel* value = nullptr;
        QString kind;
    };
    // Left to right as they show; each keeps its design.dll picture.
    enum FigureKind { Sacrifice, ExtraCost, Upkeep, Adrenaline, Energy, Activation, Recharge, FigureCount };
    void compose(const SkillPopupRequest& request);
    void placeAt(const QPoint& globalPos);
    void setFigure(FigureKind kind, const QString& value);
    QPixmap designPicture(int id) const;

    const Engines& engines_;
    const SkillDescriptionLists lists_;
    QLabel* picture_;
    QLabel* name_;
    QLabel* type_;
    QLabel* description_;
    QLabel* primary_;
    QLabel* profession_;
    QLabel* id_;
    std::array<Figure, FigureCount> figures_{};
    QHash<int, QPixmap> professionPictures_; // by profession, at the popup's size
    QTimer* follow_;
    QPoint followTarget_;
    SkillPopupRequest shown_;
    bool composed_ = false;
    int compositions_ = 0;
};

} // namespace tessel
