/*
 * Tests the settings file reader and writer through its public calls. The reader follows the
 * Windows profile rules, and an unchanged file is written back byte for byte. Edits touch only
 * their own lines and follow the file's line ends. Text is stored as Windows-1252. Saving creates
 * folders and owner-only files, and it never replaces a file it could not read or write. Each test
 * builds its own IniFile from a fixture file, from literal bytes, or from nothing, so no test
 * depends on another.
 */
#include "ordinary_file_access.h"
#include "settings/ini_file.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessel {
namespace {

using test::fixturePath;
using test::readBytes;
using test::writeBytes;

QString windowsSettings() {
    return fixturePath(QStringLiteral("settings/windows/settings.ini"));
}

TEST(IniFileTest, WindowsFileReadsAndWritesBackByteForByte) {
    const QByteArray original = readBytes(windowsSettings());
    // The fixture must really hold CRLF line ends and a single-byte non-ASCII character, or the
    // byte-for-byte check below would prove less than it claims.
    ASSERT_TRUE(original.contains("\r\n[Proxy]\r\n"));
    ASSERT_TRUE(original.contains("J\xF6rg"));

    IniFile ini;
    ASSERT_TRUE(ini.load(windowsSettings()));
    EXPECT_EQ(ini.readString(u"Application", u"TemplatePath"),
              QStringLiteral(u"C:\\Users\\J\u00F6rg\\Documents\\Guild Wars\\Templates"));
    EXPECT_EQ(ini.readString(u"GWTB", u"User"), QStringLiteral(u"tessel\u00B2 User"));
    EXPECT_EQ(ini.readString(u"Proxy", u"Password"), QStringLiteral("pass word, with commas"));
    EXPECT_EQ(ini.sectionKeys(u"Other"),
              QStringList({QStringLiteral("OldFormat"), QStringLiteral("AlwaysCopyArmor"),
                           QStringLiteral("NoTBAds")}));
    // Nothing has been written yet, so toBytes must give back exactly the loaded bytes, including
    // line ends and the single-byte name.
    EXPECT_EQ(ini.toBytes(), original);

    // Writing values the file already holds changes nothing.
    ini.writeString(u"Proxy", u"Port", QStringLiteral("3128"));
    ini.writeBool(u"Display", u"EliteStyle", true);
    // An equal value, here given as a bool, is found equal to the stored text, so the file is
    // neither marked modified nor reformatted.
    EXPECT_FALSE(ini.isModified());
    EXPECT_EQ(ini.toBytes(), original);
}

// Whatever the bytes, a file that is not changed is written back as it came.
TEST(IniFileTest, UnchangedBytesRoundTrip) {
    // The cases cover empty input, LF, CRLF, bare CR mixes, text before any section, a UTF-8 byte
    // order mark, and an unclosed bracket header. The explicit length of 13 keeps every byte after
    // the embedded NUL, which a plain C string would cut off.
    const QByteArray cases[] = {
        "",
        "[A]\nx=1\n",
        "[A]\r\nx=1",
        "[A]\rx=1\r\r\n\n",
        "lines before any section\r\n[A]\r\n  x  =  1  \r\n",
        "\xEF\xBB\xBF[A]\nname=J\xC3\xB6rg\n",
        QByteArray("[A\x81]\r\n\x00=\x8D\x90\r\n[", 13),
        "[B\n=x\n;c=1\n]\n",
    };
    // The hex dump in the failure message shows which byte sequence failed, since these cases hold
    // unprintable bytes.
    for (const QByteArray& bytes : cases)
        EXPECT_EQ(IniFile::fromBytes(bytes).toBytes(), bytes) << bytes.toHex().constData();
}

TEST(IniFileTest, ParsesLikeTheWindowsProfileFunctions) {
    // Section and key lookups ignore case and trim spaces, and lines starting with ';' are
    // comments. Lines without '=' are not keys. The first of several equal keys or sections wins.
    // Keys before the first header belong to no section.
    const IniFile ini = IniFile::fromBytes("top=before any section\r\n"
                                           "[Proxy]\r\n"
                                           "  Server  =  host name  \r\n"
                                           ";Port=1\r\n"
                                           "Port=2\r\n"
                                           "port=3\r\n"
                                           "no equals sign\r\n"
                                           "Empty=\r\n"
                                           "[ Spaced ]\r\n"
                                           "a=b=c\r\n"
                                           "[proxy]\r\n"
                                           "User=second section\r\n");
    // The file's "  Server  =  host name  " is found through differently cased names, and the
    // value comes back without its outer spaces.
    EXPECT_EQ(ini.readString(u"PROXY", u"server"), QStringLiteral("host name"));
    EXPECT_EQ(ini.readInteger(u"Proxy", u"Port", 0), 2); // the comment is no key, the first key wins
    // A key present with an empty value yields the empty string, not the default.
    EXPECT_EQ(ini.readString(u"Proxy", u"Empty", QStringLiteral("default")), QString());
    EXPECT_FALSE(ini.hasKey(u"Proxy", u"no equals sign"));
    // The header "[ Spaced ]" is trimmed to "Spaced", and the value is split at the first '='
    // only, so "a=b=c" reads as "b=c".
    EXPECT_EQ(ini.readString(u"Spaced", u"a"), QStringLiteral("b=c"));
    // Keys before any header cannot be reached even through an empty section name.
    EXPECT_FALSE(ini.hasKey(u"", u"top"));
    // Only the first section of a name is read.
    EXPECT_FALSE(ini.hasKey(u"Proxy", u"User"));
    // The repeated "[proxy]" header is not listed a second time, and no entry stands for the lines
    // before the first header.
    EXPECT_EQ(ini.sectionNames(), QStringList({QStringLiteral("Proxy"), QStringLiteral("Spaced")}));
}

// Decimal numbers may carry a sign. Hex numbers start with '$', "0x" or "0X", and a sign may come
// before them. Hex numbers up to 32 bits wrap into the signed range, so "$FFFFFFFF" gives -1.
// Decimal numbers outside int32, hex numbers over 32 bits, partial numbers and trailing text all
// fail.
TEST(IniFileTest, ParsesIntegers) {
    const struct {
        const char* text;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"0", 0},
        {"42", 42},
        {"-7", -7},
        {"+3", 3},
        {"$1F", 31},
        {"0x1f", 31},
        {"0X10", 16},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"$FF000000", static_cast<std::int32_t>(0xFF000000u)},
        {"2147483647", 2147483647},
        {"-2147483648", static_cast<std::int32_t>(0x80000000u)},
        {"2147483648", std::nullopt},
        {"$100000000", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"-", std::nullopt},
        {"12abc", std::nullopt},
        {"1.5", std::nullopt},
        {"1 2", std::nullopt},
        {"$G1", std::nullopt},
        {"abc", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseIniInteger(QString::fromLatin1(c.text)), c.value) << c.text;

