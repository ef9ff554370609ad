// The browser's file list: rows of each root, decoding off the UI thread,
// reloads after changes outside the program, sorting, rename requests and
// drags, and folder switches while a batch runs.
#include "engine/base/base_engine.h"
#include "engine/base/template_file.h"
#include "engine/equipment/equipment_template.h"
#include "engine/equipment/item_database.h"
#include "engine/skills/skill_engine.h"
#include "engine/skills/skill_template.h"
#include "engine/teams/team_file_format.h"
#include "platform/data_libraries.h"
#include "platform/message_service.h"
#include "ui/browser/template_list_model.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QMimeData>
#include <QPixmap>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>

using namespace tessel;

namespace {

// The shipped data, loaded once: everything the summaries read.
struct ShippedEngines {
    // Each member is built in declaration order, so the libraries, tables and databases all exist
    // before the constructor body starts loading into them.
    DataLibraries libraries{QStringLiteral(TESSEL_DATA_DIR)};
    BaseTables base;
    ItemDatabase items;
    SkillEngine skills;
    ScriptedMessageService messages;
    // Stays false unless every load step below succeeds, and initTestCase checks it before any
    // test runs.
    bool ok = false;

    ShippedEngines() {
        // The && chain stops at the first failing step, so no later loader runs on tables that
        // failed to start. The item database is loaded with the base tables, so the order of the
        // steps matters here.
        ok = startBaseEngine(libraries, base, messages) && loadItemDatabase(libraries, base, items) &&
             skills.startSkillEngine(libraries) &&
             skills.loadSkillDatabase(QStringLiteral(TESSEL_DATA_DIR "/skilldata/en_classic_pve.csv"));
    }
    // Hands the skill engine, the item database and the base attribute table to a model in the
    // form its summaries use.
    SummaryEngines summaryEngines() const { return {skills, items, base.attributes}; }
    TeamEngines teamEngines() { return {skills, items, base.attributes, messages}; }
};

// Built on the first call only and shared by every test for the rest of the run, so the shipped
// data is loaded once.
ShippedEngines& shipped() {
    static ShippedEngines engines;
    return engines;
}

// A bar of the profession with one attribute at the rank and the skill in slot 1.
QByteArray skillCode(int primary, int secondary, int attribute, int rank, int skill) {
    // Only the first attribute and the skill in slot 0 are set, and every other field keeps its
    // default value.
    SkillTemplate bar;
    bar.primary = primary;
    bar.secondary = secondary;
    bar.attributeCount = 1;
    bar.attributes[0] = {attribute, rank};
    bar.skills[0] = skill;
    // The code is turned into Latin-1 bytes and gets a CRLF line ending, so each written file
    // holds one text line.
    return skillTemplateCode(bar, false).toLatin1() + "\r\n";
}
// Mesmer/Necromancer, Domination Magic 10, Power Block (elite).
const QByteArray MesmerCode = skillCode(5, 4, 2, 10, 5);
// Warrior/Monk, Healing Prayers 8, no elite.
const QByteArray WarriorCode = skillCode(1, 3, 13, 8, 320);
// The Mesmer bar with Mantra of Earth (6) instead: a code of the same length.
const QByteArray OtherMesmerCode = skillCode(5, 4, 2, 10, 6);

// A failing QVERIFY here returns only from this helper and not from the calling test, although the
// test is still marked as failed. Truncate makes a rewrite drop the file's old content.
void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Replaces the file the way editors and this program save: a new file renamed over it.
void replaceAtomically(const QString& path, const QByteArray& bytes) {
    // Removing and then renaming leaves a new file under the old path, so a folder watcher sees a
    // replacement rather than an edit in place.
    write(path + QStringLiteral(".new"), bytes);
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::rename(path + QStringLiteral(".new"), path));
}

// setFileTime needs an open file, and ReadWrite does not truncate, so the content stays as it is.
void setModified(const QString& path, const QDateTime& time) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
}

// Reads the display text of one column down all rows of any model; on a proxy this gives the names
// in sorted order.
QStringList columnTexts(const QAbstractItemModel& model, int column) {
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts.append(model.index(row, column).data().toString());
    return texts;
}

