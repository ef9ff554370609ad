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

struct CommandIcon {
    int id;
    Motif draw;
};

void WithStar(QPainter& painter, Motif motif) {
    In(painter, QRectF(2, 2, 14, 14), motif);
    NewStar(painter, QPointF(4, 4), 3.6);
}

// Copies to the clipboard: the clipboard with what is copied in the corner.
void CopyOf(QPainter& painter, Motif what) {
    In(painter, QRectF(-1, 0, 15, 15), [](QPainter& p) { Clipboard(p); });
    In(painter, QRectF(7, 7, 9, 9), what);
}

void Shrunk(QPainter& painter, Motif motif, double scale) {
    const double size = 16 * scale;
    In(painter, QRectF((16 - size) / 2, (16 - size) / 2, size, size), motif);
}

void SkillBars(QPainter& painter) {
    // A skill with its attribute ranks as bars beside it.
    In(painter, QRectF(-1, 0, 15, 15), [](QPainter& p) {
        Clipboard(p, false);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x87, 0x3c, 0xae));
        p.drawRect(QRectF(5, 6, 6, 1.4));
        p.drawRect(QRectF(5, 8.5, 4.5, 1.4));
        p.drawRect(QRectF(5, 11, 2.5, 1.4));
    });
    In(painter, QRectF(7, 7, 9, 9), SkillTile);
}

