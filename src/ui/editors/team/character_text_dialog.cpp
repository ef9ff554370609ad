/*
 * Builds a small form with three fields filled from the given name, description and assignee, and
 * reads them back through the getters once the dialog has closed. The name field takes no line
 * breaks, the assignee is capped at MaxAssigneeLength and trimmed on reading, and the description
 * is returned exactly as typed.
 */
#include "ui/editors/team/character_text_dialog.h"

#include "engine/teams/team.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace tessel {

CharacterTextDialog::CharacterTextDialog(int characterNumber, const QString& name, const QString& description,
                                         const QString& assignee, QWidget* parent)
    : QDialog(parent), name_(new QLineEdit(name, this)), description_(new QPlainTextEdit(description, this)),
      assignee_(new QLineEdit(assignee, this)) {
    setObjectName(QStringLiteral("CharEditForm"));
    setWindowTitle(QStringLiteral("Character %1").arg(characterNumber));
    name_->setObjectName(QStringLiteral("CharName"));
    name_->setAccessibleName(QStringLiteral("Name"));
    // The name ends at the first line break.
    name_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\\r\\n]*")), name_));
    description_->setObjectName(QStringLiteral("Comments"));
    description_->setAccessibleName(QStringLiteral("Description"));
    // Tab moves focus to the next field instead of inserting a tab character, so the whole form
    // can be walked with the keyboard.
    description_->setTabChangesFocus(true);
    assignee_->setObjectName(QStringLiteral("Assignee"));
    assignee_->setAccessibleName(QStringLiteral("Assignee"));
    assignee_->setMaxLength(MaxAssigneeLength);
    // The placeholder shows only while the field is empty; it is never returned by assignee().
    assignee_->setPlaceholderText(QStringLiteral("(unassigned)"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Name:"), name_);
    form->addRow(QStringLiteral("&Description:"), description_);
    form->addRow(QStringLiteral("&Assignee:"), assignee_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(420, 260);
}

QString CharacterTextDialog::name() const {
    return name_->text();
}

QString CharacterTextDialog::description() const {
    return description_->toPlainText();
}

QString CharacterTextDialog::assignee() const {
    // Leading and trailing spaces are dropped, so an assignee of only spaces reads back as an
    // empty string.
    return assignee_->text().trimmed();
}

} // namespace tessel
