#include "engine/base/table_resource.h"

#include "platform/ansi_text.h"

namespace tessel {

std::vector<TableRecord> ReadTableRecords(const QByteArray& resource) {
    const QString text = AnsiToText(resource);
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));

    std::vector<TableRecord> records;
    for (qsizetype i = 1; i + 1 < lines.size(); ++i)
        records.push_back({static_cast<int>(i + 1), (lines[i] + u';').split(u';')});
    return records;
}

std::optional<int> TableInteger(const QString& field) {
    bool ok = false;
    const int value = field.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace tessel
