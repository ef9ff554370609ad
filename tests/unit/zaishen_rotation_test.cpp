/*
 * Tests the Zaishen rotation helpers: days that start at a fixed UTC hour, and the entry shown on
 * each menu day, counted in whole days from a rotation's reference time. They also cover the menu
 * model's wiki links, its English date captions in several time zones, the parsing of rotation
 * tables, the clamping of extreme times and the loading of the shipped tables. Rotations built
 * here have numbered entries, so a caption shows the index that was picked, and fourOf puts the
 * same rotation into every column.
 */
#include "engine/skills/zaishen_rotation.h"
#include "shipped_data_support.h"

#include <QDateTime>
#include <QLocale>
#include <QSet>
#include <gtest/gtest.h>
#include <limits>

namespace tessel {
namespace {

using namespace ZaishenUtils;

// 2024-03-28 16:00 UTC.
constexpr qint64 Boundary = 1711641600;

// Seconds since 1970 for a UTC wall-clock time, so that test instants can be written readably.
qint64 utcSeconds(int year, int month, int day, int hour, int minute = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone::utc()).toSecsSinceEpoch();
}

// Entries are named E0 up to E(count-1), so a caption shows which index the model picked.
Rotation numberedRotation(int count, qint64 referenceTime, const QString& suffix = QString()) {
    Rotation rotation;
    rotation.referenceTime = referenceTime;
    rotation.pageSuffix = suffix;
    for (int i = 0; i < count; ++i)
        rotation.entries.append(QStringLiteral("E%1").arg(i));
    return rotation;
}

// One copy per column of the four-element Rotations.
Rotations fourOf(const Rotation& rotation) {
    return {rotation, rotation, rotation, rotation};
}

TEST(ZaishenRotationTest, DayStartsAtTheLatest1600Utc) {
    // Guards the constant itself before the cases depend on it.
    ASSERT_EQ(Boundary, utcSeconds(2024, 3, 28, 16));
    const QTimeZone utc = QTimeZone::utc();
    struct Case {
        qint64 now;
        qint64 firstDay;
        const char* caption;
    };
    // Each day runs from one boundary up to one second before the next, so Boundary - 1 still
    // belongs to the previous day and Boundary + SecondsPerDay - 1 to the current one.
    const Case cases[] = {
        {Boundary - 1, Boundary - SecondsPerDay, "starting 27 March, 16:00"},
        {Boundary, Boundary, "starting 28 March, 16:00"},
        {Boundary + 1, Boundary, "starting 28 March, 16:00"},
        {Boundary + SecondsPerDay - 1, Boundary, "starting 28 March, 16:00"},
        // Before 1970 the days still start at 16:00, not at the mirrored time.
        {-1, -SecondsPerDay + DayChange, "starting 31 December, 16:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        EXPECT_EQ(dayStart(c.now, 0), c.firstDay);
        // The second argument counts days ahead, so day 9 starts exactly nine days after day 0.
        EXPECT_EQ(dayStart(c.now, 9), c.firstDay + 9 * SecondsPerDay);
        // In UTC the first date caption names the start of day 0.
        const MenuModel model = buildMenuModel(fourOf(numberedRotation(5, Boundary)), c.now, utc);
        ASSERT_EQ(model.dates.size(), DayCount);
        EXPECT_EQ(model.dates[0], QString::fromLatin1(c.caption));
    }
}

TEST(ZaishenRotationTest, EntriesCountWholeDaysFromTheReferenceTime) {
    // 30 entries, now 45 days and one hour after t0: day 0 shows entry 15,
    // day 9 entry 24.
    const qint64 t0 = Boundary;
    const MenuModel model =
        buildMenuModel(fourOf(numberedRotation(30, t0)), t0 + 45 * SecondsPerDay + 3600, QTimeZone::utc());
    ASSERT_EQ(model.columns.size(), std::size_t{KindCount});
    for (const MenuColumn& column : model.columns) {
        ASSERT_EQ(column.entries.size(), std::size_t{DayCount});
        EXPECT_EQ(column.entries[0].caption, QStringLiteral("E15"));
        EXPECT_EQ(column.entries[9].caption, QStringLiteral("E24"));
    }

    // The entry changes exactly at the boundary, also before t0 and across the
    // end of the list (a future or negative reference time counts backwards).
    const Rotation rotation = numberedRotation(30, t0);
    struct Case {
        qint64 now;
        int day;
        int index;
    };
    // One second before t0 lies in day -1, which wraps to 29 of 30, and adding 9 days gives 8. t0
    // plus 29 days, asked for day 1, is day 30, back to 0. 61 days before t0 is day -61, and -61 =
    // -3 x 30 + 29 gives 29.
    const Case cases[] = {
        {t0 - 1, 0, 29},
        {t0, 0, 0},
        {t0 + SecondsPerDay - 1, 0, 0},
        {t0 + SecondsPerDay, 0, 1},
        {t0 - 1, 9, 8},
        {t0 + 29 * SecondsPerDay, 1, 0},
        {t0 - 61 * SecondsPerDay, 0, 29},
        // -2 t0 is 39621 days and 8 hours: day -39622, which is 8 modulo 30.
        {-t0, 0, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        EXPECT_EQ(entryIndex(rotation, c.now, c.day), c.index);
    }
    // An empty rotation has no entry to show, which is reported as -1.
    EXPECT_EQ(entryIndex(Rotation{}, t0, 0), -1);
}

TEST(ZaishenRotationTest, HeadsAndEntriesLinkToTheirWikiPages) {
    // The suffix is appended to every entry's page name.
    Rotation rotation = numberedRotation(3, Boundary, QStringLiteral(" (mission)"));
    rotation.entries = {QStringLiteral("Droajam, Mage of the Sands"), QStringLiteral("Abaddon's Mouth"),
                        QStringLiteral("100% sure? #1 \u00DCber/Mine")};
    Rotations rotations = fourOf(rotation);
    rotations[3] = Rotation{}; // a column without entries keeps its head
    const MenuModel model = buildMenuModel(rotations, Boundary, QTimeZone::utc());

    const QString wiki = QStringLiteral("https://wiki.guildwars.com/wiki/");
    ASSERT_EQ(model.columns.size(), std::size_t{KindCount});
    const char* heads[] = {"Zaishen Mission", "Zaishen Bounty", "Zaishen Combat", "Zaishen Vanquish"};
    const char* headPages[] = {"Zaishen_Mission", "Zaishen_Bounty", "Zaishen_Combat", "Zaishen_Vanquish"};
    for (int kind = 0; kind < KindCount; ++kind) {
        EXPECT_EQ(model.columns[kind].head.caption, QString::fromLatin1(heads[kind]));
        EXPECT_EQ(model.columns[kind].head.hint, wiki + QString::fromLatin1(headPages[kind]));
    }
    const std::vector<MenuItem>& entries = model.columns[0].entries;
    ASSERT_EQ(entries.size(), std::size_t{DayCount});
    EXPECT_EQ(entries[0].caption, QStringLiteral("Droajam, Mage of the Sands"));
    // Spaces, including the one that starts the suffix, become underscores; the comma stays.
    EXPECT_EQ(entries[0].hint, wiki + QStringLiteral("Droajam,_Mage_of_the_Sands_(mission)"));
    EXPECT_EQ(entries[1].hint, wiki + QStringLiteral("Abaddon's_Mouth_(mission)"));
    // %, ? and # are percent-encoded, Ü becomes its UTF-8 bytes, and / is kept.
    EXPECT_EQ(entries[2].hint, wiki + QStringLiteral("100%25_sure%3F_%231_%C3%9Cber/Mine_(mission)"));
    // There are only three entries, so day 3 wraps back to the first.
    EXPECT_EQ(entries[3].caption, entries[0].caption);
    EXPECT_TRUE(model.columns[3].entries.empty());
}

TEST(ZaishenRotationTest, DatesFollowDaylightSavingChangesInEnglish) {
    // Captions never depend on the user's language.
    const QLocale previous;
    // A non-English default would make any use of the user's locale show up as German month names.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    struct Case {
        const char* zone;
        qint64 now;
        std::array<const char*, DayCount> dates;
    };
    // Berlin's now is 12:00 UTC on 28 March, before that day's boundary, so day 0 began on 27
    // March at 16:00 UTC, which is 17:00 CET. New York's now is exactly 16:00 UTC, so day 0 starts
    // then, at 12:00 EDT. Kolkata's 20:00 UTC is past the boundary and shows 21:30 at a constant
    // UTC+5:30.
    const Case cases[] = {
        // Summer time begins on 31 March 2024 at 01:00 UTC.
        {"Europe/Berlin",
         utcSeconds(2024, 3, 28, 12),
         {"starting 27 March, 17:00", "starting 28 March, 17:00", "starting 29 March, 17:00",
          "starting 30 March, 17:00", "starting 31 March, 18:00", "starting 1 April, 18:00",
          "starting 2 April, 18:00", "starting 3 April, 18:00", "starting 4 April, 18:00",
          "starting 5 April, 18:00"}},
        // Standard time returns on 3 November 2024 at 06:00 UTC.
        {"America/New_York",
         utcSeconds(2024, 10, 30, 16),
         {"starting 30 October, 12:00", "starting 31 October, 12:00", "starting 1 November, 12:00",
          "starting 2 November, 12:00", "starting 3 November, 11:00", "starting 4 November, 11:00",
          "starting 5 November, 11:00", "starting 6 November, 11:00", "starting 7 November, 11:00",
          "starting 8 November, 11:00"}},
        {"Asia/Kolkata",
         utcSeconds(2024, 12, 31, 20),
         {"starting 31 December, 21:30", "starting 1 January, 21:30", "starting 2 January, 21:30",
          "starting 3 January, 21:30", "starting 4 January, 21:30", "starting 5 January, 21:30",
          "starting 6 January, 21:30", "starting 7 January, 21:30", "starting 8 January, 21:30",
          "starting 9 January, 21:30"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        const QTimeZone zone(QByteArray(c.zone));
        // Missing zone data is reported as a failure for that zone, while the other zones still
        // run.
        if (!zone.isValid()) {
            ADD_FAILURE() << "time zone data lacks " << c.zone;
            continue;
        }
        // A one-entry rotation, since only the dates matter here.
        const MenuModel model = buildMenuModel(fourOf(numberedRotation(1, 0)), c.now, zone);
        ASSERT_EQ(model.dates.size(), DayCount);
        for (int day = 0; day < DayCount; ++day)
            EXPECT_EQ(model.dates[day], QString::fromLatin1(c.dates[static_cast<std::size_t>(day)]));
    }
    QLocale::setDefault(previous);
}

TEST(ZaishenRotationTest, ParsesTablesAndRefusesMalformedOnes) {
    // The first line is the reference time, with surrounding spaces ignored. The second is the
    // page suffix, kept with its leading space. Then comes one entry per line, with trailing
    // spaces dropped. Both \r\n and \n end a line, and a lone 0xDC byte, which is not valid UTF-8,
    // is read as Ü.
    const Result<Rotation> good = parseRotation(QByteArray(" -86400 \r\n (x)\r\nAugury Rock\r\n\xDC"
                                                           "ber Pass \nEND"));
    ASSERT_TRUE(good);
    EXPECT_EQ(good->referenceTime, -86400);
    EXPECT_EQ(good->pageSuffix, QStringLiteral(" (x)"));
    EXPECT_EQ(good->entries, QStringList({QStringLiteral("Augury Rock"), QStringLiteral("\u00DCber Pass")}));

    // The last line is ignored whatever it holds; one entry is enough.
    const Result<Rotation> single = parseRotation(QByteArray("57600\r\n\r\nOnly\r\nAnything"));
    ASSERT_TRUE(single);
    EXPECT_EQ(single->entries, QStringList{QStringLiteral("Only")});

    // These are refused: no entries at all, a line break after END, a missing or non-integer time,
    // times that fit in qint64 but are still too large to accept, and a blank line between
    // entries.
    const char* malformed[] = {
        "",
        "END",
        "1299168000\r\nEND",
        "1299168000\r\n\r\nEND",
        "1299168000\r\n\r\nEND\r\n",
        "start\r\n\r\nAugury Rock\r\nEND",
        "\r\n\r\nAugury Rock\r\nEND",
        "12.5\r\n\r\nAugury Rock\r\nEND",
        "1299168000x\r\n\r\nAugury Rock\r\nEND",
        "99999999999999999999\r\n\r\nAugury Rock\r\nEND",
        "9223372036854775807\r\n\r\nAugury Rock\r\nEND",
        "-9223372036854775807\r\n\r\nAugury Rock\r\nEND",
        "1299168000\r\n\r\nAugury Rock\r\n  \r\nThe Wilds\r\nEND",
    };
    for (const char* bytes : malformed) {
        SCOPED_TRACE(bytes);
        const Result<Rotation> rotation = parseRotation(QByteArray(bytes));
        EXPECT_FALSE(rotation);
        // Each refusal here must carry a message.
        EXPECT_FALSE(rotation.error().isEmpty());
    }
}

TEST(ZaishenRotationTest, ClampsExtremeTimesInsteadOfOverflowing) {
    // The reference time sits at the lowest accepted value while now runs to both ends of qint64,
    // so the day arithmetic must clamp rather than overflow.
    Rotation rotation = numberedRotation(7, -TimeLimit);
    const qint64 extremes[] = {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()};
    for (const qint64 now : extremes) {
        const MenuModel model = buildMenuModel(fourOf(rotation), now, QTimeZone::utc());
        ASSERT_EQ(model.columns.size(), std::size_t{KindCount});
        ASSERT_EQ(model.columns[0].entries.size(), std::size_t{DayCount});
        // The model still has every column and day, and a readable first caption.
        EXPECT_TRUE(model.dates[0].startsWith(QStringLiteral("starting ")));
    }
}

TEST(ZaishenRotationTest, ShippedRotationsLoad) {
    const Result<Rotations> rotations = loadRotations(test::ShippedData::get().libraries);
    ASSERT_TRUE(rotations) << rotations.error().toStdString();
    // The expected lengths, one per column, in column order.
    const int lengths[] = {69, 66, 28, 136};
    const qint64 now = currentUtcSeconds();
    for (int kind = 0; kind < KindCount; ++kind) {
        SCOPED_TRACE(kind);
        const Rotation& rotation = (*rotations)[static_cast<std::size_t>(kind)];
        EXPECT_EQ(rotation.entries.size(), lengths[kind]);
        // Every shipped reference time falls on a day change, so day counts start at a boundary.
        EXPECT_EQ((rotation.referenceTime - DayChange) % SecondsPerDay, 0);
        // Reference times lie in the past.
        EXPECT_LT(rotation.referenceTime, now);
        if (kind != 2) { // the combat list repeats its formats
            EXPECT_EQ(QSet<QString>(rotation.entries.begin(), rotation.entries.end()).size(),
                      rotation.entries.size());
        }
    }
    // Built without a zone argument; the shipped tables must still fill all DayCount days of every
    // column.
    const MenuModel model = buildMenuModel(*rotations, now);
    for (const MenuColumn& column : model.columns)
        EXPECT_EQ(column.entries.size(), std::size_t{DayCount});
}

} // namespace
} // namespace tessel
