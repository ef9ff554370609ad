#pragma once

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

namespace tessel {

// One record of the user-interface text table (design.dll, "CSV" 1): the
// texts and the picture of one menu item, tool button or action.
struct UiTextEntry {
    QString component; // "M1200", "C4100", "ChangeSkillDB", ...
    int image = -1;    // PNG of design.dll; -1 for none
    QString caption;   // with "&" before the access key
    QString hint;      // the long hint, shown in the status bar
};

// Reads the table: Windows-1252 text, one record a line, the first line (the
// header) and the last line ("END") skipped. Tab characters are removed, then
// a line is split at ";" into component, image, caption and hint; missing
// fields are empty and a hint keeps any further ";". An image number that is
// not a whole number from 0 to 65535 reads as -1 (no picture). Lines without a
// component name are left out.
std::vector<UiTextEntry> parseUiTextTable(const QByteArray& windows1252);

// The hint an action carries: the caption without its access-key marks, "|"
// and the hint. "&&", a literal "&" in a caption, stays one "&".
QString actionHint(const QString& caption, const QString& hint);

// A hint's short part (tool tip) and long part (status bar), split at the
// first "|"; a hint without "|" is both.
std::pair<QString, QString> splitHint(const QString& hint);

} // namespace tessel
