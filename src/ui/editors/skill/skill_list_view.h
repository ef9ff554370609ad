#pragma once

#include "ui/editors/editor_context.h"
#include "ui/widgets/skill_info_popup.h"

#include <QTreeView>
#include <functional>
#include <vector>

namespace tessel {

class SkillFilterProxy;
struct ListSortState;

// The list of skills the editors drag from: a SkillFilterProxy shown as rows
// of icon, name and figures. Skills are dragged off it but never dropped on
// it, so a drop there reaches the editor around it. A click on a header sorts
// by that column, ascending, or the other way round for the column sorted
// already; the sort is kept in the owner's ListSortState. The skill under the
// mouse shows in the program's popup (the owner gives its ranks) and is
// reported to the SkillHover; the context menu is the skill menu.
class SkillListView : public QTreeView {
    Q_OBJECT

public:
    // The popup request for a skill of the list: the ranks the owner has for it.
    using PopupRequest = std::function<SkillPopupRequest(int skillId)>;

    // Shows the proxy, which the caller keeps, sorted as the state says.
    SkillListView(const EditorContext& context, SkillFilterProxy& proxy, ListSortState& sort,
                  PopupRequest popupRequest, QWidget* parent = nullptr);
    ~SkillListView() override;

    // Shows only these columns (SkillListModel::Column).
    void showOnlyColumns(const std::vector<int>& columns);

    // The skill of the row at a point of the viewport, or 0.
    int skillAt(const QPoint& viewportPos) const;
    // The skill of the current row, or 0.
    int currentSkill() const;

    // Hides the popup and reports that the mouse left the skill.
    void hidePopup();

Q_SIGNALS:
    // Enter or a double click on a skill: the owner puts it where the user works.
    void skillActivated(int skillId);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    int skillOf(const QModelIndex& index) const;
    void showPopupFor(int skillId, const QPoint& globalPos);
    void sortBy(int column, bool descending);

    EditorContext context_;
    SkillFilterProxy& proxy_;
    ListSortState& sort_;
    PopupRequest popupRequest_;
    int hoveredSkill_ = 0;
};

} // namespace tessel
