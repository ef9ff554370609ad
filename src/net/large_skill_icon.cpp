/*
 * Builds the address of a skill's large icon, downloads it with limits sized for a small picture
 * and decodes the body as a JPEG. largeSkillIconUrl and hasLargeSkillIcon decide whether there is
 * anything to fetch. startLargeSkillIconDownload sends the request and passes the body to
 * decodeLargeSkillIcon. Every kind of failure reaches done as the same LargeSkillIconFailedText.
 */
#include "net/large_skill_icon.h"

namespace tessel {

namespace {

// Example: "abcde" has no large icon and "abcdef" has one.
constexpr int LargeIconNameMinLength = 6;

} // namespace

bool hasLargeSkillIcon(const QString& iconName) {
    return iconName.size() >= LargeIconNameMinLength;
}

QUrl largeSkillIconUrl(const QUrl& server, const QString& iconName, int skillId) {
    if (!server.isValid() || !hasLargeSkillIcon(iconName))
        return {};
    // Every byte but letters, digits and "-._~" is encoded; a segment of six or
    // more characters cannot be "." or "..".
    const QByteArray segment = QUrl::toPercentEncoding(iconName);
    // Example: name "a b" and id 12 give "skillicons/a%20b/12.jpg". Resolving follows RFC 3986, so
    // the base needs a trailing "/" to keep its last segment.
    const QByteArray relative = "skillicons/" + segment + '/' + QByteArray::number(skillId) + ".jpg";
    return server.resolved(QUrl::fromEncoded(relative, QUrl::StrictMode));
}

Result<LargeSkillIcon> decodeLargeSkillIcon(const QByteArray& body) {
    LargeSkillIcon icon;
    icon.jpeg = body;
    // The format is forced to JPEG, so a body in another image format fails too.
    if (!icon.image.loadFromData(body, "JPEG") || icon.image.isNull())
        return Failure(LargeSkillIconFailedText);
    return icon;
}

HttpLimits largeSkillIconLimits() {
    HttpLimits limits;
    limits.maxBodySize = 2 * 1024 * 1024;
    limits.connectTimeout = std::chrono::seconds(15);
    limits.totalTimeout = std::chrono::seconds(60);
    limits.stallTimeout = std::chrono::seconds(20);
    return limits;
}

HttpClient::RequestId startLargeSkillIconDownload(HttpClient& client, const QUrl& url,
                                                  std::function<void(Result<LargeSkillIcon>)> done,
                                                  const HttpLimits& limits) {
    HttpRequest request;
    request.url = url;
    request.limits = limits;
    request.headers = {{"Accept", "image/jpeg"}};
    // The HTTP error text is replaced by the common failure text.
    return client.send(std::move(request), [done = std::move(done)](const HttpResponse& response) {
        if (!response.ok())
            done(Failure(LargeSkillIconFailedText));
        else
            done(decodeLargeSkillIcon(response.body));
    });
}

} // namespace tessel
