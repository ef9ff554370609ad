#pragma once

#include <QPainterPath>

namespace tessel::datagen {

// Emblems drawn on skill pictures and overlay badges. Each is a filled outline
// in a 100 x 100 box.
enum class Glyph {
    Flame,
    Drop,
    Bolt,
    Mountain,
    Crystal,
    Cross,
    Sun,
    Shield,
    Halo,
    Star,
    Burst,
    Axe,
    Hammer,
    Sword,
    Dagger,
    Bow,
    Spear,
    Scythe,
    Paw,
    Leaf,
    Target,
    Skull,
    Moon,
    Eye,
    Crown,
    Hourglass,
    Spiral,
    Hexagon,
    Souls,
    Spirit,
    Heart,
    Ring,
    Flag,
    Chevron,
    Wind,
    Wave,
    Gear,
    Note,
    Echo,
    Sparkle,
    TwinSparkle,
    Exclaim,
    Rune,
    Arrowhead,
    Spikes,
    Well,
    Box,
    EnchantedBlade,
    Question,
};

QPainterPath glyphPath(Glyph glyph);
// The glyph's outline fitted into a box.
QPainterPath glyphIn(Glyph glyph, const QRectF& box);

// The emblem of an attribute (the game's attribute ids, title tracks -2 to -9);
// false when the attribute has none of its own.
bool attributeGlyph(int attribute, Glyph& glyph);
// The emblem of a skill type (the game's skill type ids 0 to 34).
Glyph skillTypeGlyph(int type);

} // namespace tessel::datagen