// Stops before ModifiedColumn, leaving out the date, which differs on every run.
QStringList rowTexts(const TemplateListModel& model, int row) {
    QStringList texts;
    for (int column = 0; column < TemplateListModel::ModifiedColumn; ++column)
        texts.append(model.index(row, column).data().toString());
    return texts;
}

// Keeps the event loop running for up to ten seconds so that results queued by the decoding worker
// can arrive; returns false on timeout.
bool waitDecoded(const TemplateListModel& model) {
    return QTest::qWaitFor([&] { return model.isFullyDecoded(); }, 10000);
}

} // namespace

class TemplateListModelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every test reads the shipped data, so a failed load stops the run here.
    void initTestCase() { QVERIFY(shipped().ok); }

    void rowsOfEachRoot_data();
    void rowsOfEachRoot();
    void testerFollowsLoadingReloadAndSwitch();
    void reloadFollowsChangesOutside();
    void sortsByEachColumn_data();
    void sortsByEachColumn();
    void editingAndDragging();
    void folderSwitchDuringDecodingShowsOnlyTheNewFolder();

private:
    // Each test writes into its own subfolder of this directory. The sort test's data rows share
    // one subfolder.
    QTemporaryDir temp_;
};

// One root's input files, with the headers and rows the model is expected to show for them.
struct RowCase {
    TemplateRoot root;
    QList<std::pair<QString, QByteArray>> files;
    QStringList headers;     // columns 1 to 4
    QList<QStringList> rows; // columns 0 to 4, by name
};
Q_DECLARE_METATYPE(RowCase)

void TemplateListModelTest::rowsOfEachRoot_data() {
    QTest::addColumn<RowCase>("c");
    EquipSlots slots;
    slots[ProgramSlot::Headgear] = {63, 9, EmptySlotId, EmptySlotId, EmptySlotId, true};
    const QByteArray armor = equipTemplateCode(slotsToTemplate(shipped().items, slots), false).toLatin1();

    // The name containing %1 checks that names are not run through argument formatting. The
    // upper-case .TXT file is listed, the .md file is not, and the undecodable file still gets a
    // row.
    QTest::newRow("skills") << RowCase{
        TemplateRoot::Skill,
        {{u"\u03A9mega %1.txt"_qs, MesmerCode},
         {u"\u0411\u0435\u0437.TXT"_qs, "garbage"},
         {u"notes.md"_qs, MesmerCode}},
        {u"Profession"_qs, u"Secondary Profession"_qs, u"Highest Secondary Attribute"_qs, u"Elite Skill"_qs},
        {{u"\u0411\u0435\u0437"_qs, u"Erroneous Template"_qs, {}, {}, {}, u"11"_qs},
         {u"\u03A9mega %1"_qs, u"Mesmer"_qs, u"Necromancer"_qs, u"Domination Magic"_qs, u"Power Block"_qs,
          u"5"_qs}}};
    // An empty file gets a row marked as erroneous, with its other columns left empty.
    QTest::newRow("equipment") << RowCase{
        TemplateRoot::Equipment,
        {{u"R\u00FCstung.txt"_qs, armor}, {u"leer.txt"_qs, {}}},
        {u"Profession"_qs, u"Headgear Attribute"_qs, u"Weapon"_qs, u"Offhand Item"_qs},
        {{u"leer"_qs, u"Erroneous Template"_qs, {}, {}, {}, u"11"_qs},
         {u"R\u00FCstung"_qs, u"Mesmer"_qs, u"Domination Magic"_qs, {}, {}, u"5"_qs}}};
    // Both team formats are listed even when broken or empty, and the format fills column 1. The
    // skill .txt file is not listed under this root.
    QTest::newRow("teams") << RowCase{
        TemplateRoot::Team,
        {{u"\u30C1\u30FC\u30E0.tesl"_qs, "broken"}, {u"x.myt"_qs, {}}, {u"skills.txt"_qs, MesmerCode}},
        {u"File Format"_qs, u"Players/Professions"_qs, u"At Least Half of the Builds Have"_qs,
         u"Campaigns Used"_qs},
        {{u"x"_qs, u"myTeammanager File"_qs, u"\u2014"_qs, u"\u2014"_qs, u"\u2014"_qs, u"14"_qs},
         {u"\u30C1\u30FC\u30E0"_qs, u"tessel\u00B2 Team Build"_qs, u"\u2014"_qs, u"\u2014"_qs, u"\u2014"_qs,
          u"12"_qs}}};
}

