#pragma once

#include "net/http_client.h"
#include "platform/result.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QUrl>
#include <functional>

namespace tessel {

inline const QString NoLargeSkillIconText =
    QStringLiteral("There is no large icon available for this skill.");
inline const QString LargeSkillIconFailedText = QStringLiteral("Connection could not be established.");

// A skill has a large picture when its picture name is longer than 5 characters.
bool hasLargeSkillIcon(const QString& iconName);

// "skillicons/<name>/<id>.jpg" below the picture server's base address. The name
// is percent-encoded as one path segment, so a "/", "?", "#" or "%" in it stays
// part of the name. Invalid for an invalid base or a name without a picture.
QUrl largeSkillIconUrl(const QUrl& server, const QString& iconName, int skillId);

// A downloaded picture: the bytes as the server sent them (what "save as JPEG"
// writes) and the picture they decode to.
struct LargeSkillIcon {
    QByteArray jpeg;
    QImage image;
};

// The reply's body as a picture: a JPEG that decodes to a non-empty image, else
// "Connection could not be established.".
Result<LargeSkillIcon> decodeLargeSkillIcon(const QByteArray& body);

// Limits of a picture download: a 256-pixel JPEG is some ten kilobytes.
HttpLimits largeSkillIconLimits();

// Fetches the picture through the client without blocking. done runs on the
// client's thread with the picture or "Connection could not be established."
// (an HTTP error status, a failed or cancelled transfer and a body that is no
// JPEG alike); it does not run when the client is destroyed first.
HttpClient::RequestId startLargeSkillIconDownload(HttpClient& client, const QUrl& url,
                                                  std::function<void(Result<LargeSkillIcon>)> done,
                                                  const HttpLimits& limits = largeSkillIconLimits());

} // namespace tessel
