/*
 * Draws 16-unit icons for commands keyed by ids 701 to 769, plus dye drops by tag. A static table
 * pairs each id with a Motif, which is a bare function pointer, so every entry is a captureless
 * lambda or a plain function. Most entries combine shared motifs by giving paintIn a rectangle in
 * the 16-unit frame, and later calls paint over earlier ones. commandIconIds lists the ids in
 * table order, and drawCommandIcon paints one of them; both build the table on first use.
 */
#include "command_icons.h"

#include "icon_motifs.h"
#include "pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace tessel::datagen {

namespace {

using namespace motifs;
using Motif = void (*)(QPainter&);

// Because draw is a plain function pointer, an entry cannot capture state, so any per-entry value
// is written into the lambda body or, for dyes, passed as a template argument.
struct CommandIcon {
    int id;
    Motif draw;
};

// The motif fills the lower-right 14×14 square, and the star at (4, 4) is drawn last, so it sits
// over the top-left corner.
void paintWithStar(QPainter& painter, Motif motif) {
    paintIn(painter, QRectF(2, 2, 14, 14), motif);
    paintNewStar(painter, QPointF(4, 4), 3.6);
}

// Copies to the clipboard: the clipboard with what is copied in the corner.
void paintCopyOf(QPainter& painter, Motif what) {
    // The clipboard's square starts at x = -1, which shifts it left, so the 9×9 item at (7, 7)
    // lies over its lower-right corner and is drawn on top.
    paintIn(painter, QRectF(-1, 0, 15, 15), [](QPainter& p) { paintClipboard(p); });
    paintIn(painter, QRectF(7, 7, 9, 9), what);
}

void paintShrunk(QPainter& painter, Motif motif, double scale) {
    // Centres a square of side 16 × scale: a scale of 0.5 gives side 8 and rectangle (4, 4, 8, 8),
    // and a scale of 1 gives the whole frame.
    const double size = 16 * scale;
    paintIn(painter, QRectF((16 - size) / 2, (16 - size) / 2, size, size), motif);
}

void paintSkillBars(QPainter& painter) {
    // A skill with its attribute ranks as bars beside it.
    paintIn(painter, QRectF(-1, 0, 15, 15), [](QPainter& p) {
        paintClipboard(p, false);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x87, 0x3c, 0xae));
        // Three bars 2.5 units apart, with widths falling from 6 to 4.5 to 2.5.
        p.drawRect(QRectF(5, 6, 6, 1.4));
        p.drawRect(QRectF(5, 8.5, 4.5, 1.4));
        p.drawRect(QRectF(5, 11, 2.5, 1.4));
    });
    paintIn(painter, QRectF(7, 7, 9, 9), paintSkillTile);
}

