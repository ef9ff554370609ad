/*
 * Builds the "Close All Files" dialog: one checkable row per unsaved document, all ticked at
 * first, above four buttons. "Save selected", "Save all" and "Close all" each settle the ticks and
 * then accept; Cancel rejects. After an accepted run the caller reads chosen(), which maps ticked
 * rows back to documents by position, so the rows must stay in the same order as documents_.
 */
#include "ui/dialogs/save_changes_dialog.h"

#include "ui/shell/document_host.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessel {

SaveChangesDialog::SaveChangesDialog(std::vector<DocumentWindow*> documents,
                                     const std::array<QIcon, 4>& kindIcons, QWidget* parent)
    : QDialog(parent), documents_(std::move(documents)), list_(new QListWidget(this)) {
    setObjectName(QStringLiteral("SaveAsForm"));
    setWindowTitle(QStringLiteral("Close All Files"));
    setMinimumSize(472, 248);
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("You didn't save your changes to the folling files:"), this));
    layout->addWidget(list_, 1);
    // Rows are added in the order of documents_, so row i stands for documents_[i]. The kind's
    // enum value indexes the four icons unchecked, so kind() must give 0 to 3.
    for (DocumentWindow* window : documents_) {
        auto* row = new QListWidgetItem(kindIcons[static_cast<int>(window->kind())],
                                        tabText(window->tabCaption()), list_);
        // The rows are checkable and selectable but not editable. Every row starts ticked, so
        // pressing "Save selected" straight away saves every document.
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        row->setCheckState(Qt::Checked);
    }
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* selected = buttons->addButton(QStringLiteral("Save selected"), QDialogButtonBox::AcceptRole);
    QPushButton* all = buttons->addButton(QStringLiteral("Save all"), QDialogButtonBox::ActionRole);
    QPushButton* none = buttons->addButton(QStringLiteral("Close all"), QDialogButtonBox::ActionRole);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    selected->setObjectName(QStringLiteral("SaveSelected"));
    all->setObjectName(QStringLiteral("SaveAll"));
    none->setObjectName(QStringLiteral("CloseAll"));
    cancel->setObjectName(QStringLiteral("Cancel"));
    // Enter presses "Save selected", which keeps whatever the user has ticked.
    selected->setDefault(true);
    connect(selected, &QPushButton::clicked, this, &SaveChangesDialog::saveSelected);
    connect(all, &QPushButton::clicked, this, &SaveChangesDialog::saveAll);
    connect(none, &QPushButton::clicked, this, &SaveChangesDialog::closeAll);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void SaveChangesDialog::tickAll(bool ticked) {
    for (int i = 0; i < list_->count(); ++i)
        list_->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void SaveChangesDialog::saveSelected() {
    accept();
}

void SaveChangesDialog::saveAll() {
    tickAll(true);
    accept();
}

void SaveChangesDialog::closeAll() {
    // With every tick cleared, chosen() comes back empty: nothing is saved, yet the dialog still
    // counts as accepted, unlike Cancel.
    tickAll(false);
    accept();
}

std::vector<DocumentWindow*> SaveChangesDialog::chosen() const {
    std::vector<DocumentWindow*> ticked;
    // The loop stops at the shorter of the list and documents_, so the index is never past either;
    // with equal counts every row is looked at.
    for (int i = 0; i < list_->count() && i < int(documents_.size()); ++i)
        if (list_->item(i)->checkState() == Qt::Checked)
            ticked.push_back(documents_[std::size_t(i)]);
    return ticked;
}

} // namespace tessel
