/*
 * Converts activation times between the database's decimal strings and display text, both
 * directions sharing one table of the four fractional values with their glyphs and seconds.
 */
#include "engine/skills/skill_activation.h"

#include <QLocale>
#include <array>

namespace tessel {

namespace {

struct Fraction {
    const char16_t* value;
    const char16_t* glyph;
    double seconds;
};

constexpr std::array<Fraction, 4> Fractions = {{
    {u".25", u"\u00bc", 0.25},
    {u".5", u"\u00bd", 0.5},
    {u".75", u"\u00be", 0.75},
    {u"1.5", u"1\u00bd", 1.5},
}};

} // namespace

QString activationText(const QString& value, bool useFractionGlyphs) {
    for (const Fraction& fraction : Fractions) {
        if (value != QStringView(fraction.value))
            continue;
        if (useFractionGlyphs)
            return QString::fromUtf16(fraction.glyph);
        QString text = QLocale::system().toString(fraction.seconds);
        // The locale form of 0.25 is "0.25" or "0,25"; dropping the leading zero gives ".25" or
        // ",25", while 1.5 has no zero to drop.
        if (text.startsWith(u'0'))
            text.remove(0, 1);
        return text;
    }
    return value;
}

double activationValue(const QString& text) {
    bool ok = false;
    const int whole = text.toInt(&ok);
    if (ok)
        return whole;
    // Tried after the integer parse and before the C form, so a locale comma such as "0,5" parses,
    // and a glyph such as "½" falls through to the loop below.
    const double local = QLocale::system().toDouble(text, &ok);
    if (ok)
        return local;
    const double plain = text.toDouble(&ok);
    if (ok)
        return plain;
    for (const Fraction& fraction : Fractions) {
        if (text == QStringView(fraction.glyph))
            return fraction.seconds;
    }
    return 0;
}

} // namespace tessel
