#pragma once

#include <QString>
#include <deque>
#include <vector>

namespace tessel {

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageResult { Ok, Cancel, Yes, No };

// Every message box of the program goes through one service. Engines never open
// windows: they are handed a service and report through it with the same texts
// the program shows. The program installs a widget service, tests a scripted one.
class MessageService {
public:
    virtual ~MessageService() = default;
    virtual MessageResult showMessageBox(const QString& text, const QString& caption,
                                         MessageButtons buttons = MessageButtons::Ok) = 0;
};

// The answer a box gives when nobody is there to press a button: the button that
// changes nothing (OK for a notice, Cancel or No for a question).
MessageResult passiveAnswer(MessageButtons buttons);

// Writes each message to standard error and answers passively. Used by the
// command-line tool and when the program runs without a display.
class ConsoleMessageService final : public MessageService {
public:
    MessageResult showMessageBox(const QString& text, const QString& caption,
                                 MessageButtons buttons = MessageButtons::Ok) override;
};

// Records every message and answers from a script; an empty script answers
// passively. Nothing blocks, so tests can drive every question.
class ScriptedMessageService final : public MessageService {
public:
    struct Shown {
        QString text;
        QString caption;
        MessageButtons buttons;
    };

    MessageResult showMessageBox(const QString& text, const QString& caption,
                                 MessageButtons buttons = MessageButtons::Ok) override;

    void answer(MessageResult result) { answers_.push_back(result); }
    const std::vector<Shown>& shown() const { return shown_; }
    void clear() { shown_.clear(); }

private:
    std::vector<Shown> shown_;
    std::deque<MessageResult> answers_;
};

} // namespace tessel
