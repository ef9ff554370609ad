/*
 * Tests copying the shipped sample templates into a user folder. Each test builds a Samples
 * fixture: a read-only source tree in a temporary folder, whose files are snapshotted so that the
 * copy and the untouched source can both be compared against it through filesBelow.
 * copyMissingFiles is checked three ways: a full first copy, a second run that restores only
 * deleted files, and failures that report a reason and leave the source alone. copySampleTemplates
 * is then run against a portable AppFolders layout that points at the build's own data folder.
 */
#include "engine/base/sample_templates.h"
#include "platform/app_folders.h"
#include "test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

using namespace tessel;

namespace {

// Every file below the folder: its path relative to the folder and its bytes.
std::map<QString, QByteArray> filesBelow(const QString& folder) {
    std::map<QString, QByteArray> files;
    // QDir::Hidden takes dot-files too, so a stray hidden file in either tree makes the maps
    // differ. Subfolders are walked, but folders never become keys, so empty folders have to be
    // checked separately.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Keys are relative to the folder, so a source map and a target map compare equal even
        // though their roots differ. The map keeps keys sorted, so the comparison does not depend
        // on the iteration order.
        files[QDir(folder).relativeFilePath(path)] = test::readBytes(path);
    }
    return files;
}

// A small Templates folder in the game's layout, read-only as an install's.
struct Samples {
    Samples() {
        // The CRLF endings are kept in the snapshot, so the byte-exact comparison catches any
        // line-ending rewrite during copying.
        test::writeBytes(source() + u"/Skills/Warrior/Axe.txt"_qs, "OQMRI5QqQFAAAAAAAAA\r\n");
        test::writeBytes(source() + u"/Skills/Monk/Healer.txt"_qs, "OwUS0YITaEbENgeEfE1EoAyE\r\n");
        test::writeBytes(source() + u"/Teambuilds/Four.myt"_qs, "OQMRI5QqQFAAAAAAAAA\r\n\r\n");
        // Equipment is left empty so the first test can check that empty folders are copied too.
        QDir().mkpath(source() + u"/Equipment"_qs);
        // Only files are made read-only, as in an install; folders keep their permissions.
        QDirIterator it(source(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            QFile::setPermissions(it.next(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        // The snapshot holds only paths and bytes. It serves both as the expected copy and as the
        // proof that the source was not changed.
        before = filesBelow(source());
    }
    // Both paths lie under the one temporary root and are removed with it. The target folder does
    // not exist until copyMissingFiles creates it.
    QString source() const { return root.filePath(u"share/samples/Templates"_qs); }
    QString target() const { return root.filePath(u"home/Templates"_qs); }

    // Owns every path the fixture makes; its destructor deletes the whole tree.
    QTemporaryDir root;
    std::map<QString, QByteArray> before;
};

} // namespace

TEST(SampleTemplates, CopiesTheTreeAndAgainOnlyWhatIsMissing) {
    Samples samples;
    const Result<int> first = copyMissingFiles(samples.source(), samples.target());
    ASSERT_TRUE(first) << first.error().toStdString();
    // Only the three files are counted; the empty Equipment folder is copied but adds nothing to
    // the count.
    EXPECT_EQ(*first, 3);
    EXPECT_EQ(filesBelow(samples.target()), samples.before);
    EXPECT_TRUE(QFileInfo(samples.target() + u"/Equipment"_qs).isDir()) << "empty folders come along";
    // The copies are the user's to edit, though the shipped files are read-only.
    const QFile::Permissions permissions =
        QFile::permissions(samples.target() + u"/Skills/Monk/Healer.txt"_qs);
    // Both owner bits are required, so the copy must not carry over the source's read-only
    // permissions.
    EXPECT_TRUE(permissions.testFlags(QFile::ReadOwner | QFile::WriteOwner));
    // No write bit for group or others: becoming editable must not make the copy writable for
    // everyone.
    EXPECT_FALSE(permissions & (QFile::WriteGroup | QFile::WriteOther));

    // The user edits one sample, deletes another and adds a file of their own.
    const QString edited = samples.target() + u"/Skills/Warrior/Axe.txt"_qs;
    // The owner write bit is set explicitly before overwriting, so the edit succeeds whatever
    // other bits the copy received.
    QFile::setPermissions(edited, QFile::ReadOwner | QFile::WriteOwner);
    test::writeBytes(edited, "OQMB0cIVAAAAAAAAAAA\r\n");
    ASSERT_TRUE(QFile::remove(samples.target() + u"/Skills/Monk/Healer.txt"_qs));
    test::writeBytes(samples.target() + u"/Skills/Mine.txt"_qs, "mine");

    // Axe.txt exists (edited) and Mine.txt has no counterpart in the source, so only Healer.txt is
    // missing and the count must be 1.
    const Result<int> again = copyMissingFiles(samples.source(), samples.target());
    ASSERT_TRUE(again) << again.error().toStdString();
    EXPECT_EQ(*again, 1);
    // An existing file is never overwritten, even when its bytes differ from the sample.
    EXPECT_EQ(test::readBytes(edited), "OQMB0cIVAAAAAAAAAAA\r\n");
    EXPECT_EQ(test::readBytes(samples.target() + u"/Skills/Monk/Healer.txt"_qs),
              "OwUS0YITaEbENgeEfE1EoAyE\r\n");
    // Files the source does not know are left in place; the copy does not mirror deletions.
    EXPECT_EQ(test::readBytes(samples.target() + u"/Skills/Mine.txt"_qs), "mine");
    // After two copies, the read-only source must still match the fixture's snapshot.
    EXPECT_EQ(filesBelow(samples.source()), samples.before);
}

TEST(SampleTemplates, FailuresSayWhyAndLeaveTheSourceAlone) {
    struct Case {
        const char* name;
        QString target;     // relative to the temporary root
        QString blocker;    // a file put in the way, relative to the root
        const char* reason; // part of the message
    };
    // A target equal to or below the source is refused with "lies inside"; the snapshot check
    // after each case proves nothing was added to the source.
    const Case cases[] = {
        {"the target is the source", u"share/samples/Templates"_qs, {}, "lies inside"},
        {"the target inside the source", u"share/samples/Templates/Skills/Copy"_qs, {}, "lies inside"},
        {"a file where the target folder goes", u"home/Templates"_qs, u"home/Templates"_qs,
         "cannot be created"},
        {"a file where a subfolder goes", u"home/Templates"_qs, u"home/Templates/Skills"_qs,
         "cannot be created"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture per case, so a blocker from one case cannot affect the next.
        Samples samples;
        // The blocker is a plain file at the target folder or at one of its future subfolders, so
        // creating that folder must fail.
        if (!c.blocker.isEmpty())
            test::writeBytes(samples.root.filePath(c.blocker), "in the way");
        const Result<int> copied = copyMissingFiles(samples.source(), samples.root.filePath(c.target));
        ASSERT_FALSE(copied);
        // Only a fragment of the message is checked, so the wording around the reason may change.
        EXPECT_TRUE(copied.error().contains(QString::fromLatin1(c.reason))) << copied.error().toStdString();
        EXPECT_EQ(filesBelow(samples.source()), samples.before);
        if (!c.blocker.isEmpty()) {
            // The blocking file must keep its bytes: the failed copy may not replace or remove it.
            EXPECT_EQ(test::readBytes(samples.root.filePath(c.blocker)), "in the way");
        }
    }

    // A temporary folder with no source in it: the error says "does not exist", and the target is
    // never created, so the source is checked before anything is made.
    QTemporaryDir empty;
    const Result<int> missing = copyMissingFiles(empty.filePath(u"gone"_qs), empty.filePath(u"Templates"_qs));
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.error().contains(u"does not exist"_qs));
    EXPECT_FALSE(QFileInfo::exists(empty.filePath(u"Templates"_qs)));
}

// A portable layout is combined with the build's real data folder, so the shipped sample set
// itself is copied.
TEST(SampleTemplates, TheShippedSamplesGoBesideTheSettingsOfAPortableRun) {
    // The build's own copy of the samples, where a program in the build tree finds them.
    QTemporaryDir program;
    const AppFolders portable = AppFolders::portableIn(program.path());
    // Together with the later check that the copy lands in program/Templates, this places the
    // settings folder directly inside the program folder.
    EXPECT_EQ(portable.userTemplatesFolder(), QFileInfo(portable.settingsFolder()).path() + u"/Templates"_qs);
    // builtDataFolder supplies the data folder; every other field comes from the portable layout.
    // The data field is replaced further down to simulate missing samples.
    AppFolders::Layout layout{program.path(),
                              test::builtDataFolder(),
                              portable.settingsFolder(),
                              portable.skilldataFolder(),
                              portable.iconCacheFolder(),
                              portable.reportsFolder(),
                              portable.userTemplatesFolder()};
    const AppFolders folders(layout);
    const std::map<QString, QByteArray> shipped = filesBelow(folders.sampleTemplatesFolder());
    // Guards against an empty build folder, which would let the later map comparison pass
    // trivially.
    ASSERT_FALSE(shipped.empty()) << "no samples in " << folders.sampleTemplatesFolder().toStdString();

    // On success, the result holds the folder the samples were copied to.
    const Result<QString> copied = copySampleTemplates(folders);
    ASSERT_TRUE(copied) << copied.error().toStdString();
    EXPECT_EQ(*copied, program.filePath(u"Templates"_qs));
    EXPECT_EQ(filesBelow(*copied), shipped);
    // All three subfolders must exist in the copy, whether or not they hold files.
    for (const char* folder : {"Skills", "Equipment", "Teambuilds"})
        EXPECT_TRUE(QFileInfo(*copied + u'/' + QString::fromLatin1(folder)).isDir()) << folder;

    // Without the shipped samples: the message names the folder and the reason.
    layout.data = program.filePath(u"nothing here"_qs);
    const Result<QString> failed = copySampleTemplates(AppFolders(layout));
    ASSERT_FALSE(failed);
    // The message is a fixed sentence naming the target, then a blank CRLF line, then a reason
    // that begins with "The folder".
    EXPECT_TRUE(failed.error().startsWith(u"The sample templates could not be copied to "_qs +
                                          program.filePath(u"Templates"_qs) + u".\r\n\r\nThe folder "_qs))
        << failed.error().toStdString();
}