    // " 0x20 " is trimmed and read as 32. The malformed "12abc" and the missing key both fall back
    // to the default 5.
    const IniFile ini = IniFile::fromBytes("[A]\nn= 0x20 \nbad=12abc\n");
    EXPECT_EQ(ini.readInteger(u"A", u"n", 5), 32);
    EXPECT_EQ(ini.readInteger(u"A", u"bad", 5), 5);
    EXPECT_EQ(ini.readInteger(u"A", u"missing", 5), 5);
}

// A value counts as on only when it parses as the integer 1, so "$1" is on too. Any other integer
// is off whatever the default. Text, empty values and missing keys give the default, as "text"
// shows with false and then true.
TEST(IniFileTest, BooleansAreOnOnlyForOne) {
    const IniFile ini =
        IniFile::fromBytes("[A]\none=1\nhexone=$1\ntwo=2\nzero=0\nminus=-1\ntext=abc\nempty=\n");
    const struct {
        const char16_t* key;
        bool withDefaultOff;
        bool withDefaultOn;
    } cases[] = {
        {u"one", true, true},     {u"hexone", true, true}, {u"two", false, false},  {u"zero", false, false},
        {u"minus", false, false}, {u"text", false, true},  {u"empty", false, true}, {u"missing", false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ini.readBool(u"A", c.key, false), c.withDefaultOff)
            << QStringView(c.key).toString().toStdString();
        EXPECT_EQ(ini.readBool(u"A", c.key, true), c.withDefaultOn)
            << QStringView(c.key).toString().toStdString();
    }
}

