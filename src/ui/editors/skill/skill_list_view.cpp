/*
 * Shows a SkillFilterProxy as a single-selection list of rows and sorts it itself: header clicks
 * go through sortBy, which writes the column and direction into the shared ListSortState, so the
 * owner can pass the same sort to the next view it builds. Hovering drives the popup and
 * SkillHover reports. hoveredSkill_ remembers the reported skill so that each enter gets a leave.
 * The popup is hidden on leaving the viewport, pressing a button, opening a menu, starting a drag
 * and destruction. Enter and a double click emit skillActivated.
 */
#include "ui/editors/skill/skill_list_view.h"

#include "settings/view_settings.h"
#include "ui/editors/skill/skill_list_model.h"
#include "ui/widgets/skill_hover.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

namespace tessel {

namespace {

constexpr int IconSize = 24;

Qt::SortOrder sortOrder(bool descending) {
    return descending ? Qt::DescendingOrder : Qt::AscendingOrder;
}

} // namespace

SkillListView::SkillListView(const EditorContext& context, SkillFilterProxy& proxy, ListSortState& sort,
                             PopupRequest popupRequest, QWidget* parent)
    : QTreeView(parent), context_(context), proxy_(proxy), sort_(sort),
      popupRequest_(std::move(popupRequest)) {
    setModel(&proxy_);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Drag only: a drop on the list goes to the window around it.
    setDragDropMode(QAbstractItemView::DragOnly);
    setIconSize(QSize(IconSize, IconSize));
    // The view's own sorting stays off: sectionClicked calls sortBy, which picks the order and
    // records it in sort_.
    setSortingEnabled(false);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(true);
    // Without tracking, mouseMoveEvent would arrive only while a button is held, and the popup
    // would never follow the mouse.
    setMouseTracking(true);
    setColumnWidth(SkillListModel::IconColumn, 30);
    setColumnWidth(SkillListModel::NameColumn, 180);
    sortBy(sort_.column, sort_.descending);
    // Clicking the sorted column flips its order. Any other column starts ascending: clicking Name
    // twice after Cast gives ascending and then descending.
    connect(header(), &QHeaderView::sectionClicked, this,
            [this](int column) { sortBy(column, sort_.column == column ? !sort_.descending : false); });
    connect(this, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        // skillOf gives 0 for an empty spot, so only a real row is activated.
        if (const int skill = skillOf(index); skill > 0)
            Q_EMIT skillActivated(skill);
    });
}

SkillListView::~SkillListView() {
    // Ends a pending enter with a leave before the list goes away.
    hidePopup();
}

void SkillListView::sortBy(int column, bool descending) {
    sort_.column = column;
    sort_.descending = descending;
    proxy_.sort(column, sortOrder(descending));
    header()->setSortIndicator(column, sortOrder(descending));
}

void SkillListView::showOnlyColumns(const std::vector<int>& columns) {
    // A column absent from the list is hidden, so an empty list hides every column.
    for (int column = 0; column < SkillListModel::ColumnCount; ++column)
        setColumnHidden(column, std::find(columns.begin(), columns.end(), column) == columns.end());
}

int SkillListView::skillOf(const QModelIndex& index) const {
    // Reading column 0 gives the row's id whichever column the index is in. An invalid index gives
    // 0.
    return index.isValid() ? proxy_.data(index.siblingAtColumn(0), SkillListModel::SkillIdRole).toInt() : 0;
}

int SkillListView::skillAt(const QPoint& viewportPos) const {
    return skillOf(indexAt(viewportPos));
}

int SkillListView::currentSkill() const {
    return skillOf(currentIndex());
}

void SkillListView::showPopupFor(int skillId, const QPoint& globalPos) {
    if (context_.skillHover) {
        // The previous skill gets its leave only when another skill, or none, is now under the
        // mouse.
        if (hoveredSkill_ > 0 && hoveredSkill_ != skillId)
            context_.skillHover->leave(hoveredSkill_);
        if (skillId > 0)
            context_.skillHover->enter(skillId);
    }
    hoveredSkill_ = skillId;
    SkillInfoPopup* popup = context_.skillPopup;
    if (!popup)
        return;
    // No row under the mouse: the popup goes away.
    if (skillId <= 0) {
        popup->hidePopup();
        return;
    }
    SkillPopupRequest request;
    request.skillId = skillId;
    // The owner's request replaces the default whole, so it must set the id itself.
    if (popupRequest_)
        request = popupRequest_(skillId);
    popup->showSkill(request, globalPos);
}

void SkillListView::hidePopup() {
    if (context_.skillHover && hoveredSkill_ > 0)
        context_.skillHover->leave(hoveredSkill_);
    hoveredSkill_ = 0;
    if (context_.skillPopup)
        context_.skillPopup->hidePopup();
}

void SkillListView::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() != Qt::NoButton)
        hidePopup(); // a drag is starting
    else
        showPopupFor(skillAt(event->position().toPoint()), event->globalPosition().toPoint());
    QTreeView::mouseMoveEvent(event);
}

bool SkillListView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Leave)
        hidePopup();
    return QTreeView::viewportEvent(event);
}

void SkillListView::contextMenuEvent(QContextMenuEvent* event) {
    hidePopup();
    event->accept();
    // The mouse's menu is about the row under it (the position is the
    // viewport's); the keyboard's about the current row.
    int skill = 0;
    // The mouse uses its own global position. The keyboard anchors the menu at the centre of the
    // current row.
    QPoint at = event->globalPos();
    if (event->reason() == QContextMenuEvent::Mouse) {
        skill = skillAt(event->pos());
    } else {
        skill = currentSkill();
        at = viewport()->mapToGlobal(visualRect(currentIndex()).center());
    }
    // A menu only for a real skill, and only when the context supplies one.
    if (skill > 0 && context_.skillMenu)
        context_.skillMenu(skill, at);
}

void SkillListView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Accepted even with no current skill, so Enter never reaches the base view.
        event->accept();
        if (const int skill = currentSkill(); skill > 0)
            Q_EMIT skillActivated(skill);
        return;
    }
    QTreeView::keyPressEvent(event);
}

void SkillListView::startDrag(Qt::DropActions supportedActions) {
    // Hides the popup before the base class runs the drag.
    hidePopup();
    QTreeView::startDrag(supportedActions);
}

} // namespace tessel
