#pragma once

#include <QUndoCommand>
#include <utility>

namespace tessel {

// The command most edits are: it puts a value in place, and undone puts the
// previous one back. Redo and undo both swap the stored value with the one the
// document holds, so the command never has to know which way it runs. A
// subclass says where the value lives (currentValue, setValue); setValue is
// where the document announces the change.
template <typename Value> class ChangeValue : public QUndoCommand {
public:
    void redo() override { swapValue(); }
    void undo() override { swapValue(); }

protected:
    ChangeValue(const QString& text, Value value, QUndoCommand* parent = nullptr)
        : QUndoCommand(text, parent), value_(std::move(value)) {}

    virtual Value currentValue() const = 0;
    virtual void setValue(const Value& value) = 0;

    // Done: the value before the command. Undone: the value it puts in place.
    const Value& storedValue() const { return value_; }

private:
    void swapValue() {
        Value current = currentValue();
        setValue(value_);
        value_ = std::move(current);
    }

    Value value_;
};

} // namespace tessel
