/*
 * Loads and stores the addresses and key of the ImageUpload section, and checks whether a text has
 * the shape of the public host's key.
 */
#include "settings/upload_settings.h"

#include "settings/ini_file.h"

namespace tessel {

namespace {

constexpr QStringView ImageUpload = u"ImageUpload";

} // namespace

ImageUploadSettings readImageUploadSettings(const IniFile& ini) {
    const ImageUploadSettings defaults;
    // Whitespace around a value is dropped only on read; writing stores the values exactly as
    // given.
    return {ini.readString(ImageUpload, u"OwnHost", defaults.ownHostAddress).trimmed(),
            ini.readString(ImageUpload, u"PublicHost", defaults.publicHostAddress).trimmed(),
            ini.readString(ImageUpload, u"PublicHostKey", defaults.publicHostKey).trimmed()};
}

void writeImageUploadSettings(IniFile& ini, const ImageUploadSettings& settings) {
    ini.writeString(ImageUpload, u"OwnHost", settings.ownHostAddress);
    ini.writeString(ImageUpload, u"PublicHost", settings.publicHostAddress);
    ini.writeString(ImageUpload, u"PublicHostKey", settings.publicHostKey);
}

bool isWellFormedImageHostKey(const QString& key) {
    if (key.size() != 40)
        return false;
    for (qsizetype i = 0; i < key.size(); ++i) {
        const char16_t c = key[i].unicode();
        // Indexes 0 to 6 must be A to Z and indexes 7 to 39 must be 0 to 9 or a to f, so a capital
        // letter at index 7 fails.
        const bool ok =
            i < 7 ? (c >= u'A' && c <= u'Z') : ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'));
        if (!ok)
            return false;
    }
    return true;
}

} // namespace tessel
