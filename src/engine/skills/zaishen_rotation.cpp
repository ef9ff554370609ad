/*
 * Reads the four Zaishen rotation tables from csv.dll and turns them into a ten-day menu.
 * loadRotations parses each kind's table with parseRotation, and the first missing or malformed
 * table stops it. buildMenuModel clamps the time and takes each day's start from dayStart. For
 * each kind it picks the day's entry with entryIndex, which counts whole days since the table's
 * reference time modulo the list length, and pairs every caption with a wiki address. Floor
 * division in both counts makes times before the reference time step backwards through the list
 * instead of mirroring around zero.
 */
#include "engine/skills/zaishen_rotation.h"

#include "platform/ansi_text.h"
#include "platform/data_libraries.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QUrl>
#include <algorithm>

namespace tessel::ZaishenUtils {

namespace {

// Per kind, indexed by kind number in menu order: the caption shown in the menu and the id of its
// table among csv.dll's "CSV" resources.
struct KindInfo {
    const char16_t* caption;
    int resource;
};

constexpr std::array<KindInfo, KindCount> Kinds = {{
    {u"Zaishen Mission", 24},
    {u"Zaishen Bounty", 25},
    {u"Zaishen Combat", 26},
    {u"Zaishen Vanquish", 27},
}};

// Division and remainder that round towards minus infinity, so that times
// before the reference time or before 1970 count back instead of mirroring.
qint64 floorDiv(qint64 a, qint64 b) {
    // Example: floorDiv(-1, 86400): q is 0, the remainder -1 is nonzero and the signs differ, so
    // the result is -1. One second before a boundary thus falls into the previous day, where plain
    // division would give day 0.
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// For a positive b, which is all entryIndex passes, the result lies in 0..b-1; for example
// floorMod(-1, 5) gives -1 + 5 = 4.
qint64 floorMod(qint64 a, qint64 b) {
    const qint64 r = a % b;
    return r < 0 ? r + b : r;
}

// Pads to width 2 with '0', so 7 gives "07" and 16 stays "16".
QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString kindCaption(int kind) {
    return kind >= 0 && kind < KindCount ? QString::fromUtf16(Kinds[static_cast<std::size_t>(kind)].caption)
                                         : QString();
}

int kindResource(int kind) {
    return kind >= 0 && kind < KindCount ? Kinds[static_cast<std::size_t>(kind)].resource : 0;
}

Result<Rotation> parseRotation(const QByteArray& resource) {
    const QStringList lines = splitTextLines(ansiToText(resource));
    if (lines.isEmpty()) {
        return Failure(QStringLiteral("The table is empty."));
    }
    bool ok = false;
    const QString timeText = lines[0].trimmed();
    const qint64 referenceTime = timeText.toLongLong(&ok);
    if (!ok) {
        return Failure(QStringLiteral("Line 1: \"%1\" is no time in seconds.").arg(timeText));
    }
    // Keeping both the reference time and now within ±TimeLimit keeps their difference in
    // entryIndex far inside qint64.
    if (referenceTime < -TimeLimit || referenceTime > TimeLimit) {
        return Failure(QStringLiteral("Line 1: the time %1 is out of range.").arg(referenceTime));
    }
    // Time, suffix, at least one entry, and the ignored last line.
    if (lines.size() < 4) {
        return Failure(QStringLiteral("The table holds no entry."));
    }
    Rotation rotation;
    rotation.referenceTime = referenceTime;
    rotation.pageSuffix = lines[1];
    // Stops before the last line: with 5 lines, indices 2 and 3 become entries and index 4 is
    // skipped. The line number in the report is i + 1, counted from 1.
    for (qsizetype i = 2; i + 1 < lines.size(); ++i) {
        const QString entry = lines[i].trimmed();
        if (entry.isEmpty()) {
            return Failure(QStringLiteral("Line %1: the entry is empty.").arg(i + 1));
        }
        rotation.entries.append(entry);
    }
    return rotation;
}

// The report names the table, for example "Zaishen Bounty table (csv.dll, resource 25)", followed
// by the fault.
Result<Rotations> loadRotations(const DataLibraries& libraries) {
    Rotations rotations;
    for (int kind = 0; kind < KindCount; ++kind) {
        const QString name =
            QStringLiteral("%1 table (csv.dll, resource %2)").arg(kindCaption(kind)).arg(kindResource(kind));
        const std::optional<QByteArray> bytes =
            libraries.resource(QStringLiteral("csv.dll"), QStringLiteral("CSV"), kindResource(kind));
        if (!bytes) {
            return Failure(QStringLiteral("%1 is missing.").arg(name));
        }
        Result<Rotation> rotation = parseRotation(*bytes);
        if (!rotation) {
            return Failure(QStringLiteral("%1: %2").arg(name, rotation.error()));
        }
        rotations[static_cast<std::size_t>(kind)] = std::move(*rotation);
    }
    return rotations;
}

QString wikiAddress(const QString& pageName) {
    const QString pattern = QStringLiteral("https://wiki.guildwars.com/wiki/%s");
    // The pattern is split at "%s": the text before it gives scheme, host and base path "/wiki/",
    // and the page name and any text after "%s" are appended to that path. For example, "Zaishen
    // Mission" gives ".../wiki/Zaishen_Mission".
    const qsizetype at = pattern.indexOf(QLatin1String("%s"));
    QString page = pageName;
    page.replace(u' ', u'_');
    // The path is set decoded, so every "%", "?" and "#" of the name is taken
    // as a character of the page name and comes out percent-encoded.
    QUrl url(pattern.left(at), QUrl::StrictMode);
    url.setPath(url.path(QUrl::FullyDecoded) + page + pattern.mid(at + 2), QUrl::DecodedMode);
    return url.toString(QUrl::FullyEncoded);
}

qint64 dayStart(qint64 now, int day) {
    // Shifts the time so that days begin at 16:00 UTC, floors to whole days, then shifts back.
    // Example: now = 100000 gives 100000 - 57600 = 42400, which floors to day 0, so day 0 starts
    // at 57600 and day 1 at 144000.
    return (floorDiv(now - DayChange, SecondsPerDay) + day) * SecondsPerDay + DayChange;
}

int entryIndex(const Rotation& rotation, qint64 now, int day) {
    const qint64 count = rotation.entries.size();
    if (count <= 0)
        return -1;
    // The count is not aligned to DayChange, so entries change at the reference time's time of
    // day. Example with 3 entries: one second before the reference time, days = -1 and floorMod
    // gives 2, the last entry.
    const qint64 days = floorDiv(now - rotation.referenceTime, SecondsPerDay) + day;
    return static_cast<int>(floorMod(days, count));
}

QString dateCaption(qint64 utcSeconds, const QTimeZone& zone) {
    static const std::array<const char16_t*, 12> months = {
        u"January", u"February", u"March",     u"April",   u"May",      u"June",
        u"July",    u"August",   u"September", u"October", u"November", u"December"};
    const QDateTime local =
        QDateTime::fromSecsSinceEpoch(utcSeconds, zone.isValid() ? zone : QTimeZone::utc());
    const QDate date = local.date();
    const QTime time = local.time();
    // The clamp keeps the month index within the table even when the date is invalid and month()
    // gives 0.
    const int month = std::clamp(date.month(), 1, 12);
    return QStringLiteral("starting %1 %2, %3:%4")
        .arg(date.day())
        .arg(QString::fromUtf16(months[static_cast<std::size_t>(month - 1)]), twoDigits(time.hour()),
             twoDigits(time.minute()));
}

MenuModel buildMenuModel(const Rotations& rotations, qint64 now, const QTimeZone& zone) {
    // Clamping here keeps dayStart and entryIndex within qint64 for any time passed in.
    now = std::clamp(now, -TimeLimit, TimeLimit);
    MenuModel model;
    for (int day = 0; day < DayCount; ++day)
        model.dates.append(dateCaption(dayStart(now, day), zone));
    for (int kind = 0; kind < KindCount; ++kind) {
        const Rotation& rotation = rotations[static_cast<std::size_t>(kind)];
        MenuColumn column;
        column.head = {kindCaption(kind), wikiAddress(kindCaption(kind))};
        for (int day = 0; day < DayCount; ++day) {
            const int index = entryIndex(rotation, now, day);
            // entryIndex gives -1 only for an empty rotation, so such a column keeps its head and
            // gets no entries.
            if (index < 0)
                break;
            const QString& entry = rotation.entries[index];
            column.entries.push_back({entry, wikiAddress(entry + rotation.pageSuffix)});
        }
        model.columns.push_back(std::move(column));
    }
    return model;
}

qint64 currentUtcSeconds() {
    // Adding 500 before flooring rounds to the nearest second, with halves going up, also before
    // 1970: 1499 ms gives 1 and 1500 ms gives 2.
    return floorDiv(QDateTime::currentMSecsSinceEpoch() + 500, 1000);
}

} // namespace tessel::ZaishenUtils
