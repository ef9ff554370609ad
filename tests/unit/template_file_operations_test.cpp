/*
 * Tests the template file operations on real files in a temporary folder: name checks, rename,
 * folder creation, moving and copying with overwrite questions, and deleting or trashing. Most
 * cases are tables; each one builds its folders from "name=content" strings and compares what is
 * left as a sorted list of the same form. Cases that need permissions to stop an operation run
 * inside an OrdinaryFileAccess scope and are skipped when it reports a failure, and restoreAccess
 * must run afterwards so the results can be read and the tree removed. A ScriptedMessageService
 * gives back the queued answers and records every message shown, and the tests count those
 * messages.
 */
#include "engine/base/file_helpers.h"
#include "engine/base/template_file_operations.h"
#include "engine/engines.h"
#include "ordinary_file_access.h"
#include "test_support.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tessel {
namespace {

using test::readBytes;
using test::ScopedEnv;
using test::writeBytes;

// Folders as "name=content" for each file and "name/" for each folder, sorted,
// hidden entries included: what a case left behind, in one comparable list.
QStringList contentsOf(const QString& folder) {
    QStringList entries;
    const QFileInfoList infos =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // A folder appears only as "name/", so nested files are not listed; tests check a subfolder
    // with a second call.
    for (const QFileInfo& info : infos)
        entries << (info.isDir() ? info.fileName() + u'/'
                                 : info.fileName() + u'=' + QString::fromUtf8(readBytes(info.filePath())));
    // Sorting is case-sensitive by default, so uppercase names come first, for example
    // "Build.txt=2" before "build.txt=1", as the expected lists assume.
    entries.sort();
    return entries;
}

// Writes each "name=content" into the folder.
void makeFiles(const QString& folder, const QStringList& files) {
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& file : files) {
        // The name ends at the first '=', so the content may itself hold '=' and "big.txt=" writes
        // an empty file; a name such as "New.txt/x" puts the file in a subfolder, as the "a folder
        // holds the name" case relies on.
        const qsizetype equals = file.indexOf(u'=');
        writeBytes(folder + u'/' + file.left(equals), file.mid(equals + 1).toUtf8());
    }
}

// Gives the owner back every right that a case took away, so that the result can be read.
void restoreAccess(const QString& tree) {
    // The root gets its rights back as well; deleting entries needs write rights on their folder,
    // so without this step a read-only folder would stop the temporary tree from being removed.
    QDirIterator it(tree, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    ::chmod(QFile::encodeName(tree).constData(), 0700);
    while (it.hasNext()) {
        const QString entry = it.next();
        ::chmod(QFile::encodeName(entry).constData(), QFileInfo(entry).isDir() ? 0700 : 0600);
    }
}

void makeReadOnly(const QString& path) {
    // A 0500 folder can be listed and entered but gives no way to add, remove or rename entries; a
    // 0400 file can only be read.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), QFileInfo(path).isDir() ? 0500 : 0400), 0);
}

void makeUnreadable(const QString& path) {
    // Mode 0 leaves the owner no rights at all, which a superuser ignores, hence the ordinary-user
    // scope around the cases that use it.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0), 0);
}

// Gives each test a fresh temporary folder that is removed afterwards; path() names entries inside
// it.
class TemplateFileOperationsTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(temp_.isValid()); }
    QString path(const QString& name) const { return temp_.filePath(name); }

    QTemporaryDir temp_;
};

TEST(TemplateFileOperations, NameRules) {
    // An empty expected error means the name is accepted: non-Latin and bracketed names pass,
    // blank or whitespace-only names count as empty, and slash, '?', ':', quotes, line breaks and
    // ".." are refused.
    const std::pair<QString, QString> cases[] = {
        {u"Ursan Blessing v2 [PvE]"_qs, QString()},
        {u"Смерч 火 \u00e4"_qs, QString()},
        {QString(), EmptyNameText},
        {u"  \t "_qs, EmptyNameText},
        {u"a/b"_qs, ForbiddenNameCharactersText},
        {u"what?"_qs, ForbiddenNameCharactersText},
        {u"Team: \"A\""_qs, ForbiddenNameCharactersText},
        {u"line\nbreak"_qs, ForbiddenNameCharactersText},
        {u".."_qs, ForbiddenNameCharactersText},
    };
    for (const auto& [name, error] : cases)
        EXPECT_EQ(test::failureOf(checkTemplateName(name)), error) << name.toStdString();
}

