/*
 * Draws small icon motifs with QPainter in a 16 x 16 unit space. paint creates a transparent
 * square image, scales the painter so 16 units fill it and runs a drawing function. paintIn places
 * one motif inside a box of another, as paintTwoPages does with two pages. Shared helpers set pen
 * and brush together, build gradients lit from the upper left and draw light rims under signs.
 * Each motif depends on drawing order, later shapes covering earlier ones, and most leave the
 * painter's pen and brush changed.
 */
#include "icon_motifs.h"

#include "glyphs.h"
#include "paths.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <numbers>

namespace tessel::datagen::motifs {

namespace {

using namespace colours;

// By default the gradient spans y 1 to 15, the drawable height of the 16-unit box; callers pass
// narrower spans for shapes that sit lower.
QLinearGradient vertical(const QColor& top, const QColor& bottom, double y0 = 1, double y1 = 15) {
    QLinearGradient gradient(0, y0, 0, y1);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    return gradient;
}

// Light from the upper left: the colour lighter there, darker at the lower right.
QLinearGradient lit(const QColor& colour, const QRectF& box) {
    // QColor::lighter(150) gives 1.5 times the brightness and darker(120) divides it by 1.2, so
    // the diagonal runs from a light tint to a slightly dark one.
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    gradient.setColorAt(0, colour.lighter(150));
    gradient.setColorAt(1, colour.darker(120));
    return gradient;
}

void drawPath(QPainter& painter, const QPainterPath& path, const QBrush& fill, const QColor& line = Outline,
              double width = 1) {
    // Sets both pen and brush and leaves them set, so later direct painter calls must set their
    // own. Round caps and joins keep small outlines smooth.
    painter.setPen(QPen(line, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(fill);
    painter.drawPath(path);
}

void paintLines(QPainter& painter, const QColor& colour, double width, std::initializer_list<QLineF> lines) {
    // Flat caps end each line exactly at its end points; the brush is left as it was.
    painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
    for (const QLineF& line : lines)
        painter.drawLine(line);
}

// A light rim around a sign, drawn before the sign itself.
void paintRim(QPainter& painter, const QPainterPath& path, double width = 2) {
    // Must come before the filled sign, because the sign covers the inner half of the rim's
    // centred pen. With the default width 2 under a 0.8 outline, 1 - 0.4 = 0.6 units of white
    // remain visible outside the sign.
    painter.setPen(QPen(QColor(255, 255, 255, 220), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

QPainterPath disc(double cx, double cy, double r) {
    return circle(cx, cy, r);
}

QPainterPath blockArrow(QPointF from, QPointF to, double width) {
    const QLineF line(from, to);
    const double length = line.length();
    if (length <= 0)
        return {};
    const QPointF along = (to - from) / length;
    // Perpendicular to the direction of travel; it offsets the shaft edges and the wings.
    const QPointF across(-along.y(), along.x());
    // Example: (8.5, 8) to (15.5, 8) with width 2.6 gives length 7, head min(3.85, 3.9) = 3.85,
    // neck at x 11.65, shaft half-width 1.3 and wings at 3.25.
    const double head = std::min(length * 0.55, width * 1.5);
    const QPointF neck = to - along * head;
    const double half = width / 2;
    const double wing = width * 1.25;
    QPainterPath path;
    path.moveTo(from + across * half);
    path.lineTo(neck + across * half);
    path.lineTo(neck + across * wing);
    path.lineTo(to);
    path.lineTo(neck - across * wing);
    path.lineTo(neck - across * half);
    path.lineTo(from - across * half);
    path.closeSubpath();
    return path;
}

// Always a five-pointed star with its first point straight up, built around any centre in icon
// units.
QPainterPath starShape(QPointF centre, double outer, double inner) {
    QPolygonF polygon;
    for (int k = 0; k < 10; ++k) {
        const double r = k % 2 == 0 ? outer : inner;
        const double angle = -std::numbers::pi / 2 + k * std::numbers::pi / 5;
        polygon << centre + QPointF(r * std::cos(angle), r * std::sin(angle));
    }
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    return path;
}

// The body starts 0.6 below the bottom of the head, leaving a gap, and the shoulders round over
// 0.35 of their width. For headY 6, headR 2.6 and shoulderW 8, the top is at 9.2 and the straight
// sides begin at 12. The head is added as its own subpath.
QPainterPath personShape(double cx, double headY, double headR, double shoulderW, double bottom) {
    QPainterPath body;
    const double top = headY + headR + 0.6;
    body.moveTo(cx - shoulderW / 2, bottom);
    body.lineTo(cx - shoulderW / 2, top + shoulderW * 0.35);
    body.cubicTo(cx - shoulderW / 2, top, cx - shoulderW * 0.3, top, cx, top);
    body.cubicTo(cx + shoulderW * 0.3, top, cx + shoulderW / 2, top, cx + shoulderW / 2,
                 top + shoulderW * 0.35);
    body.lineTo(cx + shoulderW / 2, bottom);
    body.closeSubpath();
    QPainterPath person = body;
    person.addEllipse(QPointF(cx, headY), headR, headR);
    return person;
}

} // namespace

QImage paint(int size, const std::function<void(QPainter&)>& draw) {
    // The transparent fill keeps uncovered pixels clear. Scaling by size / 16 lets every motif
    // draw in 16 units, so size 32 doubles each unit.
    QImage picture(size, size, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 16.0, size / 16.0);
    draw(painter);
    return picture;
}

void paintIn(QPainter& painter, const QRectF& box, const std::function<void(QPainter&)>& draw) {
    // save and restore keep the box transform from leaking into later drawing. A motif point p
    // lands at box.topLeft() + p * box.size() / 16; for box (3, 3, 13, 13), the point (12.5, 14.5)
    // lands near (13.16, 14.78).
    painter.save();
    painter.translate(box.topLeft());
    painter.scale(box.width() / 16, box.height() / 16);
    draw(painter);
    painter.restore();
}

void paintPage(QPainter& painter, bool lines) {
    QPainterPath page;
    page.moveTo(3.5, 1.5);
    page.lineTo(9.5, 1.5);
    page.lineTo(12.5, 4.5);
    page.lineTo(12.5, 14.5);
    page.lineTo(3.5, 14.5);
    page.closeSubpath();
    // The page outline has a cut corner, which the small triangle drawn next fills as the fold.
    drawPath(painter, page, Paper);
    drawPath(painter, polygonPath({{9.5, 1.5}, {9.5, 4.5}, {12.5, 4.5}}), QColor(0xd8, 0xdc, 0xe2));
    if (lines)
        paintLines(painter, PaperLine, 1, {{5, 7.5, 11, 7.5}, {5, 9.5, 11, 9.5}, {5, 11.5, 9.5, 11.5}});
}

void paintTwoPages(QPainter& painter) {
    // The back page sits partly outside the box at (-1.5, -0.5) and is drawn first, so the front
    // page covers its lower right.
    paintIn(painter, QRectF(-1.5, -0.5, 13, 13), [](QPainter& p) { paintPage(p, false); });
    paintIn(painter, QRectF(3, 3, 13, 13), [](QPainter& p) { paintPage(p, true); });
}

void paintNewspaper(QPainter& painter) {
    drawPath(painter, roundedRect(1.5, 2.5, 13, 11, 1), Paper);
    // A dark headline band, a picture block at the left and three text lines beside it.
    painter.fillRect(QRectF(3, 4, 10, 2.2), QColor(0x44, 0x4c, 0x56));
    painter.fillRect(QRectF(3, 7.5, 4, 4.5), QColor(0x8a, 0xb4, 0xe0));
    paintLines(painter, PaperLine, 1, {{8, 8, 13, 8}, {8, 10, 13, 10}, {8, 12, 13, 12}});
}

void paintFolder(QPainter& painter, bool open) {
    const QColor edge(0x9a, 0x6a, 0x10);
    QPainterPath back;
    back.moveTo(1.5, 3.5);
    back.lineTo(6, 3.5);
    back.lineTo(7.5, 5);
    back.lineTo(14.5, 5);
    back.lineTo(14.5, 13.5);
    back.lineTo(1.5, 13.5);
    back.closeSubpath();
    // The back with its tab is drawn first; the front panel then covers its lower part.
    drawPath(painter, back, vertical(QColor(0xf0, 0xc0, 0x48), QColor(0xd0, 0x96, 0x1c), 3, 14), edge);
    if (open) {
        // The open front is slanted: its top runs to x 15.5, past the back, and its bottom returns
        // to x 1.5.
        drawPath(painter, polygonPath({{3.6, 7.5}, {15.5, 7.5}, {13.5, 13.5}, {1.5, 13.5}}),
                 vertical(QColor(0xff, 0xe6, 0x8e), QColor(0xf2, 0xbe, 0x3c), 7, 14), edge);
    } else {
        drawPath(painter, roundedRect(1.5, 6.5, 13, 7, 0.5),
                 vertical(QColor(0xff, 0xe2, 0x82), QColor(0xf0, 0xb8, 0x34), 6, 14), edge);
    }
}

void paintDisk(QPainter& painter) {
    drawPath(painter, roundedRect(1.5, 1.5, 13, 13, 1.5), lit(QColor(0x2e, 0x62, 0xb4), QRectF(1, 1, 14, 14)),
             QColor(0x1a, 0x34, 0x66));
    // The metal piece at the top gets a slot painted in the body colour, then a paper label goes
    // on the lower half.
    drawPath(painter, roundedRect(4.5, 1.5, 7, 5, 0.5),
             vertical(QColor(0xe8, 0xec, 0xf0), QColor(0xa8, 0xb0, 0xba)), QColor(0x1a, 0x34, 0x66));
    painter.fillRect(QRectF(8.5, 2.5, 1.6, 3), QColor(0x2e, 0x62, 0xb4));
    drawPath(painter, roundedRect(3.5, 8.5, 9, 6, 0.5), Paper, QColor(0x1a, 0x34, 0x66));
    paintLines(painter, PaperLine, 1, {{5, 10.5, 11, 10.5}, {5, 12.5, 11, 12.5}});
}

void paintClipboard(QPainter& painter, bool lines) {
    drawPath(painter, roundedRect(2.5, 2.5, 11, 12.5, 1.2),
             lit(QColor(0xb0, 0x7a, 0x3e), QRectF(2, 2, 12, 13)), QColor(0x5e, 0x3c, 0x18));
    // The paper is drawn without an outline, and the clip drawn after it overlaps its top edge.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Paper);
    painter.drawRect(QRectF(4, 4.5, 8, 9));
    drawPath(painter, roundedRect(5.5, 1.5, 5, 3, 1),
             vertical(QColor(0xe4, 0xe8, 0xec), QColor(0x8a, 0x93, 0x9c)), QColor(0x4a, 0x50, 0x58));
    if (lines)
        paintLines(painter, PaperLine, 1, {{5, 7, 11, 7}, {5, 9, 11, 9}, {5, 11, 9, 11}});
}

void paintWindow(QPainter& painter) {
    drawPath(painter, roundedRect(1.5, 2.5, 13, 11, 1), Paper);
    painter.setPen(Qt::NoPen);
    painter.setBrush(vertical(QColor(0x5a, 0x9a, 0xe6), QColor(0x2a, 0x6a, 0xc0), 3, 6));
    // A title bar band just under the frame top, with a separator line at y 5.5.
    painter.drawRect(QRectF(2, 3, 12, 2.5));
    paintLines(painter, Outline, 1, {{1.5, 5.5, 14.5, 5.5}});
}

void testDatabase(QPainter& painter, const QColor& colour) {
    // Draws a cylinder. The body with its rounded bottom gets a horizontal gradient brightest at
    // 35 % of the width, and two curves mark bands. The top ellipse, drawn last, covers the body's
    // straight top edge.
    const QColor edge = colour.darker(220);
    QPainterPath body;
    body.moveTo(2.5, 3.5);
    body.lineTo(2.5, 12.5);
    body.cubicTo(2.5, 15, 13.5, 15, 13.5, 12.5);
    body.lineTo(13.5, 3.5);
    body.closeSubpath();
    QLinearGradient side(2, 0, 14, 0);
    side.setColorAt(0, colour.darker(110));
    side.setColorAt(0.35, colour.lighter(150));
    side.setColorAt(1, colour.darker(130));
    drawPath(painter, body, side, edge);
    painter.setPen(QPen(edge, 0.8));
    painter.setBrush(Qt::NoBrush);
    for (double y : {6.5, 9.5}) {
        QPainterPath band;
        band.moveTo(2.5, y);
        band.cubicTo(2.5, y + 2.5, 13.5, y + 2.5, 13.5, y);
        painter.drawPath(band);
    }
    drawPath(painter, ellipse(2.5, 1.5, 11, 4), colour.lighter(170), edge);
}

void paintPicture(QPainter& painter) {
    drawPath(painter, roundedRect(1.5, 2.5, 13, 11, 0.8),
             vertical(QColor(0x8c, 0xc8, 0xf4), QColor(0xd8, 0xee, 0xfc), 3, 13));
    painter.save();
    // The clip keeps the sun and the hill polygon (which runs from x 1 to 15) inside the frame.
    // The frame outline is drawn again after restore so it lies on top.
    painter.setClipRect(QRectF(2, 3, 12, 10));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xff, 0xc8, 0x30));
    painter.drawEllipse(QPointF(11, 5.8), 1.6, 1.6);
    painter.setBrush(QColor(0x4a, 0x9a, 0x3a));
    painter.drawPolygon(
        QPolygonF({QPointF(1, 13.5), QPointF(6, 7), QPointF(10, 11), QPointF(12, 9.5), QPointF(15, 13.5)}));
    painter.restore();
    painter.setPen(QPen(Outline, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(1.5, 2.5, 13, 11), 0.8, 0.8);
}

void paintDoor(QPainter& painter) {
    drawPath(painter, roundedRect(2.5, 1.5, 8, 13, 0), QColor(0x4a, 0x40, 0x38));
    drawPath(painter, polygonPath({{2.5, 1.5}, {7.5, 3}, {7.5, 15.5}, {2.5, 14.5}}),
             vertical(QColor(0xc8, 0x8a, 0x4a), QColor(0x96, 0x5e, 0x2a)), QColor(0x5e, 0x3c, 0x18));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xf2, 0xd0, 0x60));
    painter.drawEllipse(QPointF(6.4, 9), 0.7, 0.7);
    paintArrow(painter, QPointF(8.5, 8), QPointF(15.5, 8), Green, 2.6);
}

void paintTextField(QPainter& painter) {
    drawPath(painter, roundedRect(0.5, 4.5, 15, 7, 1), Paper);
    paintLines(painter, QColor(0x5a, 0x64, 0x70), 1.6, {{2.5, 8, 7, 8}});
    paintLines(painter, Outline, 1, {{9.5, 5.5, 9.5, 10.5}, {8.3, 5.5, 10.7, 5.5}, {8.3, 10.5, 10.7, 10.5}});
}

void paintShield(QPainter& painter) {
    QPainterPath shield;
    shield.moveTo(2.5, 2.5);
    shield.lineTo(13.5, 2.5);
    shield.lineTo(13.5, 7);
    shield.cubicTo(13.5, 11, 11, 13.5, 8, 15);
    shield.cubicTo(5, 13.5, 2.5, 11, 2.5, 7);
    shield.closeSubpath();
    QLinearGradient steel(2, 2, 14, 15);
    steel.setColorAt(0, QColor(0xf0, 0xf3, 0xf6));
    steel.setColorAt(1, QColor(0x86, 0x92, 0x9e));
    drawPath(painter, shield, steel, QColor(0x3a, 0x44, 0x50));
    painter.save();
    // The stripe is clipped to the shield and also paints over the inner half of its outline, so
    // the outline is stroked again at the end.
    painter.setClipPath(shield);
    painter.setPen(Qt::NoPen);
    painter.setBrush(vertical(QColor(0x4c, 0x8c, 0xdc), QColor(0x1e, 0x52, 0x9e)));
    painter.drawRect(QRectF(6.5, 2, 3, 14));
    painter.restore();
    painter.setPen(QPen(QColor(0x3a, 0x44, 0x50), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shield);
}

void paintSkillTile(QPainter& painter) {
    const QColor colour(0x87, 0x3c, 0xae);
    // darker(240) makes the edge much darker than the lit face.
    drawPath(painter, roundedRect(2.5, 2.5, 11, 11, 1), lit(colour, QRectF(2, 2, 12, 12)),
             colour.darker(240));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPath(glyphIn(Glyph::Sparkle, QRectF(4, 4, 8, 8)));
}

void paintPeople(QPainter& painter, const QColor& front) {
    const QColor back(0x8a, 0x94, 0xa0);
    // Two people in grey at x 3.9 and 12.1 are drawn first, so the larger person in the given
    // colour overlaps them.
    for (double cx : {3.9, 12.1})
        drawPath(painter, personShape(cx, 4.6, 2.1, 6.2, 12.5), lit(back, QRectF(0, 2, 16, 12)),
                 back.darker(200));
    drawPath(painter, personShape(8, 6, 2.6, 8, 15.5), lit(front, QRectF(3, 3, 10, 13)), front.darker(220));
}

void paintGlobe(QPainter& painter, const QColor& sea) {
    QRadialGradient fill(QPointF(6, 5.5), 9);
    fill.setColorAt(0, sea.lighter(160));
    fill.setColorAt(1, sea.darker(120));
    drawPath(painter, disc(8, 8, 6.5), fill, sea.darker(230));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, 170), 0.8));
    // A meridian ellipse 2.8 wide, the axis lines and two parallels, all in semi-transparent white
    // over the sea.
    painter.drawEllipse(QPointF(8, 8), 2.8, 6.5);
    painter.drawLine(QPointF(8, 1.5), QPointF(8, 14.5));
    painter.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
    painter.drawLine(QPointF(2.6, 5), QPointF(13.4, 5));
    painter.drawLine(QPointF(2.6, 11), QPointF(13.4, 11));
}

void paintCamera(QPainter& painter) {
    const QColor body(0x4a, 0x52, 0x5c);
    // The top bump is drawn first so the body covers its lower edge.
    drawPath(painter, roundedRect(5, 2.5, 6, 3, 0.8), body.lighter(130), QColor(0x22, 0x26, 0x2c));
    drawPath(painter, roundedRect(1.5, 4.5, 13, 9.5, 1.5),
             vertical(body.lighter(150), body.darker(110), 4, 14), QColor(0x22, 0x26, 0x2c));
    QRadialGradient glass(QPointF(7.2, 8.2), 4);
    glass.setColorAt(0, QColor(0xb8, 0xdc, 0xff));
    glass.setColorAt(1, QColor(0x1a, 0x40, 0x80));
    drawPath(painter, disc(8, 9.2, 3.3), glass, QColor(0x18, 0x1c, 0x22));
    painter.fillRect(QRectF(11.5, 6, 2, 1.4), QColor(0xf2, 0xd0, 0x60));
}

void paintTrash(QPainter& painter) {
    const QColor edge(0x36, 0x40, 0x4a);
    drawPath(painter, polygonPath({{3.5, 5}, {12.5, 5}, {11.5, 14.5}, {4.5, 14.5}}),
             vertical(QColor(0xd4, 0xdc, 0xe4), QColor(0x8c, 0x98, 0xa6), 5, 15), edge);
    // Grooves on the can, then the lid and its handle drawn over the can's top.
    paintLines(painter, QColor(0x6a, 0x76, 0x84), 1, {{6.5, 7, 6.8, 12.5}, {9.5, 7, 9.2, 12.5}});
    drawPath(painter, roundedRect(2, 3, 12, 2, 0.6), QColor(0xb8, 0xc2, 0xcc), edge);
    drawPath(painter, roundedRect(6, 1.2, 4, 1.8, 0.6), QColor(0xb8, 0xc2, 0xcc), edge);
}

void paintGear(QPainter& painter) {
    drawPath(painter, glyphIn(Glyph::Gear, QRectF(1, 1, 14, 14)),
             lit(QColor(0x8a, 0x96, 0xa4), QRectF(1, 1, 14, 14)), QColor(0x36, 0x3e, 0x48), 0.9);
}

void paintPlug(QPainter& painter, bool connected) {
    const QColor edge(0x2a, 0x30, 0x38);
    // The socket on the right with its cable; the plug comes from the left.
    const double gap = connected ? 0 : 2.5;
    paintLines(painter, QColor(0x3a, 0x40, 0x48), 1.6, {{13.8, 8, 16, 8}});
    drawPath(painter, roundedRect(9.5, 4.5, 4.5, 7, 1),
             vertical(QColor(0xd8, 0xde, 0xe4), QColor(0x8c, 0x96, 0xa2), 4, 12), edge);
    // Disconnected, x = -2.5 moves the plug, its prongs and its cable left. Connected, the prongs
    // span 7.5 to 10 and reach into the socket, which starts at 9.5; disconnected, they stop at
    // 7.5, 2 units short.
    const double x = -gap;
    paintLines(painter, QColor(0x3a, 0x40, 0x48), 1.6, {{0, 8, 2.5 + x, 8}});
    paintLines(painter, QColor(0xc8, 0x9a, 0x2a), 1.2,
               {{7.5 + x, 6.5, 10 + x, 6.5}, {7.5 + x, 9.5, 10 + x, 9.5}});
    // Green when connected, Red otherwise.
    const QColor plug = connected ? Green : Red;
    drawPath(painter, roundedRect(2.5 + x, 4.5, 5, 7, 1.2), lit(plug, QRectF(2, 4, 6, 8)), plug.darker(220));
    // Two short strokes in the gap, only in the disconnected state.
    if (!connected) {
        painter.setPen(QPen(Red.darker(120), 1.2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(8.2, 2), QPointF(7.2, 4));
        painter.drawLine(QPointF(8.2, 14), QPointF(7.2, 12));
    }
}

void paintScissors(QPainter& painter) {
    const QColor edge(0x36, 0x40, 0x4a);
    paintLines(painter, edge, 2.2, {{4.5, 1.5, 10, 11}, {11.5, 1.5, 6, 11}});
    paintLines(painter, QColor(0xdc, 0xe2, 0xe8), 1.1, {{4.8, 2, 10, 11}, {11.2, 2, 6, 11}});
    painter.setPen(QPen(QColor(0xc0, 0x30, 0x2a), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(4.8, 12.4), 2.2, 2.2);
    painter.drawEllipse(QPointF(11.2, 12.4), 2.2, 2.2);
}

void paintLifebuoy(QPainter& painter) {
    // The ring is a disc with a radius-3 hole; its fill and outline are drawn first.
    QPainterPath ring = disc(8, 8, 6.5).subtracted(disc(8, 8, 3));
    drawPath(painter, ring, QColor(0xf4, 0xf4, 0xf0), QColor(0x6a, 0x20, 0x1a));
    painter.save();
    painter.setClipPath(ring);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Red);
    // drawPie counts angles in sixteenths of a degree, counter-clockwise from three o'clock. The
    // four 50-degree wedges start at 20, 110, 200 and 290 degrees, and the clip limits them to the
    // ring. The ring is stroked again afterwards because the wedges cover its outline.
    for (int quarter = 0; quarter < 4; ++quarter)
        painter.drawPie(QRectF(1, 1, 14, 14), (quarter * 90 + 20) * 16, 50 * 16);
    painter.restore();
    painter.setPen(QPen(QColor(0x6a, 0x20, 0x1a), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(ring);
}

void paintSpeechBubble(QPainter& painter, const QColor& fill) {
    QPainterPath bubble = roundedRect(1.5, 2.5, 13, 9, 2.5);
    // Uniting and simplifying merges the tail into the body, so the outline has no seam where they
    // meet.
    bubble = bubble.united(polygonPath({{4, 10}, {8, 10}, {3.5, 14.5}}));
    drawPath(painter, bubble.simplified(), fill);
}

void paintBars(QPainter& painter) {
    struct Bar {
        double x, top;
        QColor colour;
    };
    // Each bar ends at y 14 (height 14 - top), giving heights 5.5, 10.5 and 7.5 above the base
    // line at 14.5.
    const Bar bars[] = {{2.5, 8.5, Red}, {6.5, 3.5, Green}, {10.5, 6.5, Blue}};
    for (const Bar& bar : bars)
        drawPath(painter, roundedRect(bar.x, bar.top, 3, 14 - bar.top, 0.4),
                 lit(bar.colour, QRectF(bar.x, 2, 3, 13)), bar.colour.darker(220));
    paintLines(painter, Outline, 1, {{1, 14.5, 15, 14.5}});
}

void paintBrackets(QPainter& painter, const QColor& colour) {
    // Square caps and miter joins keep the bracket corners sharp.
    painter.setPen(QPen(colour, 1.8, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(
        QPolygonF({QPointF(5, 2.5), QPointF(2.5, 2.5), QPointF(2.5, 13.5), QPointF(5, 13.5)}));
    painter.drawPolyline(
        QPolygonF({QPointF(11, 2.5), QPointF(13.5, 2.5), QPointF(13.5, 13.5), QPointF(11, 13.5)}));
    paintLines(painter, colour.darker(140), 1.8,
               {{6.2, 5, 6.2, 11}, {6.2, 5.1, 8.4, 5.1}, {6.2, 8, 8.8, 8}, {6.2, 10.9, 8.8, 10.9}});
}

void paintDrop(QPainter& painter, const QColor& colour) {
    // The drop glyph is fitted into 14 x 14.6 units. The radial gradient's centre is left of
    // middle, and a white ellipse adds the highlight.
    const QPainterPath drop = glyphIn(Glyph::Drop, QRectF(1, 0.8, 14, 14.6));
    QRadialGradient fill(QPointF(6.5, 8.5), 7.5);
    fill.setColorAt(0, colour.lighter(165));
    fill.setColorAt(1, colour.darker(115));
    drawPath(painter, drop, fill, colour.darker(250));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 150));
    painter.drawEllipse(QPointF(6.2, 9.2), 1.2, 1.8);
}

void paintGem(QPainter& painter) {
    const QColor colour(0x2a, 0xa8, 0x8c);
    // A five-sided gem; the lines drawn next mark the girdle and two facets meeting at the bottom
    // point.
    const QPainterPath gem = polygonPath({{4.5, 2.5}, {11.5, 2.5}, {14.5, 6}, {8, 14.5}, {1.5, 6}});
    drawPath(painter, gem, lit(colour, QRectF(1, 2, 14, 13)), colour.darker(250));
    paintLines(painter, QColor(255, 255, 255, 150), 0.8, {{1.8, 6, 14.2, 6}, {6, 6, 8, 14}, {10, 6, 8, 14}});
}

void paintCloud(QPainter& painter) {
    // Three circles and a rounded base are united into one outline, so no inner edges are stroked.
    const QPainterPath cloud =
        unite({circle(5.3, 9.5, 3.3), circle(9, 7, 4), circle(12, 10, 2.8), roundedRect(3, 9, 10, 3.8, 1.8)});
    drawPath(painter, cloud, vertical(QColor(0xf4, 0xf6, 0xf8), QColor(0xa8, 0xb2, 0xbe), 3, 13),
             QColor(0x4e, 0x58, 0x64));
}

void paintClock(QPainter& painter) {
    drawPath(painter, disc(8, 8, 6.5), vertical(QColor(0xff, 0xff, 0xff), QColor(0xd8, 0xe0, 0xe8)),
             QColor(0x3a, 0x50, 0x6a), 1.2);
    // Hands run from the centre to (8, 4) and (11, 9.5); the Red dot is drawn last, over the point
    // where they meet.
    paintLines(painter, QColor(0x22, 0x2a, 0x34), 1.3, {{8, 8, 8, 4}, {8, 8, 11, 9.5}});
    painter.setPen(Qt::NoPen);
    painter.setBrush(Red);
    painter.drawEllipse(QPointF(8, 8), 1, 1);
}

void paintHourglass(QPainter& painter) {
    const QColor wood(0x8a, 0x5a, 0x22);
    // The glass is drawn first, then two sand triangles, then the wooden caps over both ends of
    // the glass.
    drawPath(painter, polygonPath({{4, 3}, {12, 3}, {8.6, 8}, {12, 13}, {4, 13}, {7.4, 8}}),
             QColor(0xea, 0xf2, 0xfa), QColor(0x4a, 0x5a, 0x6a));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xe8, 0xb0, 0x3c));
    painter.drawPolygon(QPolygonF({QPointF(5.8, 4.5), QPointF(10.2, 4.5), QPointF(8, 7.4)}));
    painter.drawPolygon(QPolygonF({QPointF(8, 10), QPointF(10.6, 12.4), QPointF(5.4, 12.4)}));
    drawPath(painter, roundedRect(2.5, 1.5, 11, 2, 0.6), wood, wood.darker(180));
    drawPath(painter, roundedRect(2.5, 12.5, 11, 2, 0.6), wood, wood.darker(180));
}

void paintBadge(QPainter& painter, const QColor& colour, double outline) {
    QRadialGradient fill(QPointF(6, 5), 10);
    fill.setColorAt(0, colour.lighter(150));
    fill.setColorAt(1, colour.darker(125));
    // The radius shrinks by half the pen width plus 0.2, so the stroked edge stays 0.2 inside the
    // box. With outline 1 the radius is 6.8 and the outer reach is 7.3 from the centre.
    drawPath(painter, disc(8, 8, 7.5 - outline / 2 - 0.2), fill, colour.darker(220), outline);
}

void paintHelpDisc(QPainter& painter) {
    paintBadge(painter, Blue);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPath(glyphIn(Glyph::Question, QRectF(4.6, 3.4, 7, 9.4)));
}

void paintInfoDisc(QPainter& painter) {
    paintBadge(painter, Blue);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // A white dot above a white rounded bar.
    painter.drawEllipse(QPointF(8, 4.9), 1.25, 1.25);
    painter.drawRoundedRect(QRectF(6.9, 7, 2.2, 5.8), 0.6, 0.6);
}

void paintPlayDisc(QPainter& painter) {
    paintBadge(painter, QColor(0xb0, 0x2a, 0x22));
    painter.setPen(QPen(Qt::white, 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::white);
    // A pen in the same white with round joins softens the triangle's corners.
    painter.drawPolygon(QPolygonF({QPointF(6.3, 4.6), QPointF(11.6, 8), QPointF(6.3, 11.4)}));
}

void paintArrow(QPainter& painter, QPointF from, QPointF to, const QColor& colour, double width) {
    const QPainterPath arrow = blockArrow(from, to, width);
    // The rim goes first; then the arrow is filled with a gradient from a lighter tint at the tail
    // to the plain colour at the head.
    paintRim(painter, arrow);
    QLinearGradient fill(from, to);
    fill.setColorAt(0, colour.lighter(125));
    fill.setColorAt(1, colour);
    drawPath(painter, arrow, fill, colour.darker(200), 0.8);
}

void paintCurvedArrows(QPainter& painter, const QColor& colour) {
    // Two arcs chasing each other around the centre, each with its head.
    const QRectF ring(2.5, 2.5, 11, 11);
    QPainterPath arcs;
    // Pass 0 starts at 200 degrees and pass 1 at 380 (that is, 20), each sweeping 120
    // counter-clockwise to end at 320 and 140. The tip is taken at that end angle on radius 5.5
    // around (8, 8), with y negated because Qt angles turn counter-clockwise on a y-down screen.
    for (int half = 0; half < 2; ++half) {
        QPainterPath arc;
        arc.arcMoveTo(ring, 200 + half * 180);
        arc.arcTo(ring, 200 + half * 180, 120);
        arcs.addPath(stroke(arc, 2.2, Qt::FlatCap));
        const double angle = (320 + half * 180) * std::numbers::pi / 180;
        const QPointF tip(8 + 5.5 * std::cos(angle), 8 - 5.5 * std::sin(angle));
        const QPointF tangent(std::sin(angle), std::cos(angle)); // direction of travel (counter-clockwise)
        const QPointF normal(std::cos(angle), -std::sin(angle));
        // The head's base reaches 2.6 to each side along the radius at the tip, and its apex 3.2
        // along the tangent.
        arcs.addPath(polygonPath({tip + normal * 2.6, tip - normal * 2.6, tip + tangent * 3.2}));
    }
    // Simplifying merges the stroked arcs and heads into one outline, so the rim and edge trace
    // the combined shape instead of each piece.
    arcs = arcs.simplified();
    paintRim(painter, arcs, 1.6);
    drawPath(painter, arcs, lit(colour, QRectF(2, 2, 12, 12)), colour.darker(200), 0.7);
}

void paintUndoArrow(QPainter& painter) {
    QPainterPath hook;
    hook.moveTo(5, 6.5);
    hook.lineTo(9.5, 6.5);
    hook.cubicTo(13.5, 6.5, 14, 13, 9.5, 13);
    hook.lineTo(7, 13);
    QPainterPath arrow = stroke(hook, 2.4, Qt::FlatCap);
    // The hook is stroked with flat caps, and the head triangle, pointing left to (1.5, 6.5), is
    // joined at its open end.
    arrow = arrow.united(polygonPath({{5.5, 2.5}, {5.5, 10.5}, {1.5, 6.5}})).simplified();
    paintRim(painter, arrow, 1.6);
    drawPath(painter, arrow, lit(Blue, QRectF(1, 2, 14, 12)), Blue.darker(200), 0.7);
}

void paintNewStar(QPainter& painter, QPointF centre, double radius) {
    // The inner radius is 0.45 of the outer, and the gradient centre sits up and left by a third
    // of the radius.
    const QPainterPath star = starShape(centre, radius, radius * 0.45);
    paintRim(painter, star, 1.6);
    QRadialGradient fill(centre - QPointF(radius / 3, radius / 3), radius * 1.4);
    fill.setColorAt(0, QColor(0xff, 0xf6, 0xb8));
    fill.setColorAt(1, QColor(0xf2, 0xb8, 0x10));
    drawPath(painter, star, fill, QColor(0x9a, 0x6a, 0x00), 0.7);
}

void paintPencil(QPainter& painter, QPointF tip, QPointF end) {
    const QLineF axis(tip, end);
    // tip and end must differ, because along divides by their distance. The pencil is drawn in
    // layers: a white halo, a dark outline, the yellow body up to the band and the pink end, and
    // finally the wooden cone and its dark point.
    const QPointF along = (end - tip) / axis.length();
    // The wooden cone is 3 units long from the tip; the dark point covers its first 1.2.
    const QPointF wood = tip + along * 3;
    const QPointF band = end - along * 1.6;
    painter.setPen(QPen(QColor(255, 255, 255, 220), 5.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(tip + along * 1, end);
    painter.setPen(QPen(QColor(0x33, 0x2a, 0x10), 3.6, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(wood - along * 0.4, end);
    painter.setPen(QPen(QColor(0xf2, 0xb7, 0x05), 2.2, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(wood, band);
    painter.setPen(QPen(QColor(0xe8, 0x7a, 0x90), 2.2, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(band, end - along * 0.5);
    const QPointF across(-along.y(), along.x());
    painter.setPen(QPen(QColor(0x33, 0x2a, 0x10), 0.6));
    painter.setBrush(QColor(0xe8, 0xc8, 0x96));
    painter.drawPolygon(QPolygonF({tip, wood + across * 1.8, wood - across * 1.8}));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x22, 0x22, 0x22));
    painter.drawPolygon(QPolygonF({tip, tip + along * 1.2 + across * 0.7, tip + along * 1.2 - across * 0.7}));
}

void paintMagnifier(QPainter& painter, QPointF centre, double radius) {
    // The handle starts 0.72 of the radius along each axis, just outside the lens, and extends by
    // 0.75 of the radius plus 1. The white pass draws the handle and a radius + 1 ring first, so
    // the dark parts drawn over them keep a light halo.
    const QPointF handle = centre + QPointF(radius * 0.72, radius * 0.72);
    const QPointF end = handle + QPointF(radius * 0.75 + 1, radius * 0.75 + 1);
    painter.setPen(QPen(QColor(255, 255, 255, 220), 4.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(handle, end);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, radius + 1, radius + 1);
    painter.setPen(QPen(QColor(0x24, 0x2a, 0x33), 2.4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(handle, end);
    painter.setPen(QPen(QColor(0x24, 0x2a, 0x33), 1.3));
    painter.setBrush(QColor(0xcf, 0xe6, 0xff, 210));
    painter.drawEllipse(centre, radius, radius);
}

void paintCrossMark(QPainter& painter, const QRectF& box) {
    // All sizes follow the box width. For width 8, the inset is 1.44 and the base width 2.08, so
    // the three passes use 3.68, 2.68 and 1.68. White under Red.darker(170) under Red leaves a
    // dark edge and a white halo.
    const double inset = box.width() * 0.18;
    const QRectF r = box.adjusted(inset, inset, -inset, -inset);
    const QLineF lines[] = {QLineF(r.topLeft(), r.bottomRight()), QLineF(r.bottomLeft(), r.topRight())};
    const double width = box.width() * 0.26;
    painter.setPen(QPen(QColor(255, 255, 255, 220), width + 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLines(lines, 2);
    painter.setPen(QPen(Red.darker(170), width + 0.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLines(lines, 2);
    painter.setPen(QPen(Red, width - 0.4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLines(lines, 2);
}

void paintPlusMark(QPainter& painter, const QRectF& box) {
    // The bars are 0.34 of the width (2.04 for a 6-unit box) and span the full box in each
    // direction.
    const double bar = box.width() * 0.34;
    const QPointF c = box.center();
    QPainterPath plus = unite({roundedRect(c.x() - bar / 2, box.top(), bar, box.height(), 0.3),
                               roundedRect(box.left(), c.y() - bar / 2, box.width(), bar, 0.3)});
    paintRim(painter, plus, 1.6);
    drawPath(painter, plus, lit(Green, box), Green.darker(200), 0.7);
}

void paintViewStyle(QPainter& painter, int style) {
    const QColor tile(0x4a, 0x8a, 0xd8);
    // Squares larger than 4 units get rounder corners (0.8) than small ones (0.3).
    const auto square = [&](double x, double y, double size) {
        drawPath(painter, roundedRect(x, y, size, size, size > 4 ? 0.8 : 0.3),
                 lit(tile, QRectF(x, y, size, size)), tile.darker(200), 0.8);
    };
    const QColor text(0x5a, 0x64, 0x70);
    // Styles 0, 1 and 2 have their own layouts; any other value, including a negative one, draws
    // the details layout.
    switch (style) {
    case 0: // large icons
        for (double y : {1.5, 9.0})
            for (double x : {1.5, 9.0})
                square(x, y, 5.5);
        break;
    case 1: // small icons: rows of small icons, each with a short caption
        for (double y : {2.5, 7.0, 11.5}) {
            for (double x : {1.0, 8.5}) {
                square(x, y, 3);
                paintLines(painter, text, 1, {{x + 4, y + 1.5, x + 6.5, y + 1.5}});
            }
        }
        break;
    case 2: // list: one column of icons with long captions
        for (double y : {1.5, 5.5, 9.5, 13.0}) {
            square(1.5, y, 2.5);
            paintLines(painter, text, 1, {{5.5, y + 1.25, 14.5, y + 1.25}});
        }
        break;
    default: // details: a header and rows with columns
        drawPath(painter, roundedRect(0.5, 1.5, 15, 3, 0.3), QColor(0xd8, 0xdc, 0xe2), Outline, 0.8);
        for (double y : {6.5, 9.5, 12.5}) {
            square(1, y - 1, 2.2);
            paintLines(painter, text, 1, {{4.2, y, 8.5, y}, {10, y, 15, y}});
        }
        // A divider in the header at x 9.25, between the text columns that start at 4.2 and 10.
        paintLines(painter, Outline, 0.8, {{9.25, 1.5, 9.25, 4.5}});
        break;
    }
}

void paintSelectAll(QPainter& painter) {
    // A translucent highlight (alpha 90) behind the text lines, with a dashed border drawn around
    // it afterwards.
    painter.fillRect(QRectF(2, 2, 12, 12), QColor(0x4a, 0x8a, 0xd8, 90));
    paintLines(painter, QColor(0x1e, 0x52, 0x9e), 1,
               {{4, 5.5, 12, 5.5}, {4, 8, 12, 8}, {4, 10.5, 9.5, 10.5}});
    painter.setPen(QPen(Outline, 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(1.5, 1.5, 13, 13));
}

} // namespace tessel::datagen::motifs
