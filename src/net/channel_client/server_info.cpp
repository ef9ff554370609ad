#include "net/channel_client/server_info.h"

#include <QList>
#include <QStringList>

namespace tessel::channel {

std::optional<ServerInfo> parseServerInfo(const QByteArray& document, QString* error) {
    auto fail = [error](const QString& why) -> std::optional<ServerInfo> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // Lines end at CR LF or LF; the text is Latin-1 compatible ASCII in practice,
    // read as UTF-8 so that an announcement may carry any character.
    QStringList lines = QString::fromUtf8(document).split(u'\n');
    for (QString& line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    auto line = [&lines](int index) { return index < lines.size() ? lines[index] : QString(); };

    ServerInfo info;
    info.accepted =
        line(0) == QLatin1StringView(ServerInfoMarker) || line(6) == QLatin1StringView(ServerInfoMarker);
    info.refusal = line(2);
    if (line(1).startsWith(u'!'))
        info.announcement = line(1).mid(1).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    info.updateListLocation = line(5);
    if (!info.accepted)
        return info;

    info.host = line(3).trimmed();
    if (info.host.isEmpty())
        return fail(QStringLiteral("The server information names no channel server (line 4 is empty)."));
    bool ok = false;
    const int port = line(4).trimmed().toInt(&ok);
    // " 8080 " passes as 8080; "0", "70000" or "80x" fail here.
    if (!ok || port < 1 || port > 65535)
        return fail(QStringLiteral("The server information gives no valid port (line 5: \u201c%1\u201d).")
                        .arg(line(4).left(40)));
    info.port = static_cast<quint16>(port);
    return info;
}

} // namespace tessel::channel
