/*
 * Builds the server-information document from a ServerInfo, and checks host text before it goes
 * into that document. serverInfoDocument flattens each free-text field onto one line, lays the
 * seven lines out between two copies of the marker, and encodes the result as Windows-1252;
 * isAcceptableHost is a separate filter that looks only at characters.
 */
#include "server_info.h"

#include <QStringEncoder>
#include <QStringList>

namespace tessel::channeld {

namespace {

// One line: no line breaks of its own.
QString oneLine(QString text) {
    // CR LF is replaced first so that one break becomes one \n and not two; "a\r\nb" ends up as
    // "a\\nb".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QStringLiteral("\n"), QStringLiteral("\\n"));
    return text;
}

} // namespace

QByteArray serverInfoDocument(const ServerInfo& info) {
    const QString marker = QStringLiteral(".tesl!4");
    const QStringList lines = {
        marker,
        info.announcement.isEmpty() ? QString() : QStringLiteral("!") + oneLine(info.announcement),
        QStringLiteral("This channel server does not accept this version of the program."),
        oneLine(info.host),
        QString::number(info.port),
        oneLine(info.updateList),
        marker,
    };
    QStringEncoder encoder("windows-1252");
    return encoder.encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

bool isAcceptableHost(const QString& host) {
    if (host.isEmpty() || host.size() > 253)
        return false;
    // In the bracketed form, only hex digits, colons and dots may stand between the brackets:
    // "[::1]" passes, "[::1] x" fails.
    if (host.startsWith(u'[')) {
        if (!host.endsWith(u']'))
            return false;
        for (const QChar c : QStringView(host).sliced(1, host.size() - 2))
            if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F') ||
                  c == u':' || c == u'.'))
                return false;
        return true;
    }
    for (const QChar c : host)
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' ||
              c == u'.'))
            return false;
    return true;
}

} // namespace tessel::channeld
