/*
 * Makes the modified state the inverse of the undo stack's clean state. markSaved sets the clean
 * index, markUnsaved clears it, and each cleanChanged is sent on, inverted, as modifiedChanged.
 */
#include "documents/document.h"

#include <QUndoStack>

namespace tessel {

Document::Document(QObject* parent) : QObject(parent), undoStack_(new QUndoStack(this)) {
    connect(undoStack_, &QUndoStack::cleanChanged, this,
            [this](bool clean) { Q_EMIT modifiedChanged(!clean); });
}

Document::~Document() = default;

bool Document::isModified() const {
    return !undoStack_->isClean();
}

void Document::markSaved() {
    undoStack_->setClean();
}

void Document::markUnsaved() {
    undoStack_->resetClean();
}

} // namespace tessel
