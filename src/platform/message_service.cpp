/*
 * Supplies the answer a box gives when nobody presses a button, and two services that use it. The
 * console service prints "caption: text" to standard error. The scripted service records each box
 * and answers from its queue, falling back to the passive answer once the queue is empty.
 */
#include "platform/message_service.h"

#include <cstdio>

namespace tessel {

MessageResult passiveAnswer(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::Ok:
        return MessageResult::Ok;
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel:
        return MessageResult::Cancel;
    case MessageButtons::YesNo:
        return MessageResult::No;
    }
    // Reached only for a value outside the four buttons.
    return MessageResult::Cancel;
}

MessageResult ConsoleMessageService::showMessageBox(const QString& text, const QString& caption,
                                                    MessageButtons buttons) {
    // Converted to the locale's encoding for the terminal.
    const QByteArray line = (caption + QStringLiteral(": ") + text).toLocal8Bit();
    std::fprintf(stderr, "%s\n", line.constData());
    return passiveAnswer(buttons);
}

MessageResult ScriptedMessageService::showMessageBox(const QString& text, const QString& caption,
                                                     MessageButtons buttons) {
    shown_.push_back({text, caption, buttons});
    if (answers_.empty())
        return passiveAnswer(buttons);
    const MessageResult result = answers_.front();
    answers_.pop_front();
    return result;
}

} // namespace tessel
