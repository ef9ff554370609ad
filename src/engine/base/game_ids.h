#pragma once

// Identifiers fixed by the game's template format. Their names and the rest of
// their data come from the data library csv.dll.

namespace tessel {

// Marks an unused slot of every id-indexed table, and "none" in slot records.
inline constexpr int EmptySlotId = 31337;

namespace Profession {
inline constexpr int None = 0;
inline constexpr int Warrior = 1;
inline constexpr int Ranger = 2;
inline constexpr int Monk = 3;
inline constexpr int Necromancer = 4;
inline constexpr int Mesmer = 5;
inline constexpr int Elementalist = 6;
inline constexpr int Assassin = 7;
inline constexpr int Ritualist = 8;
inline constexpr int Paragon = 9;
inline constexpr int Dervish = 10;
inline constexpr int First = Warrior;
inline constexpr int Last = Dervish;
} // namespace Profession

namespace Attribute {
inline constexpr int MinId = -10;
inline constexpr int MaxId = 50;
inline constexpr int SlotCount = MaxId - MinId + 1; // 61
// "No attribute" in skill records.
inline constexpr int None = -1;
// The PvE title tracks.
inline constexpr int Sunspear = -2;
inline constexpr int Lightbringer = -3;
inline constexpr int Luxon = -4;
inline constexpr int Kurzick = -5;
inline constexpr int Asura = -6;
inline constexpr int Deldrimor = -7;
inline constexpr int EbonVanguard = -8;
inline constexpr int Norn = -9;

constexpr bool isValidId(int id) {
    return id >= MinId && id <= MaxId;
}
constexpr bool isTitleTrack(int id) {
    return id >= Norn && id <= Sunspear;
}
// The attributes a skill template can rank: 0 (Fast Casting) to 44
// (Mysticism); the game has no attributes 26 to 28.
constexpr bool isTemplateId(int id) {
    return id >= 0 && id <= 44 && (id < 26 || id > 28);
}
} // namespace Attribute

namespace Campaign {
inline constexpr int First = 0;
inline constexpr int Last = 4;
inline constexpr int SlotCount = 5;
} // namespace Campaign

} // namespace tessel
