/*
 * Tests that start the base engine from a temporary copy of the data libraries the build produced.
 * ProgramFolder fills a QTemporaryDir with every required file. Each test then builds a
 * DataLibraries over that folder, along with a BaseTables and a ScriptedMessageService that
 * records shown messages. It calls startBaseEngine and checks the result, which files ended up
 * loaded, what the tables hold and which messages appeared. Other cases remove or overwrite a file
 * to provoke a failed start, and exercise resource lookup by type and id, unload and reload, and
 * file version text directly.
 */
#include "engine/base/base_engine.h"
#include "engine/base/base_tables.h"
#include "platform/data_libraries.h"
#include "platform/message_service.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QResource>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tessel;

namespace {

// A program folder holding a copy of the data libraries the build made.
class ProgramFolder {
public:
    // Copies each file DataLibraries lists as required from the build's data folder, keeping its
    // name. QTemporaryDir removes the folder and its copies when the object is destroyed, so every
    // test gets a fresh, complete folder.
    ProgramFolder() {
        for (const QString& file : DataLibraries::requiredFiles())
            QFile::copy(test::builtDataFolder() + u'/' + file, path(file));
    }
    // With no argument this gives the folder itself, which is what DataLibraries is constructed
    // with; otherwise it gives the path a file of that name would have inside it.
    QString path(const QString& file = {}) const {
        return file.isEmpty() ? dir_.path() : dir_.filePath(file);
    }

private:
    // Owns the temporary folder, so every path handed out is valid only while this object lives.
    QTemporaryDir dir_;
};

} // namespace

// A complete folder must start without a single message and load every file in the startup order.
// It must also fill the attribute table, including the title tracks, and the replacement table
// with every key the equipment code reads.
TEST(BaseEngine, StartsOnTheBuiltDataLibraries) {
    ProgramFolder folder;
    DataLibraries libraries(folder.path());
    BaseTables tables;
    ScriptedMessageService messages;
    ASSERT_TRUE(startBaseEngine(libraries, tables, messages));
    EXPECT_TRUE(messages.shown().empty());
    for (const QString& file : DataLibraries::startupLoadOrder())
        EXPECT_TRUE(libraries.isLoaded(file)) << file.toStdString();
    // formats.dll is a required file (the next test removes it to stop the start), yet
    // startBaseEngine must not load it.
    EXPECT_FALSE(libraries.isLoaded(u"formats.dll"_qs)) << "file-type icons are loaded later";

    // The game's attributes and title tracks, and every text the equipment code asks for.
    ASSERT_NE(tables.attributes.find(0), nullptr);
    EXPECT_EQ(tables.attributes.find(0)->name, u"Fast Casting");
    // The title-track ids form the inclusive range Attribute::Norn to Attribute::Sunspear, and
    // each id in it needs a row.
    for (int title = Attribute::Norn; title <= Attribute::Sunspear; ++title)
        EXPECT_NE(tables.attributes.find(title), nullptr) << title;
    // lookupReplacement answers "Error" for a key it cannot find, so any other answer shows the
    // key is present.
    for (const char16_t* key :
         {u"Praefix", u"Suffix", u"Erfordert", u"Ruestungsteil", u"Ruestung", u"Kopfteil", u"AndereStelle",
          u"Lebenspunkte", u"Energie", u"LebenspunkteR", u"EnergieR", u"NichtStapelbar"})
        EXPECT_NE(lookupReplacement(tables.replacements, QString::fromUtf16(key)), u"Error")
            << QString::fromUtf16(key).toStdString();
}