TEST_F(TemplateFileOperationsTest, RenameGivesTheNewNameOrChangesNothing) {
    // One rename scenario, with the files before it, the expected result and the exact folder
    // contents after it.
    struct Case {
        const char* what;
        QStringList files;
        // Made with ::link before the rename, so that both names refer to one file.
        std::pair<QString, QString> hardLink; // a second name for an existing file
        QString source;
        QString newName;
        QString result; // the new file name, or the failure
        QStringList after;
    };
    // A rename keeps only the source's last extension, so "Team.v2.tesl" renamed to "Final"
    // becomes "Final.tesl". The hard-link cases show that a name already in use is refused even
    // when it refers to the same file.
    const Case cases[] = {
        {"plain",
         {u"Old.txt=1"_qs, u"Other.txt=2"_qs},
         {},
         u"Old.txt"_qs,
         u"New"_qs,
         u"New.txt"_qs,
         {u"New.txt=1"_qs, u"Other.txt=2"_qs}},
        {"only the last extension is kept",
         {u"Team.v2.tesl=1"_qs},
         {},
         u"Team.v2.tesl"_qs,
         u"Final"_qs,
         u"Final.tesl"_qs,
         {u"Final.tesl=1"_qs}},
        {"non-Latin names",
         {u"Ωμέγα.txt=1"_qs},
         {},
         u"Ωμέγα.txt"_qs,
         u"Смерч 火"_qs,
         u"Смерч 火.txt"_qs,
         {u"Смерч 火.txt=1"_qs}},
        {"case only",
         {u"build.txt=1"_qs},
         {},
         u"build.txt"_qs,
         u"BUILD"_qs,
         u"BUILD.txt"_qs,
         {u"BUILD.txt=1"_qs}},
        {"the same name",
         {u"Same.txt=1"_qs},
         {},
         u"Same.txt"_qs,
         u"Same"_qs,
         u"Same.txt"_qs,
         {u"Same.txt=1"_qs}},
        {"target exists",
         {u"Old.txt=1"_qs, u"New.txt=2"_qs},
         {},
         u"Old.txt"_qs,
         u"New"_qs,
         NameTakenText,
         {u"New.txt=2"_qs, u"Old.txt=1"_qs}},
        {"case only onto another file",
         {u"build.txt=1"_qs, u"Build.txt=2"_qs},
         {},
         u"build.txt"_qs,
         u"Build"_qs,
         NameTakenText,
         {u"Build.txt=2"_qs, u"build.txt=1"_qs}},
        {"a folder holds the name",
         {u"Old.txt=1"_qs, u"New.txt/x=3"_qs},
         {},
         u"Old.txt"_qs,
         u"New"_qs,
         NameTakenText,
         {u"New.txt/"_qs, u"Old.txt=1"_qs}},
        {"a hard link holds the name",
         {u"a.txt=1"_qs},
         {u"a.txt"_qs, u"b.txt"_qs},
         u"a.txt"_qs,
         u"b"_qs,
         NameTakenText,
         {u"a.txt=1"_qs, u"b.txt=1"_qs}},
        // The same file under both names, as a case-insensitive file system shows
        // it; here they are two names, and the second one stays taken.
        {"a hard link differing in case",
         {u"a.txt=1"_qs},
         {u"a.txt"_qs, u"A.txt"_qs},
         u"a.txt"_qs,
         u"A"_qs,
         NameTakenText,
         {u"A.txt=1"_qs, u"a.txt=1"_qs}},
        {"empty name", {u"Old.txt=1"_qs}, {}, u"Old.txt"_qs, u" "_qs, EmptyNameText, {u"Old.txt=1"_qs}},
        {"forbidden name",
         {u"Old.txt=1"_qs},
         {},
         u"Old.txt"_qs,
         u"../Old"_qs,
         ForbiddenNameCharactersText,
         {u"Old.txt=1"_qs}},
        {"missing file",
         {u"Old.txt=1"_qs},
         {},
         u"Gone.txt"_qs,
         u"New"_qs,
         RenameFailedText,
         {u"Old.txt=1"_qs}},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own numbered folder, so that files left by one case cannot affect the
        // next.
        const QString folder = path(QString::number(index++));
        makeFiles(folder, c.files);
        // An empty first name means the case needs no hard link.
        if (!c.hardLink.first.isEmpty()) {
            ASSERT_EQ(::link(QFile::encodeName(folder + u'/' + c.hardLink.first).constData(),
                             QFile::encodeName(folder + u'/' + c.hardLink.second).constData()),
                      0);
        }

        const Result<QString> renamed = renameTemplateFile(folder + u'/' + c.source, c.newName);
        // A success is compared by its file name and a failure by its error text, both against the
        // one expected string.
        EXPECT_EQ(renamed ? QFileInfo(*renamed).fileName() : renamed.error(), c.result);
        if (renamed) {
            EXPECT_EQ(*renamed, folder + u'/' + c.result);
        }
        // The folder must match exactly after a failure too, so a refused rename changes nothing.
        EXPECT_EQ(contentsOf(folder), c.after);
    }
}

