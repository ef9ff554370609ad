#pragma once

#include <QColor>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <span>

namespace tessel {

// A colour as the settings files store it: 0x00BBGGRR for a plain colour;
// 0xFF000000 plus an index for a system colour of the desktop; two special values
// for "no colour" and "the control's default colour".
using BgrColor = std::uint32_t;

inline constexpr BgrColor SystemColorFlag = 0xFF000000u;
inline constexpr BgrColor clNone = 0x1FFFFFFFu;
inline constexpr BgrColor clDefault = 0x20000000u;

struct NamedColor {
    BgrColor value;
    QStringView name;
};

// Every colour that has a name, in the order the colour lists show them: the
// sixteen standard colours, four extended ones, the system colours, then clNone
// and clDefault.
std::span<const NamedColor> namedColors();

// The colour's name when it has one, else "$" and eight upper-case hexadecimal
// digits of the value ("$00563412" for red 12, green 34, blue 56).
QString colorToText(BgrColor color);
// A colour name (case ignored) or integer text (decimal, "$" or "0x" hexadecimal).
// Blanks around the text are ignored. Anything else gives nothing.
std::optional<BgrColor> textToColor(QStringView text);

// The index of a system colour (0 for clScrollBar up to 30 for clMenuBar); nothing
// for other values. The desktop's palette decides what such a colour looks like.
std::optional<int> systemColorIndex(BgrColor color);

// Plain colours only: system colours, clNone, clDefault and values with other
// high bytes give nothing.
std::optional<QColor> colorToQColor(BgrColor color);
// The colour's red, green and blue; its alpha is not stored.
BgrColor qColorToColor(const QColor& color);

} // namespace tessel