void TemplateListModelTest::rowsOfEachRoot() {
    QFETCH(RowCase, c);
    // The folder is named after the data tag, so each root's rows start in a folder of their own.
    const QString folder = temp_.filePath(QString::fromUtf8(QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(folder));
    for (const auto& [name, bytes] : c.files)
        write(folder + u'/' + name, bytes);

    TemplateListModel model(shipped().summaryEngines());
    model.setFolder(folder, c.root);
    // Names and dates come at once, before anything is decoded.
    QCOMPARE(model.rowCount(), c.rows.size());
    // The Modified column is already filled while rowCount is being checked, before decoding
    // finishes.
    QVERIFY(!model.index(0, TemplateListModel::ModifiedColumn).data().toString().isEmpty());
    QVERIFY(waitDecoded(model));

    // Columns 1 to 4 depend on the root, while the Name and Modified headers are the same for each
    // root.
    for (int column = 1; column <= 4; ++column)
        QCOMPARE(model.headerData(column, Qt::Horizontal).toString(), c.headers[column - 1]);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), u"Name"_qs);
    QCOMPARE(model.headerData(5, Qt::Horizontal).toString(), u"Modified"_qs);
    // Pictures: the image, with the state image drawn left of it for skill rows.
    QVector<QIcon> images;
    // One plain 16×16 icon for each image slot, so only the width of the decoration tells what was
    // drawn.
    for (int i = 0; i < TemplateImageCount; ++i) {
        QPixmap image(16, 16);
        image.fill(Qt::red);
        images.append(QIcon(image));
    }
    model.setIcons(images, QVector<QIcon>(11, images[0]));
    QList<QStringList> rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex name = model.index(row, 0);
        const auto icon = name.data(Qt::DecorationRole).value<QIcon>();
        const int stateImage = name.data(TemplateListModel::StateImageRole).toInt();
        // Asking for 64×16 returns the whole decoration: a non-negative state image puts two
        // 16-wide icons side by side (32), otherwise only the image is drawn (16).
        QCOMPARE(icon.pixmap(QSize(64, 16)).width(), stateImage >= 0 ? 32 : 16);
        // The ImageRole text is added as the sixth entry, matching the last field of each expected
        // row.
        rows.append(rowTexts(model, row) << name.data(TemplateListModel::ImageRole).toString());
    }
    // Both lists are sorted, so the comparison does not depend on the order in which the listing
    // returns files.
    std::sort(rows.begin(), rows.end());
    std::sort(c.rows.begin(), c.rows.end());
    QCOMPARE(rows, c.rows);
    for (int row = 0; row < model.rowCount(); ++row) {
        // rowOfPath is the inverse of filePath on every row.
        QCOMPARE(model.rowOfPath(model.filePath(row)), row);
        QVERIFY(QFileInfo(model.index(row, 0).data(TemplateListModel::FilePathRole).toString()).isFile());
    }
}

