/*
 * Saves an editor's document through a writer supplied by the caller. A window whose path is empty
 * or names no existing file only gets fileNameNeeded and nothing is written. A write that fails is
 * reported with its reason and leaves the document as it was. Only a write that succeeds marks the
 * document saved.
 */
#include "ui/editors/document_save.h"

#include "documents/document.h"
#include "engine/engines.h"
#include "platform/message_service.h"

#include <QFileInfo>

namespace tessel {

SaveOutcome saveDocumentFile(DocumentWindow& window, Document& document, MessageService& messages,
                             const std::function<Result<void>(const QString& path)>& write) {
    const QString path = window.filePath();
    // An empty path, a folder, or a file that no longer exists all count as "no file".
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        Q_EMIT window.fileNameNeeded();
        return SaveOutcome::NeedsFileName;
    }
    if (const Result<void> written = write(path); !written) {
        showSaveMessage(messages, SaveFileErrorText + QStringLiteral("\r\n") + written.error());
        return SaveOutcome::Failed;
    }
    // This runs only after the write has succeeded, so a failed save keeps the document modified.
    document.markSaved();
    return SaveOutcome::Saved;
}

void showSaveMessage(MessageService& messages, const QString& reason) {
    messages.showMessageBox(reason, productDisplayName(), MessageButtons::Ok);
}

} // namespace tessel
