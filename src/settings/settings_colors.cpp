/*
 * Converts settings colours between their stored text, the BgrColor value and QColor, using one
 * table of named colours for both directions. colorToText searches the table first and otherwise
 * writes hexadecimal text, and textToColor accepts those names or any integer text, so what one
 * writes the other reads back. systemColorIndex and colorToQColor tell system colours from plain
 * ones by the high byte.
 */
#include "settings/settings_colors.h"

#include "settings/ini_file.h"

#include <array>

namespace tessel {

namespace {

// Puts the index in the low bits under SystemColorFlag; system(5) is 0xFF000005.
constexpr BgrColor system(int index) {
    return SystemColorFlag | static_cast<BgrColor>(index);
}

// Where two names share a value (none do today), the first one is written.
constexpr std::array NamedColors = {
    NamedColor{0x000000, u"clBlack"},
    NamedColor{0x000080, u"clMaroon"},
    NamedColor{0x008000, u"clGreen"},
    NamedColor{0x008080, u"clOlive"},
    NamedColor{0x800000, u"clNavy"},
    NamedColor{0x800080, u"clPurple"},
    NamedColor{0x808000, u"clTeal"},
    NamedColor{0x808080, u"clGray"},
    NamedColor{0xC0C0C0, u"clSilver"},
    NamedColor{0x0000FF, u"clRed"},
    NamedColor{0x00FF00, u"clLime"},
    NamedColor{0x00FFFF, u"clYellow"},
    NamedColor{0xFF0000, u"clBlue"},
    NamedColor{0xFF00FF, u"clFuchsia"},
    NamedColor{0xFFFF00, u"clAqua"},
    NamedColor{0xFFFFFF, u"clWhite"},
    NamedColor{0xC0DCC0, u"clMoneyGreen"},
    NamedColor{0xF0CAA6, u"clSkyBlue"},
    NamedColor{0xF0FBFF, u"clCream"},
    NamedColor{0xA4A0A0, u"clMedGray"},
    NamedColor{system(0), u"clScrollBar"},
    NamedColor{system(1), u"clBackground"},
    NamedColor{system(2), u"clActiveCaption"},
    NamedColor{system(3), u"clInactiveCaption"},
    NamedColor{system(4), u"clMenu"},
    NamedColor{system(5), u"clWindow"},
    NamedColor{system(6), u"clWindowFrame"},
    NamedColor{system(7), u"clMenuText"},
    NamedColor{system(8), u"clWindowText"},
    NamedColor{system(9), u"clCaptionText"},
    NamedColor{system(10), u"clActiveBorder"},
    NamedColor{system(11), u"clInactiveBorder"},
    NamedColor{system(12), u"clAppWorkSpace"},
    NamedColor{system(13), u"clHighlight"},
    NamedColor{system(14), u"clHighlightText"},
    NamedColor{system(15), u"clBtnFace"},
    NamedColor{system(16), u"clBtnShadow"},
    NamedColor{system(17), u"clGrayText"},
    NamedColor{system(18), u"clBtnText"},
    NamedColor{system(19), u"clInactiveCaptionText"},
    NamedColor{system(20), u"clBtnHighlight"},
    NamedColor{system(21), u"cl3DDkShadow"},
    NamedColor{system(22), u"cl3DLight"},
    NamedColor{system(23), u"clInfoText"},
    NamedColor{system(24), u"clInfoBk"},
    NamedColor{system(26), u"clHotLight"},
    NamedColor{system(27), u"clGradientActiveCaption"},
    NamedColor{system(28), u"clGradientInactiveCaption"},
    NamedColor{system(29), u"clMenuHighlight"},
    NamedColor{system(30), u"clMenuBar"},
    NamedColor{clNone, u"clNone"},
    NamedColor{clDefault, u"clDefault"},
};

// The highest system index that has a name in the table; systemColorIndex refuses anything larger.
constexpr int LastSystemColor = 30;

} // namespace

// The span views the namespace-scope array, so it stays valid for the whole run.
std::span<const NamedColor> namedColors() {
    return NamedColors;
}

QString colorToText(BgrColor color) {
    // The search runs in table order, so where two entries share a value, the earlier entry's name
    // is returned.
    for (const NamedColor& named : NamedColors) {
        if (named.value == color)
            return named.name.toString();
    }
    // The value is padded with zeros to eight digits and then upper-cased: 0x563412 becomes
    // "$00563412".
    return u'$' + QStringLiteral("%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<BgrColor> textToColor(QStringView text) {
    // Trimming happens once, so both the name match and the number parse ignore surrounding
    // blanks; names are tried first, so "clRed" never reaches parseIniInteger.
    const QStringView trimmed = text.trimmed();
    for (const NamedColor& named : NamedColors) {
        if (trimmed.compare(named.name, Qt::CaseInsensitive) == 0)
            return named.value;
    }
    if (const auto number = parseIniInteger(trimmed))
        return static_cast<BgrColor>(*number);
    return std::nullopt;
}

std::optional<int> systemColorIndex(BgrColor color) {
    // Only a high byte of 0xFF marks a system colour; clNone and clDefault have other high bytes
    // and give nothing here.
    if ((color & 0xFF000000u) != SystemColorFlag)
        return std::nullopt;
    const BgrColor index = color & 0x00FFFFFFu;
    // Indexes up to LastSystemColor pass; 0xFF00001F gives 31 and so nothing.
    if (index > LastSystemColor)
        return std::nullopt;
    return static_cast<int>(index);
}

std::optional<QColor> colorToQColor(BgrColor color) {
    // Any nonzero high byte marks a system or special colour, which has no fixed red, green and
    // blue.
    if ((color & 0xFF000000u) != 0)
        return std::nullopt;
    // Red is the low byte, green the next and blue the third, as the BGR layout stores them.
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

BgrColor qColorToColor(const QColor& color) {
    // toRgb converts colours given in other specs first, so red(), green() and blue() hold for any
    // QColor; the result's high byte is zero, so colorToQColor accepts it back.
    const QColor rgb = color.toRgb();
    return static_cast<BgrColor>(rgb.red()) | (static_cast<BgrColor>(rgb.green()) << 8) |
           (static_cast<BgrColor>(rgb.blue()) << 16);
}

} // namespace tessel
