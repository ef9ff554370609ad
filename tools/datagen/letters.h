#pragma once

#include <QChar>
#include <QPainterPath>
#include <QString>

namespace tessel::datagen {

// Capital letters and digits drawn as centre lines, to be stroked with round
// caps and joins. They are our own outlines, so a picture never depends on the
// fonts a machine happens to have. Units: the cap height is 10, x runs from 0 to
// the letter's width, y from 0 (top) to 10 (base line); marks above a letter
// (the two dots of Ä, Ö, Ü) reach up to y = -3.
struct StrokeLetter {
    QPainterPath path;
    double width = 0;
};

// The letter for a character: upper case, accents other than the diaeresis
// dropped; "?" for a character without an outline.
StrokeLetter letterFor(QChar c);

// The initials of a skill name: the first letter of up to three words, where
// only capitalised words count when there are any ("Signet of Capture" gives
// "SC"); marks such as quotes before a word are skipped. "?" when none is found.
QString initialsOf(const QString& name);

// A line of letters laid out with the given spacing (in units), starting at x = 0.
struct StrokeText {
    QPainterPath path;
    double width = 0;
    bool hasMarks = false; // some letter has marks above the cap height
};
StrokeText layOutLetters(const QString& text, double spacing);

} // namespace tessel::datagen
