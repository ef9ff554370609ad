/*
 * Tests building the skill databases from a folder of JSON skill data. It covers the CSV columns
 * and the notes for values that get adjusted, PvP versions, German and concise texts, facts-only
 * output, the INI files, how descriptions are cleaned, errors from faulty input, and writing all
 * files or none. FixtureCopy copies the fixture files into a temporary folder so a case can change
 * one of them without touching the fixture. testDatabase picks a database by base name, and
 * linesOf and lineOf split the CSV bytes into lines while checking the CR LF endings.
 */
#include "engine/skills/skilldata_import.h"
#include "settings/ini_file.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace tessel;
using tessel::test::fixturePath;
using tessel::test::readBytes;
using tessel::test::writeBytes;

namespace {

QString fixture() {
    return fixturePath(QStringLiteral("skilldata_import"));
}

// When no database has the name, it records a failure and returns a static empty record, so the
// caller still gets a valid reference.
const SkillDatabaseFiles& testDatabase(const SkillDatabaseSet& set, const QString& baseName) {
    for (const SkillDatabaseFiles& database : set.databases) {
        if (database.baseName == baseName)
            return database;
    }
    ADD_FAILURE() << "no database " << baseName.toStdString();
    static const SkillDatabaseFiles none;
    return none;
}

// The lines of a database; every line must end with CR LF.
QList<QByteArray> linesOf(const QByteArray& csv) {
    EXPECT_TRUE(csv.endsWith("\r\n"));
    // Splitting on '\n' after the final CR LF leaves one empty element, which is removed. Every
    // remaining line must then end in '\r', which is chopped off.
    QList<QByteArray> lines = csv.split('\n');
    lines.removeLast();
    for (QByteArray& line : lines) {
        EXPECT_TRUE(line.endsWith('\r')) << line.toStdString();
        line.chop(1);
    }
    return lines;
}

QByteArray lineOf(const QByteArray& csv, int id) {
    for (const QByteArray& line : linesOf(csv)) {
        // The ';' after the id keeps id 2 from matching a line for 20. Without a matching line the
        // result is empty.
        if (line.startsWith(QByteArray::number(id) + ';'))
            return line;
    }
    return {};
}

// A copy of the fixture in which one file can be changed.
class FixtureCopy {
public:
    FixtureCopy() {
        // Copies only the files at the top level of the fixture folder; the temporary folder and
        // its copies are deleted along with the object.
        for (const QString& name : QDir(fixture()).entryList(QDir::Files))
            QFile::copy(QDir(fixture()).filePath(name), path(name));
    }
    QString folder() const { return dir_.path(); }
    QString path(const QString& name) const { return dir_.filePath(name); }

    // Changes the record of a skill in one of the JSON files.
    void editRecord(const QString& file, const QString& section, const QString& id,
                    const std::function<void(QJsonObject&)>& edit) {
        // Reads the whole file, replaces one record inside its section and writes the file back. A
        // record that does not exist starts as an empty object and is added under the given key.
        QJsonObject root = QJsonDocument::fromJson(readBytes(path(file))).object();
        QJsonObject records = root.value(section).toObject();
        QJsonObject record = records.value(id).toObject();
        edit(record);
        records.insert(id, record);
        root.insert(section, records);
        writeBytes(path(file), QJsonDocument(root).toJson());
    }

private:
    QTemporaryDir dir_;
};

} // namespace

