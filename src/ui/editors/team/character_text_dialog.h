/*
 * Declares a modal form for one character's name, description and assignee: the caller reads the
 * three getters after exec(), and the field accessors hand out the widgets themselves.
 */
#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

namespace tessel {

// The name, description and assignee of one character of a team.
class CharacterTextDialog : public QDialog {
    Q_OBJECT

public:
    CharacterTextDialog(int characterNumber, const QString& name, const QString& description,
                        const QString& assignee, QWidget* parent = nullptr);

    QString name() const;
    QString description() const;
    QString assignee() const;

    QLineEdit* nameField() const { return name_; }
    QPlainTextEdit* descriptionField() const { return description_; }
    QLineEdit* assigneeField() const { return assignee_; }

private:
    QLineEdit* name_;
    QPlainTextEdit* description_;
    QLineEdit* assignee_;
};

} // namespace tessel