TEST(IniFileTest, ChangesTouchOnlyTheirLines) {
    const QByteArray original = "; top comment\r\n"
                                "[Display]\r\n"
                                "BoldVars = 1\r\n"
                                "; keep me\r\n"
                                "VarColor=clRed\r\n"
                                "\r\n"
                                "\r\n"
                                "[Proxy]\r\n"
                                "Port=80";
    // The file mixes comments, spaced key text, trailing blank lines and a last line without a
    // line end, so each write below checks one placement rule.
    IniFile ini = IniFile::fromBytes(original);

    // The lowercase names still find "BoldVars", and the rewritten line loses its spaces but keeps
    // the file's spelling.
    ini.writeBool(u"display", u"boldvars", false);                   // the file's spelling stays
    ini.writeString(u"Display", u"Added", QStringLiteral("x, y z")); // before the blank lines
    // The line end that "Port=80" lacked is added first, so the new key starts on its own line.
    ini.writeInteger(u"Proxy", u"Type", 2);                          // after a last line without line end
    // A section not in the file is appended after one blank line, with its header spelled as
    // given.
    ini.writeString(u"Ebon Vanguard", u"Rank", QStringLiteral("4"));
    EXPECT_TRUE(ini.isModified());
    EXPECT_EQ(ini.toBytes(), QByteArray("; top comment\r\n"
                                        "[Display]\r\n"
                                        "BoldVars=0\r\n"
                                        "; keep me\r\n"
                                        "VarColor=clRed\r\n"
                                        "Added=x, y z\r\n"
                                        "\r\n"
                                        "\r\n"
                                        "[Proxy]\r\n"
                                        "Port=80\r\n"
                                        "Type=2\r\n"
                                        "\r\n"
                                        "[Ebon Vanguard]\r\n"
                                        "Rank=4\r\n"));
}

TEST(IniFileTest, NewLinesFollowTheFilesLineEnds) {
    // The file uses bare LF, so the added line uses LF as well.
    IniFile unix = IniFile::fromBytes("[A]\nx=1\n");
    unix.writeString(u"A", u"y", QStringLiteral("2"));
    EXPECT_EQ(unix.toBytes(), QByteArray("[A]\nx=1\ny=2\n"));

    IniFile fresh;
    fresh.writeString(u"A", u"x", QStringLiteral("1"));
    fresh.writeString(u"B", u"y", QStringLiteral("2"));
    // A file with no lines yet uses CRLF, and the second section is set off by a blank line.
    EXPECT_EQ(fresh.toBytes(), QByteArray("[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n"));
}

TEST(IniFileTest, TextIsWindows1252) {
    IniFile ini;
    // All three symbols exist in Windows-1252 and come back unchanged after a round trip through
    // bytes.
    ini.writeString(u"GWTB", u"User", QStringLiteral(u"tessel\u00B2 J\u00E4ger \u20AC"));
    ini.writeString(u"GWTB", u"Channel", QStringLiteral(u"\u4E2D\U0001F600x")); // not in the code page
    EXPECT_EQ(ini.toBytes(), QByteArray("[GWTB]\r\nUser=tessel\xB2 J\xE4ger \x80\r\nChannel=??x\r\n"));
    EXPECT_EQ(IniFile::fromBytes(ini.toBytes()).readString(u"GWTB", u"User"),
              QStringLiteral(u"tessel\u00B2 J\u00E4ger \u20AC"));
}

TEST(IniFileTest, WritesCannotInjectLinesOrBreakNames) {
    IniFile ini = IniFile::fromBytes("[GWTB]\r\nUser=a\r\n");
    // The CR and LF in the value each become one space, so the header in the text stays inside the
    // value and adds no section.
    ini.writeString(u"GWTB", u"User", QStringLiteral("evil\r\n[Proxy]\r\nServer=attacker"));
    const IniFile reread = IniFile::fromBytes(ini.toBytes());
    EXPECT_FALSE(reread.hasSection(u"Proxy"));
    EXPECT_EQ(reread.readString(u"GWTB", u"User"), QStringLiteral("evil  [Proxy]  Server=attacker"));

    const struct {
        const char16_t* section;
        const char16_t* key;
    } refused[] = {
        {u"", u"k"},     {u"A", u""},    {u" A", u"k"}, {u"A", u"k "},  {u"A\nB", u"k"},
        {u"A", u"k\rx"}, {u"A", u"k=v"}, {u"A", u";k"}, {u"A", u"[x]"}, {u"A", u"\u4E2D"},
    };
    for (const auto& c : refused) {
        IniFile fresh;
        EXPECT_FALSE(fresh.writeString(c.section, c.key, QStringLiteral("v")))
            << QStringView(c.section).toString().toStdString() << " / "
            << QStringView(c.key).toString().toStdString();
        // A refused write leaves no trace, neither the modified flag nor a section header.
        EXPECT_FALSE(fresh.isModified());
        EXPECT_TRUE(fresh.toBytes().isEmpty());
    }
}

TEST(IniFileTest, ErasesKeysAndSections) {
    IniFile ini = IniFile::fromBytes("[A]\r\nx=1\r\ny=2\r\nX=3\r\n[B]\r\nx=4\r\n[a]\r\nz=5\r\n");
    // Matching ignores case, so both "x=1" and "X=3" in [A] go, while [B] keeps its x.
    EXPECT_TRUE(ini.eraseKey(u"a", u"x")); // every line of the key in the section
    EXPECT_FALSE(ini.hasKey(u"A", u"x"));
    EXPECT_TRUE(ini.hasKey(u"B", u"x"));
    // A second erase finds nothing and reports false.
    EXPECT_FALSE(ini.eraseKey(u"A", u"x"));
    // Both [A] and [a] are removed together with all their lines.
    EXPECT_TRUE(ini.eraseSection(u"A")); // both sections of the name
    EXPECT_EQ(ini.toBytes(), QByteArray("[B]\r\nx=4\r\n"));
    EXPECT_FALSE(ini.eraseSection(u"missing"));
}

