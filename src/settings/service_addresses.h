#pragma once

#include <QString>
#include <QUrl>

namespace tessel {

class IniFile;

// The web services the program fetches from, each a key of settings.ini's
// [Services] section. A missing key gives the built-in address; the services
// belong to others and may move, so a user can point a key elsewhere (a mirror,
// a local copy).
enum class WebService {
    // The character database that the title ranks are imported from: its
    // "character_ajax.php" answers title queries; the base address is its home
    // page.
    CharacterDatabase,
    // The picture server of the large skill pictures ("skillicons/<name>/<id>.jpg"
    // below the base address).
    SkillPictures,
};

inline const QString ServicesSection = QStringLiteral("Services");

// The key of the service in [Services]: "CharacterDatabase", "SkillPictures".
QString webServiceKey(WebService service);
// The address used when settings.ini has none.
QString defaultWebServiceAddress(WebService service);

// The service's base address: the stored one (or the default), trimmed, with a
// "/" added to the path so that relative names resolve below it. Invalid when
// the stored text is no http or https address with a host: nothing is fetched
// then.
QUrl webServiceAddress(const IniFile& settingsIni, WebService service);

} // namespace tessel
