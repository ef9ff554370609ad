/*
 * Holds the state that every tab shares; each setter emits documentChanged only on a real change,
 * which is what the host's tab text follows.
 */
#include "ui/shell/document_window.h"

#include <QFileInfo>

namespace tessel {

DocumentWindow::DocumentWindow(DocumentKind kind, QWidget* parent) : QWidget(parent), kind_(kind) {}

void DocumentWindow::setDocumentName(const QString& name) {
    // Setting the same name twice emits only once.
    if (name_ == name)
        return;
    name_ = name;
    Q_EMIT documentChanged();
}

void DocumentWindow::setFilePath(const QString& path) {
    if (filePath_ == path)
        return;
    filePath_ = path;
    Q_EMIT documentChanged();
}

void DocumentWindow::setModified(bool modified) {
    if (modified_ == modified)
        return;
    modified_ = modified;
    Q_EMIT documentChanged();
}

QString DocumentWindow::windowCaption() const {
    return documentCaption(kind_, name_);
}

Result<void> DocumentWindow::exportTo(const QString& path) const {
    // The base window cannot export: it always fails with a message that names the document and
    // the path.
    return Failure(QStringLiteral("%1 cannot be written to \u201c%2\u201d.").arg(documentName(), path));
}

DocumentActionInput DocumentWindow::actionInput() const {
    DocumentActionInput input;
    // True only for a path that is not empty and names an existing regular file; a folder gives
    // false.
    input.fileExists = !filePath_.isEmpty() && QFileInfo(filePath_).isFile();
    input.channel = channelState();
    return input;
}

} // namespace tessel
