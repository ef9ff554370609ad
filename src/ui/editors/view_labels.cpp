/*
 * Builds the labels of read-only views. One is a wrapped note with a fixed name. The others are
 * selectable, wrapped value labels, whose accessible name showValue rebuilds each time the text
 * changes.
 */
#include "ui/editors/view_labels.h"

#include <QLabel>

namespace tessel {

QLabel* readOnlyNote(QWidget* parent) {
    auto* note = new QLabel(ReadOnlyNoteText, parent);
    note->setObjectName(QStringLiteral("ReadOnlyNote"));
    note->setAccessibleName(ReadOnlyNoteText);
    note->setWordWrap(true);
    return note;
}

QLabel* valueLabel(QWidget* parent, const QString& objectName) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    return label;
}

void showValue(QLabel* label, const QString& caption, const QString& text) {
    label->setText(text);
    // The accessible name is set with every new text, so it never keeps a stale value.
    label->setAccessibleName(caption + QStringLiteral(": ") + text);
}

} // namespace tessel
