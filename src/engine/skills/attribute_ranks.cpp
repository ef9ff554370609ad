/*
 * Turns attribute ranks into point costs and skill-scale ranks, and builds the eight title rank
 * objects from stored settings. makeTitleRanks fills the array at each track's index, and
 * titleRankOfAttribute reads it back by position in TrackAttributes, so both rely on track indexes
 * following that order.
 */
#include "engine/skills/attribute_ranks.h"

#include "engine/base/base_tables.h"
#include "engine/base/game_ids.h"

#include <algorithm>

namespace tessel {

namespace {

// Total points for each base rank from 0 to 12, read directly by rank: rank 5 costs 15 and rank 10
// costs 61.
constexpr std::array<int, MaxBaseRank + 1> CumulativeCost = {0, 1, 3, 6, 10, 15, 21, 28, 37, 48, 61, 77, 97};

// Title tracks by attribute id, in the engine's order of the rank objects.
constexpr std::array<int, TitleTrackCount> TrackAttributes = {
    Attribute::Luxon, Attribute::Kurzick,   Attribute::Sunspear,     Attribute::Lightbringer,
    Attribute::Asura, Attribute::Deldrimor, Attribute::EbonVanguard, Attribute::Norn,
};

} // namespace

int attributePointCost(int rank) {
    if (rank <= 0)
        return 0;
    // Ranks above MaxBaseRank read the last entry, so rank 14 costs 97 like rank 12.
    return CumulativeCost[static_cast<std::size_t>(std::min(rank, MaxBaseRank))];
}

QString PointsSpent::text() const {
    return QStringLiteral("%1 of %2 points spent").arg(points).arg(AttributePointBudget);
}

// The start rank is clamped, so a stored rank of 11 on an 8-rank track becomes 8 and a negative
// one becomes 0.
TitleRank::TitleRank(int maxRank, TitleMode startMode, int startRank)
    : mode(startMode), rank(std::clamp(startRank, 0, maxRank)), maxRank_(maxRank) {}

QString TitleRank::progressionText() const {
    switch (mode) {
    case TitleMode::RankOnly:
        return QString::number(rank);
    case TitleMode::RankInRange:
        return QStringLiteral("0..%1..%2").arg(rank).arg(maxRank_);
    case TitleMode::WholeRange:
        // WholeRange, and any mode value the switch does not name, ends at the return below.
        break;
    }
    return QStringLiteral("0..%1").arg(maxRank_);
}

TitleRanks makeTitleRanks(const TitleSettings& settings) {
    TitleRanks ranks;
    for (const TitleTrackInfo& info : titleTracks()) {
        const auto index = static_cast<std::size_t>(info.track);
        const TitleRankSetting& stored = settings[index];
        // A track whose maximum is neither 8 nor 12 gets the 10-rank class.
        switch (info.maxRank) {
        case 8:
            ranks[index] = std::make_unique<TitleRank8>(stored.mode, stored.rank);
            break;
        case 12:
            ranks[index] = std::make_unique<TitleRank12>(stored.mode, stored.rank);
            break;
        default:
            ranks[index] = std::make_unique<TitleRank10>(stored.mode, stored.rank);
            break;
        }
    }
    return ranks;
}

const TitleRank* titleRankOfAttribute(const TitleRanks& ranks, int attribute) {
    for (std::size_t i = 0; i < TrackAttributes.size(); ++i) {
        // Position i in TrackAttributes is used as the rank array's index, the same index
        // makeTitleRanks filled from the track.
        if (TrackAttributes[i] == attribute)
            return ranks[i].get();
    }
    return nullptr;
}

int titleScaleRank(int attribute, int rank) {
    switch (attribute) {
    case Attribute::Sunspear:
    case Attribute::Asura:
    case Attribute::Deldrimor:
    case Attribute::EbonVanguard:
    case Attribute::Norn:
        // Integer arithmetic truncates: Sunspear rank 7 gives 10 and rank 10 gives 15; Luxon rank
        // 7 gives 8 and rank 12 gives 15.
        return rank * 3 / 2;
    case Attribute::Luxon:
    case Attribute::Kurzick:
        return rank * 5 / 4;
    default:
        return rank;
    }
}

bool canRaiseAttribute(const AttributeTable& attributes, int attribute, const QString& primaryKey,
                       const QString& secondaryKey) {
    const AttributeRecord* entry = attributes.find(attribute);
    if (!entry || Attribute::isTitleTrack(attribute) || attribute == Attribute::None)
        return false;
    // A primary-profession match succeeds even for that profession's primary attribute; only the
    // secondary rule excludes isPrimary and ignores a secondary key equal to the primary one.
    if (!primaryKey.isEmpty() && entry->professionKey == primaryKey)
        return true;
    return !secondaryKey.isEmpty() && secondaryKey != primaryKey && entry->professionKey == secondaryKey &&
           !entry->isPrimary;
}

} // namespace tessel
