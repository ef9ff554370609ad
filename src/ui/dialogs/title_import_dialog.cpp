/*
 * Builds a dialog with a name field and an id field, each rewritten by its validator as it is
 * typed, and an OK button that is enabled only when the one field in use holds a usable query. OK
 * sends the query through the dialog's own HttpClient. The reply reaches showResult only if the
 * dialog still exists and attempt_ still has the value the request captured. Closing while a
 * request runs cancels it, detaches the old client so it deletes itself when its transfer stops,
 * and puts a fresh client with the same proxy in its place.
 */
#include "ui/dialogs/title_import_dialog.h"

#include "engine/engines.h"
#include "platform/message_service.h"
#include "ui/widgets/link_label.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessel {

namespace {

// Limits applied to the two fields with setMaxLength in the constructor.
constexpr int MaxNameLength = 19;
constexpr int MaxIdLength = 7;

// Only ASCII letters pass, so accented letters and other scripts are dropped by
// normalizeCharacterName.
bool isAsciiLetter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

} // namespace

// Example: "ab  cd" with caret 4 (before 'c') gives "Ab Cd" with caret 3. The second blank is
// dropped, and 'c' becomes upper case because it follows a blank.
QString normalizeCharacterName(const QString& text, int* caret) {
    QString result;
    result.reserve(text.size());
    int newCaret = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The caret is recorded before character i is handled, so it lands in front of whatever
        // that character becomes, or where it would have gone if it was dropped.
        if (caret && i == *caret)
            newCaret = static_cast<int>(result.size());
        const QChar c = text[i];
        if (isAsciiLetter(c)) {
            // A blank at the end is kept, because typing passes through "Ab " on the way to "Ab
            // Cd". isCompleteCharacterName is what rejects such a name.
            const bool wordStart = result.isEmpty() || result.back() == u' ';
            result.append(wordStart ? c.toUpper() : c.toLower());
        } else if (c.isSpace() && !result.isEmpty() && result.back() != u' ') {
            result.append(u' ');
        }
    }
    // A caret at or past the end never matches inside the loop, so it is mapped to the end of the
    // result here.
    if (caret)
        *caret = *caret >= text.size() ? static_cast<int>(result.size()) : newCaret;
    return result;
}

// "Ab Cd" is complete; "Ab" and "Ab " are not.
bool isCompleteCharacterName(const QString& name) {
    return !name.isEmpty() && name.contains(u' ') && !name.endsWith(u' ');
}

// Because the input is rewritten in place, the result is always Acceptable. The field therefore
// never refuses an edit; it only reshapes it.
QValidator::State CharacterNameValidator::validate(QString& input, int& pos) const {
    input = normalizeCharacterName(input, &pos);
    return Acceptable;
}

// Uses the same caret mapping as normalizeCharacterName. For example, "1a2" with pos 2 becomes
// "12" with pos 1.
QValidator::State DigitsValidator::validate(QString& input, int& pos) const {
    QString digits;
    int newPos = 0;
    for (qsizetype i = 0; i < input.size(); ++i) {
        if (i == pos)
            newPos = static_cast<int>(digits.size());
        if (input[i] >= u'0' && input[i] <= u'9')
            digits.append(input[i]);
    }
    pos = pos >= input.size() ? static_cast<int>(digits.size()) : newPos;
    input = digits;
    return Acceptable;
}