// Each listed file is removed from its own fresh folder, including formats.dll, which a normal
// start does not load. Every time, the start fails with exactly one message. csv.dll stays
// unloaded, which shows the presence of all files is checked before anything is loaded.
TEST(BaseEngine, AnyMissingLibraryStopsTheStart) {
    for (const char16_t* missing : {u"img9e.dll", u"formats.dll", u"csv.dll", u"design.dll"}) {
        ProgramFolder folder;
        ASSERT_TRUE(QFile::remove(folder.path(QString::fromUtf16(missing))));
        DataLibraries libraries(folder.path());
        BaseTables tables;
        ScriptedMessageService messages;
        EXPECT_FALSE(startBaseEngine(libraries, tables, messages));
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, u"Some required files are missing!");
        EXPECT_EQ(messages.shown()[0].caption, u"tessel Engine SDK (Base)");
        EXPECT_FALSE(libraries.isLoaded(u"csv.dll"_qs)) << "nothing is loaded before every file is there";
    }
}

// A file that exists but is not a resource file also fails the start, and the single message must
// name the damaged file.
TEST(BaseEngine, DamagedLibraryIsReportedNotLoaded) {
    ProgramFolder folder;
    test::writeBytes(folder.path(u"img4.dll"_qs), "this is not a resource file");
    DataLibraries libraries(folder.path());
    BaseTables tables;
    ScriptedMessageService messages;
    EXPECT_FALSE(startBaseEngine(libraries, tables, messages));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.shown()[0].text.contains(u"img4.dll")) << messages.shown()[0].text.toStdString();
}

// resource yields nothing before load, for an unknown id or for an unknown type. Two DataLibraries
// over different folders keep separate state, and reload reads a file from disk again rather than
// reusing what was loaded.
TEST(DataLibraries, ReadsResourcesByTypeAndIdAndReloads) {
    ProgramFolder folder;
    DataLibraries libraries(folder.path());
    EXPECT_FALSE(libraries.resource(u"csv.dll"_qs, u"CSV"_qs, 6)) << "not loaded yet";
    ASSERT_TRUE(libraries.load(u"csv.dll"_qs));
    const auto attributes = libraries.resource(u"csv.dll"_qs, u"CSV"_qs, 6);
    ASSERT_TRUE(attributes);
    EXPECT_TRUE(attributes->startsWith("ID;"));
    EXPECT_FALSE(libraries.resource(u"csv.dll"_qs, u"CSV"_qs, 9999));
    EXPECT_FALSE(libraries.resource(u"csv.dll"_qs, u"PNG"_qs, 6));

    // Two sets of libraries live side by side without seeing each other.
    ProgramFolder other;
    DataLibraries second(other.path());
    ASSERT_TRUE(second.load(u"csv.dll"_qs));
    // Unloading csv.dll from the first set must leave the second set's csv.dll readable.
    libraries.unload(u"csv.dll"_qs);
    EXPECT_FALSE(libraries.resource(u"csv.dll"_qs, u"CSV"_qs, 6));
    EXPECT_TRUE(second.resource(u"csv.dll"_qs, u"CSV"_qs, 6));

    // A library replaced on disk is read anew after a reload.
    ASSERT_TRUE(libraries.load(u"img3.dll"_qs));
    libraries.unload(u"img3.dll"_qs);
    ASSERT_TRUE(QFile::remove(folder.path(u"img3.dll"_qs)));
    // img3.dll is swapped for a copy of csv.dll. Only a reload that rereads the disk can then find
    // CSV resource 6 in img3.dll.
    ASSERT_TRUE(QFile::copy(folder.path(u"csv.dll"_qs), folder.path(u"img3.dll"_qs)));
    ASSERT_TRUE(libraries.reload(u"img3.dll"_qs));
    EXPECT_TRUE(libraries.resource(u"img3.dll"_qs, u"CSV"_qs, 6));
}

// fileVersionText returns "unknown" both for a file without version data and for a path where no
// file exists.
TEST(DataLibraries, VersionText) {
    ProgramFolder folder;
    EXPECT_EQ(fileVersionText(folder.path(u"csv.dll"_qs)), u"2.0.0.0");
    test::writeBytes(folder.path(u"plain.txt"_qs), "no version here");
    EXPECT_EQ(fileVersionText(folder.path(u"plain.txt"_qs)), u"unknown");
    EXPECT_EQ(fileVersionText(folder.path(u"missing.dll"_qs)), u"unknown");
}
