#pragma once

#include <QString>

namespace tessel {

// The activation time of a database line in display form: ".25", ".5", ".75"
// and "1.5" become ¼ ½ ¾ 1½ with fraction glyphs, else the locale's decimal
// form without its leading "0"; every other value stays as it is.
QString activationText(const QString& value, bool useFractionGlyphs);

// Seconds of a displayed activation time: an integer, a decimal in the locale's
// (or the C) form, or one of the fraction glyphs; anything else is 0.
double activationValue(const QString& text);

} // namespace tessel
