#pragma once

#include "engine/base/game_ids.h"

#include <QString>
#include <array>
#include <vector>

namespace tessel {

// One skill of the game, as a skill database line describes it.
struct SkillRecord {
    int id = EmptySlotId;
    QString name;
    QString wikiName;    // second name: searched like the name, used in wiki build tags
    QString description; // value ranges written "lo..hi"
    int campaign = 0;    // 0 to 4
    int attribute = Attribute::None;
    int skillType = 0;  // 0 to 40
    int profession = 0; // 0 to 10
    bool upkeep = false;
    int energy = 0;
    QString activation; // display form
    int recharge = 0;
    int adrenaline = 0;
    int sacrifice = 0; // health sacrifice in percent
    bool elite = false;
    bool pveOnly = false;
    QString japanIconName; // large icon picture; one exists when the name is longer than 5 characters
    int iconIndex = -1;    // position in the 24 × 24 icon library; -1: no icon
    int extraCost = 0;
};

// Skills by id 0 to 4,096. A slot is used when its ID equals its index.
class SkillTable {
public:
    static constexpr int SlotCount = 4097;
    static constexpr int MaxId = SlotCount - 1;

    SkillTable() : slots_(SlotCount) {}

    // The skill with this id, or nullptr for an unused slot or an id out of range.
    const SkillRecord* find(int id) const {
        if (id < 0 || id > MaxId)
            return nullptr;
        const SkillRecord& slot = slots_[static_cast<std::size_t>(id)];
        return slot.id == id ? &slot : nullptr;
    }
    SkillRecord* find(int id) {
        return const_cast<SkillRecord*>(static_cast<const SkillTable*>(this)->find(id));
    }

    // The slot of an id in range (used or not); callers check the range first.
    SkillRecord& slot(int id) { return slots_[static_cast<std::size_t>(id)]; }
    const std::vector<SkillRecord>& slots() const { return slots_; }

    // Number of lines of the loaded database file.
    int lineCount = 0;

private:
    std::vector<SkillRecord> slots_;
};

struct SkillTypeRecord {
    int id = EmptySlotId;
    QString name;
    QString name2;
};

struct CampaignRecord {
    int id = EmptySlotId;
    QString tag;
    QString name;
    QString extra;
};

inline constexpr int SkillTypeSlotCount = 41;
using SkillTypeTable = std::array<SkillTypeRecord, SkillTypeSlotCount>;
using CampaignTable = std::array<CampaignRecord, Campaign::SlotCount>;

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