TEST(SkilldataImport, WritesEachColumnInTheFormTheDatabaseTakes) {
    // Seven skill records are counted, and the six base names come in a fixed order that the
    // writing test also depends on.
    const Result<SkillDatabaseSet> set = buildSkillDatabases(fixture(), SkillTexts::WithDescriptions);
    ASSERT_TRUE(set.ok()) << set.error().toStdString();
    EXPECT_EQ(set->skillCount, 7);
    EXPECT_EQ(skillDatabaseBaseNames(),
              (QStringList{u"de_classic_pve"_qs, u"de_classic_pvp"_qs, u"en_classic_pve"_qs,
                           u"en_classic_pvp"_qs, u"en2_classic_pve"_qs, u"en2_classic_pvp"_qs}));
    ASSERT_EQ(set->databases.size(), 6u);

    // Record 0 stays (the empty slot); PvP version 3020 and the later skill 3425
    // get no line. Title track 108 is -8, "no attribute" 101 is -1; upkeep,
    // elite and PvE-only are flags; overcast is the extra cost.
    const QList<QByteArray> expected = {
        "0;No Skill;No Skill;Nothing here.;0;-1;0;0;0;0;0;0;0;0;0;0;0;;;",
        "12;Test Strike;Test Strike;If this sword attack hits, you deal +10..20 damage, you lose all "
        "adrenaline.;2;20;10;1;0;0;0;0;6;0;1;0;0;;;",
        "20;Focus Hex;Focus Hex;For 5..15 seconds, target foe moves "
        "slower.;1;2;24;5;0;10;.75;12;0;0;0;0;0;;;",
        "31;Ebon Test;Ebon Test;Maintain to hold 1..3 allies --2..4 steps away & "
        "near.;4;-8;22;0;-1;5;.25;30;0;"
        "0;0;1;5;;;",
        "44;Skull Breaker;Skull Breaker;Deals 15..45 damage. Wait ... then try "
        "again.;3;41;3;10;0;0;.5;8;0;10;0;"
        "0;0;;;",
        "57;Plain Signet;Plain Signet;You gain 2 Energy.;0;-1;21;0;0;0;3;0;0;0;0;0;0;;;",
        "66;Odd Values;Odd Values;Costs odd values.;2;10;22;6;0;5;3;120;0;0;0;0;0;;;",
    };
    // Whole lines are compared, so every one of the 20 columns and the line order are checked.
    // Only skill 66 produces notes, one for each value that was moved to an allowed one.
    EXPECT_EQ(linesOf(testDatabase(*set, u"en_classic_pve"_qs).csv), expected);

    // Values outside the columns' lists become the nearest allowed value, and say so.
    EXPECT_EQ(set->notes, (QStringList{u"skill 66 (Odd Values): energy 3 written as 5"_qs,
                                       u"skill 66 (Odd Values): activation 2.5 written as 3"_qs,
                                       u"skill 66 (Odd Values): recharge 150 written as 120"_qs}));
}

TEST(SkilldataImport, PvpDatabasesCarryThePvpVersionUnderTheSkillsOwnId) {
    const Result<SkillDatabaseSet> set = buildSkillDatabases(fixture(), SkillTexts::WithDescriptions);
    ASSERT_TRUE(set.ok()) << set.error().toStdString();
    const QList<QByteArray> pve = linesOf(testDatabase(*set, u"en_classic_pve"_qs).csv);
    const QList<QByteArray> pvp = linesOf(testDatabase(*set, u"en_classic_pvp"_qs).csv);
    // The PvE and PvP databases have the same number of lines in the same order, so they can be
    // compared index by index; only the line for skill 20 differs.
    ASSERT_EQ(pve.size(), pvp.size());
    for (qsizetype i = 0; i < pve.size(); ++i) {
        if (pve[i].startsWith("20;"))
            EXPECT_EQ(pvp[i],
                      "20;Focus Hex;Focus Hex;For 3..8 seconds, target foe moves slower.;1;2;24;5;0;5;1.5;"
                      "20;0;0;0;0;0;;;");
        else
            EXPECT_EQ(pvp[i], pve[i]);
    }
    // The concise English and the German PvP databases also take the PvP description for skill 20.
    EXPECT_EQ(lineOf(testDatabase(*set, u"en2_classic_pvp"_qs).csv, 20).split(';')[3],
              "(3..8 seconds.) Slows movement.");
    EXPECT_EQ(lineOf(testDatabase(*set, u"de_classic_pvp"_qs).csv, 20).split(';')[3],
              "3..8 Sekunden lang bewegt sich der Gegner langsamer.");
}

