/*
 * Makes text printable on a terminal by sorting each UTF-16 unit into one of four outcomes: kept
 * as it is, written as an upper-case hex "\x" escape from escapedByte, shown in caret form, or
 * shown as "<U+XXXX>". When a limit is given, the text is cut at that many units first and ends in
 * an ellipsis.
 */
#include "app/cli/terminal_text.h"

#include "platform/native_path.h"

namespace tessel::cli {

namespace {

constexpr qsizetype QuotedInputLimit = 60;

bool isBidiControl(char16_t c) {
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

} // namespace

QString terminalText(QStringView text, TerminalLines lines, qsizetype limit) {
    const bool cut = limit >= 0 && text.size() > limit;
    const QStringView shown = cut ? text.first(limit) : text;
    QString result;
    // The extra unit is room for the ellipsis.
    result.reserve(shown.size() + 1);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const char16_t c = shown[i].unicode();
        // A CR is structure only when an LF follows it, so a lone CR becomes "^M". With Replace
        // nothing is structure, so LF shows as "^J".
        const bool structure =
            lines == TerminalLines::Keep &&
            (c == u'\n' || c == u'\t' || (c == u'\r' && i + 1 < shown.size() && shown[i + 1] == u'\n'));
        // The unit after a high surrogate is never passed to escapedByte; it is judged by the
        // range tests alone.
        const int escaped = i > 0 && shown[i - 1].isHighSurrogate() ? -1 : escapedByte(c);
        // The tests run in this order. ESC (0x1B) becomes "^" plus 0x1B+0x40, which gives "^[".
        // NEL (0x85) becomes "<U+0085>", and U+202E becomes "<U+202E>".
        if (escaped >= 0)
            result.append(QStringLiteral("\\x")).append(QString::number(escaped, 16).toUpper());
        else if (structure || (c >= 0x20 && c < 0x7F) || (c > 0x9F && !isBidiControl(c)))
            result.append(QChar(c));
        else if (c < 0x20)
            result.append(u'^').append(QChar(static_cast<char16_t>(c + 0x40)));
        else if (c == 0x7F)
            result.append(u"^?");
        else
            result.append(
                QStringLiteral("<U+%1>").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper());
    }
    if (cut)
        result.append(u'\u2026');
    return result;
}

QString quotedInput(QStringView text) {
    return terminalText(text, TerminalLines::Replace, QuotedInputLimit);
}

} // namespace tessel::cli
