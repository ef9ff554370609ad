/*
 * Lists the open documents of one kind, except the one asking, and lets the user pick one. Each
 * row stores its window's id, which selected() resolves through the host after the dialog is done.
 * selectTab() wraps construction, the modal run and that lookup, and does not show the dialog when
 * there is nothing to pick.
 */
#include "ui/dialogs/tab_select_dialog.h"

#include "ui/shell/document_host.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessel {

TabSelectDialog::TabSelectDialog(const DocumentHost& host, DocumentKind kind, const DocumentWindow* asking,
                                 QWidget* parent)
    : QDialog(parent), host_(host), list_(new QListWidget(this)) {
    setObjectName(QStringLiteral("TabSelectForm"));
    setWindowTitle(QStringLiteral("Select Tab"));
    resize(360, 280);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    // The asking window is left out, so a document is not offered to itself; every row gets the
    // icon of the requested kind.
    for (DocumentWindow* window : host.documents()) {
        if (window->kind() != kind || window == asking)
            continue;
        auto* row = new QListWidgetItem(host.tabIcons()[static_cast<int>(kind)],
                                        tabText(window->tabCaption()), list_);
        // The id is stored rather than the pointer, and host_.find() turns it back into a window
        // in selected().
        row->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(window->id()));
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    // OK starts disabled and then follows the selection, so accepting through OK needs a chosen
    // row; a double-click also accepts.
    ok_->setEnabled(false);
    connect(list_, &QListWidget::itemSelectionChanged, this,
            [this] { ok_->setEnabled(!list_->selectedItems().isEmpty()); });
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

DocumentWindow* TabSelectDialog::selected() const {
    const auto rows = list_->selectedItems();
    if (rows.isEmpty())
        return nullptr;
    return host_.find(rows.first()->data(Qt::UserRole).toULongLong());
}

DocumentWindow* selectTab(const DocumentHost& host, DocumentKind kind, const DocumentWindow* asking,
                          QWidget* parent) {
    TabSelectDialog form(host, kind, asking, parent);
    // An empty list returns none at once, without showing the dialog; otherwise only an accepted
    // dialog leads to the lookup.
    if (form.list()->count() == 0 || form.exec() != QDialog::Accepted)
        return nullptr;
    return form.selected();
}

} // namespace tessel