void Tray(QPainter& painter) {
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
    QLinearGradient fill(0, 9, 0, 15);
    fill.setColorAt(0, QColor(0xd4, 0xdc, 0xe4));
    fill.setColorAt(1, QColor(0x8c, 0x98, 0xa6));
    painter.setPen(QPen(colours::Outline, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(fill);
    painter.drawPath(tray);
}

QColor DyeColour(int tag) {
    // The dye colours by their tag: 2 blue ... 9 gray.
    static const QColor dyes[] = {
        QColor(0x2a, 0x5c, 0xd0), QColor(0x2e, 0x9a, 0x3c), QColor(0x87, 0x3c, 0xae),
        QColor(0xc8, 0x2a, 0x24), QColor(0xf0, 0xcc, 0x1c), QColor(0x8a, 0x5a, 0x2a),
        QColor(0xee, 0x7a, 0x12), QColor(0x8c, 0x90, 0x96),
    };
    return dyes[std::clamp(tag - 2, 0, 7)];
}

template <int Tag> void Dye(QPainter& painter) {
    Drop(painter, DyeColour(Tag));
}

void FromPicture(QPainter& painter, const QImage& picture) {
    painter.drawImage(QRectF(0, 0, 16, 16), picture);
}

const std::vector<CommandIcon>& Icons() {
    static const std::vector<CommandIcon> icons = {
        // File
        {701, [](QPainter& p) { WithStar(p, [](QPainter& q) { Page(q, false); }); }}, // new (submenu)
        {702, [](QPainter& p) { WithStar(p, Shield); }},                         // new equipment template
        {703, [](QPainter& p) { WithStar(p, SkillTile); }},                      // new skill template
        {704, [](QPainter& p) { WithStar(p, [](QPainter& q) { People(q); }); }}, // new team build
        {705, Disk},                                                             // save
        {706,
         [](QPainter& p) { // save as
             In(p, QRectF(0, 0, 14, 14), Disk);
             Pencil(p, QPointF(8.6, 15.2), QPointF(15.6, 8.2));
         }},
        {707,
         [](QPainter& p) { // copy into the template folder
             In(p, QRectF(0, 2, 15, 14), [](QPainter& q) { Folder(q); });
             Arrow(p, QPointF(11.5, 0.5), QPointF(11.5, 9.5), colours::Green, 3);
         }},
        {708, [](QPainter& p) { Folder(p, true); }}, // import (open files)
        {709,
         [](QPainter& p) { // export
             In(p, QRectF(-2, 0, 16, 16), [](QPainter& q) { Page(q); });
             Arrow(p, QPointF(7, 10.5), QPointF(15.8, 10.5), colours::Blue, 3);
         }},
        {710, Door}, // exit
        // Edit
        {711, TwoPages},                          // copy
        {712, [](QPainter& p) { Clipboard(p); }}, // copy template code
        {713,
         [](QPainter& p) { // copy chat link
             SpeechBubble(p);
             In(p, QRectF(3.5, 2.7, 9, 8.6), [](QPainter& q) { Brackets(q); });
         }},
        {714, [](QPainter& p) { CopyOf(p, Shield); }},    // equipment: items
        {715, [](QPainter& p) { CopyOf(p, Gem); }},       // equipment: items and upgrades
        {716, [](QPainter& p) { CopyOf(p, Bars); }},      // equipment: stats
        {717, [](QPainter& p) { CopyOf(p, SkillTile); }}, // skill names
        {718, SkillBars},                                 // skill names and attributes
        {719, [](QPainter& p) { CopyOf(p, [](QPainter& q) { Brackets(q); }); }}, // forum code
        {720, Camera},                                                           // screenshot
        {721,
         [](QPainter& p) { // paste
             In(p, QRectF(-1, 0, 15, 15), [](QPainter& q) { Clipboard(q, false); });
             In(p, QRectF(5, 4.5, 11, 11.5), [](QPainter& q) { Page(q); });
         }},
        {722,
         [](QPainter& p) { // paste as new document
             In(p, QRectF(1, 0, 15, 15), [](QPainter& q) { Clipboard(q, false); });
             In(p, QRectF(6, 4.5, 10.5, 11.5), [](QPainter& q) { Page(q); });
             NewStar(p, QPointF(4, 4), 3.6);
         }},
        {723, [](QPainter& p) { WithStar(p, [](QPainter& q) { Folder(q); }); }}, // new folder
        {724,
         [](QPainter& p) { // rename
             In(p, QRectF(0, -2, 16, 16), TextField);
             Pencil(p, QPointF(8.4, 15.4), QPointF(15.6, 8.2));
         }},
        {725, Trash},                                                       // to the recycle bin
        {726, [](QPainter& p) { CrossMark(p, QRectF(0.5, 0.5, 15, 15)); }}, // delete
        // View
        {727, [](QPainter& p) { ViewStyle(p, 0); }},
        {728, [](QPainter& p) { ViewStyle(p, 1); }},
        {729, [](QPainter& p) { ViewStyle(p, 2); }},
        {730, [](QPainter& p) { ViewStyle(p, 3); }},
        {731, [](QPainter& p) { CurvedArrows(p, colours::Green); }}, // refresh
        // Selection
        {732,
         [](QPainter& p) { // open
             In(p, QRectF(-2, 0, 16, 16), [](QPainter& q) { Page(q); });
             Pencil(p, QPointF(8.2, 15.4), QPointF(15.6, 8));
         }},
        {733,
         [](QPainter& p) { // move
             In(p, QRectF(0, 0, 15, 14), [](QPainter& q) { Folder(q); });
             Arrow(p, QPointF(7, 12), QPointF(15.8, 12), colours::Blue, 3);
         }},
        {734,
         [](QPainter& p) { // copy to a team build
             In(p, QRectF(-1, 0, 15, 15), [](QPainter& q) { People(q); });
             PlusMark(p, QRectF(10, 10, 5.5, 5.5));
         }},
        // Connect
        {735, [](QPainter& p) { Plug(p, true); }},
        {736, [](QPainter& p) { Plug(p, false); }},
        {737,
         [](QPainter& p) { // join a channel
             In(p, QRectF(2, 0, 15, 15), [](QPainter& q) { People(q, colours::Green); });
             Arrow(p, QPointF(0, 11.5), QPointF(7.5, 11.5), colours::Green, 3);
         }},
        {738,
         [](QPainter& p) { // leave the channel
             In(p, QRectF(-1, 0, 15, 15), [](QPainter& q) { People(q, QColor(0x8a, 0x94, 0xa0)); });
             Arrow(p, QPointF(8.5, 11.5), QPointF(16, 11.5), colours::Red, 3);
         }},
        {739,
         [](QPainter& p) { // open a Team Builder channel
             In(p, QRectF(0, 0, 14, 14), [](QPainter& q) { Globe(q); });
             Arrow(p, QPointF(12, 6.5), QPointF(12, 15.8), colours::Green, 3);
         }},
        // Extras
        {740, PlayDisc}, // start the game
        {741, Gear},     // settings
        // Window
        {742,
         [](QPainter& p) {
             Window(p);
             CrossMark(p, QRectF(7, 7, 9, 9));
         }},
        {743,
         [](QPainter& p) {
             In(p, QRectF(-1, -1.5, 13, 13), Window);
             In(p, QRectF(2, 2, 13, 13), Window);
             CrossMark(p, QRectF(7, 7, 9, 9));
         }},
        // Help
        {744, HelpDisc},
        {745, Newspaper}, // news
        {746,
         [](QPainter& p) { // forum
             In(p, QRectF(-0.5, -0.5, 12, 12),
                [](QPainter& q) { SpeechBubble(q, QColor(0xcf, 0xe6, 0xff)); });
             In(p, QRectF(4.5, 4, 12, 12), [](QPainter& q) { SpeechBubble(q); });
         }},
        {747, Lifebuoy}, // support
        {748,
         [](QPainter& p) { // program update
             Tray(p);
             Arrow(p, QPointF(8, 0.5), QPointF(8, 11), colours::Green, 3.4);
         }},
        {749,
         [](QPainter& p) { // skill data update
             In(p, QRectF(-1, 2, 14, 14), [](QPainter& q) { Database(q); });
             Arrow(p, QPointF(12, 0.5), QPointF(12, 10.5), colours::Green, 3);
         }},
        {750, InfoDisc}, // about
        // Skill links
        {751, [](QPainter& p) { FromPicture(p, DrawWikiShowIcon()); }},
        {752, [](QPainter& p) { FromPicture(p, DrawWikiEditIcon()); }},
        {753,
         [](QPainter& p) { // the official wiki
             In(p, QRectF(-2, 0, 16, 16), [](QPainter& q) { Page(q); });
             In(p, QRectF(7, 7, 9, 9), [](QPainter& q) { Globe(q); });
         }},
        {754,
         [](QPainter& p) { // the second wiki
             In(p, QRectF(-2, 0, 16, 16), [](QPainter& q) { Page(q); });
             In(p, QRectF(7, 7, 9, 9), [](QPainter& q) { Globe(q, QColor(0x2a, 0xa0, 0x6e)); });
         }},
        {755,
         [](QPainter& p) { // build search
             In(p, QRectF(0, 0, 9, 9), SkillTile);
             In(p, QRectF(7, 0, 9, 9), SkillTile);
             In(p, QRectF(0, 7, 9, 9), SkillTile);
             Magnifier(p, QPointF(10, 10), 3.2);
         }},
        {756,
         [](QPainter& p) { // skill database search
             In(p, QRectF(-1, 0, 14, 14), [](QPainter& q) { Database(q); });
             Magnifier(p, QPointF(10, 10), 3.2);
         }},
        {757, Picture}, // large skill icon
        {758,
         [](QPainter& p) {
             Shrunk(
                 p, [](QPainter& q) { Database(q); }, 1);
         }}, // skill database
        // Text fields
        {759, UndoArrow},
        {760, Scissors},
        {761, SelectAll},
        // Dyes, by tag 2 to 9
        {762, Dye<2>},
        {763, Dye<3>},
        {764, Dye<4>},
        {765, Dye<5>},
        {766, Dye<6>},
        {767, Dye<7>},
        {768, Dye<8>},
        {769, Dye<9>},
    };
    return icons;
}

} // namespace

const std::vector<int>& CommandIconIds() {
    static const std::vector<int> ids = [] {
        std::vector<int> list;
        for (const CommandIcon& icon : Icons())
            list.push_back(icon.id);
        return list;
    }();
    return ids;
}

QImage DrawDyePicture(int tag, int size) {
    return Paint(size, [tag](QPainter& painter) { Drop(painter, DyeColour(tag)); });
}

QImage DrawCommandIcon(int id) {
    const auto& icons = Icons();
    const auto icon =
        std::find_if(icons.begin(), icons.end(), [id](const CommandIcon& i) { return i.id == id; });
    if (icon == icons.end())
        return Paint(16, [](QPainter&) {});
    return Paint(16, icon->draw);
}

} // namespace tessel::datagen
