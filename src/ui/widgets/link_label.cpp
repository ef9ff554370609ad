/*
 * Underlined link text whose colour follows the mouse through the label's palette. A left click or
 * a key activates it: it emits clicked and hands the address to openWebAddress.
 */
#include "ui/widgets/link_label.h"

#include "ui/shell/web_address.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace tessel {

LinkLabel::LinkLabel(const QString& text, const QString& address, QWidget* parent)
    : QLabel(text, parent), address_(address) {
    setAccessibleName(text);
    setCursor(Qt::PointingHandCursor);
    // TabFocus lets the keyboard reach the link, so that keyPressEvent can activate it.
    setFocusPolicy(Qt::TabFocus);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    setTextColor(Qt::blue);
}

QColor LinkLabel::textColor() const {
    return palette().color(QPalette::WindowText);
}

void LinkLabel::setTextColor(const QColor& color) {
    // The colour lives in the palette's WindowText role, which is where textColor reads it back
    // from.
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, color);
    setPalette(colours);
}

void LinkLabel::enterEvent(QEnterEvent* event) {
    setTextColor(Qt::red);
    QLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent* event) {
    setTextColor(Qt::blue);
    QLabel::leaveEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // Only a left-button release that is still inside the label activates, so moving off the label
    // before releasing cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        activate();
    QLabel::mouseReleaseEvent(event);
}

void LinkLabel::keyPressEvent(QKeyEvent* event) {
    // Space, Return and Enter are consumed here; all other keys go on to QLabel.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        activate();
        return;
    }
    QLabel::keyPressEvent(event);
}

void LinkLabel::activate() {
    setTextColor(QColor(0x80, 0x00, 0x80));
    // clicked is emitted before the address is opened, and the bool that openWebAddress returns is
    // not used.
    Q_EMIT clicked(address_);
    openWebAddress(address_);
}

} // namespace tessel
