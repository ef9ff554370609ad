#pragma once

#include "equipment_list.h"
#include "glyphs.h"
#include "item_shapes.h"

#include <QColor>
#include <QImage>
#include <QString>

namespace tessel::datagen {

// What an item picture shows: the item on a tile of its profession's colour,
// with the emblem of its attribute (weapons, off-hand items, headgear).
struct ItemLook {
    ItemKind kind = ItemKind::Unknown;
    int profession = 0;
    int attribute = NoAttribute;
    static constexpr int NoAttribute = -100;
};

// An armour piece has its profession; a weapon or off-hand item takes the
// profession of the attribute it requires.
ItemLook lookOfItem(const ItemFacts& item, const AttributeIndex& attributes);

// 64 x 64 with a transparent background around the tile.
QImage drawItemPicture(const ItemLook& look);
// The picture of the "previous item" a slot can hold: 64 x 64, transparent around.
QImage drawPreviousItemPicture();

enum class UpgradeKind { Rune, Insignia, Inscription, Prefix, Suffix, Unknown };

// What an upgrade picture shows.
struct UpgradeLook {
    UpgradeKind kind = UpgradeKind::Unknown;
    int grade = 1;                       // runes: 1 minor, 2 major, 3 superior
    int profession = 0;                  // runes and insignia
    ItemKind weapon = ItemKind::Unknown; // weapon prefixes and suffixes
    Glyph emblem = Glyph::Star;          // what the upgrade does
    QColor colour;                       // the emblem's colour
    QString letter;                      // insignia: the first letter of its name
};

// Runes and insignia take the profession they apply to; the emblem comes from
// the first line of the effects (an attribute's emblem for "<attribute> +n").
UpgradeLook lookOfUpgrade(const UpgradeFacts& upgrade, const AttributeIndex& attributes);

// 64 x 64 on a transparent background: a rune stone, an insignia badge, an
// inscription scroll, or a plate with the weapon (square for a prefix, round
// for a suffix).
QImage drawUpgradePicture(const UpgradeLook& look);

} // namespace tessel::datagen
