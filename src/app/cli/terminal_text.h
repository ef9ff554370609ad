#pragma once

#include <QString>
#include <QStringView>

namespace tessel::cli {

enum class TerminalLines {
    Keep,   // line breaks (LF, CR LF) and tabs are the text's structure
    Replace // one line: they are shown like any other control character
};

// Text from files, codes and arguments made safe to print on a terminal:
// control characters (C0 other than the kept line breaks and tabs, DEL, C1)
// and the bidirectional overrides and isolates, which could move or hide what
// follows, are shown as "^[" (C0, DEL "^?") or "<U+202E>". Beyond limit
// characters (when limit >= 0) the text is cut and ends in "…". The one filter
// of every text the tool prints; JSON output is printed exact instead.
QString terminalText(QStringView text, TerminalLines lines = TerminalLines::Keep, qsizetype limit = -1);

// Input quoted in a message: one line, cut after 60 characters.
QString quotedInput(QStringView text);

} // namespace tessel::cli
