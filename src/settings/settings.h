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
struct TSettings {
    // [Application]
    QString GWPath;     // the game's executable
    bool GWBMP = false; // launch arguments of the game
    bool GWdx8 = false;
    bool GWPerf = false;
    bool GWwindowed = false;
    QString TemplatePath; // the game's Templates folder, without trailing separator
    // [Other]
    bool OldFormat = false; // write codes with the header used before 05 April 2007
    bool AlwaysCopyArmor = false;
    // [Linux]: Wine work-arounds, written only by the first-run dialog
    bool FixFontSize = false;
    bool FixIconBitmaps = false;
    bool FixIconIndent = false;
    bool FixDragDrop = false;
    // [Display]
    bool EliteStyle = false; // elite skills: true a simple border, false the overlay image
    TColor SimpleColor = kDefaultSimpleColor;
    bool DrawOverlays = true;
    bool BoldVars = true;
    bool ColoredVars = true;
    TColor VarColor = kDefaultVarColor;
    // [TeamMode]
    int GWBBcodeSize = kDefaultBBcodeSize; // 1 to 32
    bool GWBBcodeBoldOnly = false;
    bool SimpleBBC = false;
    // [Display]
    bool SaveOnCloseAll = true;
    bool SaveChannelsOnCloseAll = false;
    bool AskForSingleFiles = true;
    // [Other]
    bool NoTBAds = false;
    // [TeamMode]
    bool DarkScreenshotDesign = false;
    bool Overscroll = true;
    // [Proxy]
    QString Password;
    QString Username;
    QString Server = QStringLiteral("localhost");
    bool BasicAuth = false;
    bool Enabled = false;
    int Port = kDefaultProxyPort; // 1 to 65535
    ProxyType Type = ProxyType::HttpOnly;

    static constexpr TColor kDefaultSimpleColor = 0x0000C0FF; // red FF, green C0, blue 00
    static constexpr TColor kDefaultVarColor = 0x00007000;    // green 70
    static constexpr int kDefaultBBcodeSize = 15;
    static constexpr int kDefaultProxyPort = 80;

    bool operator==(const TSettings&) const = default;
};

// Fills the record from settings.ini. Missing or unreadable values take the
// defaults above; values out of their range (port, proxy type, font size) too.
void ReadSettings(const IniFile& ini, TSettings& settings);
// Writes every field except the Wine work-arounds.
void WriteSettings(IniFile& ini, const TSettings& settings);
// The first-run dialog's choice: all four Wine work-arounds on or off.
void WriteWineWorkarounds(IniFile& ini, bool on);

} // namespace tessel
