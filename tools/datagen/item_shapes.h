#pragma once

#include <QPainterPath>
#include <QString>
#include <vector>

namespace tessel::datagen {

// The kinds of equipment a picture shows: the armour pieces by slot, the
// weapons and the off-hand items.
enum class ItemKind {
    Helmet,
    Chest,
    Gloves,
    Leggings,
    Boots,
    Axe,
    Bow,
    Daggers,
    Hammer,
    Scythe,
    Spear,
    Staff,
    Sword,
    Wand,
    Shield,
    Focus,
    Unknown,
};

// The kind of an item type code of the item table (AT axe ... FE feet);
// Unknown for any other code.
ItemKind itemKindOfTypeCode(const QString& typeCode);

// What a part of an item is made of; the pictures give each its own colours.
enum class Material {
    Steel,
    Gold,
    Wood,
    Leather,
    Cloth,
    Gem, // coloured like the picture's profession
    Dark,
    String,
};

struct ItemPart {
    QPainterPath path;
    Material material;
};

// An item drawn in a 100 x 100 box, as layers of filled parts: each layer is
// outlined as a whole and covers the layers before it. Long weapons lie
// diagonally, the tip at the upper right.
struct ItemShape {
    std::vector<std::vector<ItemPart>> layers;
};

const ItemShape& itemShapeOf(ItemKind kind);

// Outlines of the upgrade pictures, in the same box.
QPainterPath runeStonePath();
QPainterPath insigniaBadgePath();

} // namespace tessel::datagen
