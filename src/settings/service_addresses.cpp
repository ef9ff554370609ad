/*
 * Maps each web service to its [Services] key and built-in address, and turns the stored text into
 * a base URL that relative names can be resolved against, or an empty QUrl when the text cannot be
 * used.
 */
#include "settings/service_addresses.h"

#include "settings/ini_file.h"

namespace tessel {

QString webServiceKey(WebService service) {
    switch (service) {
    case WebService::CharacterDatabase:
        return QStringLiteral("CharacterDatabase");
    case WebService::SkillPictures:
        return QStringLiteral("SkillPictures");
    }
    return {};
}

QString defaultWebServiceAddress(WebService service) {
    switch (service) {
    case WebService::CharacterDatabase:
        return QStringLiteral("https://tessel-gw.github.io/mycharacters/");
    case WebService::SkillPictures:
        return QStringLiteral("https://tessel-gw.github.io/pictures/");
    }
    return {};
}

QUrl webServiceAddress(const IniFile& settingsIni, WebService service) {
    QString text =
        settingsIni.readString(ServicesSection, webServiceKey(service), defaultWebServiceAddress(service))
            .trimmed();
    // A key that is present but blank falls back to the default, just as a missing key does.
    if (text.isEmpty())
        text = defaultWebServiceAddress(service);
    QUrl url(text, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        return {};
    // A query or fragment of the base would end up in every address made from it.
    url.setQuery(QString());
    url.setFragment(QString());
    // Without the trailing slash, resolving "character_ajax.php" against ".../mycharacters" would
    // replace the last path segment instead of going below it.
    if (!url.path().endsWith(u'/'))
        url.setPath(url.path() + u'/');
    return url;
}

} // namespace tessel
