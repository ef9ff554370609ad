/*
 * Tests the semicolon-separated table reader and the two tables built on it. readTableRecords
 * decodes resource bytes as Windows-1252, skips the header and the last line, and returns the
 * remaining lines as split fields with their line numbers. AttributeTable and ReplacementTable
 * load from such bytes, and test::failureOf turns a failed load into its error text. The cases
 * also check lookups: attributes by signed id, replacement texts by exact key, and shortening of
 * attribute names inside a text.
 */
#include "engine/base/base_tables.h"
#include "engine/base/table_resource.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace tessel;

namespace {

// Rows for ids 0, 1 and -8. Id 1 appears twice with different short names to show that the later
// row wins. "END" is the last line, which the reader ignores.
const QByteArray Attributes = "ID;WikiName;Name;ShortName;ProfessionKey;Primary;Remark\r\n"
                              "0;Fast Casting;Fast Casting;Fast Cast.;5;1;Fast Casting\r\n"
                              "1;Illusion Magic;Illusion Magic;Illusion;5;0;Illusion Magic\r\n"
                              "-8;Ebon Vanguard rank;Ebon Vanguard rank;EV rank;0;0;Ebon Vanguard\r\n"
                              "1;Illusion Magic;Illusion Magic;Illus.;5;0;Illusion Magic\r\n"
                              "END\r\n";

} // namespace

TEST(TableResource, HeaderAndLastLineAreNotRecords) {
    const std::vector<TableRecord> records = readTableRecords("head\r\na;b\nc\rlast\r\n");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].fields, (QStringList{u"a"_qs, u"b"_qs}));
    EXPECT_EQ(records[0].line, 2);
    EXPECT_EQ(records[1].fields, (QStringList{u"c"_qs}));
    // A line whose columns each end with ";" has one more, empty, piece.
    EXPECT_EQ(splitRecordLine(u"a;b;"_qs), (QStringList{u"a"_qs, u"b"_qs, QString()}));
    // An empty line still splits into one empty field rather than none.
    EXPECT_EQ(splitRecordLine(QString()), (QStringList{QString()}));
    // Asking for a field past the end gives an empty string instead of failing.
    EXPECT_EQ(records[1].field(7), QString());

    // Empty input gives no records at all.
    EXPECT_TRUE(readTableRecords("").empty());
    // A header followed by a last line leaves nothing between them to read.
    EXPECT_TRUE(readTableRecords("header\r\nlast").empty());
    // Without a trailing line break the last line is still the ignored one.
    EXPECT_EQ(readTableRecords("h\r\nrow\r\nlast").size(), 1u);
}

// Byte 0xF6 must become ö and byte 0x80 the euro sign; the euro sign is what tells Windows-1252
// apart from Latin-1.
TEST(TableResource, TextIsWindows1252) {
    const std::vector<TableRecord> records = readTableRecords("h\r\nM\xf6nch;\x80\r\nend");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].fields[0], u"M\u00f6nch");
    EXPECT_EQ(records[0].fields[1], u"\u20ac");
}

// After a successful load, ids 0, 1 and -8 resolve, and the second row for id 1 replaced the
// first. Id 2 is in range but has no row, and 51 and -11 are outside the table, so all three give
// null, as does EmptySlotId.
TEST(AttributeTable, LoadsBySlotAndLaterRowsWin) {
    AttributeTable table;
    QString error;
    ASSERT_TRUE((error = test::failureOf(table.load(Attributes))).isEmpty()) << error.toStdString();
    const AttributeRecord* fastCasting = table.find(0);
    ASSERT_NE(fastCasting, nullptr);
    EXPECT_EQ(fastCasting->shortName, u"Fast Cast.");
    EXPECT_TRUE(fastCasting->isPrimary);
    EXPECT_EQ(fastCasting->professionKey, u"5");
    EXPECT_EQ(table.find(1)->shortName, u"Illus.");
    EXPECT_EQ(table.find(-8)->name, u"Ebon Vanguard rank");
    EXPECT_EQ(table.find(2), nullptr);
    EXPECT_EQ(table.find(51), nullptr);
    EXPECT_EQ(table.find(-11), nullptr);
    EXPECT_EQ(table.find(EmptySlotId), nullptr);
}

TEST(AttributeTable, RejectsIdsOutsideTheTableAndKeepsWhatItHad) {
    AttributeTable table;
    ASSERT_TRUE(table.load(Attributes));
    for (const QByteArray& bad :
         {QByteArray("h\r\n51;x;x;x;0;0;x\r\nend"), QByteArray("h\r\n-11;x;x;x;0;0;x\r\nend"),
          QByteArray("h\r\nabc;x;x;x;0;0;x\r\nend"), QByteArray("h\r\n;;\r\nend")}) {
        QString error;
        EXPECT_FALSE((error = test::failureOf(table.load(bad))).isEmpty()) << bad.toStdString();
        EXPECT_TRUE(error.contains(u"line 2")) << error.toStdString();
    }
    EXPECT_NE(table.find(0), nullptr) << "a failed load leaves the table as it was";
}

// count includes both rows with the key "Suffix", so three rows give 3. Lookup answers with the
// later of them, and the key must match in case.
TEST(ReplacementTable, LookupTakesTheLastMatchAndIsCaseSensitive) {
    ReplacementTable table;
    ASSERT_TRUE(table.load("Key;Text\r\nSuffix;first\r\nPraefix;p\r\nSuffix;second\r\nEND\r\n"));
    EXPECT_EQ(table.count(), 3);
    EXPECT_EQ(lookupReplacement(table, u"Suffix"_qs), u"second");
    EXPECT_EQ(lookupReplacement(table, u"Praefix"_qs), u"p");
    EXPECT_EQ(lookupReplacement(table, u"praefix"_qs), u"Error");
    EXPECT_EQ(lookupReplacement(table, u"Missing"_qs), u"Error");
}

// 22 records exceed the limit of 21, so the load fails and the table stays empty.
TEST(ReplacementTable, MoreThanTwentyOneRecordsAreRejected) {
    QByteArray resource = "Key;Text\r\n";
    for (int i = 0; i < 22; ++i)
        resource += "K" + QByteArray::number(i) + ";T\r\n";
    resource += "END\r\n";
    ReplacementTable table;
    QString error;
    EXPECT_FALSE((error = test::failureOf(table.load(resource))).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(table.count(), 0);
}

// Only the first occurrence of each long name is replaced: "Fast Casting" and the first "Illusion
// Magic" are shortened, while the second "Illusion Magic" and the lowercase "fast casting" are
// left alone.
TEST(AttributeTable, ShortensTheFirstOccurrenceOfEachName) {
    AttributeTable table;
    ASSERT_TRUE(table.load(Attributes));
    EXPECT_EQ(shortenAttributeNames(table, u"Fast Casting 12, Illusion Magic 9, Illusion Magic"_qs),
              u"Fast Cast. 12, Illus. 9, Illusion Magic");
    EXPECT_EQ(shortenAttributeNames(table, u"fast casting"_qs), u"fast casting");
}
