#pragma once

#include <QStringView>
#include <array>

namespace tessel {

class IniFile;

// The PvE title tracks, in the order the skill engine receives them.
enum class TitleTrack { Luxon, Kurzick, Sunspear, Lightbringer, Asura, Deldrimor, EbonVanguard, Norn };
inline constexpr int TitleTrackCount = 8;

// How a title's rank appears in skill descriptions.
enum class TitleMode {
    WholeRange = 0, // 0..max
    RankOnly = 1,   // the player's rank
    RankInRange = 2 // 0..rank..max
};

struct TitleTrackInfo {
    TitleTrack track;
    QStringView section; // section of titles.ini
    int maxRank;
};

// The eight tracks in order.
const std::array<TitleTrackInfo, TitleTrackCount>& titleTracks();

struct TitleRankSetting {
    int rank = 0; // 0 to the track's maximum
    TitleMode mode = TitleMode::WholeRange;

    bool operator==(const TitleRankSetting&) const = default;
};

// Indexed by TitleTrack.
using TitleSettings = std::array<TitleRankSetting, TitleTrackCount>;

// titles.ini stores the two non-zero modes swapped: 1 is RankInRange, 2 is
// RankOnly; every other value is WholeRange.
TitleMode titleModeFromStored(int stored);
int titleModeToStored(TitleMode mode);

// Ranks are brought into 0 to the track's maximum.
TitleSettings readTitleSettings(const IniFile& ini);
void writeTitleSettings(IniFile& ini, const TitleSettings& titles);

} // namespace tessel
