/*
 * Splits a table resource into numbered records of ";"-separated fields and reads integer fields.
 */
#include "engine/base/table_resource.h"

#include "platform/ansi_text.h"

namespace tessel {

std::vector<TableRecord> readTableRecords(const QByteArray& resource) {
    const QStringList lines = splitTextLines(ansiToText(resource));
    std::vector<TableRecord> records;
    // Index 0 is the header and the last line is skipped. With 4 lines, indices 1 and 2 become
    // records with line numbers 2 and 3.
    for (qsizetype i = 1; i + 1 < lines.size(); ++i)
        records.push_back({static_cast<int>(i + 1), splitRecordLine(lines[i])});
    return records;
}

QStringList splitRecordLine(const QString& line) {
    // "a;b" becomes "a;b;", giving "a", "b" and "" before the last piece is removed.
    QStringList pieces = (line + u';').split(u';');
    pieces.removeLast();
    return pieces;
}

std::optional<int> tableInteger(const QString& field) {
    bool ok = false;
    // Trimming lets spaces around the number pass.
    const int value = field.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace tessel
