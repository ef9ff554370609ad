#pragma once

#include "settings/title_settings.h"

#include <QString>
#include <array>
#include <memory>

namespace tessel {

class AttributeTable;

// Ranks a character buys with attribute points, and the budget.
inline constexpr int MaxBaseRank = 12;
inline constexpr int MaxBonusRank = 6;
inline constexpr int AttributePointBudget = 200;

// The points a base rank costs in all (rank 12: 97). A rank above 12, which
// only a hand-made code can hold, costs what rank 12 costs: it cannot be
// bought for less than the highest rank a player can buy. Negative ranks cost 0.
int attributePointCost(int rank);

// "%d of 200 points spent" and whether the sum is over the budget (the editors
// show it in maroon and bold then).
struct PointsSpent {
    int points = 0;
    bool overBudget() const { return points > AttributePointBudget; }
    QString text() const;
};

// A PvE title track's rank as skill descriptions show it.
class TitleRank {
public:
    TitleRank(int maxRank, TitleMode startMode, int startRank);
    virtual ~TitleRank() = default;

    TitleMode mode;
    int rank; // 0 to the track's maximum

    int maxRank() const { return maxRank_; }
    // Mode RankOnly: the rank ("7"); RankInRange: "0..7..10"; WholeRange: "0..10".
    virtual QString progressionText() const;

private:
    int maxRank_;
};

class TitleRank8 final : public TitleRank {
public:
    explicit TitleRank8(TitleMode startMode = TitleMode::WholeRange, int startRank = 0)
        : TitleRank(8, startMode, startRank) {}
};
class TitleRank10 final : public TitleRank {
public:
    explicit TitleRank10(TitleMode startMode = TitleMode::WholeRange, int startRank = 0)
        : TitleRank(10, startMode, startRank) {}
};
class TitleRank12 final : public TitleRank {
public:
    explicit TitleRank12(TitleMode startMode = TitleMode::WholeRange, int startRank = 0)
        : TitleRank(12, startMode, startRank) {}
};

// The eight title rank objects in the skill engine's order (Luxon, Kurzick,
// Sunspear, Lightbringer, Asura, Deldrimor, Ebon Vanguard, Norn), made from
// the stored settings.
using TitleRanks = std::array<std::unique_ptr<TitleRank>, TitleTrackCount>;
TitleRanks makeTitleRanks(const TitleSettings& settings);

// The title object of a title track's attribute id (-2 to -9), else nullptr.
const TitleRank* titleRankOfAttribute(const TitleRanks& ranks, int attribute);

// A title rank on the 0..15 scale of skill values: Sunspear, Asura, Deldrimor,
// Ebon Vanguard and Norn × 1.5, Luxon and Kurzick × 1.25, truncated; every
// other id keeps the rank.
int titleScaleRank(int attribute, int rank);

// Whether a character may raise the attribute, its professions given by their
// keys in the profession table: the attributes of its primary profession, and
// those of its secondary profession except the secondary's primary attribute.
// An empty key stands for no profession.
bool canRaiseAttribute(const AttributeTable& attributes, int attribute, const QString& primaryKey,
                       const QString& secondaryKey);

} // namespace tessel
