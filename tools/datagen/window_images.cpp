/*
 * Draws the small images of the main window, each addressed by a numeric id: profession badges at
 * 16 and 32 pixels, list markers, team file tiles and tab images. windowImageIds lists every id
 * once in a fixed order. drawWindowImage splits an id by range into a local index and a size, then
 * hands it to the matching painter. The painters build on paint, paintBadge, paintIn and the motif
 * helpers. An id outside every range gives a 16-pixel image on which nothing is painted.
 */
#include "window_images.h"

#include "glyphs.h"
#include "icon_motifs.h"
#include "paths.h"
#include "pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

namespace tessel::datagen {

namespace {

using namespace motifs;

// Each image's id is the base of its range plus an index: profession n is 100 + n at 16 pixels and
// 300 + n at 32 pixels.
constexpr int SmallProfessions = 100;
constexpr int LargeProfessions = 300;
constexpr int ListMarkers = 400;
constexpr int SmallTeamFiles = 601;
constexpr int LargeTeamFiles = 611;
constexpr int TabImages = 801;
// The index after the last profession; it also marks the upper end of both profession ranges.
constexpr int InvalidTemplate = 11;

// The sign of each profession on its badge: the emblem of one of its
// attributes, chosen among the bold ones that stay legible at 16 pixels.
Glyph professionGlyph(int profession) {
    static constexpr Glyph glyphs[] = {
        Glyph::Star,   // none (not drawn)
        Glyph::Sword,  // Warrior (lying diagonally)
        Glyph::Paw,    // Ranger
        Glyph::Cross,  // Monk
        Glyph::Skull,  // Necromancer
        Glyph::Eye,    // Mesmer
        Glyph::Flame,  // Elementalist
        Glyph::Moon,   // Assassin
        Glyph::Spirit, // Ritualist
        Glyph::Spear,  // Paragon
        Glyph::Scythe, // Dervish
    };
    // The table is indexed directly by profession id, in the same order as the colour table of
    // professionColour.
    return glyphs[profession];
}

// A badge of the profession's colour with its sign; no profession is a grey
// badge with a dash, a file that is no template a red badge with "!".
QImage professionImage(int profession, int size) {
    const double outline = size > 16 ? 0.6 : 1;
    return paint(size, [&](QPainter& p) {
        if (profession == InvalidTemplate) {
            paintBadge(p, QColor(0xc8, 0x2a, 0x24), outline);
            p.fillPath(glyphIn(Glyph::Exclaim, QRectF(4, 3.4, 8, 9.2)), Qt::white);
            return;
        }
        paintBadge(p, professionColour(profession), outline);
        if (profession == 0) {
            // The short white bar is centred at x = 8 (4.4 + 7.2 / 2) and serves as the dash.
            p.fillPath(roundedRect(4.4, 7, 7.2, 2, 1), QColor(255, 255, 255, 230));
            return;
        }
        QPainterPath sign = glyphIn(professionGlyph(profession), QRectF(3.4, 3.4, 9.2, 9.2));
        // The transform moves the centre (8, 8) to the origin, rotates by 45 degrees, scales by
        // 1.25 and moves back, so the sword lies longer along the diagonal.
        if (profession == 1) // a long blade reads better across the badge
            sign = QTransform().translate(8, 8).rotate(45).scale(1.25, 1.25).translate(-8, -8).map(sign);
        // A faint dark copy, offset slightly down and to the right, gives the white sign a shadow.
        p.fillPath(sign.translated(0.35, 0.45), QColor(0, 0, 0, 70));
        p.fillPath(sign, Qt::white);
    });
}

// Team files: the team on a tile in the colour of the format.
QImage teamFileImage(int kind, int size) {
    static const QColor colours[] = {
        QColor(0x2c, 0x4a, 0x9a), // .tesl, this program's own
        QColor(0x2e, 0x8a, 0x3c), // .gtb, Team Builder
        QColor(0xd0, 0x70, 0x1a), // .myt, myTeammanager
    };
    const QColor colour = colours[kind];
    const double outline = size > 16 ? 0.6 : 1;
    return paint(size, [&](QPainter& p) {
        QLinearGradient fill(0, 0, 16, 16);
        fill.setColorAt(0, colour.lighter(150));
        fill.setColorAt(1, colour.darker(120));
        p.setPen(QPen(colour.darker(220), outline));
        p.setBrush(fill);
        // The inset of half the outline keeps the pen inside the 16-unit square: an outline of 1
        // gives (1, 1, 14, 14), and 0.6 gives (0.8, 0.8, 14.4, 14.4).
        p.drawRoundedRect(QRectF(0.5 + outline / 2, 0.5 + outline / 2, 15 - outline, 15 - outline), 2.5, 2.5);
        paintIn(p, QRectF(2, 2.5, 12, 12), [](QPainter& q) { paintPeople(q, QColor(0xf8, 0xf8, 0xf4)); });
    });
}

// A badge in the given colour, then a white brush with no pen, so signs built from filled shapes
// come out solid white unless they set their own pen.
QImage marker(const QColor& colour, const std::function<void(QPainter&)>& sign) {
    return paint(16, [&](QPainter& p) {
        paintBadge(p, colour);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        sign(p);
    });
}

void paintGlyphSign(QPainter& painter, Glyph glyph, const QRectF& box) {
    painter.drawPath(glyphIn(glyph, box));
}

// Indexes up to 10 reuse the 16-pixel profession badges, so the first eleven markers match the
// profession images.
QImage listMarker(int index) {
    if (index <= 10)
        return professionImage(index, 16);
    switch (index) {
    case 11: // sacrifice
        return marker(QColor(0xa8, 0x1c, 0x1c),
                      [](QPainter& p) { paintGlyphSign(p, Glyph::Drop, QRectF(4, 3, 8, 10)); });
    case 12: // upkeep: energy regeneration lowered
        return marker(QColor(0x1c, 0x88, 0x8c), [](QPainter& p) {
            p.drawPolygon(QPolygonF({QPointF(4, 7.5), QPointF(12, 7.5), QPointF(8, 12.2)}));
            p.drawRect(QRectF(6.8, 3.4, 2.4, 4.4));
        });
    case 13: // adrenaline
        return marker(QColor(0xd0, 0x4a, 0x14),
                      [](QPainter& p) { paintGlyphSign(p, Glyph::Burst, QRectF(3.5, 3.5, 9, 9)); });
    case 14: // energy
        return marker(QColor(0x2a, 0x5c, 0xd0),
                      [](QPainter& p) { paintGlyphSign(p, Glyph::Bolt, QRectF(4, 3, 8, 10)); });
    case 15: // activation
        return marker(QColor(0xb8, 0x86, 0x1a), [](QPainter& p) {
            p.drawPolygon(QPolygonF({QPointF(4.6, 3.8), QPointF(11.4, 3.8), QPointF(8, 8)}));
            p.drawPolygon(QPolygonF({QPointF(8, 8), QPointF(11.4, 12.2), QPointF(4.6, 12.2)}));
        });
    case 16: // recharge
        return marker(QColor(0x4e, 0x5d, 0x6e), [](QPainter& p) {
            // The recharge sign clears the brush and sets its own pens to draw a clock face with
            // two hands.
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(Qt::white, 1.3));
            p.drawEllipse(QPointF(8, 8), 4, 4);
            p.setPen(QPen(Qt::white, 1.3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(8, 8), QPointF(8, 5.4));
            p.drawLine(QPointF(8, 8), QPointF(10, 9));
        });
    case 17: // overcast
        return marker(QColor(0x6a, 0x5a, 0x8a), [](QPainter& p) {
            p.drawEllipse(QPointF(6.3, 9), 2.3, 2.3);
            p.drawEllipse(QPointF(8.8, 7.3), 2.8, 2.8);
            p.drawEllipse(QPointF(10.6, 9.4), 1.9, 1.9);
            p.drawRoundedRect(QRectF(4.6, 8.6, 7.6, 2.7), 1.2, 1.2);
        });
    // Any index without a sign of its own gives an unpainted image.
    default:
        return paint(16, [](QPainter&) {});
    }
}

QImage tabImage(int index) {
    switch (index) {
    case 0: // the browser
        return paint(16, [](QPainter& p) { paintFolder(p, true); });
    case 1:
        return paint(16, paintShield);
    case 2:
        return paint(16, paintSkillTile);
    case 3:
        return paint(16, [](QPainter& p) { paintPeople(p); });
    // Index 4 and any higher index draw a globe behind a group of people.
    default: // a team build in a channel
        return paint(16, [](QPainter& p) {
            // The globe is painted first, so the larger people drawn afterwards overlap it.
            paintIn(p, QRectF(5, 0, 11, 11), [](QPainter& q) { paintGlobe(q); });
            paintIn(p, QRectF(0, 3, 13, 13), [](QPainter& q) { paintPeople(q); });
        });
    }
}

} // namespace

const std::vector<int>& windowImageIds() {
    static const std::vector<int> ids = [] {
        std::vector<int> list;
        // These counts must match the ranges that drawWindowImage checks: 12 badges per size (0 to
        // 11), 18 markers, 3 team file kinds per size and 5 tabs, 53 ids in all.
        for (int n = 0; n <= InvalidTemplate; ++n)
            list.push_back(SmallProfessions + n);
        for (int n = 0; n <= InvalidTemplate; ++n)
            list.push_back(LargeProfessions + n);
        for (int n = 0; n < 18; ++n)
            list.push_back(ListMarkers + n);
        for (int n = 0; n < 3; ++n)
            list.push_back(SmallTeamFiles + n);
        for (int n = 0; n < 3; ++n)
            list.push_back(LargeTeamFiles + n);
        for (int n = 0; n < 5; ++n)
            list.push_back(TabImages + n);
        return list;
    }();
    return ids;
}

// For example, id 305 gives profession 5 at 32 pixels, and id 612 gives team file kind 1 at 32
// pixels.
QImage drawWindowImage(int id) {
    if (id >= SmallProfessions && id <= SmallProfessions + InvalidTemplate)
        return professionImage(id - SmallProfessions, 16);
    if (id >= LargeProfessions && id <= LargeProfessions + InvalidTemplate)
        return professionImage(id - LargeProfessions, 32);
    if (id >= ListMarkers && id < ListMarkers + 18)
        return listMarker(id - ListMarkers);
    if (id >= SmallTeamFiles && id < SmallTeamFiles + 3)
        return teamFileImage(id - SmallTeamFiles, 16);
    if (id >= LargeTeamFiles && id < LargeTeamFiles + 3)
        return teamFileImage(id - LargeTeamFiles, 32);
    if (id >= TabImages && id < TabImages + 5)
        return tabImage(id - TabImages);
    // Any id outside every range gets an unpainted 16-pixel image.
    return paint(16, [](QPainter&) {});
}

} // namespace tessel::datagen
