#pragma once

#include "settings/settings_colors.h"

#include <QString>
#include <cstdint>

namespace tessel {

class IniFile;

// How network clients reach the outside (the entries of the settings dialog's
// proxy list, in this order).
enum class ProxyType : std::uint8_t {
    HttpOnly = 0,   // the HTTP client's own proxy
    HttpTunnel = 1, // CONNECT through the HTTP proxy for every connection
    Socks4 = 2,
    Socks4a = 3,
    Socks5 = 4,
};

// The user's preferences, one record for the run, kept in settings.ini. Each field
// is stored under the key of its name.
struct Settings {
    // [Application]
    QString gwPath;     // the game's executable
    bool gwBmp = false; // launch arguments of the game
    bool gwDx8 = false;
    bool gwPerf = false;
    bool gwWindowed = false;
    QString templatePath; // the game's Templates folder, without trailing separator
    // [Other]
    bool oldFormat = false; // write codes with the header used before 05 April 2007
    bool alwaysCopyArmor = false;
    // [Linux]: Wine work-arounds, written only by the first-run dialog
    bool fixFontSize = false;
    bool fixIconBitmaps = false;
    bool fixIconIndent = false;
    bool fixDragDrop = false;
    // [Display]
    bool eliteStyle = false; // elite skills: true a simple border, false the overlay image
    BgrColor simpleColor = DefaultSimpleColor;
    bool drawOverlays = true;
    bool boldVars = true;
    bool coloredVars = true;
    BgrColor varColor = DefaultVarColor;
    // [TeamMode]
    int gwBbcodeSize = DefaultBBcodeSize; // 1 to 32
    bool gwBbcodeBoldOnly = false;
    bool simpleBbc = false;
    // [Display]
    bool saveOnCloseAll = true;
    bool saveChannelsOnCloseAll = false;
    bool askForSingleFiles = true;
    // [Other]
    bool noTbAds = false;
    // [TeamMode]
    bool darkScreenshotDesign = false;
    bool overscroll = true;
    // [Proxy]
    QString password; // kept by the ProxyPasswordStore, not in settings.ini
    QString username;
    QString server = QStringLiteral("localhost");
    bool basicAuth = false;
    bool enabled = false;
    int port = DefaultProxyPort; // 1 to 65535
    ProxyType type = ProxyType::HttpOnly;

    static constexpr BgrColor DefaultSimpleColor = 0x0000C0FF; // red FF, green C0, blue 00
    static constexpr BgrColor DefaultVarColor = 0x00007000;    // green 70
    static constexpr int DefaultBBcodeSize = 15;
    static constexpr int DefaultProxyPort = 80;

    bool operator==(const Settings&) const = default;
};

// Fills the record from settings.ini. Missing or unreadable values take the
// defaults above; values out of their range (port, proxy type, font size) too.
void readSettings(const IniFile& ini, Settings& settings);
// Writes every field except the Wine work-arounds and the proxy password, which
// the ProxyPasswordStore keeps.
void writeSettings(IniFile& ini, const Settings& settings);
// The first-run dialog's choice: all four Wine work-arounds on or off.
void writeWineWorkarounds(IniFile& ini, bool on);

} // namespace tessel
