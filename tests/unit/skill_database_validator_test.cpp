/*
 * Tests the skill database validator. Each test writes generated CSV bytes to a temporary file and
 * compares the exact list of findings, with its [ERROR], [WARNING] or [FATAL ERROR] prefix. Most
 * cases start from a valid run of generated lines and then break one line or one column, so only
 * the finding for that change is expected.
 */
#include "engine/skills/skill_database_validator.h"
#include "skill_test_support.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tessel;

namespace {

// A line that passes every check, for the given id. It splits on ';' into 20 pieces: id, name,
// wiki name, an empty description and the numeric columns.
QByteArray goodLine(int id) {
    return QByteArray::number(id) + ";Skill " + QByteArray::number(id) +
           ";Skill;;1;0;22;5;0;5;1;10;0;0;0;0;0;;;";
}

// Holds ids 1 to lines in order, each line ending in CR LF. For example, testDatabase(3) gives
// three valid lines with ids 1, 2 and 3.
QByteArray testDatabase(int lines) {
    QByteArray text;
    for (int i = 1; i <= lines; ++i)
        text += goodLine(i) + "\r\n";
    return text;
}

// Each test gets its own temporary directory. validate() overwrites db.csv there on every call, so
// cases within a test do not add up. The file is checked against the fixture attribute table and
// the skill types of the fixture engine.
class Validator : public testing::Test {
protected:
    QStringList validate(const QByteArray& text) {
        const QString path = dir_.filePath(u"db.csv"_qs);
        test::writeBytes(path, text);
        return validateSkillDatabase(path, attributes_, engine_.skillTypes());
    }

    QTemporaryDir dir_;
    AttributeTable attributes_ = test::fixtureAttributes();
    SkillEngine engine_ = test::fixtureSkillEngine();
};

} // namespace

TEST_F(Validator, SkillCount) {
    // 1320 lines pass, 1310 give the count error and 10 are far too few. A single line with no
    // line ending is expected to count as an empty file.
    EXPECT_EQ(validate(testDatabase(1320)), QStringList());
    EXPECT_EQ(validate(testDatabase(1310)), QStringList{u"[ERROR] Invalid skill count."_qs});
    EXPECT_EQ(validate(testDatabase(10)),
              QStringList{u"[FATAL ERROR] There are by far not enough skills in the database."_qs});
    EXPECT_EQ(validate(goodLine(1)), QStringList{u"[FATAL ERROR] Database file is empty"_qs});
    EXPECT_EQ(validateSkillDatabase(dir_.filePath(u"missing.csv"_qs), attributes_, engine_.skillTypes()),
              QStringList{u"[FATAL ERROR] Database file does not exist"_qs});
    // Warnings alone do not count as errors; one [ERROR] entry among them does.
    EXPECT_FALSE(hasValidationErrors({u"[WARNING] Line 3: x"_qs}));
    EXPECT_TRUE(hasValidationErrors({u"[WARNING] Line 3: x"_qs, u"[ERROR] Invalid skill count."_qs}));
}

TEST_F(Validator, ColumnCounts) {
    QByteArray text = testDatabase(1320);
    // Line 7 (counted from 0) with 14 columns: 15 pieces, an error, nothing more checked.
    QList<QByteArray> lines = text.split('\n');
    lines[7] = "8;Short;x;;1;0;22;5;0;5;1;10;0;x;\r";
    // With 16 pieces this line is only warned about and is still checked column by column. Its
    // last piece is empty and fails the 1-or-0 check that column 15 gets.
    lines[8] = "9;Fifteen;x;;1;0;22;5;0;5;1;10;0;0;0;\r";
    // One column too many is only a warning.
    lines[9] = goodLine(10) + "extra;\r";
    const QStringList findings = validate(lines.join('\n'));
    EXPECT_EQ(findings,
              (QStringList{
                  u"[ERROR] Line 7: Too few columns (15 instead of 19)"_qs,
                  u"[WARNING] Line 8: Too few columns (16 instead of 19)"_qs,
                  u"[WARNING] Line 8 (Fifteen): \u201c\u201d is neither \u201c1\u201d nor \u201c0\u201d"_qs,
                  u"[WARNING] Line 9: Too many columns (21 instead of 19)"_qs,
              }));
}

TEST_F(Validator, EveryColumnMessage) {
    struct Case {
        int column;
        const char* value;
        const char16_t* finding;
    };
    const Case cases[] = {
        {0, "x1", u"[ERROR] Line 0: Number expected but \u201cx1\u201d found."},
        {4, "c", u"[ERROR] Line 0 (Skill 1): Number expected but \u201cc\u201d found."},
        {4, "5", u"[ERROR] Line 0 (Skill 1): 5 is not a number between 0 and 4."},
        {5, "44", u"[ERROR] Line 0 (Skill 1): Unknown attribute ID 44."},
        {6, "40", u"[ERROR] Line 0 (Skill 1): Unknown type ID 40."},
        {7, "11", u"[ERROR] Line 0 (Skill 1): 11 is not a number between 0 and 10"},
        {8, "1", u"[WARNING] Line 0 (Skill 1): \u201c1\u201d is neither \u201c-1\u201d nor \u201c0\u201d"},
        {9, "20",
         u"[ERROR] Line 0 (Skill 1): \u201c20\u201d is neither \u201c0\u201d, \u201c1\u201d, \u201c5\u201d, "
         u"\u201c10\u201d, \u201c15\u201d nor \u201c25\u201d"},
        {10, "2.5",
         u"[ERROR] Line 0 (Skill 1): \u201c2.5\u201d is neither \u201c.25\u201d, \u201c.5\u201d, "
         u"\u201c.75\u201d nor a number between 0 and 10"},
        {10, "11",
         u"[ERROR] Line 0 (Skill 1): \u201c11\u201d is neither \u201c.25\u201d, \u201c.5\u201d, "
         u"\u201c.75\u201d nor a number between 0 and 10"},
        {11, "121", u"[ERROR] Line 0 (Skill 1): 121 is not a number between 0 and 120"},
        {12, "-1", u"[ERROR] Line 0 (Skill 1): -1 is not a number between 0 and 10"},
        {13, "51", u"[ERROR] Line 0 (Skill 1): 51 is not a number between 0 and 50"},
        {15, "yes",
         u"[WARNING] Line 0 (Skill 1): \u201cyes\u201d is neither \u201c1\u201d nor \u201c0\u201d"},
    };
    for (const Case& c : cases) {
        // Changes one column of the line for id 1 and splices it over the first line of a valid
        // 1320-line database, so exactly one finding is expected.
        QList<QByteArray> columns = goodLine(1).split(';');
        columns[c.column] = c.value;
        QByteArray text = testDatabase(1320);
        // Only the bytes of the first good line are replaced; its CR LF stays.
        text.replace(0, goodLine(1).size(), columns.join(';'));
        EXPECT_EQ(validate(text), QStringList{QString::fromUtf16(c.finding)}) << c.column << " " << c.value;
    }
    // The allowed values pass.
    for (const char* activation : {".25", ".5", ".75", "1.5", "0", "10"}) {
        QList<QByteArray> columns = goodLine(1).split(';');
        columns[10] = activation;
        QByteArray text = testDatabase(1320);
        text.replace(0, goodLine(1).size(), columns.join(';'));
        EXPECT_EQ(validate(text), QStringList()) << activation;
    }
}
