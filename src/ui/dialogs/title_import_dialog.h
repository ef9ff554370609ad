#pragma once

#include "net/http_client.h"
#include "net/title_import.h"

#include <QDialog>
#include <QUrl>
#include <QValidator>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tessel {

class LinkLabel;
class MessageService;

inline const QString TitleImportCaption = QStringLiteral("Import myCharacters Titles");

// A Guild Wars character name as it may be typed or pasted: letters A to Z and
// a to z, single blanks between words. Everything else is dropped, runs of
// blanks (and other white space) become one blank, a blank at the start goes; a
// letter at the start or after a blank becomes upper case, any other lower
// case. caret, when given, is moved to the same place in the result.
QString normalizeCharacterName(const QString& text, int* caret = nullptr);

// A name is complete when it has at least two words: not empty, a blank in it,
// none at the end.
bool isCompleteCharacterName(const QString& name);

// The field's text always as normalizeCharacterName makes it, whether typed,
// pasted or set.
class CharacterNameValidator : public QValidator {
    Q_OBJECT

public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

// Digits only: anything else typed or pasted is dropped.
class DigitsValidator : public QValidator {
    Q_OBJECT

public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

// "Import myCharacters Titles": asks the character database for the title ranks
// of one character, by name or by id, without blocking the window. A reply that
// is good emits imported and closes the dialog; a failure is shown and the
// dialog stays open.
class TitleImportDialog : public QDialog {
    Q_OBJECT

public:
    // service: the database's base address (invalid: every import fails).
    TitleImportDialog(const QUrl& service, const ProxyConfig& proxy, MessageService& messages,
                      QWidget* parent = nullptr);
    ~TitleImportDialog() override;

    void setLimits(const HttpLimits& limits) { limits_ = limits; }

    QLineEdit* nameEdit() const { return name_; }
    QLineEdit* idEdit() const { return id_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    LinkLabel* registerLink() const { return register_; }
    LinkLabel* homeLink() const { return home_; }
    bool isImporting() const { return request_ != 0; }

    // The query OK would send now.
    TitleQuery query() const;

Q_SIGNALS:
    void imported(const tessel::ImportedTitles& titles);
    // After every import, good or not.
    void importFinished();

public Q_SLOTS:
    void done(int result) override;

private:
    void updateControls();
    void startImport();
    void showResult(Result<ImportedTitles> result);

    QUrl service_;
    MessageService& messages_;
    HttpClient* http_;
    HttpLimits limits_ = titleQueryLimits();
    HttpClient::RequestId request_ = 0;
    quint64 attempt_ = 0; // the import whose answer counts
    QLineEdit* name_;
    QLineEdit* id_;
    QLabel* state_;
    QPushButton* ok_;
    QPushButton* cancel_;
    LinkLabel* register_;
    LinkLabel* home_;
};

} // namespace tessel
