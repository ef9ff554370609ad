/*
 * Asks the character database for one character's title ranks and checks its answer. titleQueryUrl
 * builds the query address, startTitleImport sends it through the client, and parseTitleReply
 * turns the semicolon-separated body into ImportedTitles. ReplyTracks maps each answer position to
 * its TitleTrack. A reply is taken whole or refused whole, so no partly filled titles leave this
 * file.
 */
#include "net/title_import.h"

#include <QUrlQuery>

namespace tessel {

namespace {

// The tracks of the answer's fields 1 to 8.
constexpr TitleTrack ReplyTracks[TitleTrackCount] = {
    TitleTrack::Lightbringer, TitleTrack::Sunspear, TitleTrack::Asura,   TitleTrack::Deldrimor,
    TitleTrack::EbonVanguard, TitleTrack::Norn,     TitleTrack::Kurzick, TitleTrack::Luxon,
};

// A decimal number of plain ASCII digits (no sign, no blanks), at most max.
std::optional<qint64> decimalField(const QByteArray& field, qint64 max) {
    // Eighteen digits at most: 999,999,999,999,999,999 is below the qint64 maximum, so the loop
    // cannot overflow.
    if (field.isEmpty() || field.size() > 18)
        return std::nullopt;
    qint64 value = 0;
    for (const char c : field) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > max)
        return std::nullopt;
    return value;
}

} // namespace

QUrl titleQueryUrl(const QUrl& service, const TitleQuery& query) {
    if (!service.isValid())
        return {};
    QUrl url = service.resolved(QUrl(QStringLiteral("character_ajax.php")));
    QUrlQuery items;
    items.addQueryItem(QStringLiteral("v"), QStringLiteral("titlequery"));
    // Encoded here as a whole component: QUrlQuery alone would leave "+" as it
    // is, which the service reads as a blank.
    if (!query.name.isEmpty())
        items.addQueryItem(QStringLiteral("charname"),
                           QString::fromLatin1(QUrl::toPercentEncoding(query.name)));
    else
        items.addQueryItem(QStringLiteral("charid"), QString::number(query.id));
    url.setQuery(items);
    return url;
}

Result<ImportedTitles> parseTitleReply(const QByteArray& body) {
    // Example: "123;1;2;3;4;5;6;7;8" gives nine fields, while a trailing ";" gives ten and is
    // refused.
    const QList<QByteArray> fields = body.trimmed().split(';');
    if (fields.size() != TitleTrackCount + 1)
        return Failure(InvalidTitleDataText);
    ImportedTitles titles;
    const QByteArray id = fields[0].trimmed();
    // The id must be plain digits no greater than a tenth of the qint64 maximum; it is kept as
    // text.
    if (!decimalField(id, std::numeric_limits<qint64>::max() / 10))
        return Failure(InvalidTitleDataText);
    titles.characterId = QString::fromLatin1(id);
    for (int i = 0; i < TitleTrackCount; ++i) {
        const auto track = static_cast<std::size_t>(ReplyTracks[i]);
        const std::optional<qint64> rank =
            decimalField(fields[i + 1].trimmed(), titleTracks()[track].maxRank);
        if (!rank)
            return Failure(InvalidTitleDataText);
        // Reply field i + 1 fills the rank of track ReplyTracks[i], bounded by that track's
        // maxRank.
        titles.ranks[track] = static_cast<int>(*rank);
    }
    return titles;
}

HttpLimits titleQueryLimits() {
    HttpLimits limits;
    limits.maxBodySize = 16 * 1024;
    limits.connectTimeout = std::chrono::seconds(15);
    limits.totalTimeout = std::chrono::seconds(30);
    limits.stallTimeout = std::chrono::seconds(15);
    return limits;
}

HttpClient::RequestId startTitleImport(HttpClient& client, const QUrl& url,
                                       std::function<void(Result<ImportedTitles>)> done,
                                       const HttpLimits& limits) {
    HttpRequest request;
    request.url = url;
    request.limits = limits;
    // A failed transfer passes the client's error on, and only a successful one is parsed.
    return client.send(std::move(request), [done = std::move(done)](const HttpResponse& response) {
        if (!response.ok())
            done(Failure(response.error));
        else
            done(parseTitleReply(response.body));
    });
}

} // namespace tessel
