#pragma once

#include "engine/base/game_ids.h"

#include <QString>
#include <array>
#include <vector>

namespace tessel {

// One skill of the game, as a skill database line describes it.
struct TFertigkeitszuordnung {
    int ID = EmptySlotID;
    QString Name;
    QString WikiName;    // second name: searched like the name, used in wiki build tags
    QString Description; // value ranges written "lo..hi"
    int Campaign = 0;    // 0 to 4
    int Attribute = Attribute::None;
    int SkillType = 0;  // 0 to 40
    int Profession = 0; // 0 to 10
    bool Upkeep = false;
    int Energy = 0;
    QString Activation; // display form
    int Recharge = 0;
    int Adrenaline = 0;
    int Sacrifice = 0; // health sacrifice in percent
    bool Elite = false;
    bool PvEOnly = false;
    QString JapanIconName; // large icon picture; one exists when the name is longer than 5 characters
    int IconIndex = -1;    // position in the 24 × 24 icon library; -1: no icon
    int ExtraCost = 0;
};

// Skills by id 0 to 4,096. A slot is used when its ID equals its index.
class SkillTable {
public:
    static constexpr int SlotCount = 4097;
    static constexpr int MaxId = SlotCount - 1;

    SkillTable() : slots_(SlotCount) {}

    // The skill with this id, or nullptr for an unused slot or an id out of range.
    const TFertigkeitszuordnung* find(int id) const {
        if (id < 0 || id > MaxId)
            return nullptr;
        const TFertigkeitszuordnung& slot = slots_[static_cast<std::size_t>(id)];
        return slot.ID == id ? &slot : nullptr;
    }
    TFertigkeitszuordnung* find(int id) {
        return const_cast<TFertigkeitszuordnung*>(static_cast<const SkillTable*>(this)->find(id));
    }

    // The slot of an id in range (used or not); callers check the range first.
    TFertigkeitszuordnung& slot(int id) { return slots_[static_cast<std::size_t>(id)]; }
    const std::vector<TFertigkeitszuordnung>& slots() const { return slots_; }

    // Number of lines of the loaded database file.
    int lineCount = 0;

private:
    std::vector<TFertigkeitszuordnung> slots_;
};

struct TTypzuordnung {
    int ID = EmptySlotID;
    QString Name;
    QString Name2;
};

struct TSpiel {
    int ID = EmptySlotID;
    QString Tag;
    QString Name;
    QString Extra;
};

inline constexpr int SkillTypeSlotCount = 41;
using SkillTypeTable = std::array<TTypzuordnung, SkillTypeSlotCount>;
using CampaignTable = std::array<TSpiel, Campaign::SlotCount>;

// Pairs of (skill type or skill id, overlay picture id) in file order; at most 40.
struct OverlayMap {
    static constexpr int Capacity = 40;
    std::vector<std::pair<int, int>> entries;

    // The picture of a key, or -1.
    int pictureFor(int key) const {
        for (const auto& [k, picture] : entries) {
            if (k == key)
                return picture;
        }
        return -1;
    }
};

} // namespace tessel
