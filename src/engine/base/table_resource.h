#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tessel {

// A ";"-separated table as the data library stores it: Windows-1252 text whose
// first line is a header and whose last line is ignored; every line between is
// a record. A record line gets a ";" appended and is split at every ";" into
// fields numbered from 0, so a field holds neither ";" nor a line break.
struct TableRecord {
    int line = 0; // 1-based line number in the resource, for reports
    QStringList fields;

    // Field i, or empty when the line has fewer fields.
    QString field(int i) const { return i >= 0 && i < fields.size() ? fields[i] : QString(); }
};

// Lines end at CR LF, LF or CR; a line break at the very end starts no new line.
std::vector<TableRecord> readTableRecords(const QByteArray& resource);

// A record line split as every table of the program is split: ";" appended,
// then the pieces that end at a ";". A line of n columns each followed by ";"
// gives n + 1 pieces, the last one empty.
QStringList splitRecordLine(const QString& line);

// Decimal integer field of a table; nothing when the text is no integer.
std::optional<int> tableInteger(const QString& field);

} // namespace tessel