void TemplateListModelTest::testerFollowsLoadingReloadAndSwitch() {
    // With 600 files, decoding is still running when setFolder returns, which the check after
    // setFolder relies on.
    const QString big = temp_.filePath(u"tester big"_qs);
    const QString small = temp_.filePath(u"tester small"_qs);
    QVERIFY(QDir().mkpath(big) && QDir().mkpath(small));
    // Names are zero-padded to three digits. Files with i divisible by 3 hold the Warrior bar, 200
    // of the 600.
    for (int i = 0; i < 600; ++i)
        write(big + u"/bar %1.txt"_qs.arg(i, 3, 10, QChar(u'0')), i % 3 ? MesmerCode : WarriorCode);
    write(small + u"/one.txt"_qs, WarriorCode);

    TemplateListModel model(shipped().summaryEngines());
    TemplateSortProxy proxy;
    proxy.setSourceModel(&model);
    // The sort is set before any folder is loaded, so the proxy must keep its order as rows arrive
    // and their summaries fill in.
    proxy.sort(3, Qt::DescendingOrder);
    // Both testers turn any breach of the model signal contract into a test failure.
    QAbstractItemModelTester modelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester proxyTester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);

    model.setFolder(big, TemplateRoot::Skill);
    QVERIFY(!model.isFullyDecoded());
    QVERIFY(waitDecoded(model));
    QCOMPARE(proxy.index(0, 1).data().toString(), u"Warrior"_qs); // "Healing Prayers" sorts first

    // A reload that removes, adds and changes rows while a batch may run.
    QVERIFY(QFile::remove(big + u"/bar 000.txt"_qs));
    QVERIFY(QFile::remove(big + u"/bar 301.txt"_qs));
    write(big + u"/added.txt"_qs, MesmerCode);
    replaceAtomically(big + u"/bar 002.txt"_qs, WarriorCode);
    model.resumeDecoding(true); // every row again: a batch runs during the reload
    model.reload();
    // Checked right after reload, without waiting, so the row list is updated before the call
    // returns.
    QCOMPARE(model.rowCount(), 599);
    QVERIFY(waitDecoded(model));

    // The skill database changes: nothing runs while paused, all is decoded again after.
    model.pauseDecoding();
    model.resumeDecoding(true);
    QVERIFY(!model.isSummarized(0));
    QVERIFY(waitDecoded(model));

    // The proxy follows the switch down to the small folder's single row.
    model.setFolder(small, TemplateRoot::Skill);
    QVERIFY(waitDecoded(model));
    QCOMPARE(proxy.rowCount(), 1);
}

void TemplateListModelTest::reloadFollowsChangesOutside() {
    const QString folder = temp_.filePath(u"reload"_qs);
    QVERIFY(QDir().mkpath(folder));
    const QString kept = folder + u"/kept.txt"_qs;
    const QString changed = folder + u"/changed.txt"_qs;
    const QString gone = folder + u"/gone.txt"_qs;
    write(kept, MesmerCode);
    write(changed, MesmerCode);
    write(gone, MesmerCode);
    // A day back, so the rewrite below changes the modification time even on file systems with
    // coarse time resolution.
    const QDateTime past = QDateTime::currentDateTime().addDays(-1);
    setModified(changed, past);

    TemplateListModel model(shipped().summaryEngines());
    model.setFolder(folder, TemplateRoot::Skill);
    QVERIFY(waitDecoded(model));

    // Rewritten in place with the same size: only the modification time tells.
    write(changed, OtherMesmerCode);
    // The size is the same as before the rewrite, so only the modification time can show the
    // change to reload.
    QCOMPARE(QFileInfo(changed).size(), MesmerCode.size());
    model.reload();
    // After reload the untouched file keeps its summary, while the rewritten one loses its summary
    // until it is decoded again.
    QVERIFY(model.isSummarized(model.rowOfPath(kept)));
    QVERIFY(!model.isSummarized(model.rowOfPath(changed)));
    QVERIFY(waitDecoded(model));
    // An empty elite column shows that the new content was decoded rather than the old Power Block
    // summary kept.
    QCOMPARE(model.summary(model.rowOfPath(changed)).columns[3], QString());

    // Changes made outside come in through the folder's watcher.
    QVERIFY(QFile::remove(gone));
    write(folder + u"/new %1 \u65B0.txt"_qs, WarriorCode);
    replaceAtomically(kept, WarriorCode);
    // rowOfPath gives -1 for a path that is no longer listed.
    QTRY_COMPARE(model.rowOfPath(gone), -1);
    QTRY_VERIFY(model.rowOfPath(folder + u"/new %1 \u65B0.txt"_qs) >= 0);
    // The kept file was replaced atomically under the same name, yet it must be decoded again and
    // now show Warrior.
    QTRY_COMPARE(model.summary(model.rowOfPath(kept)).columns[0], u"Warrior"_qs);
    QTRY_COMPARE(model.summary(model.rowOfPath(folder + u"/new %1 \u65B0.txt"_qs)).columns[0], u"Warrior"_qs);
    // The folder now holds kept, changed and the new file.
    QCOMPARE(model.rowCount(), 3);
}

