#pragma once

#include "settings/settings_colors.h"

#include <QPushButton>

namespace tessel {

// A button that shows a stored colour and lets the user pick another one with
// the colour dialog. The colour is kept as the settings store it (BgrColor).
class ColorButton : public QPushButton {
    Q_OBJECT

public:
    explicit ColorButton(const QString& accessibleName, QWidget* parent = nullptr);

    BgrColor color() const { return color_; }
    // Shows the colour; emits nothing.
    void setColor(BgrColor color);

    // Opens the colour dialog (window-modal) at the colour; its choice counts as
    // the user's (colorChosen). A click opens it.
    void choose();
    // Sets the colour as a user's choice would.
    void pick(BgrColor color);

Q_SIGNALS:
    void colorChosen(tessel::BgrColor color);

private:
    void showColor();

    BgrColor color_ = 0;
};

} // namespace tessel