TEST_F(TemplateFileOperationsTest, CreateFolderMakesOnlyANewFolder) {
    makeFiles(path(u"Skills/PvE"_qs), {u"kept.txt=1"_qs});
    // "PvE" already exists, so creating it fails; the folder and its file are kept.
    const std::pair<QString, QString> cases[] = {
        {u"Builds 火"_qs, QString()},
        {u"PvE"_qs, CreateFolderFailedText},
        {u"a:b"_qs, ForbiddenNameCharactersText},
        {QString(), EmptyNameText},
    };
    for (const auto& [name, error] : cases)
        EXPECT_EQ(test::failureOf(createTemplateFolder(path(u"Skills"_qs), name)), error)
            << name.toStdString();
    // Only the new folder is added, so refused names leave nothing behind.
    EXPECT_EQ(contentsOf(path(u"Skills"_qs)), (QStringList{u"Builds 火/"_qs, u"PvE/"_qs}));
    EXPECT_EQ(contentsOf(path(u"Skills/PvE"_qs)), QStringList{u"kept.txt=1"_qs});
    // A parent folder that does not exist makes the creation fail.
    EXPECT_EQ(test::failureOf(createTemplateFolder(path(u"Missing"_qs), u"New"_qs)), CreateFolderFailedText);
}

TEST_F(TemplateFileOperationsTest, TransfersAskAboutConflictsAndNeverLoseATarget) {
    // A fixed time is given to every source file, so that the check after a transfer can see that
    // each transferred file keeps it.
    const QDateTime sourceTime = QDateTime::fromString(u"2009-04-28T12:30:00Z"_qs, Qt::ISODate);
    struct Case {
        const char* what;
        TransferMode mode;
        // Names listed in transfer but absent here stay missing, which the "missing source" case
        // uses.
        QStringList sources; // in "from"; files named in `transfer` that are absent are missing
        QStringList targets; // in "to"
        QStringList transfer;
        std::vector<MessageResult> answers;
        // Takes rights away; runs as an ordinary user (see OrdinaryFileAccess).
        std::function<void(const QString& from, const QString& to)> prepare;
        QStringList transferred, skipped, failed;
        bool cancelled;
        QStringList fromAfter, toAfter;
    };
    // A typed nullptr fills the std::function member with an empty function, so c.prepare tests
    // false for cases that need no preparation.
    const std::nullptr_t none = nullptr;
    // After a Cancel, the file that was asked about and every later file are left out of all three
    // lists, and the report is marked cancelled. The last four cases answer Yes and then make the
    // transfer fail, and each expects the old target to survive unchanged.
    const Case cases[] = {
        {"move",
         TransferMode::Move,
         {u"a.txt=A"_qs, u"b.txt=B"_qs},
         {},
         {u"a.txt"_qs, u"b.txt"_qs},
         {},
         none,
         {u"a.txt"_qs, u"b.txt"_qs},
         {},
         {},
         false,
         {},
         {u"a.txt=A"_qs, u"b.txt=B"_qs}},
        {"copy",
         TransferMode::Copy,
         {u"a.txt=A"_qs},
         {u"z.txt=Z"_qs},
         {u"a.txt"_qs},
         {},
         none,
         {u"a.txt"_qs},
         {},
         {},
         false,
         {u"a.txt=A"_qs},
         {u"a.txt=A"_qs, u"z.txt=Z"_qs}},
        {"move over a conflict answered Yes",
         TransferMode::Move,
         {u"a.txt=new"_qs},
         {u"a.txt=old"_qs},
         {u"a.txt"_qs},
         {MessageResult::Yes},
         none,
         {u"a.txt"_qs},
         {},
         {},
         false,
         {},
         {u"a.txt=new"_qs}},
        {"copy over a conflict answered Yes",
         TransferMode::Copy,
         {u"a.txt=new"_qs},
         {u"a.txt=old"_qs},
         {u"a.txt"_qs},
         {MessageResult::Yes},
         none,
         {u"a.txt"_qs},
         {},
         {},
         false,
         {u"a.txt=new"_qs},
         {u"a.txt=new"_qs}},
        {"conflict answered No",
         TransferMode::Move,
         {u"a.txt=new"_qs, u"b.txt=B"_qs},
         {u"a.txt=old"_qs},
         {u"a.txt"_qs, u"b.txt"_qs},
         {MessageResult::No},
         none,
         {u"b.txt"_qs},
         {u"a.txt"_qs},
         {},
         false,
         {u"a.txt=new"_qs},
         {u"a.txt=old"_qs, u"b.txt=B"_qs}},
        {"conflict answered Cancel",
         TransferMode::Copy,
         {u"a.txt=A"_qs, u"b.txt=new"_qs, u"c.txt=C"_qs},
         {u"b.txt=old"_qs},
         {u"a.txt"_qs, u"b.txt"_qs, u"c.txt"_qs},
         {MessageResult::Cancel},
         none,
         {u"a.txt"_qs},
         {},
         {},
         true,
         {u"a.txt=A"_qs, u"b.txt=new"_qs, u"c.txt=C"_qs},
         {u"a.txt=A"_qs, u"b.txt=old"_qs}},
        {"missing source",
         TransferMode::Copy,
         {u"b.txt=B"_qs},
         {},
         {u"a.txt"_qs, u"b.txt"_qs},
         {},
         none,
         {u"b.txt"_qs},
         {},
         {u"a.txt"_qs},
         false,
         {u"b.txt=B"_qs},
         {u"b.txt=B"_qs}},
        {"a folder is no file",
         TransferMode::Move,
         {u"dir/x.txt=X"_qs},
         {},
         {u"dir"_qs},
         {},
         none,
         {},
         {},
         {u"dir"_qs},
         false,
         {u"dir/"_qs},
         {}},
        {"unreadable source copied over a target",
         TransferMode::Copy,
         {u"a.txt=new"_qs},
         {u"a.txt=old"_qs},
         {u"a.txt"_qs},
         {MessageResult::Yes},
         [](const QString& from, const QString&) { makeUnreadable(from + u"/a.txt"_qs); },
         {},
         {},
         {u"a.txt"_qs},
         false,
         {u"a.txt=new"_qs},
         {u"a.txt=old"_qs}},
        {"move into a read-only folder",
         TransferMode::Move,
         {u"a.txt=new"_qs},
         {u"a.txt=old"_qs},
         {u"a.txt"_qs},
         {MessageResult::Yes},
         [](const QString&, const QString& to) { makeReadOnly(to); },
         {},
         {},
         {u"a.txt"_qs},
         false,
         {u"a.txt=new"_qs},
         {u"a.txt=old"_qs}},
        {"move out of a read-only folder",
         TransferMode::Move,
         {u"a.txt=new"_qs},
         {u"a.txt=old"_qs},
         {u"a.txt"_qs},
         {MessageResult::Yes},
         [](const QString& from, const QString&) { makeReadOnly(from); },
         {},
         {},
         {u"a.txt"_qs},
         false,
         {u"a.txt=new"_qs},
         {u"a.txt=old"_qs}},
        {"copy of a file over the size cap",
         TransferMode::Copy,
         {u"big.txt="_qs},
         {u"big.txt=old"_qs},
         {u"big.txt"_qs},
         {MessageResult::Yes},
         [](const QString& from, const QString&) {
             // truncate extends the file with zero bytes, so a file one byte over the cap needs no
             // large write.
             ASSERT_EQ(
                 ::truncate(QFile::encodeName(from + u"/big.txt"_qs).constData(), MaxTransferFileSize + 1),
                 0);
         },
         {},
         {},
         {u"big.txt"_qs},
         false,
         {},
         {u"big.txt=old"_qs}},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString root = path(QString::number(index++));
        const QString from = root + u"/from"_qs;
        const QString to = root + u"/to"_qs;
        makeFiles(from, c.sources);
        makeFiles(to, c.targets);
        // Only plain files get the fixed time; the "dir" folder keeps its own.
        for (const QString& file : QDir(from).entryList(QDir::Files))
            ASSERT_TRUE(setFileModified(from + u'/' + file, sourceTime));
        ScriptedMessageService messages;
        // Answers are queued in the order the overwrite questions are expected.
        for (const MessageResult answer : c.answers)
            messages.answer(answer);
        QStringList files;
        for (const QString& name : c.transfer)
            files << from + u'/' + name;
        // Reports hold full source paths, so the expected names are turned into paths under from.
        const auto inFrom = [&](const QStringList& names) {
            QStringList paths;
            for (const QString& name : names)
                paths << from + u'/' + name;
            return paths;
        };

        TransferReport report;
        {
            const test::OrdinaryFileAccess ordinary(temp_.path());
            // Only cases that take rights away need the ordinary user; continue skips just this
            // case, whereas GTEST_SKIP would end the whole table.
            if (c.prepare && !ordinary.failure().isEmpty()) {
                std::cout << "skipped \"" << c.what << "\": " << ordinary.failure().toStdString() << '\n';
                continue;
            }
            if (c.prepare)
                c.prepare(from, to);
            // The second option decides whether the overwrite question shows the source size, as a
            // later test shows.
            report = transferFiles(files, to, {c.mode, false, CopyFileFailedText}, messages);
        }
        // Runs after the scope ends and before any contents are read.
        restoreAccess(temp_.path());

        EXPECT_EQ(report.transferred, inFrom(c.transferred));
        EXPECT_EQ(report.skipped, inFrom(c.skipped));
        EXPECT_EQ(report.failed, inFrom(c.failed));
        EXPECT_EQ(report.cancelled, c.cancelled);
        // A failed oversized file is checked by its size, since its content is only zero bytes.
        if (c.failed.startsWith(u"big.txt"_qs)) {
            EXPECT_EQ(QFileInfo(from + u"/big.txt"_qs).size(), MaxTransferFileSize + 1);
        } else {
            EXPECT_EQ(contentsOf(from), c.fromAfter);
        }
        EXPECT_EQ(contentsOf(to), c.toAfter);
        for (const QString& name : c.transferred)
            EXPECT_EQ(fileModified(to + u'/' + name), sourceTime) << name.toStdString();

        // One overwrite question per answer, then one notice per failed file.
        ASSERT_EQ(messages.shown().size(), c.answers.size() + c.failed.size());
        for (qsizetype i = 0; i < c.failed.size(); ++i) {
            const ScriptedMessageService::Shown& shown = messages.shown()[c.answers.size() + i];
            // The notice names the file by its bare name, not by its full path.
            EXPECT_EQ(shown.text, u"Error copying \u201C%1\u201D!"_qs.arg(c.failed[i]));
            EXPECT_EQ(shown.caption, productDisplayName());
        }
    }
}

