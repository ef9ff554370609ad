// The item and upgrade pictures the build draws into img3.dll and img4.dll, as
// the equipment editor finds them: one per item of the item table (and the
// previous item 0), one per picture index of the upgrade table.
#include "engine/base/base_engine.h"
#include "engine/base/base_tables.h"
#include "engine/base/picture_helpers.h"
#include "engine/equipment/item_database.h"
#include "platform/data_libraries.h"
#include "platform/message_service.h"
#include "test_support.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

using namespace tessel;

namespace {

const QString Items = u"img3.dll"_qs;
const QString Upgrades = u"img4.dll"_qs;

struct BuiltData {
    BuiltData() : libraries(test::builtDataFolder()) {
        ScriptedMessageService messages;
        EXPECT_TRUE(startBaseEngine(libraries, base, messages));
        QString error;
        EXPECT_TRUE((error = test::failureOf(loadItemDatabase(libraries, base, items))).isEmpty())
            << error.toStdString();
        EXPECT_TRUE(libraries.load(Items));
        EXPECT_TRUE(libraries.load(Upgrades));
    }
    DataLibraries libraries;
    BaseTables base;
    ItemDatabase items;
};

const BuiltData& testData() {
    static const auto data = std::make_unique<BuiltData>();
    return *data;
}

std::optional<QImage> loadPicture(const QString& library, int id) {
    return loadPictureResource(testData().libraries, library, id);
}

// The picture of an upgrade, found through its iconIndex.
std::optional<QImage> upgradePicture(int upgradeId) {
    const UpgradeRecord* upgrade = testData().items.upgrades.find(upgradeId);
    if (!upgrade)
        return std::nullopt;
    return loadPicture(u"img4.dll"_qs, upgrade->iconIndex);
}

// A spot of an item's tile that no item covers: it shows the tile's colour.
QRgb tileColour(const QImage& picture) {
    return picture.pixel(5, 20);
}

} // namespace

TEST(ItemPictures, EveryItemAndUpgradeHasAPictureForTheEditor) {
    std::vector<int> items{0};
    for (const ItemRecord& item : testData().items.items.slots()) {
        if (item.id != EmptySlotId && item.id != 0)
            items.push_back(item.id);
    }
    std::vector<int> icons;
    for (const UpgradeRecord& upgrade : testData().items.upgrades.slots()) {
        if (upgrade.id != EmptySlotId)
            icons.push_back(upgrade.iconIndex);
    }
    // The game's equipment: 336 items, 387 upgrades.
    EXPECT_GE(items.size(), 337u);
    EXPECT_GE(icons.size(), 387u);

    const auto check = [](const QString& library, int id) {
        const std::optional<QImage> picture = loadPicture(library, id);
        ASSERT_TRUE(picture) << library.toStdString() << " has no picture " << id;
        EXPECT_EQ(picture->size(), QSize(64, 64)) << id;
        ASSERT_TRUE(picture->hasAlphaChannel()) << id;
        // Drawn on a transparent square: the corners stay clear, the middle not.
        EXPECT_EQ(qAlpha(picture->pixel(0, 0)), 0) << library.toStdString() << " " << id;
        EXPECT_EQ(qAlpha(picture->pixel(63, 0)), 0) << library.toStdString() << " " << id;
        EXPECT_EQ(qAlpha(picture->pixel(32, 32)), 255) << library.toStdString() << " " << id;
    };
    for (int id : items)
        check(Items, id);
    for (int id : icons)
        check(Upgrades, id);

    // Ids the game does not use have none.
    for (int id : {7, 58, 82, 340})
        EXPECT_FALSE(loadPicture(Items, id)) << "item " << id;
    for (int id : {20, 21, 390})
        EXPECT_FALSE(upgradePicture(id)) << "upgrade " << id;
    // The colour menu's dyes come before the upgrades.
    for (int dye = 2; dye <= 9; ++dye) {
        EXPECT_TRUE(loadPicture(Upgrades, dye)) << "dye " << dye;
        EXPECT_TRUE(std::find(icons.begin(), icons.end(), dye) == icons.end()) << "dye " << dye;
    }
}

TEST(ItemPictures, TileShowsTheProfessionOfArmourOrOfTheWeaponsAttribute) {
    struct Group {
        const char* profession;
        std::vector<int> items;
    };
    const Group groups[] = {
        // Enchanter Footwear, Enchanter Attire, Imposing Mask; Inscribed Chakram
        // and Inscribed Staff by Domination Magic.
        {"Mesmer", {1, 22, 63, 116, 147}},
        // Storm's Eye; Fire Wand and Fire Staff by Fire Magic.
        {"Elementalist", {71, 141, 154}},
        // Executioner Helm; Axe by Axe Mastery, Strength Shield by Strength.
        {"Warrior", {80, 110, 145}},
        {"none (previous item)", {0}},
    };
    std::vector<QRgb> colours;
    for (const Group& group : groups) {
        std::optional<QRgb> colour;
        for (int id : group.items) {
            const std::optional<QImage> picture = loadPicture(Items, id);
            ASSERT_TRUE(picture) << id;
            if (!colour)
                colour = tileColour(*picture);
            EXPECT_EQ(tileColour(*picture), *colour) << group.profession << ": item " << id;
        }
        for (QRgb other : colours)
            EXPECT_NE(*colour, other) << group.profession << " looks like another profession";
        colours.push_back(*colour);
    }
}

TEST(ItemPictures, PicturesThatDifferInOneFactLookDifferent) {
    struct Pair {
        const QString* library;
        int one;
        int other;
        const char* why;
    };
    const Pair pairs[] = {
        {&Items, 1, 4, "feet of a Mesmer and of a Necromancer"},
        {&Items, 1, 22, "feet and chest of a Mesmer"},
        {&Items, 22, 42, "chest and hands of a Mesmer"},
        {&Items, 154, 155, "Fire Staff and Water Staff (attribute emblem)"},
        {&Items, 147, 134, "staff and wand of Domination Magic"},
        {&Upgrades, 22, 48, "Mesmer rune of Fast Casting, minor and major"},
        {&Upgrades, 48, 74, "Mesmer rune of Fast Casting, major and superior"},
        {&Upgrades, 22, 30, "minor runes of a Mesmer and an Elementalist"},
        {&Upgrades, 1, 4, "Icy and Fiery Axe Haft"},
        {&Upgrades, 1, 5, "Icy Axe Haft and Icy Bowstring"},
        {&Upgrades, 127, 128, "Axe Grip and Bow Grip of Defense"},
        {&Upgrades, 290, 291, "Survivor and Radiant Insignia"},
        {&Upgrades, 278, 325, "two inscriptions of other effects"},
    };
    for (const Pair& pair : pairs) {
        const bool upgrades = pair.library == &Upgrades;
        const std::optional<QImage> one =
            upgrades ? upgradePicture(pair.one) : loadPicture(*pair.library, pair.one);
        const std::optional<QImage> other =
            upgrades ? upgradePicture(pair.other) : loadPicture(*pair.library, pair.other);
        ASSERT_TRUE(one && other) << pair.why;
        EXPECT_NE(*one, *other) << pair.why;
    }
}
