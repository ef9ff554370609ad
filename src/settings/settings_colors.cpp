#include "settings/settings_colors.h"

#include "settings/ini_file.h"

#include <array>

namespace tessel {

namespace {

constexpr TColor System(int index) {
    return kSystemColorFlag | static_cast<TColor>(index);
}

// Where two names share a value (none do today), the first one is written.
constexpr std::array kNamedColors = {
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
    NamedColor{System(0), u"clScrollBar"},
    NamedColor{System(1), u"clBackground"},
    NamedColor{System(2), u"clActiveCaption"},
    NamedColor{System(3), u"clInactiveCaption"},
    NamedColor{System(4), u"clMenu"},
    NamedColor{System(5), u"clWindow"},
    NamedColor{System(6), u"clWindowFrame"},
    NamedColor{System(7), u"clMenuText"},
    NamedColor{System(8), u"clWindowText"},
    NamedColor{System(9), u"clCaptionText"},
    NamedColor{System(10), u"clActiveBorder"},
    NamedColor{System(11), u"clInactiveBorder"},
    NamedColor{System(12), u"clAppWorkSpace"},
    NamedColor{System(13), u"clHighlight"},
    NamedColor{System(14), u"clHighlightText"},
    NamedColor{System(15), u"clBtnFace"},
    NamedColor{System(16), u"clBtnShadow"},
    NamedColor{System(17), u"clGrayText"},
    NamedColor{System(18), u"clBtnText"},
    NamedColor{System(19), u"clInactiveCaptionText"},
    NamedColor{System(20), u"clBtnHighlight"},
    NamedColor{System(21), u"cl3DDkShadow"},
    NamedColor{System(22), u"cl3DLight"},
    NamedColor{System(23), u"clInfoText"},
    NamedColor{System(24), u"clInfoBk"},
    NamedColor{System(26), u"clHotLight"},
    NamedColor{System(27), u"clGradientActiveCaption"},
    NamedColor{System(28), u"clGradientInactiveCaption"},
    NamedColor{System(29), u"clMenuHighlight"},
    NamedColor{System(30), u"clMenuBar"},
    NamedColor{clNone, u"clNone"},
    NamedColor{clDefault, u"clDefault"},
};

constexpr int kLastSystemColor = 30;

} // namespace

std::span<const NamedColor> NamedColors() {
    return kNamedColors;
}

QString ColorToText(TColor color) {
    for (const NamedColor& named : kNamedColors) {
        if (named.value == color)
            return named.name.toString();
    }
    return u'$' + QStringLiteral("%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<TColor> TextToColor(QStringView text) {
    const QStringView trimmed = text.trimmed();
    for (const NamedColor& named : kNamedColors) {
        if (trimmed.compare(named.name, Qt::CaseInsensitive) == 0)
            return named.value;
    }
    if (const auto number = ParseIniInteger(trimmed))
        return static_cast<TColor>(*number);
    return std::nullopt;
}

std::optional<int> SystemColorIndex(TColor color) {
    if ((color & 0xFF000000u) != kSystemColorFlag)
        return std::nullopt;
    const TColor index = color & 0x00FFFFFFu;
    if (index > kLastSystemColor)
        return std::nullopt;
    return static_cast<int>(index);
}

std::optional<QColor> ColorToQColor(TColor color) {
    if ((color & 0xFF000000u) != 0)
        return std::nullopt;
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

TColor QColorToColor(const QColor& color) {
    const QColor rgb = color.toRgb();
    return static_cast<TColor>(rgb.red()) | (static_cast<TColor>(rgb.green()) << 8) |
           (static_cast<TColor>(rgb.blue()) << 16);
}

} // namespace tessel
