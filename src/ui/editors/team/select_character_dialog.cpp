/*
 * Lists every character of the team except the source, each with an icon of its two professions
 * and its number and title, and lets the user pick targets under one of three modes. Each list
 * item stores the character's 0-based team index under Qt::UserRole, which targets() reads back in
 * row order. The radio buttons drive modeChanged, which allows several selected rows only in Copy
 * mode and otherwise trims the selection to the current item. OK is enabled only while at least
 * one row is selected.
 */
#include "ui/editors/team/select_character_dialog.h"

#include "engine/base/picture_helpers.h"
#include "engine/engines.h"
#include "engine/teams/team_character.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tessel {

namespace {

// The two small profession pictures side by side.
QIcon professionsIcon(const Engines& engines, const SkillTemplate& bar) {
    // 34 pixels wide: two 16-pixel pictures with a 2-pixel gap, the second drawn at x = 18.
    QPixmap both(34, 16);
    both.fill(Qt::transparent);
    QPainter painter(&both);
    int x = 0;
    for (const int profession : {bar.primary, bar.secondary}) {
        // The profession is clamped to 0..10 before the offset of 100 is added, so a value of 15
        // loads the same picture as 10; when no picture loads, an empty image is drawn, which
        // leaves that half transparent.
        const QImage picture = loadPictureResource(engines.libraries, QStringLiteral("design.dll"),
                                                   100 + std::clamp(profession, 0, 10))
                                   .value_or(QImage());
        painter.drawImage(QRect(x, 0, 16, 16), picture);
        x += 18;
    }
    return QIcon(both);
}

} // namespace

SelectCharacterDialog::SelectCharacterDialog(const Engines& engines, const Team& team, int source, Mode mode,
                                             QWidget* parent)
    : QDialog(parent), list_(new QListWidget(this)), swap_(new QRadioButton(QStringLiteral("Swap"), this)),
      move_(new QRadioButton(QStringLiteral("Move"), this)),
      copy_(new QRadioButton(QStringLiteral("Copy"), this)), ok_(nullptr) {
    setObjectName(QStringLiteral("SelectCharacterForm"));
    // characterTitle takes the character's number counted from 1, the same number the list labels
    // show.
    setWindowTitle(characterTitle(engines.items, team, source + 1, false));
    list_->setObjectName(QStringLiteral("List"));
    list_->setAccessibleName(QStringLiteral("Other characters"));
    list_->setIconSize(QSize(34, 16));
    // The source is skipped, so row numbers no longer match team indexes past it; this is why each
    // item carries its own index.
    for (int index = 0; index < team.count; ++index) {
        if (index == source)
            continue;
        const TeamCharacter& character = team.characters[static_cast<std::size_t>(index)];
        auto* item = new QListWidgetItem(professionsIcon(engines, character.skillTemplate),
                                         QStringLiteral("%1) %2").arg(index + 1).arg(
                                             characterTitle(engines.items, team, index + 1, false)),
                                         list_);
        item->setData(Qt::UserRole, index);
    }
    swap_->setObjectName(QStringLiteral("Swap"));
    move_->setObjectName(QStringLiteral("Move"));
    copy_->setObjectName(QStringLiteral("Copy"));
    (mode == Mode::Swap ? swap_ : mode == Mode::Move ? move_ : copy_)->setChecked(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // clearSelection and setCurrentRow both emit itemSelectionChanged, so OK follows every change
    // of the selection.
    connect(list_, &QListWidget::itemSelectionChanged, this,
            [this] { ok_->setEnabled(!list_->selectedItems().isEmpty()); });
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    // Switching modes fires toggled on both the button turned off and the one turned on;
    // modeChanged reads the current state, so running twice does no harm.
    for (QRadioButton* button : {swap_, move_, copy_})
        connect(button, &QRadioButton::toggled, this, &SelectCharacterDialog::modeChanged);

    auto* modes = new QHBoxLayout;
    modes->addWidget(swap_);
    modes->addWidget(move_);
    modes->addWidget(copy_);
    modes->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addLayout(modes);
    layout->addWidget(buttons);
    // Called by hand because the initial setChecked ran before the connections existed, and the
    // selection mode must match the starting mode.
    modeChanged();
    // Selecting the first row lets OK start enabled; in a team of one character the list is empty.
    if (list_->count() > 0)
        list_->setCurrentRow(0);
    // Set explicitly because with an empty list no selection signal fires.
    ok_->setEnabled(!list_->selectedItems().isEmpty());
}

SelectCharacterDialog::Mode SelectCharacterDialog::mode() const {
    return swap_->isChecked() ? Mode::Swap : move_->isChecked() ? Mode::Move : Mode::Copy;
}

QRadioButton* SelectCharacterDialog::modeButton(Mode mode) const {
    return mode == Mode::Swap ? swap_ : mode == Mode::Move ? move_ : copy_;
}

// Walks the rows in order instead of using selectedItems(), whose order need not follow the rows;
// since rows were added by ascending index, the result comes out in team order.
std::vector<int> SelectCharacterDialog::targets() const {
    std::vector<int> chosen;
    for (int row = 0; row < list_->count(); ++row)
        if (list_->item(row)->isSelected())
            chosen.push_back(list_->item(row)->data(Qt::UserRole).toInt());
    return chosen;
}

void SelectCharacterDialog::modeChanged() {
    const bool several = mode() == Mode::Copy;
    list_->setSelectionMode(several ? QAbstractItemView::ExtendedSelection
                                    : QAbstractItemView::SingleSelection);
    // Leaving Copy with several rows selected keeps only the current item; with no current item
    // the selection ends empty and OK turns disabled.
    if (!several && list_->selectedItems().size() > 1) {
        QListWidgetItem* keep = list_->currentItem();
        list_->clearSelection();
        if (keep)
            keep->setSelected(true);
    }
}

} // namespace tessel