TEST(SkilldataImport, GermanAndConciseDatabasesKeepTheEnglishWikiName) {
    const Result<SkillDatabaseSet> set = buildSkillDatabases(fixture(), SkillTexts::WithDescriptions);
    ASSERT_TRUE(set.ok()) << set.error().toStdString();
    // Windows-1252 bytes.
    EXPECT_EQ(lineOf(testDatabase(*set, u"de_classic_pve"_qs).csv, 44),
              "44;Sch\xe4"
              "delbrecher;Skull Breaker;Verursacht 15..45 Schaden. \xdc"
              "berlegt es Euch.;3;41;3;10;0;"
              "0;.5;8;0;10;0;0;0;;;");
    // Columns 1 to 3 are the name, the wiki name and the description. The German name and text
    // replace the English ones, while the wiki name stays English.
    EXPECT_EQ(
        lineOf(testDatabase(*set, u"de_classic_pve"_qs).csv, 12).split(';').mid(1, 3),
        (QList<QByteArray>{"Teststo\xdf", "Test Strike",
                           "Trifft dieser Schwertangriff, verursacht er +10..20 Schaden, Ihr verliert alles "
                           "Adrenalin."}));
    EXPECT_EQ(lineOf(testDatabase(*set, u"en2_classic_pve"_qs).csv, 12).split(';')[3],
              "Deals +10..20 damage. Lose all adrenaline.");
}

TEST(SkilldataImport, FactsOnlyLeavesTheDescriptionColumnEmpty) {
    const Result<SkillDatabaseSet> full = buildSkillDatabases(fixture(), SkillTexts::WithDescriptions);
    const Result<SkillDatabaseSet> facts = buildSkillDatabases(fixture(), SkillTexts::FactsOnly);
    ASSERT_TRUE(full.ok() && facts.ok());
    for (const QString& name : skillDatabaseBaseNames()) {
        const QList<QByteArray> withTexts = linesOf(testDatabase(*full, name).csv);
        const QList<QByteArray> withoutTexts = linesOf(testDatabase(*facts, name).csv);
        ASSERT_EQ(withTexts.size(), withoutTexts.size());
        for (qsizetype i = 0; i < withTexts.size(); ++i) {
            QList<QByteArray> columns = withTexts[i].split(';');
            // Every line has 20 columns. Facts-only output matches the full output once column 3,
            // the description, is cleared.
            ASSERT_EQ(columns.size(), 20);
            columns[3].clear();
            EXPECT_EQ(withoutTexts[i], columns.join(';')) << name.toStdString();
        }
    }
}

TEST(SkilldataImport, IniNamesTheMenuEntryAndTheWikiPages) {
    const Result<SkillDatabaseSet> set = buildSkillDatabases(fixture(), SkillTexts::WithDescriptions);
    ASSERT_TRUE(set.ok());
    const IniFile english = IniFile::fromBytes(testDatabase(*set, u"en_classic_pve"_qs).ini);
    EXPECT_EQ(english.readString(u"Menu", u"Name"), u"English (PvE)");
    EXPECT_EQ(english.readString(u"Wiki", u"WikiShow"), u"https://wiki.guildwars.com/wiki/%wikistr%");
    EXPECT_EQ(english.readString(u"Wiki", u"WikiEdit"),
              u"https://wiki.guildwars.com/index.php?title=%wikistr%&action=edit");
    EXPECT_EQ(english.readString(u"Wiki", u"ShowGWW"), u"True");
    // The German PvP database gets its own menu name and wiki address. It also gets a hint that is
    // not empty and contains no '|'.
    const IniFile german = IniFile::fromBytes(testDatabase(*set, u"de_classic_pvp"_qs).ini);
    EXPECT_EQ(german.readString(u"Menu", u"Name"), u"Deutsch (PvP)");
    EXPECT_EQ(german.readString(u"Wiki", u"WikiShow"), u"https://wiki-de.guildwars.com/wiki/%wikistr%");
    EXPECT_FALSE(german.readString(u"Menu", u"Hint").isEmpty());
    EXPECT_FALSE(german.readString(u"Menu", u"Hint").contains(u'|'));
}

