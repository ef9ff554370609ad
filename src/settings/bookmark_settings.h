#pragma once

#include <QString>
#include <vector>

namespace tessel {

class IniFile;

// A channel of the program's own server as the join dialog keeps it: the channel,
// the nickname used there and the hash of its password (never the password).
struct ChannelBookmark {
    QString channel;
    QString nickname;
    QString passwordHash;

    bool operator==(const ChannelBookmark&) const = default;
};

// bookmarks.ini, section Channels: the last quick connect and the bookmark list.
struct ChannelBookmarks {
    ChannelBookmark quickConnect;
    std::vector<ChannelBookmark> bookmarks;

    bool operator==(const ChannelBookmarks&) const = default;
};

// The most bookmarks read; a larger Count is taken as this many.
inline constexpr int MaxChannelBookmarks = 10000;

// Bookmark n (1 to Count) is kept when at least one of its three keys exists, so
// a Count larger than the list, or an absurd one, adds no empty rows.
ChannelBookmarks readChannelBookmarks(const IniFile& ini);
void writeQuickConnect(IniFile& ini, const ChannelBookmark& quickConnect);
// Replaces the list: every numbered bookmark key goes, then Count and the
// bookmarks are written, numbered from 1 in list order.
void writeChannelBookmarks(IniFile& ini, const std::vector<ChannelBookmark>& bookmarks);

// bookmarks.ini, section youtessel: the community site account.
struct CommunityAccount {
    QString username;
    QString passwordHash;

    bool operator==(const CommunityAccount&) const = default;
};

CommunityAccount readCommunityAccount(const IniFile& ini);
void writeCommunityAccount(IniFile& ini, const CommunityAccount& account);

} // namespace tessel