TEST(IniFileTest, MissingFileIsEmptyAndSaveCreatesOwnerOnlyFiles) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new/folder/settings.ini"));
    IniFile ini;
    // A missing file loads as success with no content, so a first run starts from an empty file.
    EXPECT_TRUE(ini.load(path));
    EXPECT_TRUE(ini.toBytes().isEmpty());
    EXPECT_FALSE(ini.isModified());

    ini.writeString(u"Application", u"GWPath", QStringLiteral("x"));
    // Saving creates the missing folders "new/folder" and clears the modified flag once it
    // succeeds.
    const Result<void> saved = ini.save();
    ASSERT_TRUE(saved) << saved.error().toStdString();
    EXPECT_FALSE(ini.isModified());
    EXPECT_EQ(readBytes(path), QByteArray("[Application]\r\nGWPath=x\r\n"));
    // ReadUser and WriteUser are the same bits as ReadOwner and WriteOwner for the current user,
    // so this demands owner-only access.
    EXPECT_EQ(QFile::permissions(path),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    const auto folderPermissions = QFile::permissions(dir.filePath(QStringLiteral("new/folder")));
    EXPECT_FALSE(folderPermissions &
                 (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup));

    // An existing file keeps the permissions its owner gave it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    ini.writeString(u"Application", u"GWPath", QStringLiteral("y"));
    // Rewriting an existing file keeps the wider permissions set just above, instead of tightening
    // them again.
    ASSERT_TRUE(ini.save());
    EXPECT_TRUE(QFile::permissions(path) & QFile::ReadOther);
}

TEST(IniFileTest, FailedSaveKeepsTheOldFile) {
    QTemporaryDir dir;
    // The settings folder is a file.
    writeBytes(dir.filePath(QStringLiteral("blocked")), "not a folder");
    IniFile blocked;
    // The parent path is a file, yet a load still counts as a missing file and succeeds empty.
    EXPECT_TRUE(blocked.load(dir.filePath(QStringLiteral("blocked/settings.ini")))) << "missing: empty";
    blocked.writeString(u"A", u"x", QStringLiteral("1"));
    const Result<void> saved = blocked.save();
    EXPECT_FALSE(saved);
    EXPECT_FALSE(saved.error().isEmpty());
    // A failed save keeps the changes pending, so a later save can try again.
    EXPECT_TRUE(blocked.isModified());
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("blocked"))), QByteArray("not a folder"));
}

TEST(IniFileTest, FilesWithoutPermissionAreLeftAlone) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("readonly"));
    const QString path = folder + QStringLiteral("/settings.ini");
    writeBytes(path, "[A]\r\nx=old\r\n");
    const test::OrdinaryFileAccess ordinary(dir.path());
    // A superuser is not stopped by permissions, so the test skips when ordinary file access
    // cannot be set up.
    if (!ordinary.failure().isEmpty())
        GTEST_SKIP() << "permissions do not stop a superuser, and " << ordinary.failure().toStdString();

    // The folder cannot be written.
    IniFile ini;
    ASSERT_TRUE(ini.load(path));
    ini.writeString(u"A", u"x", QStringLiteral("new"));
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    // This confirms the read-only folder really blocks writes here before the save is expected to
    // fail.
    ASSERT_FALSE(test::OrdinaryFileAccess::canWrite(folder));
    EXPECT_FALSE(ini.save());
    // Write access is given back so the folder can be listed, read and cleaned up.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(readBytes(path), QByteArray("[A]\r\nx=old\r\n"));
    // Only the settings file remains, so the failed save left nothing else behind, hidden files
    // included.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              QStringList(QStringLiteral("settings.ini")));

    // A file that cannot be read is never replaced by an empty one.
    QFile::setPermissions(path, QFile::WriteOwner);
    IniFile unreadable;
    // A write-only file fails to load, unlike a missing one.
    EXPECT_FALSE(unreadable.load(path));
    unreadable.writeString(u"A", u"y", QStringLiteral("1"));
    // After a failed load, save refuses, so the unread content is not overwritten by the lone new
    // key.
    EXPECT_FALSE(unreadable.save());
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(readBytes(path), QByteArray("[A]\r\nx=old\r\n"));
}

} // namespace
} // namespace tessel