TEST(SkilldataImport, DescriptionsLoseMarkupAndSeparators) {
    const struct {
        const char16_t* text;
        const char16_t* clean;
    } cases[] = {
        {u"Deals 5...50 damage.", u"Deals 5..50 damage."},
        {u"+10...20 and -4...6 and 10...4", u"+10..20 and -4..6 and 10..4"},
        {u"Wait ... then 5 ... 9 or 3...x", u"Wait ... then 5 ... 9 or 3...x"},
        {u"<gray>Must follow a block.</gray>", u"Must follow a block."},
        {u"target ally <sic/> at your side", u"target ally at your side"},
        {u"a <b class=\"x\">bold</b> word, 3 < 4", u"a bold word, 3 < 4"},
        {u"first; second;third", u"first, second,third"},
        {u"one\r\ntwo\nthree\tfour", u"one two three four"},
        // What is left of a reference that is none loses its ";" too.
        {u"&#45;2 &#x41; &amp;lt; &quot;q&quot; &bogus; &#0;", u"-2 A &lt, \"q\" &bogus, &#0,"},
        {u"&#59; is no separator either", u", is no separator either"},
        {u"  padded  ", u"padded"},
    };
    // A "..." becomes ".." only between digits with no spaces around it, and tags are dropped. A
    // ';' becomes ',', line breaks and tabs become spaces, and the result is trimmed. Numeric
    // references are decoded, and a ';' that results from decoding is also turned into ','. After
    // "&amp;" is decoded, "lt;" is left and its ';' turns into ','. "&bogus;" and "&#0;" stay as
    // they are except for the ';'.
    for (const auto& c : cases)
        EXPECT_EQ(cleanSkillDescription(QString::fromUtf16(c.text)), QString::fromUtf16(c.clean))
            << QString::fromUtf16(c.text).toStdString();
}

TEST(SkilldataImport, AFaultyDataSetGivesOneErrorAndNoDatabases) {
    using Edit = std::function<void(FixtureCopy&)>;
    // Makes an edit that sets one key of one record in skilldata.json, so each case below needs
    // only the id, the key and the value.
    const auto skill = [](const char16_t* id, const char16_t* key, QJsonValue value) -> Edit {
        return [=](FixtureCopy& copy) {
            copy.editRecord(u"skilldata.json"_qs, u"skilldata"_qs, QString::fromUtf16(id),
                            [&](QJsonObject& record) { record.insert(QString::fromUtf16(key), value); });
        };
    };
    const struct {
        const char* what;
        Edit edit;
        const char16_t* error;
    } cases[] = {
        {"missing file", [](FixtureCopy& copy) { QFile::remove(copy.path(u"skilldesc-de.json"_qs)); },
         u"skilldesc-de.json: cannot be read"},
        {"broken JSON",
         [](FixtureCopy& copy) { writeBytes(copy.path(u"skilldata.json"_qs), "{\"skilldata\": {"); },
         u"skilldata.json: "},
        {"no skill object", [](FixtureCopy& copy) { writeBytes(copy.path(u"skilldesc-en.json"_qs), "[]"); },
         u"skilldesc-en.json: no \"skilldesc\" object"},
        {"unknown attribute", skill(u"12", u"attribute", 27), u"skill 12: attribute 27 is no attribute"},
        {"attribute beyond the title tracks", skill(u"12", u"attribute", 110),
         u"skill 12: \"attribute\" is 110"},
        {"campaign", skill(u"12", u"campaign", 5), u"skill 12: \"campaign\" is 5"},
        {"skill type", skill(u"12", u"type", 35), u"skill 12: \"type\" is 35"},
        {"fractional profession", skill(u"12", u"profession", 1.5), u"skill 12: \"profession\" is 1.5"},
        {"energy as text", skill(u"12", u"energy", u"ten"_qs), u"skill 12: \"energy\" is missing"},
        {"flag as number", skill(u"12", u"is_elite", 1), u"skill 12: \"is_elite\" is not true or false"},
        {"id that is not the key", skill(u"12", u"id", 13), u"skill 12: \"id\" is 13"},
        {"PvP version missing", skill(u"20", u"split_id", 3021), u"skill 20: its PvP version 3021 is no PvP"},
        {"PvP version that is none", skill(u"20", u"split_id", 44),
         u"skill 20: its PvP version 44 is no PvP"},
        {"German name missing",
         [](FixtureCopy& copy) {
             // "<sic/>" is pure markup that cleaning removes entirely, so the German name ends up
             // empty.
             copy.editRecord(u"skilldesc-de.json"_qs, u"skilldesc"_qs, u"44"_qs,
                             [](QJsonObject& record) { record.insert(u"name"_qs, u"<sic/>"_qs); });
         },
         u"skilldesc-de.json: skill 44 has no name"},
        {"key that is no id",
         [](FixtureCopy& copy) {
             // The edit does nothing, so an empty record is added under a key that is not a
             // number.
             copy.editRecord(u"skilldata.json"_qs, u"skilldata"_qs, u"x1"_qs, [](QJsonObject&) {});
         },
         u"skilldata.json: \"x1\" is no skill record"},
    };
    // Each case gets its own fresh copy. Only the first error is checked, as a substring, and the
    // result must be a failure with no databases.
    for (const auto& c : cases) {
        FixtureCopy copy;
        c.edit(copy);
        const Result<SkillDatabaseSet> set = buildSkillDatabases(copy.folder(), SkillTexts::WithDescriptions);
        EXPECT_TRUE(set.error().contains(QString::fromUtf16(c.error)))
            << c.what << ": " << set.error().toStdString();
        EXPECT_FALSE(set) << c.what << ": no databases";
    }
    EXPECT_FALSE(buildSkillDatabases(fixturePath(u"no-such-folder"_qs), SkillTexts::FactsOnly).ok());

    // A skill the databases leave out is not read, so it cannot stop the import.
    FixtureCopy later;
    // Skill 3425 gets no line in the databases, so its invalid type 99 is never read.
    skill(u"3425", u"type", 99)(later);
    EXPECT_TRUE(buildSkillDatabases(later.folder(), SkillTexts::WithDescriptions).ok());
}

