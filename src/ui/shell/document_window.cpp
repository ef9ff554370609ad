#include "ui/shell/document_window.h"

#include <QFileInfo>

namespace tessel {

TDocumentWindow::TDocumentWindow(DocumentKind kind, QWidget* parent) : QWidget(parent), kind_(kind) {}

void TDocumentWindow::setDocumentName(const QString& name) {
    if (name_ == name)
        return;
    name_ = name;
    Q_EMIT documentChanged();
}

void TDocumentWindow::setFilePath(const QString& path) {
    if (filePath_ == path)
        return;
    filePath_ = path;
    Q_EMIT documentChanged();
}

void TDocumentWindow::setModified(bool modified) {
    if (modified_ == modified)
        return;
    modified_ = modified;
    Q_EMIT documentChanged();
}

QString TDocumentWindow::windowCaption() const {
    return DocumentCaption(kind_, name_);
}

DocumentActionInput TDocumentWindow::actionInput() const {
    DocumentActionInput input;
    input.fileExists = !filePath_.isEmpty() && QFileInfo(filePath_).isFile();
    input.channel = channelState();
    return input;
}

} // namespace tessel
