#pragma once

#include "platform/result.h"
#include "ui/shell/document_window.h"

#include <QString>
#include <functional>

namespace tessel {

class Document;
class MessageService;

inline const QString SaveFileErrorText = QStringLiteral("Error while saving file!");
inline const QString LinkBrokenText =
    QStringLiteral("The character this template was opened from is no longer in its team build. Use Save "
                   "As to keep the template in a file.");

// The save of an editor into its file: when the window's path names an
// existing file, write puts the document there; success marks the document
// saved, failure is shown as "Error while saving file!" and the reason, and the
// document stays modified. Without a file the window asks for a name
// (fileNameNeeded) and nothing is written: a title is never taken as a path.
SaveOutcome saveDocumentFile(DocumentWindow& window, Document& document, MessageService& messages,
                             const std::function<Result<void>(const QString& path)>& write);

// Shows a message about a save with the product name as caption.
void showSaveMessage(MessageService& messages, const QString& reason);

} // namespace tessel
