/*
 * Draws text as single-line strokes instead of font glyphs. Each supported character becomes an
 * open QPainterPath in a cell 10 units high, with y growing downward and x running from 0 to the
 * letter's width. baseLetter holds the drawings, built with the small Pen builder. letterFor maps
 * any character onto them, folding case and accents and adding dots for a diaeresis. layOutLetters
 * joins letters into one path, and initialsOf picks up to three characters from a name to feed it.
 * The width in each StrokeLetter is the horizontal advance, not a pen width.
 */
#include "letters.h"

#include <QList>
#include <QRectF>
#include <QRegularExpression>
#include <QStringList>

namespace tessel::datagen {

namespace {

// A small builder so that each letter reads as a list of strokes.
class Pen {
public:
    // Each step returns the Pen itself, so a letter is written as one chained expression that ends
    // in done.
    Pen& move(double x, double y) {
        path_.moveTo(x, y);
        return *this;
    }
    Pen& line(double x, double y) {
        path_.lineTo(x, y);
        return *this;
    }
    Pen& quad(double cx, double cy, double x, double y) {
        path_.quadTo(cx, cy, x, y);
        return *this;
    }
    Pen& cubic(double c1x, double c1y, double c2x, double c2y, double x, double y) {
        path_.cubicTo(c1x, c1y, c2x, c2y, x, y);
        return *this;
    }
    // An arc of the ellipse in the rectangle; angles in degrees, counter-clockwise
    // from three o'clock as the screen shows them.
    Pen& arc(const QRectF& rect, double start, double sweep) {
        // arcMoveTo starts a new subpath at the arc's first point. Without it, arcTo would first
        // draw a straight line from wherever the pen stood.
        path_.arcMoveTo(rect, start);
        path_.arcTo(rect, start, sweep);
        return *this;
    }
    Pen& ellipse(const QRectF& rect) {
        path_.addEllipse(rect);
        return *this;
    }
    // Returns a copy of the path together with the advance width. baseLetter's Pen is local to
    // each call, so it never carries strokes from one letter into the next.
    StrokeLetter done(double width) { return {path_, width}; }

private:
    QPainterPath path_;
};

// Each case draws into the 10-high cell and passes its advance to done. A move starts a separate
// stroke, as in A's crossbar or E's middle bar. Any character without its own case, '?' included,
// gets the question mark.
StrokeLetter baseLetter(char16_t c) {
    Pen p;
    switch (c) {
    case u'A':
        return p.move(0, 10).line(3.6, 0).line(7.2, 10).move(1.35, 6.6).line(5.85, 6.6).done(7.2);
    case u'B':
        return p.move(0, 4.7)
            .line(3.1, 4.7)
            .quad(5.5, 4.7, 5.5, 2.35)
            .quad(5.5, 0, 3.1, 0)
            .line(0, 0)
            .line(0, 10)
            .line(3.4, 10)
            .quad(6.1, 10, 6.1, 7.35)
            .quad(6.1, 4.7, 3.4, 4.7)
            .done(6.1);
    // An arc of the ellipse starting 42 degrees above three o'clock and sweeping 276 degrees
    // anticlockwise, which leaves the opening on the right. G sweeps 288 degrees and then adds its
    // bar.
    case u'C':
        return p.arc(QRectF(0, 0, 7.4, 10), 42, 276).done(6.6);
    case u'D':
        return p.move(0, 0)
            .line(2.6, 0)
            .cubic(5.4, 0, 6.8, 2.2, 6.8, 5)
            .cubic(6.8, 7.8, 5.4, 10, 2.6, 10)
            .line(0, 10)
            .line(0, 0)
            .done(6.8);
    case u'E':
        return p.move(5.6, 0).line(0, 0).line(0, 10).line(5.6, 10).move(0, 4.9).line(4.6, 4.9).done(5.6);
    case u'F':
        return p.move(5.6, 0).line(0, 0).line(0, 10).move(0, 4.9).line(4.6, 4.9).done(5.4);
    case u'G':
        return p.arc(QRectF(0, 0, 7.4, 10), 42, 288).line(6.9, 5.4).line(4.2, 5.4).done(7.2);
    case u'H':
        return p.move(0, 0).line(0, 10).move(6.4, 0).line(6.4, 10).move(0, 4.9).line(6.4, 4.9).done(6.4);
    case u'I':
        return p.move(0, 0).line(3.2, 0).move(1.6, 0).line(1.6, 10).move(0, 10).line(3.2, 10).done(3.2);
    case u'J':
        return p.move(5, 0).line(5, 7.2).quad(5, 10, 2.5, 10).quad(0.3, 10, 0, 7.8).done(5);
    case u'K':
        return p.move(0, 0).line(0, 10).move(6.2, 0).line(0, 6.4).move(2.3, 4.1).line(6.4, 10).done(6.4);
    case u'L':
        return p.move(0, 0).line(0, 10).line(5.4, 10).done(5.4);
    case u'M':
        return p.move(0, 10).line(0, 0).line(4.1, 7).line(8.2, 0).line(8.2, 10).done(8.2);
    case u'N':
        return p.move(0, 10).line(0, 0).line(6.6, 10).line(6.6, 0).done(6.6);
    case u'O':
        return p.ellipse(QRectF(0, 0, 8, 10)).done(8);
    case u'P':
        return p.move(0, 10)
            .line(0, 0)
            .line(3.2, 0)
            .quad(6.1, 0, 6.1, 2.8)
            .quad(6.1, 5.6, 3.2, 5.6)
            .line(0, 5.6)
            .done(6.1);
    case u'Q':
        // Q's tail ends at y 10.4, just below the cell.
        return p.ellipse(QRectF(0, 0, 8, 10)).move(4.9, 7).line(8, 10.4).done(8);
    case u'R':
        return p.move(0, 10)
            .line(0, 0)
            .line(3.2, 0)
            .quad(6.1, 0, 6.1, 2.75)
            .quad(6.1, 5.5, 3.2, 5.5)
            .line(0, 5.5)
            .move(3.2, 5.5)
            .line(6.3, 10)
            .done(6.3);
    case u'S':
        return p.move(5.7, 1.5)
            .cubic(5.1, 0.5, 4.1, 0, 3, 0)
            .cubic(1.4, 0, 0.3, 1, 0.3, 2.5)
            .cubic(0.3, 5.5, 6, 4.3, 6, 7.4)
            .cubic(6, 9, 4.7, 10, 3, 10)
            .cubic(1.6, 10, 0.6, 9.4, 0, 8.4)
            .done(6);
    case u'T':
        return p.move(0, 0).line(6.4, 0).move(3.2, 0).line(3.2, 10).done(6.4);
    case u'U':
        return p.move(0, 0).line(0, 6.6).quad(0, 10, 3.3, 10).quad(6.6, 10, 6.6, 6.6).line(6.6, 0).done(6.6);
    case u'V':
        return p.move(0, 0).line(3.6, 10).line(7.2, 0).done(7.2);
    case u'W':
        return p.move(0, 0).line(2.4, 10).line(4.9, 2.6).line(7.4, 10).line(9.8, 0).done(9.8);
    case u'X':
        return p.move(0, 0).line(6.6, 10).move(6.6, 0).line(0, 10).done(6.6);
    case u'Y':
        return p.move(0, 0).line(3.5, 5.2).line(7, 0).move(3.5, 5.2).line(3.5, 10).done(7);
    case u'Z':
        return p.move(0, 0).line(6.2, 0).line(0, 10).line(6.2, 10).done(6.2);
    case u'0':
        return p.ellipse(QRectF(0, 0, 6.2, 10)).done(6.2);
    case u'1':
        return p.move(0.8, 2.2).line(3, 0).line(3, 10).move(0.6, 10).line(5.4, 10).done(5.4);
    case u'2':
        return p.move(0.3, 2.6)
            .cubic(0.5, 0.9, 1.7, 0, 3.1, 0)
            .cubic(4.8, 0, 5.9, 1.1, 5.9, 2.7)
            .cubic(5.9, 5.2, 0, 7.4, 0, 10)
            .line(6.1, 10)
            .done(6.1);
    case u'3':
        return p.move(0.4, 1.4)
            .cubic(1, 0.4, 2, 0, 3, 0)
            .cubic(4.6, 0, 5.6, 1, 5.6, 2.4)
            .cubic(5.6, 3.9, 4.4, 4.8, 2.6, 4.8)
            .cubic(4.8, 4.8, 6, 5.9, 6, 7.4)
            .cubic(6, 9, 4.7, 10, 3, 10)
            .cubic(1.8, 10, 0.7, 9.5, 0, 8.6)
            .done(6);
    case u'4':
        return p.move(4.6, 10).line(4.6, 0).line(0, 7).line(6.4, 7).done(6.4);
    case u'5':
        return p.move(5.6, 0)
            .line(0.8, 0)
            .line(0.4, 4.6)
            .cubic(1.2, 4, 2.1, 3.8, 3, 3.8)
            .cubic(4.8, 3.8, 6, 5, 6, 6.9)
            .cubic(6, 8.8, 4.7, 10, 3, 10)
            .cubic(1.7, 10, 0.7, 9.5, 0, 8.6)
            .done(6);
    case u'6':
        // The hook ends at (0, 6), on the left side of the bowl, which is then added as its own
        // closed ellipse.
        return p.move(5.2, 0.6)
            .cubic(4.6, 0.2, 3.9, 0, 3.2, 0)
            .cubic(1.2, 0, 0, 2.2, 0, 6)
            .ellipse(QRectF(0, 3.8, 6, 6.2))
            .done(6);
    case u'7':
        return p.move(0, 0).line(6, 0).line(2, 10).done(6);
    case u'8':
        return p.ellipse(QRectF(0.4, 0, 5.2, 4.6)).ellipse(QRectF(0, 4.6, 6, 5.4)).done(6);
    case u'9':
        return p.ellipse(QRectF(0, 0, 6, 6.2))
            .move(6, 4)
            .cubic(6, 7.8, 4.8, 10, 2.8, 10)
            .cubic(2.1, 10, 1.4, 9.8, 0.8, 9.4)
            .done(6);
    case u'?':
    default:
        // The dot is a 0.1-long segment from y 9.9 to 10; it shows as a dot only once the path is
        // stroked.
        return p.move(0.2, 2.6)
            .cubic(0.2, 1, 1.5, 0, 3, 0)
            .cubic(4.6, 0, 5.8, 1, 5.8, 2.6)
            .cubic(5.8, 4.8, 3, 5, 3, 7.2)
            .move(3, 9.9)
            .line(3, 10)
            .done(5.8);
    }
}

} // namespace

StrokeLetter letterFor(QChar c) {
    QChar base = c.toUpper();
    bool diaeresis = false;
    // Decomposition splits precomposed characters. Ä gives A and U+0308, É gives E and an acute
    // accent that is dropped, and a compatibility form such as the ﬁ ligature gives a lowercase f,
    // hence the second toUpper.
    const QString parts = base.decomposition();
    if (!parts.isEmpty()) {
        base = parts.at(0).toUpper();
        diaeresis = parts.contains(QChar(0x0308));
    }
    const char16_t code = base.unicode();
    // Only A to Z and 0 to 9 have drawings. Everything else, including other scripts and
    // punctuation, is drawn as '?' and never gets the dots.
    const bool known = (code >= u'A' && code <= u'Z') || (code >= u'0' && code <= u'9');
    StrokeLetter letter = baseLetter(known ? code : u'?');
    if (diaeresis && known) {
        // Two 0.1-long segments at y -2.6, 1.9 units either side of the letter's middle, above the
        // cell top at 0. For A, with width 7.2, they sit at x 1.7 and 5.5.
        const double middle = letter.width / 2;
        letter.path.moveTo(middle - 1.9, -2.6);
        letter.path.lineTo(middle - 1.9, -2.5);
        letter.path.moveTo(middle + 1.9, -2.6);
        letter.path.lineTo(middle + 1.9, -2.5);
    }
    return letter;
}

QString initialsOf(const QString& name) {
    QList<QChar> all;
    QList<QChar> capitalised;
    // Words are split on runs of whitespace, hyphens and slashes. Each word gives its first letter
    // or digit, so leading punctuation such as a quote is skipped.
    const QStringList words =
        name.split(QRegularExpression(QStringLiteral("[\\s\\-/]+")), Qt::SkipEmptyParts);
    for (const QString& word : words) {
        for (const QChar c : word) {
            if (c.isLetterOrNumber()) {
                all.append(c);
                if (c.isUpper() || c.isDigit())
                    capitalised.append(c);
                break;
            }
        }
    }
    // Capitals and digits win when there are any. "Rune of Superior Vigor" collects R, o, S, V and
    // keeps RSV, while "knight's insignia" has no capitals and falls back to k, i, giving KI.
    const QList<QChar>& chosen = capitalised.isEmpty() ? all : capitalised;
    QString initials;
    // At most three characters are kept. A name that is empty or holds only symbols gives "?".
    for (qsizetype i = 0; i < chosen.size() && i < 3; ++i)
        initials.append(chosen[i].toUpper());
    return initials.isEmpty() ? QStringLiteral("?") : initials;
}

StrokeText layOutLetters(const QString& text, double spacing) {
    StrokeText result;
    double x = 0;
    // Spacing goes between letters only, not after the last. For "AB" with spacing 1, A spans 0 to
    // 7.2, B starts at 8.2, and the width is 8.2 + 6.1 = 14.3.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i > 0)
            x += spacing;
        const StrokeLetter letter = letterFor(text[i]);
        result.path.addPath(letter.path.translated(x, 0));
        // Marks are detected from the geometry. Letters start at y 0 or lower on the page, while
        // the diaeresis dots start at -2.6, so a top above -1 means the text has dots reaching
        // over the cell.
        result.hasMarks = result.hasMarks || letter.path.boundingRect().top() < -1;
        x += letter.width;
    }
    // An empty text gives an empty path, a width of 0 and no marks.
    result.width = x;
    return result;
}

} // namespace tessel::datagen
