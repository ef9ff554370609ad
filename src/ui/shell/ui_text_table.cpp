/*
 * Reads the user-interface text table into entries, and builds and splits the hints that actions
 * carry; splitHint takes apart what actionHint builds.
 */
#include "ui/shell/ui_text_table.h"

#include "platform/ansi_text.h"

#include <QStringList>

namespace tessel {

namespace {

constexpr int NoImage = -1;
// Resource numbers are 16-bit.
constexpr int HighestImage = 65535;

// Trimmed base-10 parsing: " 12 " reads as 12, while "0x0C", "-1" or "70000" read as NoImage.
int imageNumber(const QString& field) {
    bool ok = false;
    const int number = field.trimmed().toInt(&ok, 10);
    return ok && number >= 0 && number <= HighestImage ? number : NoImage;
}

} // namespace

std::vector<UiTextEntry> parseUiTextTable(const QByteArray& windows1252) {
    const QStringList lines = splitTextLines(ansiToText(windows1252));
    std::vector<UiTextEntry> entries;
    // Starting at 1 and stopping before the last line skips the header and END; fewer than three
    // lines give no entries.
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        QString line = lines[i];
        line.remove(u'\t');
        const QStringList fields = line.split(u';');
        UiTextEntry entry;
        // split always yields at least one field, so fields[0] exists even for an empty line.
        entry.component = fields[0].trimmed();
        if (entry.component.isEmpty())
            continue;
        if (fields.size() > 1)
            entry.image = imageNumber(fields[1]);
        if (fields.size() > 2)
            entry.caption = fields[2];
        if (fields.size() > 3)
            entry.hint = fields.mid(3).join(u';');
        entries.push_back(std::move(entry));
    }
    return entries;
}

QString actionHint(const QString& caption, const QString& hint) {
    QString plain;
    plain.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // A single "&" is dropped, even at the very end: "E&xit" becomes "Exit".
        if (caption[i] != u'&') {
            plain += caption[i];
        } else if (i + 1 < caption.size() && caption[i + 1] == u'&') {
            plain += u'&';
            ++i;
        }
    }
    return plain + u'|' + hint;
}

std::pair<QString, QString> splitHint(const QString& hint) {
    const qsizetype bar = hint.indexOf(u'|');
    if (bar < 0)
        return {hint, hint};
    return {hint.left(bar), hint.mid(bar + 1)};
}

} // namespace tessel