// The target is the source's own folder, reached through "..", so the file is recognised as
// already there: it is skipped in both modes with no question and no notice, and its content stays
// the same.
TEST_F(TemplateFileOperationsTest, FilesAlreadyInTheTargetAreSkippedSilently) {
    makeFiles(path(u"to"_qs), {u"a.txt=A"_qs});
    for (const TransferMode mode : {TransferMode::Move, TransferMode::Copy}) {
        ScriptedMessageService messages;
        // The same folder, named once plainly and once through a detour.
        const TransferReport report =
            transferFiles({path(u"to/a.txt"_qs)}, path(u"to/../to"_qs), {mode}, messages);
        EXPECT_EQ(report.skipped, QStringList{path(u"to/a.txt"_qs)});
        EXPECT_TRUE(report.transferred.isEmpty() && report.failed.isEmpty());
        EXPECT_TRUE(messages.shown().empty());
        EXPECT_EQ(contentsOf(path(u"to"_qs)), QStringList{u"a.txt=A"_qs});
    }
}

// No answer is queued, so the service gives its passive answer and the transfer is cancelled after
// exactly one question. With the size shown, the text gives 5 bytes, the length of "12345".
TEST_F(TemplateFileOperationsTest, OverwriteQuestionShowsTheSourceSizeWhenAsked) {
    makeFiles(path(u"from"_qs), {u"a.txt=12345"_qs});
    makeFiles(path(u"to"_qs), {u"a.txt=old"_qs});
    for (const bool showSize : {true, false}) {
        ScriptedMessageService messages;
        const TransferReport report =
            transferFiles({path(u"from/a.txt"_qs)}, path(u"to"_qs), {TransferMode::Copy, showSize}, messages);
        EXPECT_TRUE(report.cancelled); // nobody answered: the passive answer
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].caption, u"Name conflict"_qs);
        EXPECT_EQ(messages.shown()[0].text.contains(u"File size: 5 byte"_qs), showSize);
    }
}