void TemplateListModelTest::sortsByEachColumn_data() {
    // A column index, and the file names in the order an ascending sort on that column gives.
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("ascending"); // names
    // a: Mesmer/Necromancer, Domination Magic, Power Block, oldest
    // B: Warrior/Monk, Healing Prayers, no elite, newest
    // c: Ritualist/Assassin, Channeling Magic, Consume Soul, in between
    QTest::newRow("name") << 0 << QStringList{u"a"_qs, u"B"_qs, u"c"_qs};
    QTest::newRow("profession") << 1 << QStringList{u"a"_qs, u"c"_qs, u"B"_qs};
    QTest::newRow("secondary") << 2 << QStringList{u"c"_qs, u"B"_qs, u"a"_qs};
    QTest::newRow("attribute") << 3 << QStringList{u"c"_qs, u"a"_qs, u"B"_qs};
    QTest::newRow("elite") << 4 << QStringList{u"B"_qs, u"c"_qs, u"a"_qs};
    // Ascending by modification time means oldest first.
    QTest::newRow("modified") << 5 << QStringList{u"a"_qs, u"c"_qs, u"B"_qs};
}

void TemplateListModelTest::sortsByEachColumn() {
    QFETCH(int, column);
    QFETCH(QStringList, ascending);
    const QString folder = temp_.filePath(u"sort"_qs);
    // The data rows share this folder, so only the first row creates the files and sets their
    // times; later rows see the same data.
    if (!QDir(folder).exists()) {
        QVERIFY(QDir().mkpath(folder));
        write(folder + u"/a.txt"_qs, MesmerCode);
        write(folder + u"/B.txt"_qs, WarriorCode);
        write(folder + u"/c.txt"_qs, skillCode(8, 7, 34, 11, 914));
        // Times a millisecond apart still sort.
        const QDateTime base = QDateTime::currentDateTime().addSecs(-60);
        setModified(folder + u"/a.txt"_qs, base);
        setModified(folder + u"/c.txt"_qs, base.addMSecs(1));
        setModified(folder + u"/B.txt"_qs, base.addMSecs(2));
    }
    TemplateListModel model(shipped().summaryEngines());
    TemplateSortProxy proxy;
    proxy.setSourceModel(&model);
    model.setFolder(folder, TemplateRoot::Skill);
    QVERIFY(waitDecoded(model));

    proxy.sort(column, Qt::AscendingOrder);
    QCOMPARE(columnTexts(proxy, 0), ascending);
    // Descending must give the exact reverse, so no column may hold equal keys that an unstable
    // sort could swap.
    proxy.sort(column, Qt::DescendingOrder);
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    QCOMPARE(columnTexts(proxy, 0), descending);
}

