#include "ui/shell/zaishen_menu.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QWidgetAction>
#include <algorithm>

namespace tessel {

namespace {

// Rows of the grid: the head row, the line under it, then one row per day.
constexpr int HeadRow = 0;
constexpr int LineRow = 1;
constexpr int FirstDayRow = 2;
// Columns: the dates, the bar, then one column per kind.
constexpr int DateColumn = 0;
constexpr int BarColumn = 1;
constexpr int FirstKindColumn = 2;

// Buttons and labels share one padding, so that rows line up like menu items;
// buttons light up like a menu item under the mouse or the keyboard focus.
const QString ItemStyle = QStringLiteral("QLabel { padding: 3px 10px; }"
                                         "QPushButton { padding: 3px 10px; border: none; text-align: left; }"
                                         "QPushButton:hover, QPushButton:focus {"
                                         " background-color: palette(highlight);"
                                         " color: palette(highlighted-text); }");

QFrame* makeLine(QFrame::Shape shape, QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(shape);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QLabel* disabledLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setEnabled(false);
    return label;
}

} // namespace

void fillZaishenMenu(QMenu& menu, const ZaishenUtils::MenuModel& model, OpenAddressFunction openAddress) {
    menu.clear();

    auto* grid = new QWidget;
    grid->setStyleSheet(ItemStyle);
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(0);
    layout->setVerticalSpacing(0);

    QPointer<QMenu> owner(&menu);
    const auto addItem = [&](const ZaishenUtils::MenuItem& item, int row, int column, bool head) {
        // A caption is data, not a mnemonic: "&" stays a character.
        auto* button = new QPushButton(QString(item.caption).replace(u'&', QLatin1String("&&")), grid);
        button->setFlat(true);
        button->setToolTip(item.hint);
        button->setStatusTip(item.hint);
        button->setCursor(Qt::PointingHandCursor);
        if (head) {
            QFont font = button->font();
            font.setBold(true);
            button->setFont(font);
        }
        QObject::connect(button, &QPushButton::clicked, grid, [owner, openAddress, hint = item.hint] {
            if (owner)
                owner->close();
            if (openAddress)
                openAddress(hint);
        });
        layout->addWidget(button, row, column);
    };

    layout->addWidget(disabledLabel(QString(), grid), HeadRow, DateColumn);
    layout->addWidget(makeLine(QFrame::HLine, grid), LineRow, DateColumn);
    for (int day = 0; day < model.dates.size(); ++day)
        layout->addWidget(disabledLabel(model.dates[day], grid), FirstDayRow + day, DateColumn);

    const int rows = FirstDayRow + ZaishenUtils::DayCount;
    layout->addWidget(makeLine(QFrame::VLine, grid), HeadRow, BarColumn, rows, 1);

    int column = FirstKindColumn;
    for (const ZaishenUtils::MenuColumn& kind : model.columns) {
        addItem(kind.head, HeadRow, column, true);
        layout->addWidget(makeLine(QFrame::HLine, grid), LineRow, column);
        int row = FirstDayRow;
        for (const ZaishenUtils::MenuItem& entry : kind.entries)
            addItem(entry, row++, column, false);
        ++column;
    }
    // Short columns stay at the top, as menu columns do.
    layout->setRowStretch(std::max(rows, layout->rowCount()), 1);

    auto* action = new QWidgetAction(&menu);
    action->setDefaultWidget(grid);
    menu.addAction(action);
}

} // namespace tessel
