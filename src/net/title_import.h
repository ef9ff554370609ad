#pragma once

#include "net/http_client.h"
#include "platform/result.h"
#include "settings/title_settings.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <array>
#include <functional>

namespace tessel {

inline const QString InvalidTitleDataText = QStringLiteral("Invalid data received.");

// The character whose title ranks are asked for: by its name, or by the
// database's numeric id when the name is empty.
struct TitleQuery {
    QString name;
    quint64 id = 0;
};

// The ranks the character database gave for one character.
struct ImportedTitles {
    QString characterId;                      // as the service wrote it (digits)
    std::array<int, TitleTrackCount> ranks{}; // indexed by TitleTrack, each within its track's range
};

// "character_ajax.php" below the service's base address, with the query
// "v=titlequery&charname=<name>" or "v=titlequery&charid=<id>". The value is
// percent-encoded as one query component, so no character of a name ("&", "=",
// "+", "#") can add or change a query item.
QUrl titleQueryUrl(const QUrl& service, const TitleQuery& query);

// The service's answer: nine fields separated by ";" (surrounding white space
// ignored): the character id, then the ranks of Lightbringer, Sunspear, Asura,
// Deldrimor, Ebon Vanguard, Norn, Kurzick and Luxon. Every field must be a
// decimal number and every rank within its track's range, else the answer is
// refused with "Invalid data received." and nothing of it is used.
Result<ImportedTitles> parseTitleReply(const QByteArray& body);

// The limits of a title query: a short answer, quickly.
HttpLimits titleQueryLimits();

// Sends the query through the client (its proxy; the limits of titleQueryLimits
// unless others are given) without blocking. done runs on the client's thread
// with the titles, the transfer's failure or "Invalid data received.".
HttpClient::RequestId startTitleImport(HttpClient& client, const QUrl& url,
                                       std::function<void(Result<ImportedTitles>)> done,
                                       const HttpLimits& limits = titleQueryLimits());

} // namespace tessel
