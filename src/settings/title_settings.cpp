/*
 * Maps each PvE title track to its titles.ini section and highest rank, and reads and writes one
 * rank and display mode per track. Reading clamps every rank into 0 to the track's maximum. Stored
 * mode numbers go through titleModeFromStored, and titleModeToStored undoes its swapped numbering
 * on write.
 */
#include "settings/title_settings.h"

#include "settings/ini_file.h"

#include <algorithm>

namespace tessel {

const std::array<TitleTrackInfo, TitleTrackCount>& titleTracks() {
    // Each entry carries its own TitleTrack, and the read and write loops index TitleSettings by
    // info.track, so every setting lands in its track's slot.
    static constexpr std::array<TitleTrackInfo, TitleTrackCount> Tracks = {{
        {TitleTrack::Luxon, u"Luxon", 12},
        {TitleTrack::Kurzick, u"Kurzick", 12},
        {TitleTrack::Sunspear, u"Sunspear", 10},
        {TitleTrack::Lightbringer, u"Lightbringer", 8},
        {TitleTrack::Asura, u"Asura", 10},
        {TitleTrack::Deldrimor, u"Deldrimor", 10},
        {TitleTrack::EbonVanguard, u"Ebon Vanguard", 10},
        {TitleTrack::Norn, u"Norn", 10},
    }};
    return Tracks;
}

TitleMode titleModeFromStored(int stored) {
    switch (stored) {
    case 1:
        return TitleMode::RankInRange;
    case 2:
        return TitleMode::RankOnly;
    default:
        // Any number other than 1 or 2, including a missing key read as 0, falls back to
        // WholeRange.
        return TitleMode::WholeRange;
    }
}

int titleModeToStored(TitleMode mode) {
    switch (mode) {
    case TitleMode::RankInRange:
        return 1;
    case TitleMode::RankOnly:
        return 2;
    case TitleMode::WholeRange:
        break;
    }
    return 0;
}

TitleSettings readTitleSettings(const IniFile& ini) {
    TitleSettings titles;
    for (const TitleTrackInfo& info : titleTracks()) {
        TitleRankSetting& title = titles[static_cast<std::size_t>(info.track)];
        // A missing key reads as 0. A stored 15 for Lightbringer becomes 8, and -3 becomes 0.
        title.rank = std::clamp(ini.readInteger(info.section, u"Rank", 0), 0, info.maxRank);
        title.mode = titleModeFromStored(ini.readInteger(info.section, u"Mode", 0));
    }
    return titles;
}

void writeTitleSettings(IniFile& ini, const TitleSettings& titles) {
    for (const TitleTrackInfo& info : titleTracks()) {
        const TitleRankSetting& title = titles[static_cast<std::size_t>(info.track)];
        ini.writeInteger(info.section, u"Rank", title.rank);
        ini.writeInteger(info.section, u"Mode", titleModeToStored(title.mode));
    }
}

} // namespace tessel
