/*
 * Draws every generated picture from fixed geometry with QPainter: 64-pixel skill pictures, the
 * elite frame, 24-pixel overlay badges and 16-pixel menu icons. Skill pictures all pass through
 * skillPicture, which paints in a fixed order so that later layers sit on top: a shaded background
 * in the profession colour, a glyph emblem, optional initials, a rim and, for elite skills, a gold
 * border. Overlay badges are looked up by id in one static table, which also supplies overlayIds.
 * Each drawing function starts from newPicture, so transparent formats begin clear and opaque ones
 * begin black.
 */
#include "pictures.h"

#include "glyphs.h"
#include "letters.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <iterator>

namespace tessel::datagen {

namespace {

// Covers the whole square with a diagonal gradient from a lighter to a darker shade of base, then
// adds a white glow that fades out from near the top-left corner.
void paintBackground(QPainter& painter, const QColor& base) {
    QLinearGradient shade(0, 0, 64, 64);
    shade.setColorAt(0, base.lighter(145));
    shade.setColorAt(0.5, base);
    shade.setColorAt(1, base.darker(175));
    painter.fillRect(QRectF(0, 0, 64, 64), shade);
    QRadialGradient light(QPointF(16, 12), 40);
    light.setColorAt(0, QColor(255, 255, 255, 70));
    light.setColorAt(1, QColor(255, 255, 255, 0));
    painter.fillRect(QRectF(0, 0, 64, 64), light);
}

void paintEmblem(QPainter& painter, Glyph glyph, const QRectF& box, int alpha) {
    const QPainterPath path = glyphIn(glyph, box);
    // A faint black copy, offset down and to the right, is filled first so the white emblem seems
    // to cast a shadow; alpha sets how strongly the emblem shows over the background.
    painter.fillPath(path.translated(1.2, 1.6), QColor(0, 0, 0, 60));
    painter.fillPath(path, QColor(255, 255, 255, alpha));
}

// Light letters with a dark rim, centred on x = 32 and standing on the base line.
void paintInitials(QPainter& painter, const QString& initials, double baseLine) {
    const StrokeText text = layOutLetters(initials, 2.6);
    // Fewer letters get taller capitals: one letter 25 pixels, two letters 22, three or more 19.
    const double capHeight = initials.size() <= 1 ? 25 : initials.size() == 2 ? 22 : 19;
    // The code treats the laid-out letters as 10 units tall, so capHeight / 10 gives that height
    // unless the word would then be wider than 50 pixels. For example, two letters 20 units wide
    // give min(2.2, 2.5) = 2.2, and at 30 units wide min(2.2, 1.67) = 1.67.
    const double scale = std::min(capHeight / 10, 50.0 / std::max(text.width, 1.0));
    // The pen follows the scale but stays between 3.2 and 4.2 pixels: a scale of 2.2 gives 3.96,
    // and 1.67 gives 3.0, which is raised to 3.2.
    const double stroke = std::clamp(scale * 1.8, 3.2, 4.2);
    // Points are scaled first and then moved, so the offsets are in picture pixels.
    const QTransform place =
        QTransform().translate(32 - text.width * scale / 2, baseLine - 10 * scale).scale(scale, scale);
    const QPainterPath letters = place.map(text.path);
    // The dark pen is 2.8 pixels wider and is drawn first, so the light pass on top leaves a
    // 1.4-pixel dark rim on each side.
    painter.strokePath(
        letters, QPen(QColor(18, 14, 10, 215), stroke + 2.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.strokePath(letters,
                       QPen(QColor(255, 252, 240), stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void paintRim(QPainter& painter, const QColor& base) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(base.darker(260), 1.5));
    // The inset of 0.75 is half the pen width, so the 1.5-pixel line covers exactly the outermost
    // 1.5 pixels.
    painter.drawRect(QRectF(0.75, 0.75, 62.5, 62.5));
}

void paintEliteBorder(QPainter& painter) {
    QLinearGradient gold(0, 0, 64, 64);
    gold.setColorAt(0, QColor(0xff, 0xe8, 0x8c));
    gold.setColorAt(0.5, QColor(0xc9, 0x94, 0x1c));
    gold.setColorAt(1, QColor(0xff, 0xde, 0x6e));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QBrush(gold), 3.5, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // The inset of 1.75 is half of the 3.5 pen, so the gold band runs from the edge inwards;
    // square caps and miter joins keep its corners sharp, and the thin dark line drawn next marks
    // its inner side.
    painter.drawRect(QRectF(1.75, 1.75, 60.5, 60.5));
    painter.setPen(QPen(QColor(0x4a, 0x30, 0x00, 200), 1));
    painter.drawRect(QRectF(4, 4, 56, 56));
}

QImage newPicture(int size, QImage::Format format) {
    QImage picture(size, size, format);
    // Opaque RGB32 pictures start black and ARGB32 ones fully transparent, so anything left
    // unpainted in an overlay or icon does not show.
    picture.fill(format == QImage::Format_ARGB32 ? QColor(Qt::transparent) : QColor(Qt::black));
    return picture;
}

QImage skillPicture(const QColor& base, Glyph glyph, const QString& initials, bool elite) {
    QImage picture = newPicture(64, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    paintBackground(painter, base);
    // Without initials the emblem fills the centre. With initials it shrinks to the upper left,
    // and the letters stand on the base line at y = 57.
    if (initials.isEmpty()) {
        paintEmblem(painter, glyph, QRectF(12, 12, 40, 40), 150);
    } else {
        paintEmblem(painter, glyph, QRectF(5, 4, 32, 32), 150);
        paintInitials(painter, initials, 57);
    }
    paintRim(painter, base);
    // The gold border is painted after the rim, so it lies over it.
    if (elite)
        paintEliteBorder(painter);
    return picture;
}

struct OverlayKind {
    int id;
    Glyph glyph;
    QColor colour;
};

// A static table built on the first call, with ids 20 to 38 in order; overlayIds and drawOverlay
// both read it.
const std::vector<OverlayKind>& overlayKinds() {
    static const std::vector<OverlayKind> kinds = {
        {20, Glyph::Sword, QColor(0xc0, 0x39, 0x2b)},          // attack
        {21, Glyph::Note, QColor(0xc8, 0x96, 0x10)},           // chant
        {22, Glyph::Echo, QColor(0x13, 0x8d, 0x75)},           // echo
        {23, Glyph::Hexagon, QColor(0x76, 0x2f, 0x94)},        // hex spell
        {24, Glyph::Sparkle, QColor(0x2a, 0x7f, 0xc4)},        // enchantment spell
        {25, Glyph::Eye, QColor(0x9a, 0x4a, 0x12)},            // form
        {26, Glyph::Rune, QColor(0x4e, 0x5d, 0x6e)},           // glyph
        {27, Glyph::Arrowhead, QColor(0x24, 0x9a, 0x52)},      // preparation
        {28, Glyph::Spirit, QColor(0x7a, 0x62, 0x4a)},         // ritual
        {29, Glyph::Exclaim, QColor(0xe0, 0x74, 0x18)},        // shout
        {30, Glyph::Ring, QColor(0x70, 0x7b, 0x7c)},           // signet
        {31, Glyph::Box, QColor(0x9e, 0x86, 0x12)},            // item spell
        {32, Glyph::Shield, QColor(0x1a, 0x6e, 0x5e)},         // ward spell
        {33, Glyph::EnchantedBlade, QColor(0x3b, 0x52, 0xa0)}, // weapon spell
        {34, Glyph::Well, QColor(0x2c, 0x3e, 0x50)},           // well spell
        {35, Glyph::Chevron, QColor(0xa8, 0x30, 0x40)},        // stance
        {36, Glyph::Spikes, QColor(0x5b, 0x6b, 0x20)},         // trap
        {37, Glyph::Bolt, QColor(0x18, 0x9c, 0xc8)},           // flash enchantment
        {38, Glyph::TwinSparkle, QColor(0x5a, 0x4f, 0xc8)},    // double enchantment
    };
    return kinds;
}

void paintPage(QPainter& painter) {
    QPainterPath page;
    // A sheet with its top-right corner cut off, on half-pixel coordinates so that the 1-pixel
    // outline falls on whole pixel rows.
    page.moveTo(2.5, 1.5);
    page.lineTo(9.5, 1.5);
    page.lineTo(12.5, 4.5);
    page.lineTo(12.5, 14.5);
    page.lineTo(2.5, 14.5);
    page.closeSubpath();
    painter.setPen(QPen(QColor(0x5f, 0x66, 0x70), 1));
    painter.setBrush(QColor(0xfb, 0xfb, 0xf8));
    painter.drawPath(page);
    painter.setBrush(QColor(0xd8, 0xdc, 0xe2));
    // This triangle fills the cut corner as a turned-down flap.
    painter.drawPolygon(QPolygonF({QPointF(9.5, 1.5), QPointF(9.5, 4.5), QPointF(12.5, 4.5)}));
    painter.setPen(QPen(QColor(0x9a, 0xa3, 0xad), 1));
    for (double y : {6.5, 8.5, 10.5})
        painter.drawLine(QPointF(4.5, y), QPointF(10.5, y));
}

void paintGermanFlag(QPainter& painter, const QRect& flag) {
    // The band height is an integer and any remainder goes to the bottom band; the 12-pixel flag
    // gets three bands of 4 pixels.
    const int band = flag.height() / 3;
    painter.fillRect(QRect(flag.x(), flag.y(), flag.width(), band), QColor(0x1a, 0x1a, 0x1a));
    painter.fillRect(QRect(flag.x(), flag.y() + band, flag.width(), band), QColor(0xdd, 0x00, 0x00));
    painter.fillRect(QRect(flag.x(), flag.y() + 2 * band, flag.width(), flag.height() - 2 * band),
                     QColor(0xff, 0xce, 0x00));
}

void paintBritishFlag(QPainter& painter, const QRect& flag) {
    painter.fillRect(flag, QColor(0x01, 0x21, 0x69));
    // The clip keeps the wide diagonal pens inside the flag; save and restore limit the clip and
    // antialiasing to the diagonals.
    painter.save();
    painter.setClipRect(flag);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF f(flag);
    const QLineF diagonals[] = {QLineF(f.topLeft(), f.bottomRight()), QLineF(f.bottomLeft(), f.topRight())};
    painter.setPen(QPen(Qt::white, 2.6));
    // The same diagonals are drawn white at 2.6 pixels and then red at 1, leaving white edges
    // along the red.
    painter.drawLines(diagonals, 2);
    painter.setPen(QPen(QColor(0xc8, 0x10, 0x2e), 1));
    painter.drawLines(diagonals, 2);
    painter.restore();
    const int cx = flag.x() + flag.width() / 2;
    const int cy = flag.y() + flag.height() / 2;
    // The white bars are 4 pixels wide and the red ones 2, both centred on cx and cy, which leaves
    // 1 pixel of white on each side of the red cross.
    painter.fillRect(QRect(cx - 2, flag.y(), 4, flag.height()), Qt::white);
    painter.fillRect(QRect(flag.x(), cy - 2, flag.width(), 4), Qt::white);
    painter.fillRect(QRect(cx - 1, flag.y(), 2, flag.height()), QColor(0xc8, 0x10, 0x2e));
    painter.fillRect(QRect(flag.x(), cy - 1, flag.width(), 2), QColor(0xc8, 0x10, 0x2e));
}

void paintAmericanFlag(QPainter& painter, const QRect& flag) {
    // One-pixel rows alternate red and white, starting with red, so the 12 rows give six of each.
    for (int row = 0; row < flag.height(); ++row)
        painter.fillRect(QRect(flag.x(), flag.y() + row, flag.width(), 1),
                         row % 2 == 0 ? QColor(0xb2, 0x22, 0x34) : QColor(Qt::white));
    const QRect canton(flag.x(), flag.y(), 8, 7);
    painter.fillRect(canton, QColor(0x3c, 0x3b, 0x6e));
    // Stars are single pixels on every other row of the 8 x 7 canton, and the start column shifts
    // on alternate star rows: rows y = 1, 3 and 5 start at x = 1, 2 and 1.
    for (int y = 1; y < canton.height(); y += 2)
        for (int x = 1 + (y / 2) % 2; x < canton.width(); x += 2)
            painter.fillRect(QRect(canton.x() + x, canton.y() + y, 1, 1), QColor(0xe8, 0xe8, 0xf0));
}

void paintUnknownFlag(QPainter& painter, const QRect& flag) {
    painter.fillRect(flag, QColor(0x9a, 0xa0, 0xa8));
    painter.setRenderHint(QPainter::Antialiasing);
    // The 8-pixel-wide box starts 4 pixels in, which centres the mark on the 16-pixel flag.
    painter.fillPath(glyphIn(Glyph::Question, QRectF(flag.x() + 4, flag.y() + 1, 8, flag.height() - 2)),
                     Qt::white);
}

} // namespace

QColor professionColour(int profession) {
    static const QColor colours[] = {
        QColor(0x6e, 0x72, 0x7a), // none
        QColor(0xb0, 0x83, 0x24), // Warrior
        QColor(0x4f, 0x8a, 0x25), // Ranger
        QColor(0x3a, 0x7f, 0xc0), // Monk
        QColor(0x26, 0x76, 0x55), // Necromancer
        QColor(0x87, 0x3c, 0xae), // Mesmer
        QColor(0xbe, 0x36, 0x2a), // Elementalist
        QColor(0xad, 0x2d, 0x6b), // Assassin
        QColor(0x1c, 0x88, 0x8c), // Ritualist
        QColor(0xcc, 0x73, 0x16), // Paragon
        QColor(0x4a, 0x5a, 0xa6), // Dervish
    };
    // Any id below 0 or past the last entry falls back to the grey at index 0, the same colour as
    // id 0.
    return profession >= 0 && profession < int(std::size(colours)) ? colours[profession] : colours[0];
}

QImage drawSkillPicture(const SkillLook& look) {
    // When attributeGlyph reports false, the glyph of the skill type replaces this value.
    Glyph glyph = Glyph::Star;
    if (!attributeGlyph(look.attribute, glyph))
        glyph = skillTypeGlyph(look.type);
    return skillPicture(professionColour(look.profession), glyph, initialsOf(look.name), look.elite);
}

QImage drawFallbackPicture() {
    // The empty initials select skillPicture's larger, centred emblem layout.
    return skillPicture(QColor(0x74, 0x78, 0x80), Glyph::Question, QString(), false);
}

QImage drawPreviewPicture() {
    // The values fill SkillLook in field order: the name, profession 5, attribute 3, type 23 and
    // not elite.
    return drawSkillPicture({QStringLiteral("Preview Skill"), 5, 3, 23, false});
}

QImage drawEliteFrame() {
    QImage frame = newPicture(64, QImage::Format_ARGB32);
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gold(0, 0, 64, 64);
    gold.setColorAt(0, QColor(0xff, 0xec, 0x9a));
    gold.setColorAt(0.35, QColor(0xe0, 0xaa, 0x2a));
    gold.setColorAt(0.65, QColor(0xb8, 0x82, 0x14));
    gold.setColorAt(1, QColor(0xff, 0xe0, 0x74));
    QPainterPath band;
    band.addRect(QRectF(0, 0, 64, 64));
    band.addRect(QRectF(5, 5, 54, 54));
    // With odd-even fill the inner rectangle cuts a hole, leaving a 5-pixel gold band around a
    // transparent centre.
    band.setFillRule(Qt::OddEvenFill);
    painter.fillPath(band, gold);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0x5a, 0x3a, 0x00, 230), 1));
    // Under antialiasing, each of these 1-pixel lines on a half-pixel position covers exactly one
    // pixel row: the outer edge, the inner edge of the band, and a light line through its middle.
    painter.drawRect(QRectF(0.5, 0.5, 63, 63));
    painter.drawRect(QRectF(5.5, 5.5, 53, 53));
    painter.setPen(QPen(QColor(0xff, 0xf6, 0xd0, 150), 1));
    painter.drawRect(QRectF(2.5, 2.5, 59, 59));
    // A jewel in each corner.
    for (const QPointF corner : {QPointF(5, 5), QPointF(59, 5), QPointF(5, 59), QPointF(59, 59)}) {
        // Each jewel is a diamond with a half-diagonal of 4.5, centred on an inner corner of the
        // band.
        QPainterPath jewel;
        jewel.addPolygon(QPolygonF({corner + QPointF(0, -4.5), corner + QPointF(4.5, 0),
                                    corner + QPointF(0, 4.5), corner + QPointF(-4.5, 0)}));
        jewel.closeSubpath();
        painter.setPen(QPen(QColor(0x5a, 0x3a, 0x00, 230), 1));
        painter.setBrush(gold);
        painter.drawPath(jewel);
        // Moving by -corner puts the diamond's centre at the origin; the transform then scales it
        // to 40% and moves it back, giving a smaller highlight in the same place.
        painter.fillPath(
            QTransform().translate(corner.x(), corner.y()).scale(0.4, 0.4).map(jewel.translated(-corner)),
            QColor(0xff, 0xfa, 0xe0));
    }
    return frame;
}

const std::vector<int>& overlayIds() {
    // The ids are collected once, in table order, and the returned reference remains valid for as
    // long as the program runs.
    static const std::vector<int> ids = [] {
        std::vector<int> list;
        for (const OverlayKind& kind : overlayKinds())
            list.push_back(kind.id);
        return list;
    }();
    return ids;
}

QImage drawOverlay(int id) {
    QImage badge = newPicture(24, QImage::Format_ARGB32);
    const auto& kinds = overlayKinds();
    const auto kind =
        std::find_if(kinds.begin(), kinds.end(), [id](const OverlayKind& k) { return k.id == id; });
    // An unknown id gives back the cleared, fully transparent 24 x 24 image.
    if (kind == kinds.end())
        return badge;
    QPainter painter(&badge);
    painter.setRenderHint(QPainter::Antialiasing);
    // The gradient centre at (9, 8) lies above and to the left of the badge centre, so the badge
    // looks lit from the upper left.
    QRadialGradient fill(QPointF(9, 8), 14);
    fill.setColorAt(0, kind->colour.lighter(150));
    fill.setColorAt(1, kind->colour.darker(130));
    painter.setPen(QPen(QColor(16, 16, 16, 220), 1.4));
    painter.setBrush(fill);
    // A radius of 10.8 plus half of the 1.4 pen reaches 11.5, just inside the 12-pixel half-width.
    painter.drawEllipse(QPointF(12, 12), 10.8, 10.8);
    painter.setPen(QPen(QColor(255, 255, 255, 90), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(12, 12), 9.4, 9.4);
    // The box is centred on the badge: 4.75 + 14.5 / 2 = 12.
    painter.fillPath(glyphIn(kind->glyph, QRectF(4.75, 4.75, 14.5, 14.5)), QColor(255, 255, 255));
    return badge;
}

QImage drawPlaceholderIcon() {
    QImage icon = newPicture(16, QImage::Format_ARGB32);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, 16);
    fill.setColorAt(0, QColor(0xa8, 0xae, 0xb6));
    fill.setColorAt(1, QColor(0x6a, 0x70, 0x78));
    painter.setPen(QPen(QColor(0x44, 0x48, 0x4e), 1));
    painter.setBrush(fill);
    // The 0.5 inset places the 1-pixel outline on the outermost pixel row.
    painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    painter.fillPath(glyphIn(Glyph::Question, QRectF(3, 2.5, 10, 11)), Qt::white);
    return icon;
}

QImage drawDatabaseIcon(const QString& databaseName) {
    QImage icon = newPicture(16, QImage::Format_ARGB32);
    QPainter painter(&icon);
    // The language is the part before the first '_', lower-cased, so "EN_pvp" gives "en"; a name
    // without '_' is taken whole.
    const QString language = databaseName.section(u'_', 0, 0).toLower();
    // The flag covers rows 1 to 12. The rules mark centred at (11.5, 11.5) later overlaps its
    // lower-right corner.
    const QRect flag(0, 1, 16, 12);
    if (language == u"de")
        paintGermanFlag(painter, flag);
    else if (language == u"en")
        paintBritishFlag(painter, flag);
    else if (language == u"en2")
        paintAmericanFlag(painter, flag);
    else
        paintUnknownFlag(painter, flag);
    // paintUnknownFlag leaves antialiasing on, so it is switched off here to keep the 1-pixel
    // outline on whole pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(0, 0, 0, 110));
    painter.setBrush(Qt::NoBrush);
    // Without antialiasing, drawRect with a 1-pixel pen covers one pixel more than the rectangle's
    // width and height, hence the -1 adjustment.
    painter.drawRect(flag.adjusted(0, 0, -1, -1));

    // The rules the database carries: a green dot for PvE, a red diamond with a
    // white cross for PvP.
    painter.setRenderHint(QPainter::Antialiasing);
    // Any name that contains "pvp" in any letter case counts as PvP; every other name gets the PvE
    // dot.
    const bool pvp = databaseName.contains(QStringLiteral("pvp"), Qt::CaseInsensitive);
    const QPointF centre(11.5, 11.5);
    painter.setPen(QPen(QColor(20, 20, 20, 230), 1));
    if (pvp) {
        painter.setBrush(QColor(0xe0, 0x2a, 0x24));
        painter.drawPolygon(QPolygonF({centre + QPointF(0, -4.3), centre + QPointF(4.3, 0),
                                       centre + QPointF(0, 4.3), centre + QPointF(-4.3, 0)}));
        painter.setPen(QPen(Qt::white, 1.1, Qt::SolidLine, Qt::RoundCap));
        // The two strokes cross at the centre of the diamond and form the white cross.
        painter.drawLine(centre + QPointF(-1.3, -1.3), centre + QPointF(1.3, 1.3));
        painter.drawLine(centre + QPointF(-1.3, 1.3), centre + QPointF(1.3, -1.3));
    } else {
        painter.setBrush(QColor(0x2e, 0xb8, 0x3c));
        painter.drawEllipse(centre, 3.6, 3.6);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 170));
        // A small translucent white dot above and to the left of the centre serves as a highlight
        // on the green dot.
        painter.drawEllipse(centre + QPointF(-1, -1), 1.1, 1.1);
    }
    return icon;
}

