#pragma once

// The labels of the read-only views: the note that says so, and labels whose
// accessible name carries their caption ("Skill 3: Flare").

#include <QString>

class QLabel;
class QWidget;

namespace tessel {

inline const QString ReadOnlyNoteText =
    QStringLiteral("This template is shown read-only; editing comes in a later version.");

// The note at the top of an editor that only shows its document.
QLabel* readOnlyNote(QWidget* parent);

// A label for a shown value: selectable, wrapped.
QLabel* valueLabel(QWidget* parent, const QString& objectName = QString());
// Shows the text; the accessible name is "caption: text".
void showValue(QLabel* label, const QString& caption, const QString& text);

} // namespace tessel
