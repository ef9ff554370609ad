#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <functional>

namespace tessel::datagen::motifs {

// The shared parts of the small pictures of the program's windows (commands,
// tabs, list markers). Every motif draws in a 16 x 16 box at the painter's
// origin with the same outline colour and the same light from the upper left;
// In() places a motif in any other box. No fonts: the shapes are our own.

// A transparent picture of the given size, drawn by `draw` in 16 x 16 units.
QImage paint(int size, const std::function<void(QPainter&)>& draw);
// Draws a motif into a box given in the units of the current one.
void paintIn(QPainter& painter, const QRectF& box, const std::function<void(QPainter&)>& draw);

// The colours the motifs share.
namespace colours {
inline const QColor Outline{0x3a, 0x40, 0x48};
inline const QColor Paper{0xfb, 0xfb, 0xf8};
inline const QColor PaperLine{0x9a, 0xa3, 0xad};
inline const QColor Blue{0x2a, 0x6f, 0xc4};
inline const QColor Green{0x2e, 0x9a, 0x3c};
inline const QColor Red{0xd2, 0x3a, 0x2e};
inline const QColor Gold{0xf2, 0xc2, 0x30};
inline const QColor Steel{0x9a, 0xa6, 0xb2};
} // namespace colours

// Documents and places.
void paintPage(QPainter& painter, bool lines = true);
void paintTwoPages(QPainter& painter);
void paintNewspaper(QPainter& painter);
void paintFolder(QPainter& painter, bool open = false);
void paintDisk(QPainter& painter);
void paintClipboard(QPainter& painter, bool lines = true);
void paintWindow(QPainter& painter);
void testDatabase(QPainter& painter, const QColor& colour = QColor(0x4a, 0x7a, 0xb8));
void paintPicture(QPainter& painter);
void paintDoor(QPainter& painter);
void paintTextField(QPainter& painter);

// The three kinds of documents and the channel.
void paintShield(QPainter& painter);
void paintSkillTile(QPainter& painter);
void paintPeople(QPainter& painter, const QColor& front = colours::Blue);
void paintGlobe(QPainter& painter, const QColor& sea = QColor(0x3d, 0x86, 0xd6));

// Things and tools.
void paintCamera(QPainter& painter);
void paintTrash(QPainter& painter);
void paintGear(QPainter& painter);
void paintPlug(QPainter& painter, bool connected);
void paintScissors(QPainter& painter);
void paintLifebuoy(QPainter& painter);
void paintSpeechBubble(QPainter& painter, const QColor& fill = colours::Paper);
void paintBars(QPainter& painter);
void paintBrackets(QPainter& painter, const QColor& colour = colours::Blue);
void paintDrop(QPainter& painter, const QColor& colour);
void paintGem(QPainter& painter);
void paintCloud(QPainter& painter);
void paintClock(QPainter& painter);
void paintHourglass(QPainter& painter);

// A round badge in a colour, lit from the upper left, to carry a white sign.
void paintBadge(QPainter& painter, const QColor& colour, double outline = 1);
// Round badges with a white sign: question mark, "i", play triangle.
void paintHelpDisc(QPainter& painter);
void paintInfoDisc(QPainter& painter);
void paintPlayDisc(QPainter& painter);

// Signs laid over another motif. Each has a thin light rim, so that it stays
// readable over any picture.
void paintArrow(QPainter& painter, QPointF from, QPointF to, const QColor& colour, double width = 2.6);
void paintCurvedArrows(QPainter& painter, const QColor& colour);
void paintUndoArrow(QPainter& painter);
void paintNewStar(QPainter& painter, QPointF centre, double radius = 3.6);
void paintPencil(QPainter& painter, QPointF tip, QPointF end);
void paintMagnifier(QPainter& painter, QPointF centre, double radius);
void paintCrossMark(QPainter& painter, const QRectF& box);
void paintPlusMark(QPainter& painter, const QRectF& box);

// The four styles of a file list: large icons, small icons, list, details.
void paintViewStyle(QPainter& painter, int style);
// A dashed frame around a selection.
void paintSelectAll(QPainter& painter);

} // namespace tessel::datagen::motifs
