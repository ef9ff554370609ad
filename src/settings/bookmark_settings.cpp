#include "settings/bookmark_settings.h"

#include "settings/ini_file.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

namespace tessel {

namespace {

constexpr QStringView kChannels = u"Channels";
constexpr QStringView kCommunity = u"youtessel";
constexpr QStringView kChannelName = u"ChannelName";
constexpr QStringView kUsername = u"Username";
constexpr QStringView kPasswordHash = u"PasswordHash";

QString Numbered(QStringView key, int n) {
    return key.toString() + QString::number(n);
}

enum class Field { Channel, Nickname, PasswordHash };

struct NumberedKey {
    Field field;
    int number;
};

// "ChannelName7", "Username12": a bookmark key with its number from 1.
std::optional<NumberedKey> ParseNumberedKey(const QString& name) {
    const std::pair<QStringView, Field> prefixes[] = {
        {kChannelName, Field::Channel}, {kUsername, Field::Nickname}, {kPasswordHash, Field::PasswordHash}};
    for (const auto& [prefix, field] : prefixes) {
        if (name.size() <= prefix.size() || !name.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        const QStringView digits = QStringView(name).mid(prefix.size());
        if (digits.front() == u'0' || digits.size() > 9 ||
            !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return std::nullopt;
        return NumberedKey{field, digits.toInt()};
    }
    return std::nullopt;
}

bool IsNumberedBookmarkKey(const QString& name) {
    return ParseNumberedKey(name).has_value();
}

} // namespace

ChannelBookmarks ReadChannelBookmarks(const IniFile& ini) {
    ChannelBookmarks result;
    result.quickConnect = {ini.readString(kChannels, kChannelName), ini.readString(kChannels, kUsername),
                           ini.readString(kChannels, kPasswordHash)};

    // Only keys that exist make bookmarks, whatever Count claims.
    const int count = std::clamp(ini.readInteger(kChannels, u"Count", 0), 0, kMaxChannelBookmarks);
    std::map<int, ChannelBookmark> numbered;
    for (const auto& [key, value] : ini.sectionEntries(kChannels)) {
        const auto parsed = ParseNumberedKey(key);
        if (!parsed || parsed->number > count)
            continue;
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

void WriteQuickConnect(IniFile& ini, const ChannelBookmark& quickConnect) {
    ini.writeString(kChannels, kChannelName, quickConnect.channel);
    ini.writeString(kChannels, kUsername, quickConnect.nickname);
    ini.writeString(kChannels, kPasswordHash, quickConnect.passwordHash);
}

void WriteChannelBookmarks(IniFile& ini, const std::vector<ChannelBookmark>& bookmarks) {
    ini.eraseKeys(kChannels, IsNumberedBookmarkKey);
    ini.writeInteger(kChannels, u"Count", static_cast<std::int32_t>(bookmarks.size()));
    int n = 0;
    for (const ChannelBookmark& bookmark : bookmarks) {
        ++n;
        ini.writeString(kChannels, Numbered(kChannelName, n), bookmark.channel);
        ini.writeString(kChannels, Numbered(kUsername, n), bookmark.nickname);
        ini.writeString(kChannels, Numbered(kPasswordHash, n), bookmark.passwordHash);
    }
}

CommunityAccount ReadCommunityAccount(const IniFile& ini) {
    return {ini.readString(kCommunity, kUsername), ini.readString(kCommunity, kPasswordHash)};
}

void WriteCommunityAccount(IniFile& ini, const CommunityAccount& account) {
    ini.writeString(kCommunity, kUsername, account.username);
    ini.writeString(kCommunity, kPasswordHash, account.passwordHash);
}

} // namespace tessel
