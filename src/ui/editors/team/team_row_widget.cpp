/*
 * Builds one character row of the team editor: two profession buttons, a fixed-width column with
 * the name, the assignee and the description and equipment icons, a bar of eight skill cells, and
 * an attribute ribbon laid over the bottom of the cells. The row changes no character itself.
 * showCharacter draws whatever TeamRowView it is given, and each click becomes a signal
 * (profession, name, assignee, description, equipment, context menu) for the editor to act on.
 * Ribbon labels are made on demand and reused, and placeRibbon sets the ribbon's geometry after
 * every show and resize.
 */
#include "ui/editors/team/team_row_widget.h"

#include "ui/editors/team/team_skill_cell.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessel {

namespace {

constexpr int CellSpacing = 2;
// Eight cells with seven gaps between them; the figure 526 holds for cells of 64 pixels (8 × 64 +
// 7 × 2).
constexpr int BarWidth = 8 * TeamSkillCell::Size + 7 * CellSpacing; // 526
constexpr int InfoWidth = 150;
constexpr int IconSize = 20;

// Auto-raise draws the button flat until hovered; TabFocus lets the keyboard reach it while a
// mouse click does not take the focus.
QToolButton* flatButton(const QString& objectName, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

// A page: filled with lines when the character has a description.
QPixmap descriptionPicture(bool filled, const QPalette& palette) {
    QPixmap picture(IconSize, IconSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // An empty description draws only an outline in the palette's Mid colour, so the icon reads as
    // absent.
    const QColor ink = palette.color(filled ? QPalette::Text : QPalette::Mid);
    painter.setPen(QPen(ink, 1.2));
    painter.setBrush(filled ? palette.color(QPalette::Base) : Qt::transparent);
    painter.drawRect(QRectF(4.5, 2.5, 11, 15));
    if (filled)
        for (int line = 0; line < 4; ++line)
            painter.drawLine(QPointF(7, 6.5 + 3 * line), QPointF(13, 6.5 + 3 * line));
    return picture;
}

// A shield with one notch per present equipment or weapon set.
QPixmap equipmentPicture(int sets, const QPalette& palette) {
    QPixmap picture(IconSize, IconSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shield;
    shield.moveTo(10, 2);
    shield.lineTo(17, 4.5);
    shield.cubicTo(17, 12, 14, 16, 10, 18.5);
    shield.cubicTo(6, 16, 3, 12, 3, 4.5);
    shield.closeSubpath();
    painter.setPen(QPen(palette.color(sets > 0 ? QPalette::Text : QPalette::Mid), 1.2));
    // A fill only when at least one set exists; with zero sets the shield is an outline in the Mid
    // colour.
    painter.setBrush(sets > 0 ? QColor(176, 141, 60) : Qt::transparent);
    painter.drawPath(shield);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette.color(QPalette::Text));
    // Dots step 2.3 pixels to the right: four sets give x = 6.5, 8.8, 11.1 and 13.4, all within
    // the shield's width from 3 to 17.
    for (int set = 0; set < sets; ++set)
        painter.drawEllipse(QPointF(6.5 + 2.3 * set, 8), 1, 1);
    return picture;
}

} // namespace

TeamRowWidget::TeamRowWidget(int index, QWidget* parent)
    : QWidget(parent), index_(index), name_(flatButton(QStringLiteral("CharName"), this)),
      assignee_(flatButton(QStringLiteral("Assignee"), this)),
      description_(flatButton(QStringLiteral("Comments"), this)),
      equipment_(flatButton(QStringLiteral("Equip"), this)), bar_(new QWidget(this)), ribbon_(nullptr),
      ribbonLayout_(nullptr) {
    // Numbered from 1, so row index 0 is "Character1".
    setObjectName(QStringLiteral("Character%1").arg(index + 1));
    // The row is exactly one skill cell high, and the buttons and the bar are centred vertically
    // in it.
    setFixedHeight(TeamSkillCell::Size);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (int which = 0; which < 2; ++which) {
        QToolButton* button =
            flatButton(which == 0 ? QStringLiteral("Primary") : QStringLiteral("Secondary"), this);
        button->setIconSize(QSize(32, 32));
        button->setFixedSize(36, 36);
        professions_[static_cast<std::size_t>(which)] = button;
        connect(button, &QToolButton::clicked, this, [this, which, button] {
            // The position passed is the button's bottom-left corner in screen coordinates, so a
            // menu opened there appears just under the button.
            Q_EMIT professionClicked(which, button->mapToGlobal(QPoint(0, button->height())));
        });
        layout->addWidget(button, 0, Qt::AlignVCenter);
    }

    auto* info = new QWidget(this);
    info->setFixedWidth(InfoWidth);
    auto* texts = new QVBoxLayout(info);
    texts->setContentsMargins(2, 2, 2, 2);
    texts->setSpacing(0);
    QFont bold = name_->font();
    bold.setBold(true);
    name_->setFont(bold);
    name_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    assignee_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QToolButton* text : {name_, assignee_}) {
        text->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // InfoWidth minus the info column's 2-pixel margins on each side, so long text cannot
        // widen the column.
        text->setMaximumWidth(InfoWidth - 4);
    }
    auto* icons = new QHBoxLayout;
    icons->setSpacing(2);
    for (QToolButton* icon : {description_, equipment_}) {
        icon->setIconSize(QSize(IconSize, IconSize));
        icons->addWidget(icon);
    }
    icons->addStretch();
    texts->addWidget(name_);
    texts->addWidget(assignee_);
    texts->addLayout(icons);
    layout->addWidget(info);

    bar_->setObjectName(QStringLiteral("SkillBar"));
    bar_->setFixedSize(BarWidth, TeamSkillCell::Size);
    for (int position = 0; position < 8; ++position) {
        auto* cell = new TeamSkillCell(*this, position, bar_);
        // Cell x = position × (Size + 2); the last cell starts at 7 × (Size + 2) and ends exactly
        // at BarWidth.
        cell->move(position * (TeamSkillCell::Size + CellSpacing), 0);
        cells_[static_cast<std::size_t>(position)] = cell;
    }
    // The ribbon lies over the bottom of the cells and lets the mouse through.
    ribbon_ = new QWidget(bar_);
    ribbon_->setObjectName(QStringLiteral("AttributeRibbon"));
    ribbon_->setAttribute(Qt::WA_TransparentForMouseEvents);
    ribbon_->setAutoFillBackground(true);
    QPalette ribbonPalette = ribbon_->palette();
    // Alpha 190 of 255 darkens the skill pictures under the ribbon while leaving them visible.
    ribbonPalette.setColor(QPalette::Window, QColor(0, 0, 0, 190));
    ribbonPalette.setColor(QPalette::WindowText, Qt::white);
    ribbon_->setPalette(ribbonPalette);
    QFont small = ribbon_->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    ribbon_->setFont(small);
    ribbonLayout_ = new QHBoxLayout(ribbon_);
    ribbonLayout_->setContentsMargins(7, 0, 7, 0);
    ribbonLayout_->setSpacing(0);
    // Stays hidden until a view asks for it with showRibbon.
    ribbon_->hide();
    layout->addWidget(bar_, 0, Qt::AlignVCenter);
    layout->addStretch();

    connect(name_, &QToolButton::clicked, this, &TeamRowWidget::nameClicked);
    connect(description_, &QToolButton::clicked, this, &TeamRowWidget::descriptionClicked);
    connect(equipment_, &QToolButton::clicked, this, &TeamRowWidget::equipmentClicked);
    connect(assignee_, &QToolButton::clicked, this, &TeamRowWidget::assigneeClicked);
}

void TeamRowWidget::showCharacter(const TeamRowView& view, bool forced) {
    const int number = index_ + 1;
    setAccessibleName(view.name.isEmpty() ? QStringLiteral("Character %1").arg(number)
                                          : QStringLiteral("Character %1: %2").arg(number).arg(view.name));
    for (std::size_t which = 0; which < 2; ++which) {
        QToolButton* button = professions_[which];
        const QString hint = QStringLiteral("%1 (left-click to change)").arg(view.professionNames[which]);
        // The icon, tooltip and accessible name are set again only when the tooltip text changes,
        // that is, when the profession's name differs from the one shown.
        if (button->toolTip() != hint) {
            button->setIcon(view.professionPictures[which]);
            button->setToolTip(hint);
            button->setAccessibleName(
                QStringLiteral("Character %1, %2 profession: %3")
                    .arg(number)
                    .arg(which == 0 ? QStringLiteral("primary") : QStringLiteral("secondary"))
                    .arg(view.professionNames[which]));
        }
    }
    const QString name = view.name.isEmpty() ? QStringLiteral("(unnamed)") : view.name;
    // The name is elided to fit the button, and the tooltip keeps the full name; an empty name
    // shows "(unnamed)" with an empty tooltip.
    name_->setText(name_->fontMetrics().elidedText(name, Qt::ElideRight, InfoWidth - 12));
    name_->setToolTip(view.name);
    name_->setAccessibleName(QStringLiteral("Character %1, name: %2").arg(number).arg(name));
    const QString assignee = view.assignee.isEmpty() ? QStringLiteral("(unassigned)") : view.assignee;
    assignee_->setText(assignee);
    assignee_->setToolTip(view.assignee);
    assignee_->setAccessibleName(QStringLiteral("Character %1, assignee: %2").arg(number).arg(assignee));
    description_->setIcon(descriptionPicture(!view.description.isEmpty(), palette()));
    description_->setToolTip(view.description);
    description_->setAccessibleName(
        QStringLiteral("Character %1, description: %2")
            .arg(number)
            .arg(view.description.isEmpty() ? QStringLiteral("none") : view.description));
    const QString sets = QStringLiteral("Weapon sets: %1").arg(view.equipmentSets);
    equipment_->setIcon(equipmentPicture(view.equipmentSets, palette()));
    equipment_->setToolTip(sets);
    equipment_->setAccessibleName(QStringLiteral("Character %1, equipment. %2").arg(number).arg(sets));

    for (std::size_t position = 0; position < cells_.size(); ++position) {
        const TeamRowView::Cell& cell = view.cells[position];
        // The cells receive !forced, so a forced redraw shows the skills without change marks.
        cells_[position]->showSkill(cell.skill, cell.name, cell.picture, cell.foreign, !forced);
    }

    ribbon_->setVisible(view.showRibbon);
    if (!view.showRibbon)
        return;
    // Every entry but the last gets a trailing ", ", and the points follow as one more text with a
    // leading space. Entries "X" and "Y" become the three texts "X, ", "Y" and " " plus the
    // points.
    QStringList texts = view.ribbonEntries;
    for (qsizetype i = 0; i + 1 < texts.size(); ++i)
        texts[i] += QStringLiteral(", ");
    texts << QStringLiteral(" ") + view.ribbonPoints;
    // Labels are only ever added. Surplus ones from a longer earlier ribbon are hidden below, not
    // deleted.
    while (ribbonLabels_.size() < texts.size()) {
        auto* label = new QLabel(ribbon_);
        label->setObjectName(QStringLiteral("RibbonEntry"));
        ribbonLayout_->addWidget(label);
        ribbonLabels_ << label;
    }
    // All texts turn orange-red together when the view reports the points as over budget.
    const QString colour =
        view.overBudget ? QStringLiteral("color: rgb(255, 80, 0);") : QStringLiteral("color: white;");
    for (qsizetype i = 0; i < ribbonLabels_.size(); ++i) {
        QLabel* label = ribbonLabels_[i];
        const bool used = i < texts.size();
        label->setVisible(used);
        if (!used)
            continue;
        label->setText(texts[i]);
        label->setStyleSheet(colour);
        // The last text is the points. Its accessible name drops the first and last characters of
        // ribbonPoints.
        const bool points = i == texts.size() - 1;
        label->setAccessibleName(
            points ? QStringLiteral("Character %1, attribute points: %2")
                         .arg(number)
                         .arg(view.ribbonPoints.mid(1).chopped(1))
                   : QStringLiteral("Character %1, %2").arg(number).arg(view.ribbonEntries[i]));
    }
    // Placed after the texts change, because the ribbon's size hint depends on them.
    placeRibbon();
}

void TeamRowWidget::clearChangeMarks() {
    for (TeamSkillCell* cell : cells_)
        cell->clearChangeMark();
}

void TeamRowWidget::contextMenuEvent(QContextMenuEvent* event) {
    // Right-clicking anywhere on the row, the cells included unless they handle the event
    // themselves, hands the menu position to the editor.
    Q_EMIT menuRequested(event->globalPos());
}

void TeamRowWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeRibbon();
}

void TeamRowWidget::placeRibbon() {
    // isVisibleTo checks the ribbon against this row rather than the screen, so a hidden ribbon is
    // skipped even while the row is off screen. showCharacter places it again whenever it is
    // shown.
    if (!ribbon_->isVisibleTo(this))
        return;
    ribbon_->adjustSize();
    const int height = ribbon_->sizeHint().height();
    // Capped at the bar's width and aligned to the right end of the bar. A narrow ribbon covers
    // only the last cells.
    const int width = std::min(ribbon_->sizeHint().width(), bar_->width());
    // At the right end of the bar, over the bottom of the cells.
    ribbon_->setGeometry(bar_->width() - width, bar_->height() - height, width, height);
    // Keeps the ribbon above the cells, its siblings in the bar, so it stays drawn on top of them.
    ribbon_->raise();
}

} // namespace tessel
