/*
 * Checks the skill picture functions against the built data libraries: where a type's overlay
 * lands in a 64×64 preview for each elite style, the plain coloured elite border, which icon
 * library a skill id maps to and its fallback, drawing into a painter's rectangle, and that a
 * picture still comes back when no data folder exists. The fixture loads the libraries, starts the
 * engine on them and then loads a skill database, asserting at each step.
 */
#include "engine/base/picture_helpers.h"
#include "engine/skills/skill_engine.h"
#include "engine/skills/skill_pictures.h"
#include "platform/data_libraries.h"
#include "test_support.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace tessel;

namespace {

// The built data libraries with the skill engine on the shipped English database.
class SkillPictures : public testing::Test {
protected:
    // Libraries load first because startSkillEngine reads from libraries_. A fatal failure in
    // SetUp makes gtest skip the test body, so the tests only ever run on a fully started engine.
    void SetUp() override {
        for (const QString& library : DataLibraries::startupLoadOrder())
            ASSERT_TRUE(libraries_.load(library)) << library.toStdString();
        QString error;
        // The assert expects no failure text from each step and prints that text when there is
        // one.
        ASSERT_TRUE((error = test::failureOf(engine_.startSkillEngine(libraries_))).isEmpty())
            << error.toStdString();
        ASSERT_TRUE((error = test::failureOf(engine_.loadSkillDatabase(test::builtDataFolder() +
                                                                       u"/skilldata/en_classic_pve.csv"_qs)))
                        .isEmpty())
            << error.toStdString();
    }

    // The first skill with the given elite flag whose type has an overlay picture.
    int skillWithOverlay(bool elite) const {
        // Scans the slots in table order, skips empty slots, and returns the first skill whose
        // type has an overlay. It returns -1 when none qualifies, and the ASSERT_GT checks in the
        // test catch that.
        for (const SkillRecord& skill : engine_.skills().slots()) {
            if (skill.id != EmptySlotId && skill.elite == elite &&
                engine_.typeOverlayMap().pictureFor(skill.skillType) >= 0)
                return skill.id;
        }
        return -1;
    }

    // Looks up the overlay picture the type map assigns to the skill's type in design.dll. The
    // image is converted to ARGB32 so its pixels compare directly with the preview's.
    QImage overlayOf(int id) const {
        const int picture = engine_.typeOverlayMap().pictureFor(engine_.skills().find(id)->skillType);
        return loadPictureResource(libraries_, u"design.dll"_qs, picture)
            ->convertToFormat(QImage::Format_ARGB32);
    }

    // Declared before engine_, so it is built first; SetUp hands it to the engine.
    DataLibraries libraries_{test::builtDataFolder()};
    SkillEngine engine_;
};

} // namespace

TEST_F(SkillPictures, OverlaySitsWhereTheEliteStyleSaysAndSkillsFindTheirLibrary) {
    const int elite = skillWithOverlay(true);
    const int plain = skillWithOverlay(false);
    ASSERT_GT(elite, 0);
    ASSERT_GT(plain, 0);
    // A point inside the overlay. Each case adds its corner offset, so for the plain skill the
    // preview is checked at (40,0)+(12,12) = (52,12).
    const QPoint middle(12, 12);
    struct Case {
        int id;
        bool eliteStyle;
        QPoint corner;
    };
    // The corner depends on both the skill and the style: plain at (40,0), elite in elite style at
    // (36,4), and the same elite skill without elite style at (35,5).
    for (const Case& c :
         {Case{plain, false, {40, 0}}, Case{elite, true, {36, 4}}, Case{elite, false, {35, 5}}}) {
        const QImage overlay = overlayOf(c.id);
        // An opaque middle pixel is not blended with the skill picture under it, so an exact match
        // proves the overlay sits at that corner.
        ASSERT_EQ(qAlpha(overlay.pixel(middle)), 255) << "the overlay's middle is opaque";
        const QImage picture =
            skillPicturePreview(engine_, libraries_, c.id, SkillPictureStyle{c.eliteStyle, 0x000000FF, true})
                .convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(picture.size(), QSize(64, 64));
        EXPECT_EQ(picture.pixel(c.corner + middle), overlay.pixel(middle)) << c.id << " " << c.eliteStyle;
    }

    // The simple elite border in the chosen colour; without overlays the corner keeps the skill's picture.
    const QImage bordered =
        skillPicturePreview(engine_, libraries_, elite, SkillPictureStyle{true, 0x000000FF, false})
            .convertToFormat(QImage::Format_ARGB32);
    // Row 30 near the left and right edges lies on the border when overlays are off.
    EXPECT_EQ(bordered.pixel(1, 30), qRgb(255, 0, 0));
    EXPECT_EQ(bordered.pixel(62, 30), qRgb(255, 0, 0));
    // With overlays off, the spot where the elite overlay would sit shows something other than the
    // overlay's pixel.
    EXPECT_NE(bordered.pixel(QPoint(36, 4) + middle), overlayOf(elite).pixel(middle));

    // Skills live in their campaign's library; unknown ids fall back to the rest library's picture.
    EXPECT_EQ(skillIconLibrary(engine_.skills(), 1), u"img9c.dll"); // Healing Signet, Core, Warrior
    EXPECT_EQ(skillIconLibrary(engine_.skills(), 2), u"img9r.dll"); // Resurrection Signet, no profession
    // An id missing from the table falls back to the same library as skills of no profession.
    EXPECT_EQ(skillIconLibrary(engine_.skills(), 3999), u"img9r.dll");
    const QImage unknown = skillPicture(engine_, libraries_, 3999);
    const QImage fallback =
        loadJpegResource(libraries_, u"img9r.dll"_qs, 0)->convertToFormat(unknown.format());
    EXPECT_EQ(unknown.pixel(20, 40), fallback.pixel(20, 40));

    // A white canvas shows what was painted: the corner (0,0) lies outside QRect(32,32,64,64) and
    // stays white, while the centre (64,64) is inside it and changes.
    QImage canvas(128, 128, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    drawSkillPicture(engine_, libraries_, 1, painter, QRect(32, 32, 64, 64));
    painter.end();
    EXPECT_EQ(canvas.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_NE(canvas.pixel(64, 64), qRgb(255, 255, 255));
}

// The folder does not exist and the engine was never started, yet skillPicture still returns a
// 64×64 image that is not null.
TEST(SkillPicturesWithoutData, AMissingFallbackIsDrawn) {
    DataLibraries none(u"/no/such/folder"_qs);
    SkillEngine engine;
    const QImage picture = skillPicture(engine, none, 1);
    EXPECT_EQ(picture.size(), QSize(64, 64));
    EXPECT_FALSE(picture.isNull());
}