QImage drawWikiShowIcon() {
    QImage icon = newPicture(16, QImage::Format_ARGB32);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    paintPage(painter);
    painter.setPen(QPen(QColor(0x24, 0x2a, 0x33), 2.2, Qt::SolidLine, Qt::RoundCap));
    // The handle ends at the lens rim on the diagonal (9.8 + 3.4 / √2 ≈ 12.2), and the lens drawn
    // after it covers the joint.
    painter.drawLine(QPointF(12.2, 12.2), QPointF(14.8, 14.8));
    painter.setPen(QPen(QColor(0x1f, 0x5f, 0xb0), 1.5));
    painter.setBrush(QColor(0xcf, 0xe6, 0xff, 200));
    painter.drawEllipse(QPointF(9.8, 9.8), 3.4, 3.4);
    return icon;
}

QImage drawWikiEditIcon() {
    QImage icon = newPicture(16, QImage::Format_ARGB32);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    paintPage(painter);
    // A pencil lying from the upper right to the lower left.
    const QPointF tip(5.2, 13.8);
    const QPointF end(14.6, 4.4);
    // The pencil is built in layers along one diagonal: a wide dark line as its outline, a
    // narrower yellow body inside it, and a pink eraser at the end. Flat caps keep the ends of
    // each segment square.
    painter.setPen(QPen(QColor(0x33, 0x2a, 0x10), 4.4, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(tip + QPointF(1.6, -1.6), end);
    painter.setPen(QPen(QColor(0xf2, 0xb7, 0x05), 2.6, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(tip + QPointF(2.2, -2.2), end - QPointF(1.6, -1.6));
    painter.setPen(QPen(QColor(0xe8, 0x7a, 0x90), 2.6, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(end - QPointF(1.6, -1.6), end - QPointF(0.5, -0.5));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xe8, 0xc8, 0x96));
    // The wooden cone and then its dark lead are drawn as triangles that share the tip point.
    painter.drawPolygon(QPolygonF({tip, tip + QPointF(0.6, -3.4), tip + QPointF(3.4, -0.6)}));
    painter.setBrush(QColor(0x22, 0x22, 0x22));
    painter.drawPolygon(QPolygonF({tip, tip + QPointF(0.25, -1.4), tip + QPointF(1.4, -0.25)}));
    return icon;
}

} // namespace tessel::datagen