// A move between two file systems copies, and removes the source only afterwards.
TEST_F(TemplateFileOperationsTest, MoveBetweenFileSystemsCopiesThenRemovesTheSource) {
    struct stat shm {};
    struct stat tmp {};
    // Equal st_dev values mean that both paths lie on one file system, where a move would not need
    // to copy.
    if (::stat("/dev/shm", &shm) != 0 || ::stat(QFile::encodeName(temp_.path()).constData(), &tmp) != 0 ||
        shm.st_dev == tmp.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";
    // QTemporaryDir replaces the XXXXXX with random characters and removes the folder at the end
    // of the test.
    QTemporaryDir other(u"/dev/shm/tessel-XXXXXX"_qs);
    ASSERT_TRUE(other.isValid());
    makeFiles(other.path(), {u"a.txt=new"_qs, u"b.txt=B"_qs});
    const QDateTime time = QDateTime::fromString(u"2010-01-02T03:04:05Z"_qs, Qt::ISODate);
    // The copy made by the move must carry this time over to the target.
    ASSERT_TRUE(setFileModified(other.filePath(u"a.txt"_qs), time));
    makeFiles(path(u"to"_qs), {u"a.txt=old"_qs});

    ScriptedMessageService messages;
    messages.answer(MessageResult::Yes);
    const TransferReport report = transferFiles({other.filePath(u"a.txt"_qs), other.filePath(u"b.txt"_qs)},
                                                path(u"to"_qs), {TransferMode::Move}, messages);
    // Both files arrive, the source folder ends empty, and the answer Yes let the new content
    // replace the old.
    EXPECT_EQ(report.transferred.size(), 2);
    EXPECT_TRUE(contentsOf(other.path()).isEmpty());
    EXPECT_EQ(contentsOf(path(u"to"_qs)), (QStringList{u"a.txt=new"_qs, u"b.txt=B"_qs}));
    EXPECT_EQ(fileModified(path(u"to/a.txt"_qs)), time);

    // A source that cannot be read stays where it is, and so does the target.
    makeFiles(other.path(), {u"a.txt=newer"_qs});
    ScriptedMessageService refused;
    refused.answer(MessageResult::Yes);
    TransferReport failed;
    {
        // The target's tree goes to the ordinary user too (the hand-over stays
        // after the object ends), so that only the source's mode stops the move.
        { const test::OrdinaryFileAccess handOver(temp_.path()); }
        const test::OrdinaryFileAccess ordinary(other.path());
        if (!ordinary.failure().isEmpty())
            GTEST_SKIP() << "permissions do not stop a superuser, and " << ordinary.failure().toStdString();
        // With the source unreadable, the copy cannot start, so the move fails before removing
        // anything.
        makeUnreadable(other.filePath(u"a.txt"_qs));
        failed = transferFiles({other.filePath(u"a.txt"_qs)}, path(u"to"_qs), {TransferMode::Move}, refused);
    }
    restoreAccess(other.path());
    // The source and the earlier target both stay as they were.
    EXPECT_EQ(failed.failed.size(), 1);
    EXPECT_EQ(contentsOf(other.path()), QStringList{u"a.txt=newer"_qs});
    EXPECT_EQ(contentsOf(path(u"to"_qs)), (QStringList{u"a.txt=new"_qs, u"b.txt=B"_qs}));
}

// Points HOME and XDG_DATA_HOME into the temporary folder for trash tests. The ScopedEnv objects
// sit in std::optional so they can be built in SetUp, after the temporary folder exists, and last
// as long as the fixture.
class TemplateDeleteTest : public TemplateFileOperationsTest {
protected:
    void SetUp() override {
        TemplateFileOperationsTest::SetUp();
        // QFile::moveToTrash follows these: the user's own trash is never reached.
        home_.emplace("HOME", path(u"home"_qs));
        dataHome_.emplace("XDG_DATA_HOME", path(u"home/.local/share"_qs));
        ASSERT_TRUE(QDir().mkpath(path(u"home/.local/share"_qs)));
    }
    // Trashed files are expected under Trash/files of the data folder, as the freedesktop trash
    // layout places them.
    QString trashed(const QString& name) const { return path(u"home/.local/share/Trash/files/"_qs + name); }

    std::optional<ScopedEnv> home_;
    std::optional<ScopedEnv> dataHome_;
};

TEST_F(TemplateDeleteTest, DeletesOrTrashesAndReportsOnlyWhatStays) {
    for (const bool toTrash : {false, true}) {
        SCOPED_TRACE(toTrash ? "trash" : "delete");
        const QString folder = path(toTrash ? u"t"_qs : u"d"_qs);
        makeFiles(folder, {u"a.txt=A"_qs, u"c.txt=C"_qs});
        makeFiles(folder + u"/locked"_qs, {u"b.txt=B"_qs});
        // The middle file sits in a folder made read-only below, so it cannot be removed while the
        // files on either side of it can.
        const QStringList files{folder + u"/a.txt"_qs, folder + u"/locked/b.txt"_qs, folder + u"/c.txt"_qs};
        ScriptedMessageService messages;
        DeleteReport report;
        {
            const test::OrdinaryFileAccess ordinary(temp_.path());
            if (!ordinary.failure().isEmpty())
                GTEST_SKIP() << "permissions do not stop a superuser, and "
                             << ordinary.failure().toStdString();
            makeReadOnly(folder + u"/locked"_qs);
            report = deleteTemplateFiles(files, toTrash, messages);
        }
        restoreAccess(temp_.path());

        // Deleted files keep their given order, and in trash mode they also appear in the trash.
        EXPECT_EQ(report.deleted, (QStringList{files[0], files[2]}));
        EXPECT_EQ(report.failed, QStringList{files[1]});
        EXPECT_EQ(contentsOf(folder), (QStringList{u"locked/"_qs}));
        EXPECT_EQ(contentsOf(folder + u"/locked"_qs), QStringList{u"b.txt=B"_qs});
        EXPECT_EQ(QFileInfo::exists(trashed(u"a.txt"_qs)), toTrash);
        EXPECT_EQ(QFileInfo::exists(trashed(u"c.txt"_qs)), toTrash);
        // A single failure gives one notice naming its full path.
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, u"Could not delete \u201C%1\u201D!"_qs.arg(files[1]));
        EXPECT_EQ(messages.shown()[0].caption, productDisplayName());
    }
}