void TemplateListModelTest::editingAndDragging() {
    const QString folder = temp_.filePath(u"edit"_qs);
    QVERIFY(QDir().mkpath(folder));
    write(folder + u"/first.txt"_qs, MesmerCode);
    write(folder + u"/second.txt"_qs, WarriorCode);
    TemplateListModel model(shipped().summaryEngines());
    // The trailing slash is given on purpose; the checks below need paths without it.
    model.setFolder(folder + u"/"_qs, TemplateRoot::Skill);
    QVERIFY(waitDecoded(model));
    QCOMPARE(model.folder(), folder); // clean paths
    QCOMPARE(model.filePath(0), folder + u"/first.txt"_qs);
    // The "/./" in the path is normalised before the lookup.
    QCOMPARE(model.rowOfPath(folder + u"/./second.txt"_qs), 1);

    QSignalSpy rename(&model, &TemplateListModel::renameRequested);
    QVERIFY(model.flags(model.index(1, 0)).testFlag(Qt::ItemIsEditable));
    QVERIFY(!model.flags(model.index(1, 1)).testFlag(Qt::ItemIsEditable));
    // Returns false even for the name column: the model only emits renameRequested with the row
    // and the new text.
    QVERIFY(!model.setData(model.index(1, 0), u"\u65B0 %1"_qs));
    // A non-name column emits nothing, so the spy count stays at one.
    QVERIFY(!model.setData(model.index(1, 1), u"ignored"_qs));
    QCOMPARE(rename.count(), 1);
    QCOMPARE(rename.first().at(0).toInt(), 1);
    QCOMPARE(rename.first().at(1).toString(), u"\u65B0 %1"_qs);
    QCOMPARE(model.index(1, 0).data().toString(), u"second"_qs); // the model renames nothing
    QVERIFY(QFile::exists(folder + u"/second.txt"_qs));

    QVERIFY(model.flags(model.index(0, 3)).testFlag(Qt::ItemIsDragEnabled));
    QCOMPARE(model.mimeTypes(), QStringList{u"text/uri-list"_qs});
    QCOMPARE(model.supportedDragActions(), Qt::MoveAction | Qt::CopyAction);
    const std::unique_ptr<QMimeData> mime(
        model.mimeData({model.index(0, 0), model.index(0, 3), model.index(1, 2)}));
    QVERIFY(mime);
    QCOMPARE(mime->urls(), (QList<QUrl>{QUrl::fromLocalFile(folder + u"/first.txt"_qs),
                                        QUrl::fromLocalFile(folder + u"/second.txt"_qs)}));
}

void TemplateListModelTest::folderSwitchDuringDecodingShowsOnlyTheNewFolder() {
    // The same names in both folders: results of the old folder would land on
    // rows of the new one if they were matched by position or name.
    const QString old = temp_.filePath(u"switch old"_qs);
    const QString now = temp_.filePath(u"switch new"_qs);
    QVERIFY(QDir().mkpath(old) && QDir().mkpath(now));
    // With 2000 old files, the old folder's worker is still busy when its first batch arrives.
    for (int i = 0; i < 2000; ++i)
        write(old + u"/%1.txt"_qs.arg(i), MesmerCode);
    for (int i = 0; i < 300; ++i)
        write(now + u"/%1.txt"_qs.arg(i), WarriorCode);

    TemplateListModel model(shipped().summaryEngines());
    QStringList shown; // what rows showed after the switch
    bool switched = false;
    // A finished batch arrives as dataChanged. The first one switches the folder from inside the
    // slot, while the old worker still runs.
    connect(&model, &QAbstractItemModel::dataChanged, this,
            [&](const QModelIndex& from, const QModelIndex& to) {
                if (!switched) {
                    // The first batch of the old folder is in, its worker goes on.
                    switched = true;
                    QVERIFY(!model.isFullyDecoded());
                    model.setFolder(now, TemplateRoot::Skill);
                    return;
                }
                // Rows from the new folder record their profession; a row from any other folder
                // records its path, which would break the counts below.
                for (int row = from.row(); row <= to.row(); ++row)
                    shown.append(model.filePath(row).startsWith(now) ? model.summary(row).columns[0]
                                                                     : model.filePath(row));
            });
    model.setFolder(old, TemplateRoot::Skill);
    QTRY_VERIFY(switched);
    // Right after the switch the row count is already the new folder's 300.
    QCOMPARE(model.rowCount(), 300);
    QVERIFY(waitDecoded(model));
    // 300 reports in all, every one Warrior: nothing from the old folder reached a row.
    QCOMPARE(shown.size(), 300);
    QCOMPARE(shown.count(u"Warrior"_qs), 300);

    // Destroyed while its worker runs: it waits for it, and nothing arrives later.
    auto doomed = std::make_unique<TemplateListModel>(shipped().summaryEngines());
    // The model is destroyed while its worker is decoding the 2000 old files.
    doomed->setFolder(old, TemplateRoot::Skill);
    doomed.reset();
    // Runs the event loop briefly, so a result delivered after destruction would reach a deleted
    // model during this wait.
    QTest::qWait(50);
}

// Provides main with an application object. The .moc include is needed because the Q_OBJECT class
// is defined in this .cpp file.
QTEST_MAIN(TemplateListModelTest)
#include "template_list_model_test.moc"
