#include "engine/skills/attribute_ranks.h"

#include "engine/base/base_tables.h"
#include "engine/base/game_ids.h"

#include <algorithm>

namespace tessel {

namespace {

constexpr std::array<int, MaxBaseRank + 1> CumulativeCost = {0, 1, 3, 6, 10, 15, 21, 28, 37, 48, 61, 77, 97};

// Title tracks by attribute id, in the engine's order of the rank objects.
constexpr std::array<int, kTitleTrackCount> TrackAttributes = {
    Attribute::Luxon, Attribute::Kurzick,   Attribute::Sunspear,     Attribute::Lightbringer,
    Attribute::Asura, Attribute::Deldrimor, Attribute::EbonVanguard, Attribute::Norn,
};

} // namespace

int AttributePointCost(int rank) {
    if (rank <= 0)
        return 0;
    return CumulativeCost[static_cast<std::size_t>(std::min(rank, MaxBaseRank))];
}

QString PointsSpent::text() const {
    return QStringLiteral("%1 of %2 points spent").arg(points).arg(AttributePointBudget);
}

TTitelrang::TTitelrang(int maxRank, TitleMode mode, int rank)
    : Mode(mode), Rank(std::clamp(rank, 0, maxRank)), maxRank_(maxRank) {}

QString TTitelrang::ProgressionText() const {
    switch (Mode) {
    case TitleMode::RankOnly:
        return QString::number(Rank);
    case TitleMode::RankInRange:
        return QStringLiteral("0..%1..%2").arg(Rank).arg(maxRank_);
    case TitleMode::WholeRange:
        break;
    }
    return QStringLiteral("0..%1").arg(maxRank_);
}

TitleRanks MakeTitleRanks(const TitleSettings& settings) {
    TitleRanks ranks;
    for (const TitleTrackInfo& info : TitleTracks()) {
        const auto index = static_cast<std::size_t>(info.track);
        const TitleRankSetting& stored = settings[index];
        switch (info.maxRank) {
        case 8:
            ranks[index] = std::make_unique<TTitelrang8>(stored.mode, stored.rank);
            break;
        case 12:
            ranks[index] = std::make_unique<TTitelrang12>(stored.mode, stored.rank);
            break;
        default:
            ranks[index] = std::make_unique<TTitelrang10>(stored.mode, stored.rank);
            break;
        }
    }
    return ranks;
}

const TTitelrang* TitleRankOfAttribute(const TitleRanks& ranks, int attribute) {
    for (std::size_t i = 0; i < TrackAttributes.size(); ++i) {
        if (TrackAttributes[i] == attribute)
            return ranks[i].get();
    }
    return nullptr;
}

int TitleScaleRank(int attribute, int rank) {
    switch (attribute) {
    case Attribute::Sunspear:
    case Attribute::Asura:
    case Attribute::Deldrimor:
    case Attribute::EbonVanguard:
    case Attribute::Norn:
        return rank * 3 / 2;
    case Attribute::Luxon:
    case Attribute::Kurzick:
        return rank * 5 / 4;
    default:
        return rank;
    }
}

bool CanRaiseAttribute(const AttributeTable& attributes, int attribute, const QString& primaryKey,
                       const QString& secondaryKey) {
    const TAttributszuordnung* entry = attributes.find(attribute);
    if (!entry || Attribute::IsTitleTrack(attribute) || attribute == Attribute::None)
        return false;
    if (!primaryKey.isEmpty() && entry->ProfessionKey == primaryKey)
        return true;
    return !secondaryKey.isEmpty() && secondaryKey != primaryKey && entry->ProfessionKey == secondaryKey &&
           !entry->IsPrimary;
}

} // namespace tessel
