/*
 * Moves the Settings record to and from settings.ini key by key. Every field is read with the
 * value of a default-constructed Settings as its fallback, so a missing or bad entry keeps its
 * default. readSettings also reads the four Wine work-arounds and the plain-text password, which
 * writeSettings leaves out. writeWineWorkarounds sets the four work-around keys together.
 */
#include "settings/settings.h"

#include "settings/ini_file.h"

namespace tessel {

namespace {

constexpr QStringView Application = u"Application";
constexpr QStringView Other = u"Other";
constexpr QStringView Linux = u"Linux";
constexpr QStringView Display = u"Display";
constexpr QStringView TeamMode = u"TeamMode";
constexpr QStringView Proxy = u"Proxy";

// The range is inclusive at both ends, and a value outside it is replaced by the fallback, not
// clamped: a stored port of 70000 gives the default port 80, not 65535.
int readInRange(const IniFile& ini, QStringView section, QStringView key, int low, int high, int fallback) {
    const int value = ini.readInteger(section, key, fallback);
    return value >= low && value <= high ? value : fallback;
}

// A missing key gives the fallback without parsing; a present key whose text is neither a colour
// name nor an integer also gives the fallback, through textToColor's empty result.
BgrColor readColor(const IniFile& ini, QStringView section, QStringView key, BgrColor fallback) {
    if (!ini.hasKey(section, key))
        return fallback;
    return textToColor(ini.readString(section, key)).value_or(fallback);
}

} // namespace

void readSettings(const IniFile& ini, Settings& settings) {
    // A fresh Settings supplies every fallback, so the defaults declared in the struct serve both
    // for missing keys and for values out of range.
    const Settings defaults;
    Settings& s = settings;

    s.gwPath = ini.readString(Application, u"GWPath", defaults.gwPath);
    s.gwBmp = ini.readBool(Application, u"GWBMP", defaults.gwBmp);
    s.gwDx8 = ini.readBool(Application, u"GWdx8", defaults.gwDx8);
    s.gwPerf = ini.readBool(Application, u"GWPerf", defaults.gwPerf);
    s.gwWindowed = ini.readBool(Application, u"GWwindowed", defaults.gwWindowed);
    s.templatePath = ini.readString(Application, u"TemplatePath", defaults.templatePath);

    s.oldFormat = ini.readBool(Other, u"OldFormat", defaults.oldFormat);
    s.alwaysCopyArmor = ini.readBool(Other, u"AlwaysCopyArmor", defaults.alwaysCopyArmor);

    s.fixFontSize = ini.readBool(Linux, u"FixFontSize", defaults.fixFontSize);
    s.fixIconBitmaps = ini.readBool(Linux, u"FixIconBitmaps", defaults.fixIconBitmaps);
    s.fixIconIndent = ini.readBool(Linux, u"FixIconIndent", defaults.fixIconIndent);
    s.fixDragDrop = ini.readBool(Linux, u"FixDragDrop", defaults.fixDragDrop);

    s.eliteStyle = ini.readBool(Display, u"EliteStyle", defaults.eliteStyle);
    s.simpleColor = readColor(ini, Display, u"SimpleColor", defaults.simpleColor);
    s.drawOverlays = ini.readBool(Display, u"DrawOverlays", defaults.drawOverlays);
    s.boldVars = ini.readBool(Display, u"BoldVars", defaults.boldVars);
    s.coloredVars = ini.readBool(Display, u"ColoredVars", defaults.coloredVars);
    s.varColor = readColor(ini, Display, u"VarColor", defaults.varColor);

    // Only sizes from 1 to 32 are taken; a stored 0 or 40 gives DefaultBBcodeSize, 15.
    s.gwBbcodeSize = readInRange(ini, TeamMode, u"GWBBcodeSize", 1, 32, defaults.gwBbcodeSize);
    s.gwBbcodeBoldOnly = ini.readBool(TeamMode, u"GWBBcodeBoldOnly", defaults.gwBbcodeBoldOnly);
    s.simpleBbc = ini.readBool(TeamMode, u"SimpleBBC", defaults.simpleBbc);

    s.saveOnCloseAll = ini.readBool(Display, u"SaveOnCloseAll", defaults.saveOnCloseAll);
    s.saveChannelsOnCloseAll =
        ini.readBool(Display, u"SaveChannelsOnCloseAll", defaults.saveChannelsOnCloseAll);
    s.askForSingleFiles = ini.readBool(Display, u"AskForSingleFiles", defaults.askForSingleFiles);

    s.noTbAds = ini.readBool(Other, u"NoTBAds", defaults.noTbAds);

    s.darkScreenshotDesign = ini.readBool(TeamMode, u"DarkScreenshotDesign", defaults.darkScreenshotDesign);
    s.overscroll = ini.readBool(TeamMode, u"Overscroll", defaults.overscroll);

    // A plain-text password of older files; the password store keeps it from
    // the next save on (loadProxyPassword, saveProxyPassword).
    s.password = ini.readString(Proxy, u"Password", defaults.password);
    s.username = ini.readString(Proxy, u"Username", defaults.username);
    s.server = ini.readString(Proxy, u"Server", defaults.server);
    s.basicAuth = ini.readBool(Proxy, u"BasicAuth", defaults.basicAuth);
    s.enabled = ini.readBool(Proxy, u"Enabled", defaults.enabled);
    s.port = readInRange(ini, Proxy, u"Port", 1, 65535, defaults.port);
    // The type is checked as an int from 0 to Socks5's value, 4, before the cast, so the cast here
    // never yields a value outside the five members; a stored 7 gives HttpOnly.
    s.type = static_cast<ProxyType>(readInRange(ini, Proxy, u"Type", 0, static_cast<int>(ProxyType::Socks5),
                                                static_cast<int>(defaults.type)));
}

// Every key is written each time, so a save also adds default values that the file did not hold;
// colours go through colorToText, whose names and "$" text textToColor reads back.
void writeSettings(IniFile& ini, const Settings& s) {
    ini.writeString(Application, u"GWPath", s.gwPath);
    ini.writeBool(Application, u"GWBMP", s.gwBmp);
    ini.writeBool(Application, u"GWdx8", s.gwDx8);
    ini.writeBool(Application, u"GWPerf", s.gwPerf);
    ini.writeBool(Application, u"GWwindowed", s.gwWindowed);
    ini.writeString(Application, u"TemplatePath", s.templatePath);

    ini.writeBool(Other, u"OldFormat", s.oldFormat);
    ini.writeBool(Other, u"AlwaysCopyArmor", s.alwaysCopyArmor);

    ini.writeBool(Display, u"EliteStyle", s.eliteStyle);
    ini.writeString(Display, u"SimpleColor", colorToText(s.simpleColor));
    ini.writeBool(Display, u"DrawOverlays", s.drawOverlays);
    ini.writeBool(Display, u"BoldVars", s.boldVars);
    ini.writeBool(Display, u"ColoredVars", s.coloredVars);
    ini.writeString(Display, u"VarColor", colorToText(s.varColor));

    ini.writeInteger(TeamMode, u"GWBBcodeSize", s.gwBbcodeSize);
    ini.writeBool(TeamMode, u"GWBBcodeBoldOnly", s.gwBbcodeBoldOnly);
    ini.writeBool(TeamMode, u"SimpleBBC", s.simpleBbc);

    ini.writeBool(Display, u"SaveOnCloseAll", s.saveOnCloseAll);
    ini.writeBool(Display, u"SaveChannelsOnCloseAll", s.saveChannelsOnCloseAll);
    ini.writeBool(Display, u"AskForSingleFiles", s.askForSingleFiles);

    ini.writeBool(Other, u"NoTBAds", s.noTbAds);

    ini.writeBool(TeamMode, u"DarkScreenshotDesign", s.darkScreenshotDesign);
    ini.writeBool(TeamMode, u"Overscroll", s.overscroll);

    // No Password key is written here; the proxy password is kept through saveProxyPassword.
    ini.writeString(Proxy, u"Username", s.username);
    ini.writeString(Proxy, u"Server", s.server);
    ini.writeBool(Proxy, u"BasicAuth", s.basicAuth);
    ini.writeBool(Proxy, u"Enabled", s.enabled);
    ini.writeInteger(Proxy, u"Port", s.port);
    ini.writeInteger(Proxy, u"Type", static_cast<int>(s.type));
}

// Writes the same four [Linux] keys that readSettings reads into fixFontSize, fixIconBitmaps,
// fixIconIndent and fixDragDrop, all with one value.
void writeWineWorkarounds(IniFile& ini, bool on) {
    for (const QStringView key : {u"FixFontSize", u"FixIconBitmaps", u"FixIconIndent", u"FixDragDrop"})
        ini.writeBool(Linux, key, on);
}

} // namespace tessel
