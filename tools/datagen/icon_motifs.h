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
QImage Paint(int size, const std::function<void(QPainter&)>& draw);
// Draws a motif into a box given in the units of the current one.
void In(QPainter& painter, const QRectF& box, const std::function<void(QPainter&)>& draw);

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
void Page(QPainter& painter, bool lines = true);
void TwoPages(QPainter& painter);
void Newspaper(QPainter& painter);
void Folder(QPainter& painter, bool open = false);
void Disk(QPainter& painter);
void Clipboard(QPainter& painter, bool lines = true);
void Window(QPainter& painter);
void Database(QPainter& painter, const QColor& colour = QColor(0x4a, 0x7a, 0xb8));
void Picture(QPainter& painter);
void Door(QPainter& painter);
void TextField(QPainter& painter);

// The three kinds of documents and the channel.
void Shield(QPainter& painter);
void SkillTile(QPainter& painter);
void People(QPainter& painter, const QColor& front = colours::Blue);
void Globe(QPainter& painter, const QColor& sea = QColor(0x3d, 0x86, 0xd6));

// Things and tools.
void Camera(QPainter& painter);
void Trash(QPainter& painter);
void Gear(QPainter& painter);
void Plug(QPainter& painter, bool connected);
void Scissors(QPainter& painter);
void Lifebuoy(QPainter& painter);
void SpeechBubble(QPainter& painter, const QColor& fill = colours::Paper);
void Bars(QPainter& painter);
void Brackets(QPainter& painter, const QColor& colour = colours::Blue);
void Drop(QPainter& painter, const QColor& colour);
void Gem(QPainter& painter);
void Cloud(QPainter& painter);
void Clock(QPainter& painter);
void Hourglass(QPainter& painter);

// A round badge in a colour, lit from the upper left, to carry a white sign.
void Badge(QPainter& painter, const QColor& colour, double outline = 1);
// Round badges with a white sign: question mark, "i", play triangle.
void HelpDisc(QPainter& painter);
void InfoDisc(QPainter& painter);
void PlayDisc(QPainter& painter);

// Signs laid over another motif. Each has a thin light rim, so that it stays
// readable over any picture.
void Arrow(QPainter& painter, QPointF from, QPointF to, const QColor& colour, double width = 2.6);
void CurvedArrows(QPainter& painter, const QColor& colour);
void UndoArrow(QPainter& painter);
void NewStar(QPainter& painter, QPointF centre, double radius = 3.6);
void Pencil(QPainter& painter, QPointF tip, QPointF end);
void Magnifier(QPainter& painter, QPointF centre, double radius);
void CrossMark(QPainter& painter, const QRectF& box);
void PlusMark(QPainter& painter, const QRectF& box);

// The four styles of a file list: large icons, small icons, list, details.
void ViewStyle(QPainter& painter, int style);
// A dashed frame around a selection.
void SelectAll(QPainter& painter);

} // namespace tessel::datagen::motifs
