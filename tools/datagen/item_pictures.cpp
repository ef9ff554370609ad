/*
 * Turns item and upgrade facts into small looks and paints each look as a transparent 64 x 64
 * picture. lookOfItem and lookOfUpgrade pick the kind, profession, emblem, colour and letter;
 * drawItemPicture, drawPreviousItemPicture and drawUpgradePicture paint from those looks alone.
 * Every draw call follows the same order: newPicture, a QPainter on it, then paintBegin, so all
 * later coordinates are in a 100 x 100 box. Shapes are built in layers: a shadow first, then a
 * wide dark stroke, then the fill over it, so only the outer half of each stroke shows as a rim.
 */
#include "item_pictures.h"

#include "letters.h"
#include "paths.h"
#include "pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <cmath>
#include <numbers>

namespace tessel::datagen {

namespace {

// Every picture is drawn in a 100 x 100 box laid over its 64 x 64 pixels.
constexpr double Scale = 0.64;
// The near-black, slightly translucent ink of every heavy outline, rim and badge border.
const QColor Ink(20, 18, 22, 235);

QImage newPicture() {
    // Drawn premultiplied, Qt's own format for blending: on plain ARGB32 a
    // gradient's edge pixels came out a level apart from run to run.
    QImage picture(64, 64, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before anything is blended onto it.
    picture.fill(Qt::transparent);
    return picture;
}

void paintBegin(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    // 0.64 maps the 100-unit box onto 64 pixels (100 × 0.64 = 64); every coordinate below is in
    // those units.
    painter.scale(Scale, Scale);
}

// Round caps and joins keep wide outlines smooth at the sharp corners of shapes.
QPen outline(const QColor& colour, double width) {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QLinearGradient shadeGradient(const QRectF& box, const QColor& light, const QColor& dark) {
    // Runs from top left to bottom right, so the light colour sits where the shared light falls.
    QLinearGradient shade(box.topLeft(), box.bottomRight());
    shade.setColorAt(0, light);
    shade.setColorAt(1, dark);
    return shade;
}

// The colour of a gem set in a weapon or focus: a light shade of the profession.
QColor gemColour(int profession) {
    // Profession 0 gets a fixed light blue; any other profession lightens its own colour by a
    // factor of 1.65.
    return profession == 0 ? QColor(0x78, 0xbc, 0xec) : professionColour(profession).lighter(165);
}

// Each gradient spans the part's own bounding box, so small and large parts shade the same way.
QBrush materialBrush(Material material, const QRectF& box, int profession) {
    switch (material) {
    case Material::Steel:
        return shadeGradient(box, QColor(0xf6, 0xf8, 0xfb), QColor(0x9c, 0xa5, 0xb2));
    case Material::Gold:
        return shadeGradient(box, QColor(0xff, 0xec, 0xa4), QColor(0xc0, 0x86, 0x18));
    case Material::Wood:
        return shadeGradient(box, QColor(0xc0, 0x88, 0x52), QColor(0x70, 0x44, 0x22));
    case Material::Leather:
        return shadeGradient(box, QColor(0x9a, 0x66, 0x3c), QColor(0x52, 0x32, 0x1a));
    case Material::Cloth:
        return shadeGradient(box, QColor(0xf2, 0xe8, 0xce), QColor(0xbc, 0xa4, 0x74));
    case Material::Gem: {
        const QColor gem = gemColour(profession);
        // Off-centre glint, e.g. a 20 x 40 box at (10, 10) gives a centre of (17, 22) and a radius
        // of 30.
        QRadialGradient glow(box.left() + box.width() * 0.35, box.top() + box.height() * 0.3,
                             std::max(box.width(), box.height()) * 0.75);
        glow.setColorAt(0, QColor(255, 255, 255));
        glow.setColorAt(0.3, gem);
        glow.setColorAt(1, gem.darker(190));
        return glow;
    }
    case Material::Dark:
        return QColor(0x2a, 0x2a, 0x30, 200);
    case Material::String:
        return QColor(0xf4, 0xee, 0xdc);
    }
    // Reached only for a value outside the listed materials.
    return QColor(Qt::gray);
}

void paintShadow(QPainter& painter, const QPainterPath& path) {
    // Offset down and to the right, away from the upper-left light, as a fixed translucent black.
    painter.fillPath(path.translated(2.2, 3), QColor(0, 0, 0, 85));
}

// An item's parts: each layer gets a shadow and a dark outline, then its parts
// are filled by material, each with a faint edge of its own.
void paintItem(QPainter& painter, ItemKind kind, const QTransform& place, int profession) {
    // Later layers paint over earlier ones, their shadows included, so a layer only shades what
    // lies beneath it.
    for (const auto& layer : itemShapeOf(kind).layers) {
        QPainterPath whole;
        // Winding fill keeps overlapping parts inside the union instead of cancelling out as
        // odd-even would.
        whole.setFillRule(Qt::WindingFill);
        for (const ItemPart& part : layer) {
            // Dark parts add no shadow or heavy outline; they are only filled, in part order, over
            // whatever comes before them.
            if (part.material != Material::Dark)
                whole.addPath(place.map(part.path));
        }
        paintShadow(painter, whole);
        // Drawn before the fills, so only about 2.5 of the 5 units stay visible outside the shape.
        painter.strokePath(whole, outline(Ink, 5));
        for (const ItemPart& part : layer) {
            const QPainterPath path = place.map(part.path);
            painter.fillPath(path, materialBrush(part.material, path.boundingRect(), profession));
            if (part.material != Material::Dark)
                painter.strokePath(path, outline(QColor(20, 18, 22, 120), 1.4));
        }
    }
}

void paintTile(QPainter& painter, const QColor& base) {
    QPainterPath tile;
    // Inset 2 units so the 2.6-wide border drawn last still fits inside the picture.
    tile.addRoundedRect(QRectF(2, 2, 96, 96), 15, 15);
    QLinearGradient shade(0, 0, 100, 100);
    shade.setColorAt(0, base.lighter(145));
    shade.setColorAt(0.5, base);
    shade.setColorAt(1, base.darker(175));
    painter.fillPath(tile, shade);
    // A soft white highlight around (26, 18) that fades to nothing, adding to the diagonal shade.
    QRadialGradient light(QPointF(26, 18), 62);
    light.setColorAt(0, QColor(255, 255, 255, 70));
    light.setColorAt(1, QColor(255, 255, 255, 0));
    painter.fillPath(tile, light);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, 60), 1.6));
    painter.drawRoundedRect(QRectF(5.5, 5.5, 89, 89), 12, 12);
    // The border goes last so it lies over both gradient fills.
    painter.setPen(QPen(base.darker(300), 2.6));
    painter.drawPath(tile);
}

// A round badge in the lower right corner with an emblem, like the overlays
// of the skill pictures.
void paintBadge(QPainter& painter, Glyph glyph, const QColor& base, const QPointF& centre, double radius) {
    // The gradient centre is moved up and left by 0.4 and 0.45 of the radius, giving the badge its
    // upper-left light.
    QRadialGradient fill(centre - QPointF(radius * 0.4, radius * 0.45), radius * 1.3);
    fill.setColorAt(0, base.lighter(150));
    fill.setColorAt(1, base.darker(150));
    painter.setPen(QPen(Ink, 2.6));
    painter.setBrush(fill);
    painter.drawEllipse(centre, radius, radius);
    painter.setPen(QPen(QColor(255, 255, 255, 100), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, radius - 2.8, radius - 2.8);
    // The emblem fills a square of side 1.36 × radius; at radius 15.5 around (79, 79) that spans
    // about 68.5 to 89.5.
    const double half = radius * 0.68;
    painter.fillPath(glyphIn(glyph, QRectF(centre.x() - half, centre.y() - half, 2 * half, 2 * half)),
                     QColor(255, 255, 255));
}

// An emblem drawn light with a dark rim, so it stands out on any colour.
void paintRimmedPath(QPainter& painter, const QPainterPath& path, const QColor& fill, double rim) {
    paintShadow(painter, path);
    // The rim is stroked before the fill, so only its outer half, rim / 2 wide, shows.
    painter.strokePath(path, outline(Ink, rim));
    painter.fillPath(path, fill);
}

QPainterPath returnArrow() {
    // A circular arrow turning back: from five o'clock up over the top and down
    // to eight o'clock, where its head points on.
    const QPointF centre(52, 52);
    const double radius = 25;
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    // Qt arc angles count from three o'clock, anticlockwise; -60 degrees is five o'clock, and 265
    // more ends at 205 degrees, near eight.
    const double start = -60;
    const double sweep = 265;
    QPainterPath arc;
    arc.arcMoveTo(box, start);
    arc.arcTo(box, start, sweep);
    const double end = (start + sweep) * std::numbers::pi / 180;
    // The minus on the sine turns the upward angle into Qt's downward y; at 205 degrees the end
    // point is about (29.3, 62.6).
    const QPointF at = centre + radius * QPointF(std::cos(end), -std::sin(end));
    // The derivative of the arc's position, so it points the way the arc turns; at 205 degrees it
    // is about (0.42, 0.91), down and slightly right.
    const QPointF along(-std::sin(end), -std::cos(end)); // the direction the arc runs on
    const QPointF across(std::cos(end), -std::sin(end));
    const QPainterPath head =
        polygonPath({at + 15 * along, at + 15 * across - 2 * along, at - 15 * across - 2 * along});
    // A flat cap ends the shaft exactly at the arc end, with no round bulge beside the head.
    return unite({stroke(arc, 11, Qt::FlatCap), head});
}

struct Effect {
    Glyph glyph;
    QColor colour;
};

// The emblem of what an upgrade does, from the first line of its effects.
Effect effectOf(const QString& stats, const AttributeIndex& attributes) {
    // Only the text before the first '|' counts.
    QString line = stats.section(u'|', 0, 0).trimmed();
    if (line.startsWith(QStringLiteral("TEILSPEZIFISCH_")))
        line = line.mid(15);
    if (line.startsWith(QStringLiteral("SCHADEN_"))) {
        // The damage type is the word right after the 8-character prefix, e.g. "SCHADEN_Fire 5"
        // gives "Fire" and the flame; any other type gets the grey burst.
        const QString type = line.mid(8).section(u' ', 0, 0);
        if (type == u"Cold")
            return {Glyph::Crystal, QColor(0x3c, 0x8c, 0xd4)};
        if (type == u"Lightning")
            return {Glyph::Bolt, QColor(0xc8, 0xa2, 0x14)};
        if (type == u"Fire")
            return {Glyph::Flame, QColor(0xd4, 0x48, 0x1c)};
        if (type == u"Earth")
            return {Glyph::Mountain, QColor(0x8c, 0x6a, 0x3a)};
        return {Glyph::Burst, QColor(0x8a, 0x8e, 0x96)};
    }
    const auto attribute = attributes.find(line.section(QStringLiteral(" +"), 0, 0));
    // The lookup key is the text before " +", e.g. "Fire Magic +1" gives "Fire Magic"; the
    // contains check stops a line without " +" from matching a bare attribute name.
    if (attribute != attributes.end() && line.contains(QStringLiteral(" +"))) {
        // Star is the emblem kept if attributeGlyph leaves the glyph unchanged.
        Glyph glyph = Glyph::Star;
        attributeGlyph(attribute->second.id, glyph);
        return {glyph, professionColour(attribute->second.profession)};
    }

    // Matching below is lower case and by substring anywhere in the line.
    const QString text = line.toLower();
    const auto has = [&text](const char16_t* word) { return text.contains(QString::fromUtf16(word)); };
    // Conditions: spikes where the upgrade lengthens them on foes, a cross where
    // it shortens them on the wearer.
    struct Condition {
        const char16_t* word;
        QColor colour;
    };
    static const Condition conditions[] = {
        {u"bleeding", QColor(0xb4, 0x28, 0x28)},   {u"crippled", QColor(0x86, 0x56, 0xb0)},
        {u"deep wound", QColor(0x7c, 0x1f, 0x3a)}, {u"poison", QColor(0x4e, 0x94, 0x26)},
        {u"dazed", QColor(0x4a, 0x6a, 0xc0)},      {u"weakness", QColor(0x7a, 0x6a, 0x58)},
        {u"blind", QColor(0x46, 0x50, 0x5c)},      {u"disease", QColor(0x7a, 0x8a, 0x20)},
    };
    // The first condition in table order wins, and conditions are tested before any keyword, so a
    // line with both "poison" and "armor" gets the poison emblem.
    for (const Condition& condition : conditions) {
        if (has(condition.word))
            return {has(u"on foes") ? Glyph::Spikes : Glyph::Cross, condition.colour};
    }
    struct Keyword {
        const char16_t* word;
        Glyph glyph;
        QColor colour;
    };
    // Since matching is by substring and the first hit wins, a longer phrase must come before any
    // shorter word it contains, e.g. "armor penetration" before "armor" and "energy gain" before
    // "energy".
    static const Keyword keywords[] = {
        {u"adrenaline", Glyph::Burst, QColor(0xd0, 0x6a, 0x18)},
        {u"armor penetration", Glyph::Arrowhead, QColor(0x62, 0x72, 0x84)},
        {u"life stealing", Glyph::Drop, QColor(0x9a, 0x14, 0x26)},
        {u"energy gain", Glyph::Crystal, QColor(0x2c, 0x6c, 0xcc)},
        {u"casting time", Glyph::Hourglass, QColor(0x22, 0x94, 0x86)},
        {u"recharge", Glyph::Spiral, QColor(0x6a, 0x4a, 0xb0)},
        {u"enchantments last", Glyph::Sparkle, QColor(0x36, 0x78, 0xd0)},
        {u"item's attribute", Glyph::Chevron, QColor(0xc0, 0x8c, 0x18)},
        {u"damage +", Glyph::Burst, QColor(0xbe, 0x38, 0x28)},
        {u"received physical damage", Glyph::Shield, QColor(0x58, 0x6c, 0x84)},
        {u"elemental", Glyph::Shield, QColor(0x26, 0x86, 0x9c)},
        {u"armor", Glyph::Shield, QColor(0x64, 0x74, 0x88)},
        {u"health", Glyph::Heart, QColor(0xbe, 0x2e, 0x40)},
        {u"energy", Glyph::Crystal, QColor(0x2c, 0x6c, 0xcc)},
    };
    for (const Keyword& keyword : keywords) {
        if (has(keyword.word))
            return {keyword.glyph, keyword.colour};
    }
    // Neither type, attribute, condition nor keyword matched: a neutral grey star.
    return {Glyph::Star, QColor(0x84, 0x88, 0x90)};
}

QColor gradeColour(int grade) {
    // Grade 2 is purple and 3 is gold; 1 and every other value fall to blue.
    switch (grade) {
    case 2:
        return QColor(0xb0, 0x6c, 0xf4);
    case 3:
        return QColor(0xf4, 0xc0, 0x28);
    default:
        return QColor(0x62, 0xaa, 0xf4);
    }
}

void paintRune(QPainter& painter, const UpgradeLook& look) {
    const QPainterPath stone = runeStonePath();
    const QColor base = professionColour(look.profession);
    paintShadow(painter, stone);
    // Stroked at 11 before the fill, leaving a 5.5-wide dark rim outside the stone, with the
    // grade-coloured ring laid over the fill edge after it.
    painter.strokePath(stone, outline(Ink, 11));
    QLinearGradient shade(10, 4, 90, 96);
    shade.setColorAt(0, base.lighter(160));
    shade.setColorAt(0.55, base);
    shade.setColorAt(1, base.darker(170));
    painter.fillPath(stone, shade);
    painter.strokePath(stone, outline(gradeColour(look.grade), 5.5));
    paintRimmedPath(painter, glyphIn(look.emblem, QRectF(27, 22, 46, 46)), QColor(0xff, 0xfb, 0xec), 4);
    // One to three stones below the emblem tell the grade at the larger sizes.
    for (int k = 0; k < look.grade; ++k) {
        // Centres the dots 12 apart around x = 50: grade 3 gives 38, 50, 62; grade 2 gives 44, 56;
        // grade 1 gives 50; grade 0 draws none.
        const QPointF at(50 + (k - (look.grade - 1) / 2.0) * 12, 81);
        painter.setPen(QPen(Ink, 1.8));
        painter.setBrush(gradeColour(look.grade).lighter(115));
        painter.drawEllipse(at, 4.2, 4.2);
    }
}

void paintLetter(QPainter& painter, const QString& letter, const QPointF& centre, double capHeight) {
    const StrokeText text = layOutLetters(letter, 2.6);
    // The laid-out path is treated as 10 units tall, e.g. a cap height of 38 scales it by 3.8;
    // half the scaled width shifts it left to centre it.
    const double scale = capHeight / 10;
    const QPainterPath path = QTransform()
                                  .translate(centre.x() - text.width * scale / 2, centre.y() - capHeight / 2)
                                  .scale(scale, scale)
                                  .map(text.path);
    // The 13-wide dark stroke under a 7-wide light one leaves a 3-unit dark edge on each side of
    // every letter stroke.
    painter.strokePath(path, outline(Ink, 13));
    painter.strokePath(path, outline(QColor(0xff, 0xfb, 0xf0), 7));
}

void paintInsignia(QPainter& painter, const UpgradeLook& look) {
    const QPainterPath badge = insigniaBadgePath();
    const QColor base = professionColour(look.profession);
    paintShadow(painter, badge);
    painter.strokePath(badge, outline(Ink, 11));
    QLinearGradient shade(10, 3, 90, 97);
    shade.setColorAt(0, base.lighter(150));
    shade.setColorAt(0.5, base);
    shade.setColorAt(1, base.darker(170));
    painter.fillPath(badge, shade);
    // Light at both ends and dark in the middle, so the gold rim seems to catch light at two
    // corners.
    QLinearGradient gold(0, 0, 100, 100);
    gold.setColorAt(0, QColor(0xff, 0xec, 0x9a));
    gold.setColorAt(0.5, QColor(0xd8, 0xa0, 0x24));
    gold.setColorAt(1, QColor(0xff, 0xde, 0x74));
    painter.strokePath(badge, QPen(QBrush(gold), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    paintLetter(painter, look.letter, QPointF(50, 46), 38);
}

void paintInscription(QPainter& painter, const UpgradeLook& look) {
    const QPainterPath sheet = roundedRect(20, 12, 60, 74, 2);
    const QPainterPath top = roundedRect(11, 4, 78, 16, 8);
    const QPainterPath bottom = roundedRect(11, 78, 78, 16, 8);
    // The union is shadowed and outlined once, so the sheet and both rolls share one unbroken
    // outer rim.
    const QPainterPath whole = unite({sheet, top, bottom});
    paintShadow(painter, whole);
    painter.strokePath(whole, outline(Ink, 8));
    painter.fillPath(sheet,
                     shadeGradient(sheet.boundingRect(), QColor(0xfa, 0xf1, 0xd6), QColor(0xd4, 0xbe, 0x8c)));
    for (const QPainterPath& roll : {top, bottom}) {
        // Each roll gets its own top-to-bottom gradient from its own bounds, so it shades like a
        // cylinder.
        QLinearGradient shade(0, roll.boundingRect().top(), 0, roll.boundingRect().bottom());
        shade.setColorAt(0, QColor(0xf0, 0xe0, 0xb4));
        shade.setColorAt(1, QColor(0xa0, 0x80, 0x4a));
        painter.fillPath(roll, shade);
        painter.strokePath(roll, outline(QColor(20, 18, 22, 150), 2));
    }
    painter.setPen(outline(QColor(0x7a, 0x5c, 0x36), 4.5));
    painter.drawLine(QPointF(30, 32), QPointF(70, 32));
    painter.drawLine(QPointF(30, 45), QPointF(70, 45));
    // The last line is shorter, like the end of a paragraph.
    painter.drawLine(QPointF(30, 58), QPointF(52, 58));
    paintBadge(painter, look.emblem, look.colour, QPointF(70, 70), 18);
}

void paintPlate(QPainter& painter, const UpgradeLook& look) {
    const QPainterPath plate =
        look.kind == UpgradeKind::Prefix ? roundedRect(5, 5, 90, 90, 18) : circle(50, 50, 45.5);
    paintShadow(painter, plate);
    painter.strokePath(plate, outline(Ink, 8));
    QLinearGradient shade(5, 5, 95, 95);
    shade.setColorAt(0, look.colour.lighter(150));
    shade.setColorAt(0.5, look.colour);
    shade.setColorAt(1, look.colour.darker(170));
    painter.fillPath(plate, shade);
    painter.strokePath(plate, outline(QColor(0xe4, 0xe8, 0xee, 210), 3.5));
    // Maps a point p to 46 + 0.68 × (p − 50), so the item's 0 to 100 box becomes 12 to 80 and
    // leaves the lower right for the badge.
    const QTransform place = QTransform().translate(46, 46).scale(0.68, 0.68).translate(-50, -50);
    // Profession 0 makes any gem in the weapon the fixed light blue.
    paintItem(painter, look.weapon, place, 0);
    paintBadge(painter, look.emblem, look.colour, QPointF(76, 76), 17);
}

} // namespace

ItemLook lookOfItem(const ItemFacts& item, const AttributeIndex& attributes) {
    ItemLook look;
    look.kind = itemKindOfTypeCode(item.typeCode);
    look.profession = item.profession;
    const auto attribute = attributes.find(item.attribute);
    if (attribute != attributes.end()) {
        look.attribute = attribute->second.id;
        // The attribute's profession is used only when the item names none (0).
        if (look.profession == 0)
            look.profession = attribute->second.profession;
    }
    return look;
}

QImage drawItemPicture(const ItemLook& look) {
    QImage picture = newPicture();
    QPainter painter(&picture);
    paintBegin(painter);
    const QColor base = professionColour(look.profession);
    paintTile(painter, base);
    Glyph emblem = Glyph::Star;
    // Without an attribute, or when attributeGlyph returns false, no badge is drawn.
    const bool badge = look.attribute != ItemLook::NoAttribute && attributeGlyph(look.attribute, emblem);
    // The item fills the tile; armour leaves room for the badge in the corner.
    const bool armour = look.kind <= ItemKind::Boots;
    // Armour shrinks to 0.74 around (48, 47), filling about 11 to 85; other items use 0.84 around
    // (47, 47), filling about 5 to 89.
    const QTransform place = armour ? QTransform().translate(48, 47).scale(0.74, 0.74).translate(-50, -50)
                                    : QTransform().translate(47, 47).scale(0.84, 0.84).translate(-50, -50);
    paintItem(painter, look.kind, place, look.profession);
    if (badge)
        paintBadge(painter, emblem, base, QPointF(79, 79), 15.5);
    return picture;
}

QImage drawPreviousItemPicture() {
    QImage picture = newPicture();
    QPainter painter(&picture);
    paintBegin(painter);
    // The return picture uses the colour of profession 0 and has no item or badge.
    paintTile(painter, professionColour(0));
    paintRimmedPath(painter, returnArrow(), QColor(0xfc, 0xfc, 0xfa), 5);
    return picture;
}

UpgradeLook lookOfUpgrade(const UpgradeFacts& upgrade, const AttributeIndex& attributes) {
    UpgradeLook look;
    const QString& type = upgrade.type;
    if (type == u"KE" || type == u"HE" || type == u"UE") {
        look.kind = UpgradeKind::Rune;
        // KE, HE and UE are runes of grade 1, 2 and 3; other codes leave the grade unset here.
        look.grade = type == u"KE" ? 1 : type == u"HE" ? 2 : 3;
    } else if (type == u"BG") {
        look.kind = UpgradeKind::Insignia;
    } else if (type == u"IT") {
        look.kind = UpgradeKind::Inscription;
    } else if (type == u"PX") {
        look.kind = UpgradeKind::Prefix;
    } else if (type == u"SX") {
        look.kind = UpgradeKind::Suffix;
    }
    bool isNumber = false;
    // appliesTo is read both ways: a number from 0 to 10 is a profession, and the same text is
    // also passed on as a weapon type code.
    const int profession = upgrade.appliesTo.toInt(&isNumber);
    // Text that is not a number, or a number outside 0 to 10, falls back to profession 0.
    look.profession = isNumber && profession >= 0 && profession <= 10 ? profession : 0;
    look.weapon = itemKindOfTypeCode(upgrade.appliesTo);
    const Effect effect = effectOf(upgrade.stats, attributes);
    look.emblem = effect.glyph;
    look.colour = effect.colour;
    // The name part is preferred; when it is empty the full name is used, and left(1) keeps only
    // the first initial, or nothing when there is none.
    look.letter = initialsOf(upgrade.namePart.isEmpty() ? upgrade.name : upgrade.namePart).left(1);
    return look;
}

QImage drawUpgradePicture(const UpgradeLook& look) {
    QImage picture = newPicture();
    QPainter painter(&picture);
    paintBegin(painter);
    switch (look.kind) {
    case UpgradeKind::Rune:
        paintRune(painter, look);
        break;
    case UpgradeKind::Insignia:
        paintInsignia(painter, look);
        break;
    case UpgradeKind::Inscription:
        paintInscription(painter, look);
        break;
    case UpgradeKind::Prefix:
    // Prefixes and suffixes share one plate painter, which picks the square or round shape itself.
    case UpgradeKind::Suffix:
        paintPlate(painter, look);
        break;
    case UpgradeKind::Unknown:
        // An unknown kind gets a question-mark badge of radius 44, filling about 6 to 94 of the
        // box.
        paintBadge(painter, Glyph::Question, professionColour(0), QPointF(50, 50), 44);
        break;
    }
    return picture;
}

} // namespace tessel::datagen
