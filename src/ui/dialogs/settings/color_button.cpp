/*
 * A push button that shows a BgrColor as a 32x14 swatch, or as the colour's name when
 * colorToQColor gives no plain colour. A click opens a non-blocking colour dialog. A valid choice
 * goes through pick(), which stores the colour, redraws and emits colorChosen, while setColor only
 * stores and redraws.
 */
#include "ui/dialogs/settings/color_button.h"

#include <QColorDialog>
#include <QPixmap>

namespace tessel {

ColorButton::ColorButton(const QString& accessibleName, QWidget* parent) : QPushButton(parent) {
    setAccessibleName(accessibleName);
    setIconSize(QSize(32, 14));
    connect(this, &QPushButton::clicked, this, &ColorButton::choose);
    showColor();
}

void ColorButton::setColor(BgrColor color) {
    color_ = color;
    showColor();
}

void ColorButton::pick(BgrColor color) {
    setColor(color);
    Q_EMIT colorChosen(color);
}

void ColorButton::choose() {
    // The dialog starts at the current colour, or at black when that colour has no plain form. It
    // deletes itself when closed, and open() returns at once.
    auto* dialog = new QColorDialog(colorToQColor(color_).value_or(QColor(Qt::black)), this);
    dialog->setWindowTitle(accessibleName());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QColorDialog::colorSelected, this, [this](const QColor& chosen) {
        if (chosen.isValid())
            pick(qColorToColor(chosen));
    });
    dialog->open();
}

void ColorButton::showColor() {
    // A system colour looks as the desktop's palette says; the button then
    // shows the colour's name instead of a swatch.
    const std::optional<QColor> plain = colorToQColor(color_);
    QPixmap swatch(iconSize());
    // With no plain colour the swatch is transparent, and the name set just below stands in for
    // it.
    swatch.fill(plain.value_or(Qt::transparent));
    setIcon(QIcon(swatch));
    setText(plain ? QString() : colorToText(color_));
    setToolTip(colorToText(color_));
}

} // namespace tessel
