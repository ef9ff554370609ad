#pragma once

#include "platform/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QtGlobal>
#include <array>
#include <optional>
#include <vector>

namespace tessel {

class DataLibraries;

// The daily Zaishen quests of the game: four lists that each move on by one
// entry every day at 16:00 UTC, and the menu that shows the next ten days of
// all four with the wiki pages of their entries.
namespace ZaishenUtils {

constexpr int KindCount = 4; // Mission, Bounty, Combat, Vanquish, in menu order
constexpr int DayCount = 10; // days the menu shows
constexpr qint64 SecondsPerDay = 86400;
constexpr qint64 DayChange = 57600; // the quests change at 16:00 UTC
// Times are kept within ±TimeLimit seconds (about the years −6000 to 9999),
// so that differences of two times never overflow.
constexpr qint64 TimeLimit = 253402300799;

// One rotation as its table in csv.dll holds it.
struct Rotation {
    qint64 referenceTime = 0; // start of the day on which entries[0] was current (UTC seconds)
    QString pageSuffix;       // appended to an entry's name to form its wiki page name
    QStringList entries;      // in rotation order; never empty when read from a table
};
using Rotations = std::array<Rotation, KindCount>;

// Caption of kind 0 to 3 ("Zaishen Mission" ...), and the id of its table in
// csv.dll (24 to 27). Empty and 0 for other numbers.
QString kindCaption(int kind);
int kindResource(int kind);

// Reads a rotation table: line 1 the reference time in decimal seconds, line 2
// the page suffix, the lines up to the last one the entries; the last line is
// ignored. Fails with a report naming the line when the reference time is no
// number or beyond ±TimeLimit, an entry line is empty, or there is no entry.
Result<Rotation> parseRotation(const QByteArray& resource);

// The four rotations from csv.dll; fails when a table is missing or malformed.
Result<Rotations> loadRotations(const DataLibraries& libraries);

// The address of the Guild Wars wiki's page of a name
// ("https://wiki.guildwars.com/wiki/%s" with the name in place of "%s"): blanks
// become "_", the rest is percent-encoded as a URL path needs it.
QString wikiAddress(const QString& pageName);

// Start of day i of the menu: the latest 16:00 UTC at or before now, plus i days.
qint64 dayStart(qint64 now, int day);

// Index into rotation.entries of the entry current on day i of the menu
// (0 = the day that began at the latest 16:00 UTC), or -1 for an empty rotation.
// Days before the reference time count backwards through the list.
int entryIndex(const Rotation& rotation, qint64 now, int day);

// "starting 3 March, 17:00": the local date and time of an instant in the zone,
// with English month names whatever the user's language.
QString dateCaption(qint64 utcSeconds, const QTimeZone& zone);

struct MenuItem {
    QString caption;
    QString hint; // the web address that choosing the item opens
};

struct MenuColumn {
    MenuItem head;                 // the kind's caption and the wiki page of the kind
    std::vector<MenuItem> entries; // one per day; none for a rotation without entries
};

struct MenuModel {
    QStringList dates;               // DayCount captions, day 0 first
    std::vector<MenuColumn> columns; // KindCount columns in menu order
};

// The menu for the instant now (UTC seconds since 1970), its dates shown in
// the zone; each day start is converted on its own, so the times follow
// daylight saving changes. now is clamped to ±TimeLimit.
MenuModel buildMenuModel(const Rotations& rotations, qint64 now,
                         const QTimeZone& zone = QTimeZone::systemTimeZone());

// The system clock in UTC seconds since 1970, rounded to the nearest second.
qint64 currentUtcSeconds();

} // namespace ZaishenUtils

} // namespace tessel
