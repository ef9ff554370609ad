/*
 * Looks up a large skill picture's source and info in the csv.dll credits table, decoding the
 * table's ANSI bytes into lines first.
 */
#include "engine/skills/large_icon_credits.h"

#include "platform/ansi_text.h"
#include "platform/data_libraries.h"

namespace tessel {

namespace {

constexpr int CreditsResource = 12;

} // namespace

LargeIconCredits findLargeIconCredits(QByteArrayView table, const QString& iconName) {
    // An empty name returns early; otherwise its prefix would be a bare ';'.
    if (iconName.isEmpty())
        return {};
    const QStringList lines = splitTextLines(ansiToText(table));
    // The trailing ';' makes the match exact on the name, so "Fire" does not hit a line for
    // "Fireball"; the first matching line wins.
    const QString start = iconName + u';';
    // Line 0 is the header; the last line is not a record.
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        const QString& line = lines[i];
        if (!line.startsWith(start))
            continue;
        const QStringList fields = line.split(u';');
        return {fields.value(1), fields.value(2)};
    }
    return {};
}

LargeIconCredits findLargeIconCredits(const DataLibraries& libraries, const QString& iconName) {
    const std::optional<QByteArray> table =
        libraries.resource(QStringLiteral("csv.dll"), QStringLiteral("CSV"), CreditsResource);
    return table ? findLargeIconCredits(*table, iconName) : LargeIconCredits{};
}

} // namespace tessel
