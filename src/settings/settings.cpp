#include "settings/settings.h"

#include "settings/ini_file.h"

namespace tessel {

namespace {

constexpr QStringView kApplication = u"Application";
constexpr QStringView kOther = u"Other";
constexpr QStringView kLinux = u"Linux";
constexpr QStringView kDisplay = u"Display";
constexpr QStringView kTeamMode = u"TeamMode";
constexpr QStringView kProxy = u"Proxy";

int ReadInRange(const IniFile& ini, QStringView section, QStringView key, int low, int high, int fallback) {
    const int value = ini.readInteger(section, key, fallback);
    return value >= low && value <= high ? value : fallback;
}

TColor ReadColor(const IniFile& ini, QStringView section, QStringView key, TColor fallback) {
    if (!ini.hasKey(section, key))
        return fallback;
    return TextToColor(ini.readString(section, key)).value_or(fallback);
}

} // namespace

void ReadSettings(const IniFile& ini, TSettings& settings) {
    const TSettings defaults;
    TSettings& s = settings;

    s.GWPath = ini.readString(kApplication, u"GWPath", defaults.GWPath);
    s.GWBMP = ini.readBool(kApplication, u"GWBMP", defaults.GWBMP);
    s.GWdx8 = ini.readBool(kApplication, u"GWdx8", defaults.GWdx8);
    s.GWPerf = ini.readBool(kApplication, u"GWPerf", defaults.GWPerf);
    s.GWwindowed = ini.readBool(kApplication, u"GWwindowed", defaults.GWwindowed);
    s.TemplatePath = ini.readString(kApplication, u"TemplatePath", defaults.TemplatePath);

    s.OldFormat = ini.readBool(kOther, u"OldFormat", defaults.OldFormat);
    s.AlwaysCopyArmor = ini.readBool(kOther, u"AlwaysCopyArmor", defaults.AlwaysCopyArmor);

    s.FixFontSize = ini.readBool(kLinux, u"FixFontSize", defaults.FixFontSize);
    s.FixIconBitmaps = ini.readBool(kLinux, u"FixIconBitmaps", defaults.FixIconBitmaps);
    s.FixIconIndent = ini.readBool(kLinux, u"FixIconIndent", defaults.FixIconIndent);
    s.FixDragDrop = ini.readBool(kLinux, u"FixDragDrop", defaults.FixDragDrop);

    s.EliteStyle = ini.readBool(kDisplay, u"EliteStyle", defaults.EliteStyle);
    s.SimpleColor = ReadColor(ini, kDisplay, u"SimpleColor", defaults.SimpleColor);
    s.DrawOverlays = ini.readBool(kDisplay, u"DrawOverlays", defaults.DrawOverlays);
    s.BoldVars = ini.readBool(kDisplay, u"BoldVars", defaults.BoldVars);
    s.ColoredVars = ini.readBool(kDisplay, u"ColoredVars", defaults.ColoredVars);
    s.VarColor = ReadColor(ini, kDisplay, u"VarColor", defaults.VarColor);

    s.GWBBcodeSize = ReadInRange(ini, kTeamMode, u"GWBBcodeSize", 1, 32, defaults.GWBBcodeSize);
    s.GWBBcodeBoldOnly = ini.readBool(kTeamMode, u"GWBBcodeBoldOnly", defaults.GWBBcodeBoldOnly);
    s.SimpleBBC = ini.readBool(kTeamMode, u"SimpleBBC", defaults.SimpleBBC);

    s.SaveOnCloseAll = ini.readBool(kDisplay, u"SaveOnCloseAll", defaults.SaveOnCloseAll);
    s.SaveChannelsOnCloseAll =
        ini.readBool(kDisplay, u"SaveChannelsOnCloseAll", defaults.SaveChannelsOnCloseAll);
    s.AskForSingleFiles = ini.readBool(kDisplay, u"AskForSingleFiles", defaults.AskForSingleFiles);

    s.NoTBAds = ini.readBool(kOther, u"NoTBAds", defaults.NoTBAds);

    s.DarkScreenshotDesign = ini.readBool(kTeamMode, u"DarkScreenshotDesign", defaults.DarkScreenshotDesign);
    s.Overscroll = ini.readBool(kTeamMode, u"Overscroll", defaults.Overscroll);

    s.Password = ini.readString(kProxy, u"Password", defaults.Password);
    s.Username = ini.readString(kProxy, u"Username", defaults.Username);
    s.Server = ini.readString(kProxy, u"Server", defaults.Server);
    s.BasicAuth = ini.readBool(kProxy, u"BasicAuth", defaults.BasicAuth);
    s.Enabled = ini.readBool(kProxy, u"Enabled", defaults.Enabled);
    s.Port = ReadInRange(ini, kProxy, u"Port", 1, 65535, defaults.Port);
    s.Type = static_cast<ProxyType>(ReadInRange(ini, kProxy, u"Type", 0, static_cast<int>(ProxyType::Socks5),
                                                static_cast<int>(defaults.Type)));
}

void WriteSettings(IniFile& ini, const TSettings& s) {
    ini.writeString(kApplication, u"GWPath", s.GWPath);
    ini.writeBool(kApplication, u"GWBMP", s.GWBMP);
    ini.writeBool(kApplication, u"GWdx8", s.GWdx8);
    ini.writeBool(kApplication, u"GWPerf", s.GWPerf);
    ini.writeBool(kApplication, u"GWwindowed", s.GWwindowed);
    ini.writeString(kApplication, u"TemplatePath", s.TemplatePath);

    ini.writeBool(kOther, u"OldFormat", s.OldFormat);
    ini.writeBool(kOther, u"AlwaysCopyArmor", s.AlwaysCopyArmor);

    ini.writeBool(kDisplay, u"EliteStyle", s.EliteStyle);
    ini.writeString(kDisplay, u"SimpleColor", ColorToText(s.SimpleColor));
    ini.writeBool(kDisplay, u"DrawOverlays", s.DrawOverlays);
    ini.writeBool(kDisplay, u"BoldVars", s.BoldVars);
    ini.writeBool(kDisplay, u"ColoredVars", s.ColoredVars);
    ini.writeString(kDisplay, u"VarColor", ColorToText(s.VarColor));

    ini.writeInteger(kTeamMode, u"GWBBcodeSize", s.GWBBcodeSize);
    ini.writeBool(kTeamMode, u"GWBBcodeBoldOnly", s.GWBBcodeBoldOnly);
    ini.writeBool(kTeamMode, u"SimpleBBC", s.SimpleBBC);

    ini.writeBool(kDisplay, u"SaveOnCloseAll", s.SaveOnCloseAll);
    ini.writeBool(kDisplay, u"SaveChannelsOnCloseAll", s.SaveChannelsOnCloseAll);
    ini.writeBool(kDisplay, u"AskForSingleFiles", s.AskForSingleFiles);

    ini.writeBool(kOther, u"NoTBAds", s.NoTBAds);

    ini.writeBool(kTeamMode, u"DarkScreenshotDesign", s.DarkScreenshotDesign);
    ini.writeBool(kTeamMode, u"Overscroll", s.Overscroll);

    ini.writeString(kProxy, u"Password", s.Password);
    ini.writeString(kProxy, u"Username", s.Username);
    ini.writeString(kProxy, u"Server", s.Server);
    ini.writeBool(kProxy, u"BasicAuth", s.BasicAuth);
    ini.writeBool(kProxy, u"Enabled", s.Enabled);
    ini.writeInteger(kProxy, u"Port", s.Port);
    ini.writeInteger(kProxy, u"Type", static_cast<int>(s.Type));
}

void WriteWineWorkarounds(IniFile& ini, bool on) {
    for (const QStringView key : {u"FixFontSize", u"FixIconBitmaps", u"FixIconIndent", u"FixDragDrop"})
        ini.writeBool(kLinux, key, on);
}

} // namespace tessel
