/*
 * Draws one health or energy bar. setValues stores the value and the regeneration, rewrites the
 * accessible name and asks for a repaint. paintEvent fills a rounded frame with a vertical
 * gradient of the bar's colour, then draws text() in bold, white over a translucent black shadow,
 * shifted sideways by the regeneration.
 */
#include "ui/editors/equipment/vitals_bar.h"

#include <QPainter>

namespace tessel {

VitalsBar::VitalsBar(const QString& what, const QColor& colour, QWidget* parent)
    : QWidget(parent), what_(what), colour_(colour) {
    setMinimumHeight(18);
    // Gives the bar its accessible name at once, for example "Health: 0, regeneration 0" when
    // what_ is "Health".
    setValues(0, 0);
}

void VitalsBar::setValues(int value, int regeneration) {
    value_ = value;
    regeneration_ = regeneration;
    setAccessibleName(QStringLiteral("%1: %2, regeneration %3").arg(what_).arg(value).arg(regeneration));
    update();
}

QString VitalsBar::text() const {
    // At most ten arrows: a regeneration beyond that reads the same.
    const int arrows = std::min(10, std::abs(regeneration_));
    // Only one side gets arrows: regeneration −3 gives "<<< 480 ", and 14 gives " 480 >>>>>>>>>>"
    // with ten arrows.
    const QString left = regeneration_ < 0 ? QString(arrows, u'<') : QString();
    const QString right = regeneration_ > 0 ? QString(arrows, u'>') : QString();
    return left + QStringLiteral(" %1 ").arg(value_) + right;
}

void VitalsBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel antialiased pen on pixel centres, so the border is
    // not clipped at the widget's edges.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient fill(frame.topLeft(), frame.bottomLeft());
    fill.setColorAt(0, colour_.lighter(135));
    fill.setColorAt(1, colour_.darker(130));
    painter.setPen(QPen(colour_.darker(200), 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(frame, 3, 3);
    // The value moves three pixels a point of regeneration, as in the game.
    QRect textRect = rect().translated(3 * std::clamp(regeneration_, -10, 10), 0);
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 0, 160));
    // The shadow goes first, one pixel down and right, so the white text drawn next sits on top of
    // it.
    painter.drawText(textRect.translated(1, 1), Qt::AlignCenter, text());
    painter.setPen(Qt::white);
    painter.drawText(textRect, Qt::AlignCenter, text());
}

} // namespace tessel
