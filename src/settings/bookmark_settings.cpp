/*
 * Reads and writes the Channels and youtessel sections of an IniFile. The quick connect bookmark
 * uses three keys without a number, and list entries use the same keys with a number from 1
 * appended. Reading sorts the numbered keys into a map by number, so bookmarks come out in
 * ascending number order with missing numbers dropped. Writing first erases every numbered key,
 * then writes Count and the list renumbered from 1.
 */
#include "settings/bookmark_settings.h"

#include "settings/ini_file.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

namespace tessel {

namespace {

constexpr QStringView Channels = u"Channels";
constexpr QStringView CommunityKey = u"youtessel";
constexpr QStringView ChannelNameKey = u"ChannelName";
constexpr QStringView UsernameKey = u"Username";
constexpr QStringView PasswordHashKey = u"PasswordHash";

QString numberedKey(QStringView key, int n) {
    return key.toString() + QString::number(n);
}

enum class Field { Channel, Nickname, PasswordHash };

struct NumberedKey {
    Field field;
    int number;
};

// "ChannelName7", "Username12": a bookmark key with its number from 1.
std::optional<NumberedKey> parseNumberedKey(const QString& name) {
    const std::pair<QStringView, Field> prefixes[] = {{ChannelNameKey, Field::Channel},
                                                      {UsernameKey, Field::Nickname},
                                                      {PasswordHashKey, Field::PasswordHash}};
    for (const auto& [prefix, field] : prefixes) {
        // At least one character must follow the prefix, so the plain quick connect keys never
        // parse as numbered; case is ignored to match how IniFile finds names.
        if (name.size() <= prefix.size() || !name.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        const QStringView digits = QStringView(name).mid(prefix.size());
        // A leading zero is refused, so "ChannelName07" is no bookmark and the number 0 cannot
        // occur; at most nine digits keep the value below 1,000,000,000 and within int.
        if (digits.front() == u'0' || digits.size() > 9 ||
            !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return std::nullopt;
        return NumberedKey{field, digits.toInt()};
    }
    return std::nullopt;
}

bool isNumberedBookmarkKey(const QString& name) {
    return parseNumberedKey(name).has_value();
}

} // namespace

ChannelBookmarks readChannelBookmarks(const IniFile& ini) {
    ChannelBookmarks result;
    result.quickConnect = {ini.readString(Channels, ChannelNameKey), ini.readString(Channels, UsernameKey),
                           ini.readString(Channels, PasswordHashKey)};

    // Only keys that exist make bookmarks, whatever Count claims.
    const int count = std::clamp(ini.readInteger(Channels, u"Count", 0), 0, MaxChannelBookmarks);
    // Keyed by number so that the three keys of one bookmark merge whatever their order in the
    // file. Example: Count=5 with keys only for 2 and 5 gives two bookmarks, 2 before 5.
    std::map<int, ChannelBookmark> numbered;
    for (const auto& [key, value] : ini.sectionEntries(Channels)) {
        const auto parsed = parseNumberedKey(key);
        if (!parsed || parsed->number > count)
            continue;
        // operator[] makes an empty bookmark on first use, so a field whose key is absent stays an
        // empty string.
        ChannelBookmark& bookmark = numbered[parsed->number];
        switch (parsed->field) {
        case Field::Channel:
            bookmark.channel = value;
            break;
        case Field::Nickname:
            bookmark.nickname = value;
            break;
        case Field::PasswordHash:
            bookmark.passwordHash = value;
            break;
        }
    }
    for (auto& entry : numbered)
        result.bookmarks.push_back(std::move(entry.second));
    return result;
}

void writeQuickConnect(IniFile& ini, const ChannelBookmark& quickConnect) {
    ini.writeString(Channels, ChannelNameKey, quickConnect.channel);
    ini.writeString(Channels, UsernameKey, quickConnect.nickname);
    ini.writeString(Channels, PasswordHashKey, quickConnect.passwordHash);
}

void writeChannelBookmarks(IniFile& ini, const std::vector<ChannelBookmark>& bookmarks) {
    // Erasing by pattern rather than up to the old Count also removes keys numbered above it and
    // keys spelled in another case; the unnumbered quick connect keys stay.
    ini.eraseKeys(Channels, isNumberedBookmarkKey);
    ini.writeInteger(Channels, u"Count", static_cast<std::int32_t>(bookmarks.size()));
    int n = 0;
    for (const ChannelBookmark& bookmark : bookmarks) {
        ++n;
        ini.writeString(Channels, numberedKey(ChannelNameKey, n), bookmark.channel);
        ini.writeString(Channels, numberedKey(UsernameKey, n), bookmark.nickname);
        ini.writeString(Channels, numberedKey(PasswordHashKey, n), bookmark.passwordHash);
    }
}

CommunityAccount readCommunityAccount(const IniFile& ini) {
    return {ini.readString(CommunityKey, UsernameKey), ini.readString(CommunityKey, PasswordHashKey)};
}

void writeCommunityAccount(IniFile& ini, const CommunityAccount& account) {
    ini.writeString(CommunityKey, UsernameKey, account.username);
    ini.writeString(CommunityKey, PasswordHashKey, account.passwordHash);
}

} // namespace tessel
