/*
 * Checks that pictures stored as resources in the built data libraries load through the two
 * picture loaders at the expected size and with the expected transparency. Before each test the
 * fixture loads the six skill-picture libraries and design.dll into one DataLibraries, so every
 * case reads from the same loaded set. One test runs fixed ids through the PNG and JPEG loaders
 * and checks that each loader refuses the other's resources, unknown ids and libraries never
 * loaded. The other checks that each sample skill's picture is found in the one skill library
 * named for it and in none of the other five.
 */
#include "engine/base/picture_helpers.h"
#include "platform/data_libraries.h"
#include "test_support.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace tessel;

namespace {

// The second test searches all six of these libraries for each skill, and the fixture loads each
// of them.
const QStringList SkillPictureLibraries = {u"img9c.dll"_qs, u"img9p.dll"_qs, u"img9f.dll"_qs,
                                           u"img9n.dll"_qs, u"img9e.dll"_qs, u"img9r.dll"_qs};

class DataPictures : public testing::Test {
protected:
    // A fatal assertion in SetUp stops the test before its body runs, so a library that failed to
    // load is never reported as a missing picture.
    void SetUp() override {
        for (const QString& file : SkillPictureLibraries + QStringList{u"design.dll"_qs})
            ASSERT_TRUE(libraries_.load(file)) << file.toStdString();
    }
    DataLibraries libraries_{test::builtDataFolder()};
};

} // namespace

TEST_F(DataPictures, FixedPicturesDecodeAtTheirSize) {
    struct Case {
        const char16_t* library;
        bool png;
        int id;
        QSize size;
    };
    // The PNG cases must also carry an alpha channel, as checked below; the JPEG cases are checked
    // for size only.
    std::vector<Case> cases = {
        {u"design.dll", true, 43, {64, 64}},    // elite frame
        {u"design.dll", true, 65535, {16, 16}}, // placeholder icon
        {u"design.dll", false, 878, {64, 64}},  // preview skill picture
        {u"img9r.dll", false, 0, {64, 64}},     // picture of a skill without one
    };
    // Ids 20 to 38 give nineteen overlay cases, each a 24 by 24 PNG.
    for (int id = 20; id <= 38; ++id)
        cases.push_back({u"design.dll", true, id, {24, 24}}); // overlays
    for (const Case& c : cases) {
        const QString library = QString::fromUtf16(c.library);
        // The png flag picks the loader: loadPictureResource for PNG resources, loadJpegResource
        // for JPEG ones.
        const std::optional<QImage> picture = c.png ? loadPictureResource(libraries_, library, c.id)
                                                    : loadJpegResource(libraries_, library, c.id);
        ASSERT_TRUE(picture) << library.toStdString() << " " << c.id;
        EXPECT_EQ(picture->size(), c.size) << c.id;
        if (c.png) {
            EXPECT_TRUE(picture->hasAlphaChannel()) << c.id;
        }
    }

    // The frame leaves the picture it lies on visible; an overlay is a badge on
    // a transparent square.
    const std::optional<QImage> frame = loadPictureResource(libraries_, u"design.dll"_qs, 43);
    ASSERT_TRUE(frame);
    // Points (32,32) and (10,32) lie in the frame's opening and must be fully transparent, while
    // (2,32) and (61,32), near the left and right edges of the 64-pixel square, belong to the
    // opaque border.
    EXPECT_EQ(qAlpha(frame->pixel(32, 32)), 0);
    EXPECT_EQ(qAlpha(frame->pixel(10, 32)), 0);
    EXPECT_EQ(qAlpha(frame->pixel(2, 32)), 255);
    EXPECT_EQ(qAlpha(frame->pixel(61, 32)), 255);
    for (int id = 20; id <= 38; ++id) {
        const std::optional<QImage> overlay = loadPictureResource(libraries_, u"design.dll"_qs, id);
        ASSERT_TRUE(overlay);
        EXPECT_EQ(qAlpha(overlay->pixel(0, 0)), 0) << id;
        // Each overlay's corner is transparent and its centre opaque.
        EXPECT_EQ(qAlpha(overlay->pixel(12, 12)), 255) << id;
    }
    // The loaders read their own type only.
    EXPECT_FALSE(loadPictureResource(libraries_, u"design.dll"_qs, 878));
    // Id 43 is the PNG frame, so the JPEG loader yields nothing for it, as the PNG loader does for
    // JPEG 878 on the line above.
    EXPECT_FALSE(loadJpegResource(libraries_, u"design.dll"_qs, 43));
    EXPECT_FALSE(loadPictureResource(libraries_, u"design.dll"_qs, 4242));
    // SetUp never loaded formats.dll, so even an id that exists in design.dll yields nothing when
    // looked up there.
    EXPECT_FALSE(loadPictureResource(libraries_, u"formats.dll"_qs, 43)) << "library not loaded";
}

TEST_F(DataPictures, SkillPicturesLieInTheirCampaignsLibrary) {
    // The skill ids below assume a built skill database; without its CSV the test is skipped
    // rather than failed.
    if (!QFileInfo::exists(test::builtDataFolder() + u"/skilldata/en_classic_pve.csv"_qs))
        GTEST_SKIP() << "no skill database built yet";
    struct Case {
        int skill;
        const char16_t* library;
        const char* why;
    };
    const Case cases[] = {
        {1, u"img9c.dll", "Healing Signet: Warrior, Core"},
        {5, u"img9p.dll", "Power Block: Mesmer, Prophecies"},
        {771, u"img9f.dll", "Aura of Displacement: Assassin, Factions"},
        {1546, u"img9n.dll", "Blazing Spear: Paragon, Nightfall"},
        {1992, u"img9e.dll", "Signet of Distraction: Mesmer, Eye of the North"},
        {2, u"img9r.dll", "Resurrection Signet: no profession"},
        {1954, u"img9r.dll", "\"Save Yourselves!\" (Luxon): Warrior, PvE-only"},
    };
    for (const Case& c : cases) {
        // Each skill is looked up in all six libraries: it must be found, at 64 by 64, in the one
        // its case names and must be absent from the other five.
        for (const QString& library : SkillPictureLibraries) {
            const std::optional<QImage> picture = loadJpegResource(libraries_, library, c.skill);
            if (library == QString::fromUtf16(c.library)) {
                ASSERT_TRUE(picture) << c.why << " missing from " << library.toStdString();
                EXPECT_EQ(picture->size(), QSize(64, 64)) << c.why;
            } else {
                EXPECT_FALSE(picture) << c.why << " also in " << library.toStdString();
            }
        }
    }
}