TitleImportDialog::TitleImportDialog(const QUrl& service, const ProxyConfig& proxy, MessageService& messages,
                                     QWidget* parent)
    : QDialog(parent), service_(service), messages_(messages), http_(new HttpClient(this)) {
    setWindowTitle(TitleImportCaption);
    setAccessibleName(TitleImportCaption);
    // The proxy is kept on the client; done() copies it from there to any replacement client.
    http_->setProxy(proxy);

    name_ = new QLineEdit(this);
    name_->setMaxLength(MaxNameLength);
    name_->setValidator(new CharacterNameValidator(name_));
    name_->setAccessibleName(QStringLiteral("Character name"));
    id_ = new QLineEdit(this);
    id_->setMaxLength(MaxIdLength);
    id_->setValidator(new DigitsValidator(id_));
    id_->setAccessibleName(QStringLiteral("Character ID"));
    state_ = new QLabel(this);
    state_->setAccessibleName(QStringLiteral("Import state"));

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setAccessibleName(QStringLiteral("OK"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setAccessibleName(QStringLiteral("Cancel"));

    const QUrl home = service_;
    // QUrl::resolved replaces the last path segment, so a base ending in "/db/" gives
    // ".../db/register.php", while one ending in "/db" gives ".../register.php". An invalid
    // service gives an empty link.
    const QUrl registration =
        service_.isValid() ? service_.resolved(QUrl(QStringLiteral("register.php"))) : QUrl();
    register_ = new LinkLabel(QStringLiteral("Register at myCharacters"), registration.toString(), this);
    home_ = new LinkLabel(QStringLiteral("Visit myCharacters"), home.toString(), this);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Character name:"), name_);
    fields->addRow(QStringLiteral("or character ID:"), id_);
    auto* links = new QHBoxLayout;
    links->addWidget(register_);
    links->addStretch();
    links->addWidget(home_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(state_, 1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Enter the name or the myCharacters ID of your character."), this));
    layout->addLayout(fields);
    layout->addLayout(links);
    layout->addLayout(buttons);

    connect(name_, &QLineEdit::textChanged, this, &TitleImportDialog::updateControls);
    connect(id_, &QLineEdit::textChanged, this, &TitleImportDialog::updateControls);
    connect(ok_, &QPushButton::clicked, this, &TitleImportDialog::startImport);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Both fields start empty, so OK starts disabled.
    updateControls();
}

// The client goes with the dialog and stops a request still running.
TitleImportDialog::~TitleImportDialog() = default;

// The name takes precedence. The id is parsed only when the name is empty, and an empty id parses
// to 0.
TitleQuery TitleImportDialog::query() const {
    TitleQuery query;
    query.name = name_->text();
    if (query.name.isEmpty())
        query.id = id_->text().toULongLong();
    return query;
}

void TitleImportDialog::updateControls() {
    const bool idle = !isImporting();
    const QString name = name_->text();
    const QString id = id_->text();
    // Filling one field closes the other.
    name_->setEnabled(idle && id.isEmpty());
    id_->setEnabled(idle && name.isEmpty());
    // An id must be above zero, so "0000000" does not make OK ready.
    const bool ready = name.isEmpty() ? id.toULongLong() > 0 : isCompleteCharacterName(name);
    ok_->setEnabled(idle && ready);
}

void TitleImportDialog::startImport() {
    // Re-checked here so that a call made while a request runs, or while the fields are not ready,
    // sends nothing.
    if (isImporting() || !ok_->isEnabled())
        return;
    const QUrl url = titleQueryUrl(service_, query());
    state_->setText(QStringLiteral("Connecting..."));
    // The callback can run after the dialog is destroyed; the QPointer is null then.
    const QPointer<TitleImportDialog> self(this);
    // The callback captures this number and is ignored once done() has bumped attempt_.
    const quint64 attempt = ++attempt_;
    request_ = startTitleImport(
        *http_, url,
        [self, attempt](Result<ImportedTitles> result) {
            // A request cancelled by closing the dialog says nothing.
            if (self && self->attempt_ == attempt)
                self->showResult(std::move(result));
        },
        limits_);
    // request_ is already set at this point, so isImporting() is true and the fields and OK are
    // disabled.
    updateControls();
}

void TitleImportDialog::showResult(Result<ImportedTitles> result) {
    // request_ is cleared before updateControls so that the fields and OK are enabled again.
    request_ = 0;
    state_->clear();
    updateControls();
    if (!result) {
        messages_.showMessageBox(result.error(), productDisplayName(), MessageButtons::Ok);
        Q_EMIT importFinished();
        return;
    }
    // Shows the id the service returned, even for a query by name.
    id_->setText(result->characterId);
    Q_EMIT imported(*result);
    Q_EMIT importFinished();
    // Called after both signals, so receivers see them before the dialog closes.
    accept();
}

// Both accept and reject pass through here. The accept in showResult arrives with request_ already
// 0, so it skips the cancel branch.
void TitleImportDialog::done(int result) {
    if (request_ != 0) {
        // Closed while asking: the request is cancelled and its client goes
        // once the transfer has stopped, without holding up the window.
        ++attempt_;
        http_->cancel(request_);
        const ProxyConfig proxy = http_->proxy();
        http_->setParent(nullptr);
        connect(http_, &HttpClient::finished, http_, &QObject::deleteLater);
        // A fresh client keeps the dialog usable if it is shown again after closing.
        http_ = new HttpClient(this);
        http_->setProxy(proxy);
        request_ = 0;
        state_->clear();
        updateControls();
    }
    QDialog::done(result);
}

} // namespace tessel
