/*
 * Builds emblem outlines as QPainterPaths in a 100 x 100 box and maps game ids to them. build
 * composes each glyph from basic shapes by union, subtraction and stroking. glyphPath caches each
 * result in a function-local static map filled on first request, and glyphIn scales a cached
 * outline into any rectangle. attributeGlyph and skillTypeGlyph are lookup tables from game ids to
 * Glyph values.
 */
#include "glyphs.h"

#include "paths.h"

#include <QPainterPathStroker>
#include <QPolygonF>
#include <QTransform>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <map>
#include <numbers>

namespace tessel::datagen {

namespace {

// A star with the given number of points around (50, 50), the first one up.
QPainterPath starPath(int points, double outer, double inner, double cx = 50, double cy = 50) {
    // Produces 2 * points vertices that alternate outer and inner radius, pi / points apart,
    // starting at -pi/2, which is straight up because y grows downward. For points = 5 that is 10
    // vertices 36 degrees apart.
    QPolygonF polygon;
    for (int k = 0; k < 2 * points; ++k) {
        const double r = k % 2 == 0 ? outer : inner;
        const double angle = -std::numbers::pi / 2 + k * std::numbers::pi / points;
        polygon << QPointF(cx + r * std::cos(angle), cy + r * std::sin(angle));
    }
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    return path;
}

// Four-pointed star with curved sides: each curve runs tip to tip with its control points pulled
// toward the centre, giving the pinched waist.
QPainterPath sparklePath() {
    QPainterPath path;
    path.moveTo(50, 2);
    path.cubicTo(54, 38, 62, 46, 98, 50);
    path.cubicTo(62, 54, 54, 62, 50, 98);
    path.cubicTo(46, 62, 38, 54, 2, 50);
    path.cubicTo(38, 46, 46, 38, 50, 2);
    path.closeSubpath();
    return path;
}

// Worked example: at scale 0.5 and centre (74, 74), the sparkle's extent 2..98 becomes 74 + (2 -
// 50) * 0.5 = 50 up to 98, the lower-right quarter of the box.
QPainterPath scaled(const QPainterPath& path, double scale, double cx, double cy) {
    // Moves the box's centre (50, 50) to (cx, cy) and scales around it.
    return QTransform().translate(cx, cy).scale(scale, scale).translate(-50, -50).map(path);
}

QPainterPath swordPath() {
    // Blade, crossguard, grip and pommel overlap at each joint: the guard 63..72 covers the blade
    // end at 64, the grip 70..87 starts inside the guard, and the pommel 85..97 covers the grip
    // end. The union is therefore one connected outline.
    return unite({polygonPath({{50, 2}, {57, 12}, {57, 64}, {43, 64}, {43, 12}}),
                  roundedRect(26, 63, 48, 9, 3), roundedRect(45.5, 70, 9, 17, 2), circle(50, 91, 6)});
}

// Symmetric teardrop with its tip at (50, 4), widest from x 20 to 80 around y 64, bottom at 95;
// the Drop and Well glyphs both use it.
QPainterPath dropPath() {
    QPainterPath path;
    path.moveTo(50, 4);
    path.cubicTo(60, 26, 80, 44, 80, 64);
    path.cubicTo(80, 82, 66, 95, 50, 95);
    path.cubicTo(34, 95, 20, 82, 20, 64);
    path.cubicTo(20, 44, 40, 26, 50, 4);
    path.closeSubpath();
    return path;
}

// Each case returns an outline in the 0..100 box. Every enumerator has a case, so the final circle
// is reached only for a value outside them.
QPainterPath build(Glyph glyph) {
    switch (glyph) {
    // The outer curve gives a flame with a side lick, and the inner teardrop core is subtracted to
    // leave a hole.
    case Glyph::Flame: {
        QPainterPath path;
        path.moveTo(52, 3);
        path.cubicTo(64, 24, 82, 36, 80, 62);
        path.cubicTo(78, 84, 64, 96, 50, 96);
        path.cubicTo(36, 96, 20, 86, 20, 63);
        path.cubicTo(20, 48, 28, 40, 35, 28);
        path.cubicTo(37, 42, 42, 50, 47, 53);
        path.cubicTo(45, 36, 44, 20, 52, 3);
        path.closeSubpath();
        QPainterPath core;
        core.moveTo(50, 58);
        core.cubicTo(58, 68, 64, 74, 62, 84);
        core.cubicTo(60, 90, 40, 90, 38, 84);
        core.cubicTo(36, 76, 44, 68, 50, 58);
        core.closeSubpath();
        return path.subtracted(core);
    }
    case Glyph::Drop:
        return dropPath();
    case Glyph::Bolt:
        // A single zigzag polygon, needing no path operations.
        return polygonPath({{60, 2}, {22, 56}, {46, 56}, {36, 98}, {78, 40}, {54, 40}, {68, 2}});
    case Glyph::Mountain:
        // Two overlapping triangles, the left one taller.
        return unite(
            {polygonPath({{2, 88}, {36, 24}, {70, 88}}), polygonPath({{40, 88}, {66, 42}, {98, 88}})});
    case Glyph::Crystal: {
        const QPainterPath outer = polygonPath({{50, 2}, {82, 36}, {50, 98}, {18, 36}});
        // Subtracting stroked lines cuts grooves: a horizontal one across the widest point and a
        // vertical one down the lower half.
        return outer.subtracted(stroke(line({{18, 36}, {82, 36}}), 5))
            .subtracted(stroke(line({{50, 40}, {50, 96}}), 4));
    }
    case Glyph::Cross:
        // Two rounded bars, each 26 wide, crossing at the centre.
        return unite({roundedRect(37, 6, 26, 88, 6), roundedRect(6, 37, 88, 26, 6)});
    case Glyph::Sun: {
        QPainterPath rays = starPath(8, 48, 27);
        // Order matters: rays and a radius-24 disc are united, a radius-14 hole is cut, then a
        // radius-9 dot is put back. This leaves an empty ring between radii 9 and 14.
        return unite({rays, circle(50, 50, 24)}).subtracted(circle(50, 50, 14)).united(circle(50, 50, 9));
    }
    case Glyph::Shield: {
        QPainterPath path;
        path.moveTo(50, 4);
        path.lineTo(88, 16);
        path.cubicTo(88, 54, 76, 80, 50, 96);
        path.cubicTo(24, 80, 12, 54, 12, 16);
        path.closeSubpath();
        QPainterPath inner;
        inner.moveTo(50, 16);
        inner.lineTo(77, 24);
        inner.cubicTo(76, 52, 68, 72, 50, 84);
        inner.closeSubpath();
        // The inner path covers only the right half of the inner shield, so subtracting it hollows
        // that half and leaves the left half solid.
        return path.subtracted(inner);
    }
    case Glyph::Halo:
        // A stroked ellipse for the halo above a solid head disc.
        return unite({stroke(ellipse(14, 6, 72, 26), 9), circle(50, 68, 24)});
    case Glyph::Star:
        // Centred 4 below the box centre, so the top tip sits at y 6.
        return starPath(5, 48, 20, 50, 54);
    case Glyph::Burst:
        // An eight-pointed star with a solid radius-20 disc at its centre.
        return unite({starPath(8, 48, 22), circle(50, 50, 20)});
    case Glyph::Axe: {
        QPainterPath blade;
        blade.moveTo(52, 10);
        blade.cubicTo(80, 4, 96, 22, 96, 40);
        blade.cubicTo(96, 58, 80, 70, 52, 62);
        blade.closeSubpath();
        // The haft runs from y 4 to 96, with the blade curve attached at its right edge, x 52.
        return unite({roundedRect(42, 4, 10, 92, 4), blade});
    }
    case Glyph::Hammer:
        // A handle 10 wide under a 72-wide head that overlaps it from y 26 to 34.
        return unite({roundedRect(45, 26, 10, 70, 4), roundedRect(14, 6, 72, 28, 5)});
    case Glyph::Sword:
        return swordPath();
    case Glyph::Dagger:
        // A shorter version of the sword: the blade starts at y 12 and the guard is narrower.
        return unite({polygonPath({{50, 12}, {57, 22}, {56, 62}, {44, 62}, {43, 22}}),
                      roundedRect(30, 61, 40, 8, 3), roundedRect(45.5, 68, 9, 16, 2), circle(50, 88, 6)});
    case Glyph::Bow: {
        QPainterPath limb;
        limb.moveTo(34, 4);
        limb.cubicTo(76, 18, 76, 82, 34, 96);
        // A stroked limb curve, a thin string along x 34, a stroked arrow shaft and its triangular
        // head at the right.
        return unite({stroke(limb, 9), stroke(line({{34, 4}, {34, 96}}), 3),
                      stroke(line({{10, 50}, {80, 50}}), 5), polygonPath({{96, 50}, {78, 40}, {78, 60}})});
    }
    case Glyph::Spear:
        // The shaft is stroked from y 36 down, under a diamond head whose lower point at y 42
        // overlaps it.
        return unite(
            {stroke(line({{50, 36}, {50, 97}}), 8), polygonPath({{50, 2}, {64, 30}, {50, 42}, {36, 30}})});
    case Glyph::Scythe: {
        QPainterPath blade;
        blade.moveTo(60, 6);
        blade.cubicTo(84, 4, 100, 24, 98, 52);
        blade.cubicTo(90, 34, 76, 26, 56, 24);
        blade.closeSubpath();
        // A stroked diagonal handle plus a crescent blade at its upper end.
        return unite({stroke(line({{30, 97}, {62, 6}}), 8), blade});
    }
    case Glyph::Paw:
        // One large pad ellipse and four toe ellipses.
        return unite({ellipse(28, 52, 44, 38), ellipse(8, 30, 18, 24), ellipse(28, 10, 18, 26),
                      ellipse(54, 10, 18, 26), ellipse(74, 30, 18, 24)});
    case Glyph::Leaf: {
        QPainterPath leaf;
        leaf.moveTo(50, 2);
        leaf.cubicTo(84, 20, 90, 62, 50, 98);
        leaf.cubicTo(10, 62, 16, 20, 50, 2);
        leaf.closeSubpath();
        // Three stroked lines are cut out: the midrib and two veins.
        return leaf.subtracted(stroke(line({{50, 16}, {50, 90}}), 5))
            .subtracted(stroke(line({{50, 50}, {68, 34}}), 4))
            .subtracted(stroke(line({{50, 68}, {32, 52}}), 4));
    }
    case Glyph::Target:
        // Two stroked rings of radius 40 and 21, each 9 wide, and a centre dot.
        return unite({stroke(circle(50, 50, 40), 9), stroke(circle(50, 50, 21), 9), circle(50, 50, 7)});
    case Glyph::Skull: {
        const QPainterPath head = unite({circle(50, 42, 36), roundedRect(30, 58, 40, 34, 8)});
        // Eye sockets, a triangular nose and two tooth gaps are cut out of the united head.
        return head.subtracted(circle(35, 46, 10))
            .subtracted(circle(65, 46, 10))
            .subtracted(polygonPath({{50, 58}, {44, 70}, {56, 70}}))
            .subtracted(stroke(line({{42, 80}, {42, 94}}), 4))
            .subtracted(stroke(line({{58, 80}, {58, 94}}), 4));
    }
    case Glyph::Moon:
        // Subtracting a circle offset up and to the right leaves a crescent that opens that way.
        return circle(50, 50, 44).subtracted(circle(68, 38, 38));
    case Glyph::Eye: {
        QPainterPath eye;
        eye.moveTo(2, 50);
        eye.cubicTo(24, 14, 76, 14, 98, 50);
        eye.cubicTo(76, 86, 24, 86, 2, 50);
        eye.closeSubpath();
        // The almond is hollowed by a radius-20 hole, and a radius-11 pupil is put back inside it.
        return eye.subtracted(circle(50, 50, 20)).united(circle(50, 50, 11));
    }
    case Glyph::Crown:
        // A zigzag crown with its band and three balls just above the peaks at (8, 24), (50, 12)
        // and (92, 24).
        return unite({polygonPath({{8, 78}, {8, 24}, {30, 50}, {50, 12}, {70, 50}, {92, 24}, {92, 78}}),
                      roundedRect(8, 80, 84, 14, 3), circle(8, 22, 7), circle(50, 10, 7), circle(92, 22, 7)});
    case Glyph::Hourglass:
        // Bars and glass are united, both chambers hollowed, and then a smaller sand triangle is
        // united last. Uniting before subtracting would erase the sand.
        return unite({roundedRect(16, 2, 68, 10, 3), roundedRect(16, 88, 68, 10, 3),
                      polygonPath({{22, 10}, {78, 10}, {56, 50}, {78, 90}, {22, 90}, {44, 50}})})
            .subtracted(polygonPath({{31, 16}, {69, 16}, {50, 44}})
                            .united(polygonPath({{50, 62}, {68, 84}, {32, 84}})))
            .united(polygonPath({{50, 68}, {62, 84}, {38, 84}}));
    case Glyph::Spiral: {
        QPainterPath spiral;
        const int steps = 90;
        for (int k = 0; k <= steps; ++k) {
            // Over 90 steps the angle runs to 3.2 * pi (1.6 turns) while the radius grows linearly
            // from 4 to 44. With the 10-wide stroke, the outer edge reaches 44 + 5 = 49 from the
            // centre.
            const double t = 3.2 * std::numbers::pi * k / steps;
            const double r = 4 + 40 * k / double(steps);
            const QPointF p(50 + r * std::cos(t), 50 + r * std::sin(t));
            if (k == 0)
                spiral.moveTo(p);
            else
                spiral.lineTo(p);
        }
        return stroke(spiral, 10);
    }
    case Glyph::Hexagon: {
        QPolygonF outer;
        for (int k = 0; k < 6; ++k) {
            // Vertices start at 30 degrees and step 60, so with y pointing down there are vertices
            // straight down at (50, 96) and straight up at (50, 4).
            const double angle = std::numbers::pi / 6 + k * std::numbers::pi / 3;
            outer << QPointF(50 + 46 * std::cos(angle), 50 + 46 * std::sin(angle));
        }
        QPainterPath hexagon;
        hexagon.addPolygon(outer);
        hexagon.closeSubpath();
        // Only the stroked outline of the hexagon, with a six-pointed star in its hollow centre.
        return stroke(hexagon, 11).united(starPath(6, 20, 9));
    }
    case Glyph::Souls:
        // Three discs are united, then their centres are cut out, leaving three rings.
        return unite({circle(50, 28, 18), circle(27, 68, 18), circle(73, 68, 18)})
            .subtracted(circle(50, 28, 7))
            .subtracted(circle(27, 68, 7))
            .subtracted(circle(73, 68, 7));
    case Glyph::Spirit: {
        QPainterPath ghost;
        // A ghost with straight sides, a round top and a zigzag hem running back from right to
        // left; two elliptical eyes are cut out.
        ghost.moveTo(20, 94);
        ghost.lineTo(20, 44);
        ghost.cubicTo(20, 18, 38, 6, 50, 6);
        ghost.cubicTo(62, 6, 80, 18, 80, 44);
        ghost.lineTo(80, 94);
        ghost.lineTo(70, 84);
        ghost.lineTo(60, 94);
        ghost.lineTo(50, 84);
        ghost.lineTo(40, 94);
        ghost.lineTo(30, 84);
        ghost.closeSubpath();
        return ghost.subtracted(ellipse(32, 32, 12, 16)).subtracted(ellipse(56, 32, 12, 16));
    }
    case Glyph::Heart: {
        QPainterPath heart;
        // Starts at the bottom point, runs up the left lobe to the dip at (50, 21), then down the
        // right lobe back to the start.
        heart.moveTo(50, 92);
        heart.cubicTo(20, 68, 4, 52, 4, 32);
        heart.cubicTo(4, 16, 16, 6, 29, 6);
        heart.cubicTo(39, 6, 46, 12, 50, 21);
        heart.cubicTo(54, 12, 61, 6, 71, 6);
        heart.cubicTo(84, 6, 96, 16, 96, 32);
        heart.cubicTo(96, 52, 80, 68, 50, 92);
        heart.closeSubpath();
        return heart;
    }
    case Glyph::Ring:
        // A thick stroked band with a diamond on top.
        return unite({stroke(circle(50, 62, 30), 12), polygonPath({{50, 4}, {64, 20}, {50, 36}, {36, 20}})});
    case Glyph::Flag: {
        // A banner notched at (74, 30) beside a pole.
        QPainterPath banner = polygonPath({{22, 8}, {90, 8}, {74, 30}, {90, 52}, {22, 52}});
        return unite({roundedRect(12, 4, 10, 92, 3), banner});
    }
    case Glyph::Chevron:
        // Two stroked chevrons, 15 wide, stacked 34 apart.
        return unite({stroke(line({{14, 50}, {50, 18}, {86, 50}}), 15),
                      stroke(line({{14, 84}, {50, 52}, {86, 84}}), 15)});
    case Glyph::Wind: {
        QPainterPath top;
        // Three open curls of different lengths, each a straight line ending in a hook, stroked 9
        // wide.
        top.moveTo(6, 28);
        top.lineTo(66, 28);
        top.cubicTo(84, 28, 86, 8, 72, 8);
        QPainterPath middle;
        middle.moveTo(6, 52);
        middle.lineTo(80, 52);
        middle.cubicTo(98, 52, 98, 74, 84, 74);
        QPainterPath bottom;
        bottom.moveTo(6, 76);
        bottom.lineTo(52, 76);
        bottom.cubicTo(68, 76, 68, 96, 56, 94);
        return unite({stroke(top, 9), stroke(middle, 9), stroke(bottom, 9)});
    }
    case Glyph::Wave: {
        QPainterPath waves;
        // Each pass adds one wave at height y; control points 18 above and then 18 below give a
        // crest and then a trough between x 4 and 96.
        for (double y : {30.0, 62.0}) {
            waves.moveTo(4, y);
            waves.cubicTo(20, y - 18, 34, y - 18, 50, y);
            waves.cubicTo(66, y + 18, 80, y + 18, 96, y);
        }
        return stroke(waves, 11);
    }
    case Glyph::Gear: {
        QPainterPath teeth;
        // Each tooth is a rounded rect from radius 24 to 48 above the centre, rotated in 45-degree
        // steps. The radius-34 body covers the inner ends, and the radius-14 hole is cut last.
        for (int k = 0; k < 8; ++k)
            teeth.addPath(QTransform().translate(50, 50).rotate(k * 45).map(roundedRect(-9, -48, 18, 24, 3)));
        return unite({teeth, circle(50, 50, 34)}).subtracted(circle(50, 50, 14));
    }
    case Glyph::Note: {
        QPainterPath flag;
        flag.moveTo(52, 6);
        flag.cubicTo(72, 12, 88, 26, 80, 50);
        flag.cubicTo(78, 36, 66, 28, 52, 28);
        flag.closeSubpath();
        // The note head is an ellipse built around the origin, rotated by -24 degrees and then
        // moved to (36, 80).
        return unite({QTransform().translate(36, 80).rotate(-24).map(ellipse(-18, -12, 36, 24)),
                      roundedRect(45, 6, 9, 74, 2), flag});
    }
    case Glyph::Echo: {
        QPainterPath arcs;
        for (double r : {28.0, 50.0, 72.0}) {
            // All arcs share the dot's centre (20, 50). Each starts at -42 degrees and sweeps 84,
            // so it is symmetric about the rightward direction; the radii are 28, 50 and 72.
            const QRectF box(20 - r, 50 - r, 2 * r, 2 * r);
            arcs.arcMoveTo(box, -42);
            arcs.arcTo(box, -42, 84);
        }
        return unite({circle(20, 50, 11), stroke(arcs, 9)});
    }
    case Glyph::Sparkle:
        return sparklePath();
    case Glyph::TwinSparkle:
        // The larger sparkle spans 38 ± 48 * 0.7, i.e. 4.4..71.6, and the smaller one spans
        // 50..98.
        return unite({scaled(sparklePath(), 0.7, 38, 38), scaled(sparklePath(), 0.5, 74, 74)});
    case Glyph::Exclaim:
        // A tapering bar above a dot.
        return unite({polygonPath({{38, 4}, {62, 4}, {56, 66}, {44, 66}}), circle(50, 86, 10)});
    case Glyph::Rune:
        // A stroked triangle outline with a vertical stroke inside it.
        return unite(
            {stroke(polygonPath({{50, 8}, {92, 88}, {8, 88}}), 9), stroke(line({{50, 36}, {50, 72}}), 9)});
    case Glyph::Arrowhead:
        // An arrowhead with its back notched at (50, 56), where a stroked shaft continues
        // downward.
        return polygonPath({{50, 2}, {90, 76}, {50, 56}, {10, 76}})
            .united(stroke(line({{50, 56}, {50, 96}}), 9));
    case Glyph::Spikes:
        // Three triangular spikes standing on a base bar.
        return unite({roundedRect(4, 80, 92, 14, 3), polygonPath({{4, 82}, {18, 24}, {32, 82}}),
                      polygonPath({{32, 82}, {50, 6}, {68, 82}}),
                      polygonPath({{68, 82}, {82, 24}, {96, 82}})});
    case Glyph::Well:
        // A stroked rim ellipse, a filled inner ellipse, and a drop at scale 0.56 centred at (50,
        // 30) above them.
        return unite(
            {stroke(ellipse(8, 62, 84, 30), 8), ellipse(30, 70, 40, 14), scaled(dropPath(), 0.56, 50, 30)});
    case Glyph::Box:
        // After lid and body are united, a 12-wide slot is cut and an 8-wide ribbon is put back,
        // leaving a 2-unit gap on each side. The ribbon loses y 34..36, the same gap that
        // separates lid (16..34) from body (36..94).
        return unite({roundedRect(12, 36, 76, 58, 5), roundedRect(6, 16, 88, 18, 4)})
            .subtracted(roundedRect(44, 16, 12, 78, 0))
            .united(roundedRect(46, 16, 8, 78, 0).subtracted(roundedRect(40, 34, 20, 2, 0)));
    case Glyph::EnchantedBlade:
        // The sword at scale 0.9, moved left of centre, with a small sparkle at the upper right.
        return unite({scaled(swordPath(), 0.9, 42, 52), scaled(sparklePath(), 0.42, 78, 24)});
    case Glyph::Question: {
        QPainterPath hook;
        // An open hook stroked 13 wide, with a separate dot below.
        hook.moveTo(28, 32);
        hook.cubicTo(28, 14, 40, 6, 52, 6);
        hook.cubicTo(66, 6, 76, 16, 76, 30);
        hook.cubicTo(76, 48, 52, 48, 52, 66);
        return unite({stroke(hook, 13), circle(52, 88, 8.5)});
    }
    }
    return circle(50, 50, 40);
}

} // namespace

// A glyph's outline is built on its first request and stored in the map; later requests return the
// stored path, and a glyph never requested is never built.
QPainterPath glyphPath(Glyph glyph) {
    // The outlines are built once: the path operations cost more than drawing.
    static std::map<Glyph, QPainterPath> built;
    auto it = built.find(glyph);
    if (it == built.end()) {
        QPainterPath path = build(glyph);
        // QPainterPath defaults to odd-even filling, under which overlapping subpaths cancel;
        // winding fill makes overlaps fill instead.
        path.setFillRule(Qt::WindingFill);
        it = built.emplace(glyph, std::move(path)).first;
    }
    return it->second;
}

QPainterPath glyphIn(Glyph glyph, const QRectF& box) {
    // Scales the 100-unit box by width / 100 and height / 100 and moves it to the box corner. For
    // example, box (4, 4, 8, 8) maps (50, 50) to (8, 8). A box that is not square stretches the
    // glyph.
    return QTransform()
        .translate(box.x(), box.y())
        .scale(box.width() / 100, box.height() / 100)
        .map(glyphPath(glyph));
}

// Searches the table linearly and the first matching id wins. Ids not listed, such as 26 to 28, -1
// or anything above 44, return false and leave glyph unchanged. Some ids share a glyph: 8 and 34
// both give Bolt.
bool attributeGlyph(int attribute, Glyph& glyph) {
    struct Entry {
        int attribute;
        Glyph glyph;
    };
    static constexpr Entry table[] = {
        {0, Glyph::Hourglass}, // Fast Casting
        {1, Glyph::Eye},       // Illusion Magic
        {2, Glyph::Crown},     // Domination Magic
        {3, Glyph::Spiral},    // Inspiration Magic
        {4, Glyph::Drop},      // Blood Magic
        {5, Glyph::Skull},     // Death Magic
        {6, Glyph::Souls},     // Soul Reaping
        {7, Glyph::Hexagon},   // Curses
        {8, Glyph::Bolt},      // Air Magic
        {9, Glyph::Mountain},  // Earth Magic
        {10, Glyph::Flame},    // Fire Magic
        {11, Glyph::Wave},     // Water Magic
        {12, Glyph::Crystal},  // Energy Storage
        {13, Glyph::Cross},    // Healing Prayers
        {14, Glyph::Sun},      // Smiting Prayers
        {15, Glyph::Shield},   // Protection Prayers
        {16, Glyph::Halo},     // Divine Favor
        {17, Glyph::Burst},    // Strength
        {18, Glyph::Axe},      // Axe Mastery
        {19, Glyph::Hammer},   // Hammer Mastery
        {20, Glyph::Sword},    // Swordsmanship
        {21, Glyph::Flag},     // Tactics
        {22, Glyph::Paw},      // Beast Mastery
        {23, Glyph::Star},     // Expertise
        {24, Glyph::Leaf},     // Wilderness Survival
        {25, Glyph::Bow},      // Marksmanship
        {29, Glyph::Dagger},   // Dagger Mastery
        {30, Glyph::Spikes},   // Deadly Arts
        {31, Glyph::Moon},     // Shadow Arts
        {32, Glyph::Spirit},   // Communing
        {33, Glyph::Heart},    // Restoration Magic
        {34, Glyph::Bolt},     // Channeling Magic
        {35, Glyph::Target},   // Critical Strikes
        {36, Glyph::Ring},     // Spawning Power
        {37, Glyph::Spear},    // Spear Mastery
        {38, Glyph::Flag},     // Command
        {39, Glyph::Note},     // Motivation
        {40, Glyph::Chevron},  // Leadership
        {41, Glyph::Scythe},   // Scythe Mastery
        {42, Glyph::Wind},     // Wind Prayers
        {43, Glyph::Mountain}, // Earth Prayers
        {44, Glyph::Sparkle},  // Mysticism
        {-2, Glyph::Sun},      // Sunspear
        {-3, Glyph::Burst},    // Lightbringer
        {-4, Glyph::Wave},     // Luxon
        {-5, Glyph::Leaf},     // Kurzick
        {-6, Glyph::Gear},     // Asura
        {-7, Glyph::Hammer},   // Deldrimor
        {-8, Glyph::Shield},   // Ebon Vanguard
        {-9, Glyph::Paw},      // Norn
    };
    for (const Entry& entry : table) {
        if (entry.attribute == attribute) {
            glyph = entry.glyph;
            return true;
        }
    }
    return false;
}

Glyph skillTypeGlyph(int type) {
    // Indexed by skill type id.
    static constexpr Glyph table[] = {
        Glyph::Star,           // 0 not a skill
        Glyph::Star,           // 1 skill
        Glyph::Bow,            // 2 bow attack
        Glyph::Sword,          // 3 melee attack
        Glyph::Axe,            // 4 axe attack
        Glyph::Dagger,         // 5 lead attack
        Glyph::Dagger,         // 6 off-hand attack
        Glyph::Dagger,         // 7 dual attack
        Glyph::Hammer,         // 8 hammer attack
        Glyph::Scythe,         // 9 scythe attack
        Glyph::Sword,          // 10 sword attack
        Glyph::Paw,            // 11 pet attack
        Glyph::Spear,          // 12 spear attack
        Glyph::Note,           // 13 chant
        Glyph::Echo,           // 14 echo
        Glyph::Eye,            // 15 form
        Glyph::Rune,           // 16 glyph
        Glyph::Arrowhead,      // 17 preparation
        Glyph::Spirit,         // 18 binding ritual
        Glyph::Leaf,           // 19 nature ritual
        Glyph::Exclaim,        // 20 shout
        Glyph::Ring,           // 21 signet
        Glyph::Star,           // 22 spell
        Glyph::Sparkle,        // 23 enchantment spell
        Glyph::Hexagon,        // 24 hex spell
        Glyph::Box,            // 25 item spell
        Glyph::Shield,         // 26 ward spell
        Glyph::EnchantedBlade, // 27 weapon spell
        Glyph::Well,           // 28 well spell
        Glyph::Chevron,        // 29 stance
        Glyph::Spikes,         // 30 trap
        Glyph::Bow,            // 31 ranged attack
        Glyph::Spirit,         // 32 Ebon Vanguard ritual
        Glyph::Bolt,           // 33 flash enchantment
        Glyph::TwinSparkle,    // 34 double enchantment
    };
    // Ids 0 to 34 index the table directly. A negative id or one past the end falls back to Star,
    // the same glyph as 0, 1 and 22.
    return type >= 0 && type < int(std::size(table)) ? table[type] : Glyph::Star;
}

} // namespace tessel::datagen
