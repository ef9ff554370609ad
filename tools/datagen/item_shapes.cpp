/*
 * Builds the vector outlines behind the equipment pictures: each kind of item becomes layers of
 * filled parts, each part a QPainterPath tagged with a Material and drawn in a 100 x 100 box.
 * itemShapeOf is the entry point. It calls build once per kind and keeps the result, so callers
 * get a reference into that cache. build takes a kind's parts from one of the part functions, and
 * weapons pass through turned and fitted so they lie tilted and fill a chosen rectangle.
 * itemKindOfTypeCode turns the item table's type codes into the kinds build understands, and the
 * two upgrade outlines share the same box.
 */
#include "item_shapes.h"

#include "paths.h"

#include <QTransform>
#include <algorithm>
#include <map>

namespace tessel::datagen {

namespace {

using Layer = std::vector<ItemPart>;

// A weapon is drawn standing, tip up; this turns it around the box's centre
// (clockwise, in degrees).
Layer turned(Layer layer, double angle) {
    // Qt applies these steps to points in reverse order. A point is first moved so that (50, 50)
    // becomes the origin, then rotated, then moved back, so the turn is about the box's centre
    // rather than its corner. The layer is taken by value and each part's path is replaced by its
    // mapped copy.
    const QTransform turn = QTransform().translate(50, 50).rotate(angle).translate(-50, -50);
    for (ItemPart& part : layer)
        part.path = turn.map(part.path);
    return layer;
}

// Scales and moves a shape so that it fills the box, centred in it.
ItemShape fitted(ItemShape shape, const QRectF& box) {
    // The bounds start null, and QRectF::united returns the other rectangle when one is null, so
    // the first part seeds the union of every part in every layer.
    QRectF bounds;
    for (const Layer& layer : shape.layers) {
        for (const ItemPart& part : layer)
            bounds = bounds.united(part.path.boundingRect());
    }
    // Taking the smaller ratio keeps the proportions. Bounds 50 wide and 100 tall in the 94 x 94
    // box give min(1.88, 0.94) = 0.94, so the height fills the box and the width becomes 47, with
    // equal gaps on either side.
    const double scale = std::min(box.width() / bounds.width(), box.height() / bounds.height());
    // Read right to left for a point: move the bounds' centre to the origin, scale evenly, then
    // move to the box's centre, so the shape is centred in the box.
    const QTransform fit = QTransform()
                               .translate(box.center().x(), box.center().y())
                               .scale(scale, scale)
                               .translate(-bounds.center().x(), -bounds.center().y());
    for (Layer& layer : shape.layers) {
        for (ItemPart& part : layer)
            part.path = fit.map(part.path);
    }
    return shape;
}

// Long weapons lie diagonally across the whole box, tip at the upper right.
ItemShape diagonal(Layer layer) {
    // The box leaves a 3-unit margin inside the 100 x 100 picture. The result has a single layer,
    // so the whole weapon is outlined together.
    return fitted({{turned(std::move(layer), 45)}}, QRectF(3, 3, 94, 94));
}

Layer sword() {
    // Each part overlaps the next along the length. The blade ends at y 64, inside the guard (63
    // to 71). The grip (70 to 87) starts inside the guard, and the pommel (85 to 97) covers the
    // grip's end, so no gaps show.
    return {{polygonPath({{50, 4}, {57.5, 13}, {57.5, 64}, {42.5, 64}, {42.5, 13}}), Material::Steel},
            {stroke(line({{50, 16}, {50, 58}}), 2.2), Material::Dark},
            {roundedRect(30, 63, 40, 8, 3), Material::Gold},
            {roundedRect(45.5, 70, 9, 17, 2), Material::Leather},
            {circle(50, 91, 6), Material::Gold}};
}

// The axe's blade, the scythe's blade and the bow's belly lie on the left: laid
// diagonally they reach into the free upper left of the picture.
Layer axe() {
    QPainterPath blade;
    blade.moveTo(48, 14);
    blade.lineTo(36, 18);
    blade.cubicTo(28, 12, 20, 6, 14, 2);
    blade.cubicTo(4, 18, 4, 40, 14, 56);
    blade.cubicTo(20, 50, 28, 44, 36, 40);
    blade.lineTo(48, 42);
    blade.closeSubpath();
    return {{roundedRect(45.5, 4, 9, 94, 4), Material::Wood},
            {blade, Material::Steel},
            {roundedRect(52, 18, 11, 20, 3), Material::Steel},
            {roundedRect(44.5, 84, 11, 12, 3), Material::Leather}};
}

Layer hammer() {
    return {{roundedRect(45.5, 26, 9, 72, 4), Material::Wood},
            {roundedRect(14, 6, 72, 30, 5), Material::Steel},
            {roundedRect(41, 3, 18, 36, 3), Material::Gold},
            {roundedRect(44.5, 82, 11, 14, 3), Material::Leather}};
}

Layer spear() {
    // The head is one closed curve, mirrored about x = 50, from the tip at (50, 1) down to (50,
    // 42). The shaft starts at y 34, inside the head, so the socket band at 36 to 44 covers the
    // join.
    QPainterPath head;
    head.moveTo(50, 1);
    head.cubicTo(58, 10, 64, 20, 62, 28);
    head.lineTo(50, 42);
    head.lineTo(38, 28);
    head.cubicTo(36, 20, 42, 10, 50, 1);
    head.closeSubpath();
    return {{roundedRect(46.5, 34, 7, 64, 3), Material::Wood},
            {head, Material::Steel},
            {roundedRect(43.5, 36, 13, 8, 2), Material::Gold},
            {roundedRect(45, 88, 10, 9, 2), Material::Gold}};
}

Layer scythe() {
    // A crescent closed from (53, 6) out to the left edge at x 0 and back to (53, 24), so it hooks
    // off the top of the haft to the left.
    QPainterPath blade;
    blade.moveTo(53, 6);
    blade.cubicTo(30, 0, 10, 10, 0, 38);
    blade.cubicTo(16, 24, 32, 20, 53, 24);
    blade.closeSubpath();
    return {{roundedRect(45.5, 4, 9, 94, 4), Material::Wood},
            {blade, Material::Steel},
            {roundedRect(52, 54, 15, 7, 3), Material::Wood},
            {roundedRect(43.5, 4, 13, 10, 3), Material::Gold}};
}

Layer staff() {
    // The ring and the gem share the centre (50, 15). A 5-wide stroke of a circle of radius 12.5
    // leaves a gold band whose inner edge lies at radius 10, which is the gem's own radius.
    return {{roundedRect(45.5, 24, 9, 74, 4), Material::Wood},
            {stroke(circle(50, 15, 12.5), 5), Material::Gold},
            {roundedRect(43, 25, 14, 7, 3), Material::Gold},
            {circle(50, 15, 10), Material::Gem}};
}

Layer wand() {
    return {{roundedRect(46, 42, 8, 50, 4), Material::Wood},
            {roundedRect(42, 37, 16, 9, 3), Material::Gold},
            {polygonPath({{50, 6}, {61, 23}, {50, 40}, {39, 23}}), Material::Gem},
            {roundedRect(44.5, 86, 11, 10, 3), Material::Gold}};
}

Layer bow() {
    // The limb is an open curve from (66, 3) to (66, 97), bowed to the left; it gets its body only
    // from stroke(limb, 9). The string at x 66 joins its ends, and the gold caps at y 4 and 96
    // cover the joins.
    QPainterPath limb;
    limb.moveTo(66, 3);
    limb.cubicTo(18, 18, 18, 82, 66, 97);
    return {{stroke(line({{66, 4}, {66, 96}}), 2.4), Material::String},
            {stroke(limb, 9), Material::Wood},
            {roundedRect(23, 39, 12, 22, 3), Material::Leather},
            {circle(65.5, 4, 4), Material::Gold},
            {circle(65.5, 96, 4), Material::Gold}};
}

Layer dagger() {
    // Blade, guard, grip and pommel run from y 22 to 86 along x = 50, the same axis the sword
    // uses, so turning about (50, 50) tips each dagger away from that centre line.
    return {{polygonPath({{50, 22}, {57.5, 33}, {56, 58}, {44, 58}, {42.5, 33}}), Material::Steel},
            {roundedRect(35, 57, 30, 7, 3), Material::Gold},
            {roundedRect(46, 63, 8, 14, 2), Material::Leather},
            {circle(50, 81, 5), Material::Gold}};
}

QPainterPath shieldOutline() {
    QPainterPath outline;
    outline.moveTo(50, 3);
    outline.cubicTo(62, 9, 78, 10, 90, 7);
    outline.lineTo(90, 40);
    outline.cubicTo(90, 68, 74, 86, 50, 97);
    outline.cubicTo(26, 86, 10, 68, 10, 40);
    outline.lineTo(10, 7);
    outline.cubicTo(22, 10, 38, 9, 50, 3);
    outline.closeSubpath();
    return outline;
}

Layer shieldLayer() {
    const QPainterPath outline = shieldOutline();
    // The face is the outline shrunk to 82% of its width and 84% of its height about (50, 49).
    // Subtracting the face from the outline leaves the steel rim, so the rim and the face never
    // overlap.
    const QPainterPath face =
        QTransform().translate(50, 49).scale(0.82, 0.84).translate(-50, -49).map(outline);
    // A cross of 12-wide bands spanning the whole box; intersecting it with the face below stops
    // the gold at the rim.
    const QPainterPath bands = unite({roundedRect(44, 0, 12, 100, 0), roundedRect(0, 34, 100, 12, 0)});
    return {{outline.subtracted(face), Material::Steel},
            {face, Material::Cloth},
            {bands.intersected(face), Material::Gold},
            {circle(50, 40, 10), Material::Steel}};
}

Layer focus() {
    return {{polygonPath({{34, 64}, {66, 64}, {58, 80}, {72, 95}, {28, 95}, {42, 80}}), Material::Gold},
            {circle(50, 40, 29), Material::Gem}};
}

Layer helmet() {
    QPainterPath outer;
    outer.moveTo(14, 62);
    outer.cubicTo(14, 24, 30, 6, 50, 6);
    outer.cubicTo(70, 6, 86, 24, 86, 62);
    outer.lineTo(86, 86);
    outer.quadTo(86, 95, 77, 95);
    outer.lineTo(23, 95);
    outer.quadTo(14, 95, 14, 86);
    outer.closeSubpath();
    // The opening is a slit from x 23 to 77 joined to a slot running from y 45 to 101. The helmet
    // ends at y 95, so subtracting this cuts the slot through the bottom edge.
    const QPainterPath opening = unite({roundedRect(23, 45, 54, 12, 5), roundedRect(43, 45, 14, 56, 4)});
    return {{outer.subtracted(opening), Material::Steel},
            {roundedRect(45, 3, 10, 38, 5), Material::Gold},
            {stroke(line({{17, 68}, {38, 68}}), 3), Material::Dark},
            {stroke(line({{62, 68}, {83, 68}}), 3), Material::Dark}};
}

Layer chest() {
    QPainterPath torso;
    torso.moveTo(32, 8);
    torso.quadTo(50, 24, 68, 8);
    torso.lineTo(86, 15);
    torso.quadTo(97, 21, 95, 34);
    torso.lineTo(91, 47);
    torso.lineTo(78, 45);
    torso.lineTo(77, 93);
    torso.quadTo(50, 99, 23, 93);
    torso.lineTo(22, 45);
    torso.lineTo(9, 47);
    torso.lineTo(5, 34);
    torso.quadTo(3, 21, 14, 15);
    torso.closeSubpath();
    QPainterPath collar;
    // The collar follows the torso's neckline, slightly wider, and is only stroked, 6 wide, so it
    // lies along the neck.
    collar.moveTo(31, 9);
    collar.quadTo(50, 26, 69, 9);
    // The belt spans x 21 to 79, wider than the torso at that height (its sides run near x 23 and
    // 77). Intersecting the belt with the torso trims it to the torso's sides.
    return {{torso, Material::Steel},
            {stroke(collar, 6), Material::Gold},
            {roundedRect(21, 70, 58, 10, 2).intersected(torso), Material::Leather},
            {stroke(line({{50, 28}, {50, 66}}), 2.4), Material::Dark}};
}

Layer gloves() {
    // The thumb is built upright with its base at the origin (y -32 to 0). It is turned 42 degrees
    // anticlockwise and then moved so its base sits at (31, 62) on the palm, leaning out to the
    // upper left.
    const QPainterPath thumb =
        QTransform().translate(31, 62).rotate(-42).map(roundedRect(-6.5, -32, 13, 32, 6.5));
    // Fingers, palm and thumb are united into one leather path, so they fill and outline as one
    // shape. The dark strokes at x 39, 50.5 and 62 fall in the 1-unit gaps between the four
    // fingers.
    return {{unite({roundedRect(28, 12, 10.5, 36, 5), roundedRect(39.5, 6, 10.5, 40, 5),
                    roundedRect(51, 8, 10.5, 38, 5), roundedRect(62.5, 16, 10.5, 32, 5),
                    roundedRect(27, 34, 46, 38, 9), thumb}),
             Material::Leather},
            {stroke(line({{39, 30}, {39, 44}}), 1.8), Material::Dark},
            {stroke(line({{50.5, 28}, {50.5, 44}}), 1.8), Material::Dark},
            {stroke(line({{62, 30}, {62, 44}}), 1.8), Material::Dark},
            {roundedRect(21, 70, 58, 26, 5), Material::Steel},
            {roundedRect(21, 67, 58, 8, 3), Material::Gold}};
}

Layer leggings() {
    // One polygon gives both legs, with the notch between them peaking at (50, 44).
    const QPainterPath legs =
        polygonPath({{23, 14}, {77, 14}, {83, 95}, {57, 95}, {50, 44}, {43, 95}, {17, 95}});
    return {{legs, Material::Cloth},
            {roundedRect(21, 5, 58, 14, 3), Material::Leather},
            {ellipse(24, 52, 17, 19), Material::Steel},
            {ellipse(59, 52, 17, 19), Material::Steel}};
}

Layer boots() {
    QPainterPath boot;
    boot.moveTo(42, 10);
    boot.lineTo(78, 10);
    boot.lineTo(80, 88);
    boot.lineTo(9, 88);
    boot.quadTo(7, 76, 18, 71);
    boot.lineTo(42, 61);
    boot.closeSubpath();
    return {{boot, Material::Leather},
            {roundedRect(7, 84, 76, 11, 4), Material::Dark},
            {roundedRect(38, 4, 44, 14, 4), Material::Steel},
            {stroke(line({{44, 40}, {76, 40}}), 2.4), Material::Gold}};
}

// Armour and off-hand items keep their drawn coordinates in a single layer. Weapons are turned and
// fitted, all but the daggers and the wand through diagonal.
ItemShape build(ItemKind kind) {
    switch (kind) {
    case ItemKind::Helmet:
        return {{helmet()}};
    case ItemKind::Chest:
        return {{chest()}};
    case ItemKind::Gloves:
        return {{gloves()}};
    case ItemKind::Leggings:
        return {{leggings()}};
    case ItemKind::Boots:
        return {{boots()}};
    case ItemKind::Axe:
        return diagonal(axe());
    case ItemKind::Bow:
        return diagonal(bow());
    // Two layers rather than one, so each dagger is outlined on its own. The second one, tipped to
    // +34 degrees, covers the first where they cross.
    case ItemKind::Daggers:
        // Two daggers crossed, blades up.
        return fitted({{turned(dagger(), -34), turned(dagger(), 34)}}, QRectF(6, 4, 88, 90));
    case ItemKind::Hammer:
        return diagonal(hammer());
    case ItemKind::Scythe:
        return diagonal(scythe());
    case ItemKind::Spear:
        return diagonal(spear());
    case ItemKind::Staff:
        return diagonal(staff());
    case ItemKind::Sword:
        return diagonal(sword());
    case ItemKind::Wand:
        // Shorter than a staff.
        return fitted({{turned(wand(), 45)}}, QRectF(14, 6, 78, 78));
    case ItemKind::Shield:
        return {{shieldLayer()}};
    case ItemKind::Focus:
        return {{focus()}};
    case ItemKind::Unknown:
        break;
    }
    // Unknown falls through to here, as does any value outside the listed cases: a steel disc of
    // radius 36 at the centre, one layer with one part.
    return {{{{circle(50, 50, 36), Material::Steel}}}};
}

} // namespace

ItemKind itemKindOfTypeCode(const QString& typeCode) {
    // Built on the first call. The lookup is an exact, case-sensitive match on the whole code, so
    // a lower-case or padded code gives Unknown.
    static const std::map<QString, ItemKind> kinds = {
        {QStringLiteral("KF"), ItemKind::Helmet}, {QStringLiteral("BT"), ItemKind::Chest},
        {QStringLiteral("HE"), ItemKind::Gloves}, {QStringLiteral("BE"), ItemKind::Leggings},
        {QStringLiteral("FE"), ItemKind::Boots},  {QStringLiteral("AT"), ItemKind::Axe},
        {QStringLiteral("BN"), ItemKind::Bow},    {QStringLiteral("DE"), ItemKind::Daggers},
        {QStringLiteral("HR"), ItemKind::Hammer}, {QStringLiteral("SE"), ItemKind::Scythe},
        {QStringLiteral("SR"), ItemKind::Spear},  {QStringLiteral("SB"), ItemKind::Staff},
        {QStringLiteral("ST"), ItemKind::Sword},  {QStringLiteral("ZB"), ItemKind::Wand},
        {QStringLiteral("SD"), ItemKind::Shield}, {QStringLiteral("FS"), ItemKind::Focus},
    };
    const auto it = kinds.find(typeCode);
    return it == kinds.end() ? ItemKind::Unknown : it->second;
}

const ItemShape& itemShapeOf(ItemKind kind) {
    // Built once: the path operations cost more than drawing.
    static std::map<ItemKind, ItemShape> built;
    // std::map never moves its elements on insertion, so a reference returned earlier stays valid
    // as other kinds are added. Unknown is cached too, as its fallback disc.
    auto it = built.find(kind);
    if (it == built.end())
        it = built.emplace(kind, build(kind)).first;
    return it->second;
}

QPainterPath runeStonePath() {
    // Uniting the polygon with a 16-wide stroke of its own edge adds a band around it, fattening
    // the stone beyond the listed corner points.
    const QPainterPath core =
        polygonPath({{50, 11}, {79, 20}, {88, 52}, {72, 83}, {33, 87}, {13, 60}, {20, 25}});
    return unite({core, stroke(core, 16)});
}

QPainterPath insigniaBadgePath() {
    QPainterPath badge;
    badge.moveTo(50, 3);
    badge.lineTo(90, 13);
    badge.cubicTo(90, 54, 77, 80, 50, 97);
    badge.cubicTo(23, 80, 10, 54, 10, 13);
    badge.closeSubpath();
    return badge;
}

} // namespace tessel::datagen
