/*
 * Unit tests for the base file helpers. Name cleaning, integer parsing and link stripping are pure
 * string tables that print the failing input. The folder listing, modification time, overwrite
 * prompt, trash and permission tests each work on real files inside a fresh temporary folder. The
 * overwrite prompt is checked through a scripted message service that records each dialog it
 * shows.
 */
#include "engine/base/file_helpers.h"
#include "platform/message_service.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>
#include <sys/stat.h>

namespace tessel {
namespace {

using test::ScopedEnv;
using test::writeBytes;

// Fixture giving each test its own temporary folder, which QTemporaryDir removes when the fixture
// is destroyed.
class FileHelpersTest : public testing::Test {
protected:
    // Stops the test at once if the temporary folder could not be made, since every path below
    // depends on it.
    void SetUp() override { ASSERT_TRUE(temp_.isValid()); }
    QString path(const QString& name) const { return temp_.filePath(name); }

    QTemporaryDir temp_;
};

TEST(FileHelpers, SafeFileNameGivesAUsableName) {
    // Forbidden path characters and control characters each become '-', and a name made only of
    // dots becomes the same number of dashes. An empty name becomes "-". Non-ASCII letters
    // survive, as does a leading dot followed by other text.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Build: what?"), QStringLiteral("Build- what-")},
        {QStringLiteral("a\\b/c:d*e?f\"g<h>i|j\tk"), QStringLiteral("a-b-c-d-e-f-g-h-i-j-k")},
        {QStringLiteral("line\nbreak\x01") + QChar(0) + QChar(0x7f), QStringLiteral("line-break---")},
        {QStringLiteral("Ursan Blessing. v2 [PvE] \u00e4"),
         QStringLiteral("Ursan Blessing. v2 [PvE] \u00e4")},
        {QStringLiteral("."), QStringLiteral("-")},
        {QStringLiteral(".."), QStringLiteral("--")},
        {QStringLiteral("..."), QStringLiteral("---")},
        {QStringLiteral(".hidden"), QStringLiteral(".hidden")},
        {QString(), QStringLiteral("-")},
        {QStringLiteral("../../.bashrc"), QStringLiteral("..-..-.bashrc")},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(safeFileName(text), expected) << text.toStdString();
}

TEST(FileHelpers, FirstIntegerReadsTheFirstRunOfDigits) {
    // The last cases show that values beyond the int range clamp to max or min rather than
    // wrapping, even for a 400-digit run.
    constexpr int max = std::numeric_limits<int>::max();
    constexpr int min = std::numeric_limits<int>::min();
    // A '-' is a sign only when it sits directly before the digits, so "- 5" gives 5. Only the
    // first run is read, so "12-3" gives 12. Text with no ASCII digits gives 0.
    const std::pair<QString, int> cases[] = {
        {QStringLiteral("a-12b"), -12},
        {QStringLiteral("12-3"), 12},
        {QStringLiteral("Recharge 20 s"), 20},
        {QStringLiteral("-5"), -5},
        {QStringLiteral("- 5"), 5},
        {QStringLiteral("007"), 7},
        {QStringLiteral("no digits"), 0},
        {QString(), 0},
        {QStringLiteral("\u0661\u0662 then 3"), 3}, // only ASCII digits count
        {QStringLiteral("2147483647"), max},
        {QStringLiteral("2147483648"), max},
        {QStringLiteral("-2147483648"), min},
        {QStringLiteral("x-") + QString(400, u'9'), min},
        {QString(400, u'9'), max},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(firstInteger(text), expected) << text.left(40).toStdString();
}

TEST(FileHelpers, StripLinkNameKeepsTheCodeOfALink) {
    // A link is a whole string from '[' to a final ']' with a ';' inside. The result is everything
    // after the first ';', so "[a;b;c]" keeps "b;c". Any other string, including one with a
    // trailing space, comes back unchanged.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("[Spirit Spammer;OACjAyhDJPYAAAAAAAAAAAAA]"),
         QStringLiteral("OACjAyhDJPYAAAAAAAAAAAAA")},
        {QStringLiteral("[a;b;c]"), QStringLiteral("b;c")},
        {QStringLiteral("[;]"), QString()},
        {QStringLiteral("[no code]"), QStringLiteral("[no code]")},
        {QStringLiteral("OACjAyhDJPYAAAAAAAAAAAAA"), QStringLiteral("OACjAyhDJPYAAAAAAAAAAAAA")},
        {QStringLiteral("[name;code] "), QStringLiteral("[name;code] ")},
        {QStringLiteral("name;code]"), QStringLiteral("name;code]")},
        {QString(), QString()},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(stripLinkName(text), expected) << text.toStdString();
}

TEST_F(FileHelpersTest, ListFolderMatchesFilesByMaskIgnoringCase) {
    // The names probe letter case, hidden files, a second extension and mask-like characters such
    // as '+' and '('.
    for (const char* name :
         {"b.csv", "A.CSV", ".hidden.csv", "notes.txt", "old.csv.bak", "x+y(1).csv", "README"})
        writeBytes(path(QLatin1String(name)), "x");
    // A folder whose name matches the mask must not appear, since only files are listed.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("folder.csv"))));
    const QString folder = temp_.path();

    // With false the entries are bare names in sorted order. The hidden file is included, and
    // "old.csv.bak" is left out because the mask must match the whole name.
    EXPECT_EQ(listFolder(folder, QStringLiteral("*.csv"), false),
              QStringList({QStringLiteral(".hidden.csv"), QStringLiteral("A.CSV"), QStringLiteral("b.csv"),
                           QStringLiteral("x+y(1).csv")}));
    // With true each entry is a full path, and a trailing slash on the folder does not double the
    // separator. "?" matches exactly one character, and the mask's case is ignored.
    EXPECT_EQ(listFolder(folder + u'/', QStringLiteral("?.Csv"), true),
              QStringList({folder + QStringLiteral("/A.CSV"), folder + QStringLiteral("/b.csv")}));
    // Seven means every written file including README but not the folder, so "*.*" also matches
    // names without a dot.
    EXPECT_EQ(listFolder(folder, QStringLiteral("*.*"), false).size(), 7);
    // '+', '(' and ')' in the mask match literally.
    EXPECT_EQ(listFolder(folder, QStringLiteral("x+y(?).csv"), false),
              QStringList{QStringLiteral("x+y(1).csv")});
    // A missing folder gives an empty list.
    EXPECT_TRUE(listFolder(path(QStringLiteral("missing")), QStringLiteral("*"), false).isEmpty());
}

TEST_F(FileHelpersTest, SetFileModifiedRoundTripsAndNeverCreatesAFile) {
    const QString file = path(QStringLiteral("skill.txt"));
    writeBytes(file, "OACjAyhDJPYAAAAAAAAAAAAA\r\n");
    // UTC with whole seconds, so the seconds comparison is exact whatever the local time zone.
    const QDateTime time(QDate(2009, 4, 28), QTime(13, 37, 42), Qt::UTC);

    EXPECT_TRUE(setFileModified(file, time));
    EXPECT_EQ(fileModified(file).toSecsSinceEpoch(), time.toSecsSinceEpoch());
    // Only the timestamp changes; the file's bytes stay as written.
    EXPECT_EQ(test::readBytes(file), QByteArray("OACjAyhDJPYAAAAAAAAAAAAA\r\n"));

    // An invalid time is refused.
    EXPECT_FALSE(setFileModified(file, QDateTime()));
    const QString missing = path(QStringLiteral("missing.txt"));
    // A missing file is refused and is not created as a side effect.
    EXPECT_FALSE(setFileModified(missing, time));
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_FALSE(fileModified(missing).isValid());
}

TEST_F(FileHelpersTest, AskOverwriteNamesTheSourceAndBothDates) {
    // The "%2" and "%" in the name check that it is inserted into the message literally, not
    // treated as a placeholder.
    const QString source = path(QStringLiteral("source/Team %2 100%.txt"));
    const QString target = path(QStringLiteral("target/Team %2 100%.txt"));
    writeBytes(source, "12345");
    writeBytes(target, "1");
    const QDateTime sourceTime(QDate(2010, 1, 2), QTime(3, 4, 5));
    const QDateTime targetTime(QDate(2011, 12, 24), QTime(18, 30, 0));
    ASSERT_TRUE(setFileModified(source, sourceTime));
    ASSERT_TRUE(setFileModified(target, targetTime));
    const QLocale locale = QLocale::system();
    // The expected text uses the system locale's short format, so the test holds under any locale.
    const QString sourceDate = locale.toString(sourceTime, QLocale::ShortFormat);
    const QString targetDate = locale.toString(targetTime, QLocale::ShortFormat);

    ScriptedMessageService messages;
    // Only one answer is scripted; the second call is expected to come back as Cancel.
    messages.answer(MessageResult::Yes);
    // Given a size, the source block gains a "File size: 5 byte" line; with nullopt that line is
    // left out, as the second message shows.
    EXPECT_EQ(askOverwrite(messages, 5, source, target), MessageResult::Yes);
    EXPECT_EQ(askOverwrite(messages, std::nullopt, source, target), MessageResult::Cancel);

    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(
        messages.shown()[0].text,
        QStringLiteral("There is already a file named \u201CTeam %2 100%.txt\u201D in this folder.\r\n\r\n"
                       "SOURCE FILE:\r\nFile size: 5 byte\r\nModified: ") +
            sourceDate + QStringLiteral("\r\n\r\nTARGET FILE:\r\nModified: ") + targetDate +
            QStringLiteral("\r\n\r\nDo you want to overwrite this file?"));
    EXPECT_EQ(
        messages.shown()[1].text,
        QStringLiteral("There is already a file named \u201CTeam %2 100%.txt\u201D in this folder.\r\n\r\n"
                       "SOURCE FILE:\r\nModified: ") +
            sourceDate + QStringLiteral("\r\n\r\nTARGET FILE:\r\nModified: ") + targetDate +
            QStringLiteral("\r\n\r\nDo you want to overwrite this file?"));
    // Both prompts share the same caption and Yes/No/Cancel buttons.
    for (const ScriptedMessageService::Shown& shown : messages.shown()) {
        EXPECT_EQ(shown.caption, QStringLiteral("Name conflict"));
        EXPECT_EQ(shown.buttons, MessageButtons::YesNoCancel);
    }
}

TEST_F(FileHelpersTest, DeleteToRecycleBinMovesTheFileIntoTheTrash) {
    // HOME and XDG_DATA_HOME point into the temporary folder, so the trash is built there rather
    // than in the user's own.
    const ScopedEnv home("HOME", path(QStringLiteral("home")));
    const ScopedEnv data("XDG_DATA_HOME", path(QStringLiteral("home/.local/share")));
    const QString file = path(QStringLiteral("work/old build.txt"));
    writeBytes(file, "OACjAyhDJPYAAAAAAAAAAAAA");
    // Only the data folder is made here; the Trash folder below it is left for deleteToRecycleBin
    // to create.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("home/.local/share"))));

    ASSERT_TRUE(deleteToRecycleBin(file));
    EXPECT_FALSE(QFileInfo::exists(file));
    const QString trash = path(QStringLiteral("home/.local/share/Trash"));
    // The file keeps its name under files/ and gets a matching .trashinfo under info/, as in the
    // freedesktop trash layout.
    EXPECT_EQ(test::readBytes(trash + QStringLiteral("/files/old build.txt")),
              QByteArray("OACjAyhDJPYAAAAAAAAAAAAA"));
    EXPECT_TRUE(QFileInfo::exists(trash + QStringLiteral("/info/old build.txt.trashinfo")));

    // A missing file cannot be trashed and reports false.
    EXPECT_FALSE(deleteToRecycleBin(path(QStringLiteral("work/missing.txt"))));
}

// lstat reads a symlink's own mode rather than its target's; the 07777 mask keeps the permission,
// setuid, setgid and sticky bits.
mode_t modeOf(const QString& file) {
    struct stat info {};
    EXPECT_EQ(lstat(QFile::encodeName(file).constData(), &info), 0);
    return info.st_mode & 07777;
}

TEST_F(FileHelpersTest, ResetFilePermissionsLetsOnlyTheOwnerWrite) {
    const QString file = path(QStringLiteral("iconlib.png"));
    writeBytes(file, "x");
    // Group and other lose write, the owner always ends with read and write, and execute bits are
    // kept. For example, 0622 becomes 0600.
    const std::pair<mode_t, mode_t> cases[] = {
        {0666, 0644}, {0777, 0755}, {0400, 0600}, {0000, 0600}, {0640, 0640}, {0622, 0600},
    };
    for (const auto& [before, after] : cases) {
        ASSERT_EQ(chmod(QFile::encodeName(file).constData(), before), 0);
        resetFilePermissions(file);
        EXPECT_EQ(modeOf(file), after) << std::oct << before;
    }

    // A link is left alone, and so is the file it points to.
    const QString elsewhere = path(QStringLiteral("elsewhere.txt"));
    writeBytes(elsewhere, "x");
    ASSERT_EQ(chmod(QFile::encodeName(elsewhere).constData(), 0666), 0);
    const QString link = path(QStringLiteral("iconlib.txt"));
    ASSERT_TRUE(QFile::link(elsewhere, link));
    resetFilePermissions(link);
    // The target keeps 0666, showing the call does not follow the link.
    EXPECT_EQ(modeOf(elsewhere), mode_t(0666));

    const QString missing = path(QStringLiteral("missing.dib"));
    // A missing file is passed through without error, and nothing is created in its place.
    resetFilePermissions(missing);
    EXPECT_FALSE(QFileInfo::exists(missing));
}

} // namespace
} // namespace tessel