TEST_F(TemplateDeleteTest, SeveralFailuresAreListedInOneMessage) {
    // A name holding "%1" checks that paths are put into the message as they are, without being
    // filled in as placeholders.
    const QStringList files{path(u"gone 1.txt"_qs), path(u"gone %1.txt"_qs)};
    ScriptedMessageService messages;
    const DeleteReport report = deleteTemplateFiles(files, false, messages);
    EXPECT_EQ(report.failed, files);
    ASSERT_EQ(messages.shown().size(), 1u);
    // The count comes first, then each path on its own line, separated by CRLF.
    EXPECT_EQ(messages.shown()[0].text,
              u"The following 2 objects could not be deleted:\r\n"_qs + files[0] + u"\r\n"_qs + files[1]);
}

TEST_F(TemplateDeleteTest, WithoutATrashTheUserIsAskedOnce) {
    // A file where the trash folder would go: the trash cannot take anything.
    writeBytes(path(u"home/.local/share/Trash"_qs), "not a folder");
    for (const MessageResult answer : {MessageResult::Yes, MessageResult::No}) {
        const QString folder = path(answer == MessageResult::Yes ? u"yes"_qs : u"no"_qs);
        makeFiles(folder, {u"a.txt=A"_qs, u"b.txt=B"_qs});
        const QStringList files{folder + u"/a.txt"_qs, folder + u"/b.txt"_qs};
        ScriptedMessageService messages;
        messages.answer(answer);
        const DeleteReport report = deleteTemplateFiles(files, true, messages);

        // The user is asked only once for both files: Yes deletes them for good and No keeps them,
        // and neither counts as failed.
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, NoTrashText);
        EXPECT_EQ(messages.shown()[0].buttons, MessageButtons::YesNo);
        EXPECT_TRUE(report.failed.isEmpty());
        EXPECT_EQ(report.deleted, answer == MessageResult::Yes ? files : QStringList());
        const QStringList kept =
            answer == MessageResult::Yes ? QStringList() : QStringList{u"a.txt=A"_qs, u"b.txt=B"_qs};
        EXPECT_EQ(contentsOf(folder), kept);
    }
}

TEST(TemplateFileOperations, DeleteQuestionNamesOneFileOrCountsThem) {
    const QStringList one{u"/t/Skills/Team.v2.tesl"_qs};
    const QStringList three{u"/t/a.txt"_qs, u"/t/b.txt"_qs, u"/t/c.txt"_qs};
    // A single file is named without its last extension, so "Team.v2.tesl" becomes "Team.v2";
    // several files are only counted, and the trash flag picks the recycle-bin wording.
    EXPECT_EQ(deleteQuestion(one, false),
              u"Do you really want to delete \u201CTeam.v2\u201D from your disk?"_qs);
    EXPECT_EQ(deleteQuestion(three, true), u"Do you want to move 3 files to your recycle bin?"_qs);
}

} // namespace
} // namespace tessel