void paintTray(QPainter& painter) {
    // The outline runs round a tray 13 units wide from y 9.5 to 14.5, with a notch from x 4.5 to
    // 11.5 cut down to y 11.5; the half-unit coordinates put the 1-wide pen on whole pixels at 16
    // pixels.
    QPainterPath tray;
    tray.moveTo(1.5, 9.5);
    tray.lineTo(1.5, 14.5);
    tray.lineTo(14.5, 14.5);
    tray.lineTo(14.5, 9.5);
    tray.lineTo(11.5, 9.5);
    tray.lineTo(11.5, 11.5);
    tray.lineTo(4.5, 11.5);
    tray.lineTo(4.5, 9.5);
    tray.closeSubpath();
    // The gradient runs top to bottom over y 9 to 15, which covers the tray plus its pen.
    QLinearGradient fill(0, 9, 0, 15);
    fill.setColorAt(0, QColor(0xd4, 0xdc, 0xe4));
    fill.setColorAt(1, QColor(0x8c, 0x98, 0xa6));
    painter.setPen(QPen(colours::Outline, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(fill);
    painter.drawPath(tray);
}

QColor dyeColour(int tag) {
    // The dye colours by their tag: 2 blue ... 9 gray.
    static const QColor dyes[] = {
        QColor(0x2a, 0x5c, 0xd0), QColor(0x2e, 0x9a, 0x3c), QColor(0x87, 0x3c, 0xae),
        QColor(0xc8, 0x2a, 0x24), QColor(0xf0, 0xcc, 0x1c), QColor(0x8a, 0x5a, 0x2a),
        QColor(0xee, 0x7a, 0x12), QColor(0x8c, 0x90, 0x96),
    };
    // Tag 2 maps to index 0 and tag 9 to index 7; tags outside that range are clamped, so tag 1
    // draws like tag 2 and tag 12 like tag 9, and the table is never read past its end.
    return dyes[std::clamp(tag - 2, 0, 7)];
}

// Passing the tag as a template argument makes each instantiation a plain function that fits
// Motif.
template <int Tag> void paintDye(QPainter& painter) {
    paintDrop(painter, dyeColour(Tag));
}

void paintFromPicture(QPainter& painter, const QImage& picture) {
    // drawImage stretches the picture to fill the whole 16×16 frame, whatever its own size.
    painter.drawImage(QRectF(0, 0, 16, 16), picture);
}

const std::vector<CommandIcon>& commandIcons() {
    // Built once, on the first call. Ids run without gaps from 701 to 769 and each appears once,
    // grouped by menu in the comments.
    static const std::vector<CommandIcon> icons = {
        // File
        {701,
         [](QPainter& p) { paintWithStar(p, [](QPainter& q) { paintPage(q, false); }); }}, // new (submenu)
        {702, [](QPainter& p) { paintWithStar(p, paintShield); }},    // new equipment template
        {703, [](QPainter& p) { paintWithStar(p, paintSkillTile); }}, // new skill template
        {704, [](QPainter& p) { paintWithStar(p, [](QPainter& q) { paintPeople(q); }); }}, // new team build
        {705, paintDisk},                                                                  // save
        {706,
         [](QPainter& p) { // save as
             // The disk is shrunk into the top-left 14×14 so the pencil from (8.6, 15.2) to (15.6,
             // 8.2) crosses its lower-right corner.
             paintIn(p, QRectF(0, 0, 14, 14), paintDisk);
             paintPencil(p, QPointF(8.6, 15.2), QPointF(15.6, 8.2));
         }},
        {707,
         [](QPainter& p) { // copy into the template folder
             paintIn(p, QRectF(0, 2, 15, 14), [](QPainter& q) { paintFolder(q); });
             paintArrow(p, QPointF(11.5, 0.5), QPointF(11.5, 9.5), colours::Green, 3);
         }},
        {708, [](QPainter& p) { paintFolder(p, true); }}, // import (open files)
        {709,
         [](QPainter& p) { // export
             paintIn(p, QRectF(-2, 0, 16, 16), [](QPainter& q) { paintPage(q); });
             paintArrow(p, QPointF(7, 10.5), QPointF(15.8, 10.5), colours::Blue, 3);
         }},
        {710, paintDoor}, // exit
        // Edit
        {711, paintTwoPages},                          // copy
        {712, [](QPainter& p) { paintClipboard(p); }}, // copy template code
        {713,
         [](QPainter& p) { // copy chat link
             paintSpeechBubble(p);
             paintIn(p, QRectF(3.5, 2.7, 9, 8.6), [](QPainter& q) { paintBrackets(q); });
         }},
        {714, [](QPainter& p) { paintCopyOf(p, paintShield); }},    // equipment: items
        {715, [](QPainter& p) { paintCopyOf(p, paintGem); }},       // equipment: items and upgrades
        {716, [](QPainter& p) { paintCopyOf(p, paintBars); }},      // equipment: stats
        {717, [](QPainter& p) { paintCopyOf(p, paintSkillTile); }}, // skill names
        {718, paintSkillBars},                                      // skill names and attributes
        {719, [](QPainter& p) { paintCopyOf(p, [](QPainter& q) { paintBrackets(q); }); }}, // forum code
        {720, paintCamera},                                                                // screenshot
        {721,
         [](QPainter& p) { // paste
             paintIn(p, QRectF(-1, 0, 15, 15), [](QPainter& q) { paintClipboard(q, false); });
             // The page is drawn after the clipboard, so it covers the clipboard's lower right;
             // 722 does the same one unit further right and adds the star.
             paintIn(p, QRectF(5, 4.5, 11, 11.5), [](QPainter& q) { paintPage(q); });
         }},
        {722,
         [](QPainter& p) { // paste as new document
             paintIn(p, QRectF(1, 0, 15, 15), [](QPainter& q) { paintClipboard(q, false); });
             paintIn(p, QRectF(6, 4.5, 10.5, 11.5), [](QPainter& q) { paintPage(q); });
             paintNewStar(p, QPointF(4, 4), 3.6);
         }},
        {723, [](QPainter& p) { paintWithStar(p, [](QPainter& q) { paintFolder(q); }); }}, // new folder
        {724,
         [](QPainter& p) { // rename
             paintIn(p, QRectF(0, -2, 16, 16), paintTextField);
             paintPencil(p, QPointF(8.4, 15.4), QPointF(15.6, 8.2));
         }},
        {725, paintTrash},                                                       // to the recycle bin
        {726, [](QPainter& p) { paintCrossMark(p, QRectF(0.5, 0.5, 15, 15)); }}, // delete
        // View
        {727, [](QPainter& p) { paintViewStyle(p, 0); }},
        {728, [](QPainter& p) { paintViewStyle(p, 1); }},
        {729, [](QPainter& p) { paintViewStyle(p, 2); }},
        {730, [](QPainter& p) { paintViewStyle(p, 3); }},
        {731, [](QPainter& p) { paintCurvedArrows(p, colours::Green); }}, // refresh
        // Selection
        {732,
         [](QPainter& p) { // open
             paintIn(p, QRectF(-2, 0, 16, 16), [](QPainter& q) { paintPage(q); });
             paintPencil(p, QPointF(8.2, 15.4), QPointF(15.6, 8));
         }},
        {733,
         [](QPainter& p) { // move
             paintIn(p, QRectF(0, 0, 15, 14), [](QPainter& q) { paintFolder(q); });
             paintArrow(p, QPointF(7, 12), QPointF(15.8, 12), colours::Blue, 3);
         }},
        {734,
         [](QPainter& p) { // copy to a team build
             paintIn(p, QRectF(-1, 0, 15, 15), [](QPainter& q) { paintPeople(q); });
             paintPlusMark(p, QRectF(10, 10, 5.5, 5.5));
         }},
        // Connect
        {735, [](QPainter& p) { paintPlug(p, true); }},
        {736, [](QPainter& p) { paintPlug(p, false); }},
        {737,
         [](QPainter& p) { // join a channel
             paintIn(p, QRectF(2, 0, 15, 15), [](QPainter& q) { paintPeople(q, colours::Green); });
             paintArrow(p, QPointF(0, 11.5), QPointF(7.5, 11.5), colours::Green, 3);
         }},
        {738,
         [](QPainter& p) { // leave the channel
             paintIn(p, QRectF(-1, 0, 15, 15), [](QPainter& q) { paintPeople(q, QColor(0x8a, 0x94, 0xa0)); });
             paintArrow(p, QPointF(8.5, 11.5), QPointF(16, 11.5), colours::Red, 3);
         }},
        {739,
         [](QPainter& p) { // open a Team Builder channel
             paintIn(p, QRectF(0, 0, 14, 14), [](QPainter& q) { paintGlobe(q); });
             paintArrow(p, QPointF(12, 6.5), QPointF(12, 15.8), colours::Green, 3);
         }},
        // Extras
        {740, paintPlayDisc}, // start the game
        {741, paintGear},     // settings
        // Window
        {742,
         [](QPainter& p) {
             paintWindow(p);
             paintCrossMark(p, QRectF(7, 7, 9, 9));
         }},
        {743,
         [](QPainter& p) {
             // Two windows overlap, the second 3 units right and 3.5 lower and drawn on top,
             // followed by the same corner cross as 742.
             paintIn(p, QRectF(-1, -1.5, 13, 13), paintWindow);
             paintIn(p, QRectF(2, 2, 13, 13), paintWindow);
             paintCrossMark(p, QRectF(7, 7, 9, 9));
         }},
        // Help
        {744, paintHelpDisc},
        {745, paintNewspaper}, // news
        {746,
         [](QPainter& p) { // forum
             // The tinted bubble sits behind at the top left, and the plain one, drawn second,
             // overlaps it from (4.5, 4).
             paintIn(p, QRectF(-0.5, -0.5, 12, 12),
                     [](QPainter& q) { paintSpeechBubble(q, QColor(0xcf, 0xe6, 0xff)); });
             paintIn(p, QRectF(4.5, 4, 12, 12), [](QPainter& q) { paintSpeechBubble(q); });
         }},
        {747, paintLifebuoy}, // support
        {748,
         [](QPainter& p) { // program update
             paintTray(p);
             paintArrow(p, QPointF(8, 0.5), QPointF(8, 11), colours::Green, 3.4);
         }},
        {749,
         [](QPainter& p) { // skill data update
             paintIn(p, QRectF(-1, 2, 14, 14), [](QPainter& q) { testDatabase(q); });
             paintArrow(p, QPointF(12, 0.5), QPointF(12, 10.5), colours::Green, 3);
         }},
        {750, paintInfoDisc}, // about
        // Skill links
        {751, [](QPainter& p) { paintFromPicture(p, drawWikiShowIcon()); }},
        {752, [](QPainter& p) { paintFromPicture(p, drawWikiEditIcon()); }},
        {753,
         [](QPainter& p) { // the official wiki
             paintIn(p, QRectF(-2, 0, 16, 16), [](QPainter& q) { paintPage(q); });
             paintIn(p, QRectF(7, 7, 9, 9), [](QPainter& q) { paintGlobe(q); });
         }},
        {754,
         [](QPainter& p) { // the second wiki
             paintIn(p, QRectF(-2, 0, 16, 16), [](QPainter& q) { paintPage(q); });
             paintIn(p, QRectF(7, 7, 9, 9), [](QPainter& q) { paintGlobe(q, QColor(0x2a, 0xa0, 0x6e)); });
         }},
        {755,
         [](QPainter& p) { // build search
             // Three 9×9 tiles overlap by two units (0–9 and 7–16) in three corners, which leaves
             // the lower right for the magnifier at (10, 10).
             paintIn(p, QRectF(0, 0, 9, 9), paintSkillTile);
             paintIn(p, QRectF(7, 0, 9, 9), paintSkillTile);
             paintIn(p, QRectF(0, 7, 9, 9), paintSkillTile);
             paintMagnifier(p, QPointF(10, 10), 3.2);
         }},
        {756,
         [](QPainter& p) { // skill database search
             paintIn(p, QRectF(-1, 0, 14, 14), [](QPainter& q) { testDatabase(q); });
             paintMagnifier(p, QPointF(10, 10), 3.2);
         }},
        {757, paintPicture}, // large skill icon
        {758,
         [](QPainter& p) {
             // A scale of 1 gives the rectangle (0, 0, 16, 16), so the motif fills the whole
             // frame.
             paintShrunk(
                 p, [](QPainter& q) { testDatabase(q); }, 1);
         }}, // skill database
        // Text fields
        {759, paintUndoArrow},
        {760, paintScissors},
        {761, paintSelectAll},
        // Dyes, by tag 2 to 9
        {762, paintDye<2>},
        {763, paintDye<3>},
        {764, paintDye<4>},
        {765, paintDye<5>},
        {766, paintDye<6>},
        {767, paintDye<7>},
        {768, paintDye<8>},
        {769, paintDye<9>},
    };
    return icons;
}

} // namespace

const std::vector<int>& commandIconIds() {
    // An immediately called lambda copies the ids once, in table order, so later calls return the
    // same vector without walking the table again.
    static const std::vector<int> ids = [] {
        std::vector<int> list;
        for (const CommandIcon& icon : commandIcons())
            list.push_back(icon.id);
        return list;
    }();
    return ids;
}

QImage drawDyePicture(int tag, int size) {
    // Unlike the table entries, this lambda captures tag, which works because it goes straight to
    // paint and never into a Motif; dyeColour clamps out-of-range tags.
    return paint(size, [tag](QPainter& painter) { paintDrop(painter, dyeColour(tag)); });
}

QImage drawCommandIcon(int id) {
    const auto& icons = commandIcons();
    // Linear search over the 69 entries; an id not in the table gives a blank size-16 picture
    // painted by a no-op lambda rather than an error.
    const auto icon =
        std::find_if(icons.begin(), icons.end(), [id](const CommandIcon& i) { return i.id == id; });
    if (icon == icons.end())
        return paint(16, [](QPainter&) {});
    return paint(16, icon->draw);
}

} // namespace tessel::datagen