TEST(SkilldataImport, WritesAllFilesOrNone) {
    const Result<SkillDatabaseSet> set = buildSkillDatabases(fixture(), SkillTexts::WithDescriptions);
    ASSERT_TRUE(set.ok());
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"new/skilldata"_qs);

    // The written paths come in base-name order, each .csv before its .ini, which makes 12 files.
    const Result<QStringList> written = writeSkillDatabases(set->databases, folder);
    ASSERT_TRUE(written) << written.error().toStdString();
    QStringList expected;
    for (const QString& name : skillDatabaseBaseNames())
        expected << QDir(folder).filePath(name + u".csv"_qs) << QDir(folder).filePath(name + u".ini"_qs);
    EXPECT_EQ(*written, expected);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 12);
    EXPECT_EQ(readBytes(QDir(folder).filePath(u"de_classic_pvp.csv"_qs)),
              testDatabase(*set, u"de_classic_pvp"_qs).csv);

    // The last file cannot be written: none of the others is replaced, and no
    // half-written file stays behind.
    for (const QString& file : expected)
        writeBytes(file, "old");
    // Putting a folder where the last .ini should go makes that one file impossible to write.
    QFile::remove(expected.last());
    ASSERT_TRUE(QDir().mkpath(expected.last()));
    const Result<QStringList> failed = writeSkillDatabases(set->databases, folder);
    ASSERT_FALSE(failed);
    EXPECT_TRUE(failed.error().contains(u"en2_classic_pvp.ini"_qs)) << failed.error().toStdString();
    // All the other files still hold "old". The folder is not counted among the files, which
    // leaves 11.
    for (qsizetype i = 0; i + 1 < expected.size(); ++i)
        EXPECT_EQ(readBytes(expected[i]), "old") << expected[i].toStdString();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 11);

    // A database name never leads outside the folder.
    std::vector<SkillDatabaseFiles> outside = {{u"../escape"_qs, "x", "y"}};
    // A base name that would lead out of the target folder is rejected, and no file appears beside
    // the folder.
    EXPECT_FALSE(writeSkillDatabases(outside, folder));
    EXPECT_FALSE(QFile::exists(dir.filePath(u"new/escape.csv"_qs)));
}
