#pragma once

#include <QPixmap>
#include <QPoint>
#include <QStringList>
#include <QWidget>
#include <array>

class QLabel;
class QToolButton;
class QHBoxLayout;

namespace tessel {

class TeamSkillCell;

// What a row shows of its character; the editor fills it from the team.
struct TeamRowView {
    QString name;     // empty: unnamed
    QString assignee; // empty: unassigned
    std::array<int, 2> professions{};
    std::array<QString, 2> professionNames;
    std::array<QPixmap, 2> professionPictures;
    QString description;
    int equipmentSets = 0; // present equipment and weapon sets 2 to 4: 0 to 4
    struct Cell {
        int skill = 0;
        QString name;
        QPixmap picture;
        bool foreign = false;
    };
    std::array<Cell, 8> cells{};
    bool showRibbon = false;
    QStringList ribbonEntries;
    QString ribbonPoints; // "[194/200]"
    bool overBudget = false;
};

// One character of the team editor, 64 pixels high: its professions, name,
// assignee, description and equipment buttons, the eight skill cells and,
// over the bottom of the cells, the attribute ribbon. It shows what the editor
// gives it and reports what the user does; it changes nothing itself.
class TeamRowWidget : public QWidget {
    Q_OBJECT

public:
    // index: the character's place in the team, 0 to 11.
    explicit TeamRowWidget(int index, QWidget* parent = nullptr);

    int index() const { return index_; }
    TeamSkillCell* cell(int position) const { return cells_[static_cast<std::size_t>(position)]; }
    QToolButton* professionButton(int which) const { return professions_[static_cast<std::size_t>(which)]; }
    QToolButton* nameButton() const { return name_; }
    QToolButton* assigneeButton() const { return assignee_; }
    QToolButton* descriptionButton() const { return description_; }
    QToolButton* equipmentButton() const { return equipment_; }
    QWidget* ribbon() const { return ribbon_; }
    const QList<QLabel*>& ribbonLabels() const { return ribbonLabels_; }

    // Shows the character. forced: a redraw that sets no change marks.
    void showCharacter(const TeamRowView& view, bool forced);
    void clearChangeMarks();

Q_SIGNALS:
    // From the skill cells (position 0 to 7).
    void cellHovered(int position, const QPoint& globalPos);
    void cellLeft(int position);
    void cellDragStarted(int position);
    // A skill dropped on the cell, from sourceCell (a cell of any team editor)
    // or from elsewhere (null).
    void cellDropped(int position, int skillId, const TeamSkillCell* sourceCell, bool ctrl);
    // Whole notches of the wheel (or the + and − keys): up positive.
    void cellStepped(int position, Qt::KeyboardModifiers modifiers, int steps);
    void cellMenuRequested(int position, const QPoint& globalPos);
    void cellClearRequested(int position);
    void cellFillRequested(int position);
    void cellFocused(int position);
    // The Up and Down keys: the cell at the same position rows away.
    void cellFocusMoved(int position, int rows);
    // From the row's buttons.
    void professionClicked(int which, const QPoint& globalPos);
    void nameClicked();
    void descriptionClicked();
    void equipmentClicked();
    void assigneeClicked();
    void menuRequested(const QPoint& globalPos);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TeamSkillCell;

    void placeRibbon();

    int index_;
    std::array<QToolButton*, 2> professions_{};
    QToolButton* name_;
    QToolButton* assignee_;
    QToolButton* description_;
    QToolButton* equipment_;
    QWidget* bar_;
    std::array<TeamSkillCell*, 8> cells_{};
    QWidget* ribbon_;
    QHBoxLayout* ribbonLayout_;
    QList<QLabel*> ribbonLabels_;
};

} // namespace tessel
