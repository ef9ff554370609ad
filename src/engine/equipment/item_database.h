#pragma once

#include "platform/result.h"

// The item and upgrade database of the equipment engine (module
// TesselEquipEngine): items, upgrades, weapon kinds and professions,
// loaded once from the data library csv.dll and only read afterwards.

#include "engine/base/base_tables.h"
#include "engine/base/game_ids.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

namespace tessel {

class DataLibraries;

// One item an equipment template can name (column order of csv.dll resource 1).
struct ItemRecord {
    int id = EmptySlotId;
    QString typeCode; // "AT", "SB", "KF", ...: matches WeaponKind::typeCode and weapon upgrades' appliesTo
    QString professionCode;    // profession key of the item, "0" for weapons, "X" for none
    QString kindName;          // "Zauberstab" marks a wand, which takes no prefix
    std::uint8_t category = 0; // 2: the item takes no prefix
    QString name;
    QString baseValueKind; // GRUNDWERTART, e.g. "Slashing Dmg:"
    QString baseValue;     // GRUNDWERT, e.g. "15-22"
    QString attribute;     // requirement of a weapon, bonus attribute of a headpiece
    QString skinName;      // shared by the pieces of one armour art; wiki page name
};

// One upgrade (column order of csv.dll resource 2).
struct UpgradeRecord {
    int id = EmptySlotId;
    QString appliesTo;      // item type code, inscription kind, or profession id ("0" any)
    QString professionCode; // "X" for none
    QString upgradeType;    // "PX", "SX", "IT", "BG", "KE", "HE", "UE"
    QString name;
    int iconIndex = 0; // picture: img4.dll "PNG" resource
    QString namePart;  // word the upgrade adds to the item's name
    QString stats;     // "|"-separated lines; "SCHADEN_" and "TEILSPEZIFISCH_" forms
};

// One weapon kind (csv.dll resource 3).
struct WeaponKind {
    QString typeCode;
    QString offhandStats;  // "1": with this weapon the off-hand counts for health and energy
    QString inscriptions;  // accepted inscription kinds, "|"-separated
    QString text3;         // loaded, not used
    QString text4;         // loaded, not used
    QString statsTemplate; // layout of the stats text: placeholders separated by "|"
};

// One profession (csv.dll resource 4).
struct ProfessionRecord {
    QString key; // items, upgrades and attributes name their profession by it
    QString name;
    std::uint8_t armorRating = 0;
    QString chestText;
    QString handsText;
    QString legsText;
    QString feetText;
    QString armorClassText;
    QString teamBuilderName; // English name of Team Builder files and wiki build tags
};

// The item type codes, upgrade types and inscription kinds the engine tests.
namespace UpgradeType {
inline const QString WeaponPrefix = QStringLiteral("PX");
inline const QString WeaponSuffix = QStringLiteral("SX");
inline const QString Inscription = QStringLiteral("IT");
inline const QString Insignia = QStringLiteral("BG");
bool isRune(const QString& type);       // KE, HE, UE
bool isSuffixKind(const QString& type); // SX or a rune
bool isPrefixKind(const QString& type); // PX or BG
} // namespace UpgradeType

// A table of records indexed by id 0 to 512; an unused slot has ID 31337.
// Every id is checked before it indexes anything: ids from codes reach 32,767.
template <typename Record> class IdTable {
public:
    static constexpr int MaxId = 512;
    static constexpr int Size = MaxId + 1;

    IdTable() : slots_(Size) {}

    // The record with this id, or nullptr for an unused slot or an id out of range.
    const Record* find(int id) const {
        if (id < 0 || id > MaxId)
            return nullptr;
        const Record& record = slots_[static_cast<std::size_t>(id)];
        return record.id == EmptySlotId ? nullptr : &record;
    }
    const std::vector<Record>& slots() const { return slots_; }
    // Number of rows the resource held (lines with the same id count each).
    int count() const { return count_; }

    // Test and loader access.
    void set(int id, Record record) {
        if (id >= 0 && id <= MaxId)
            slots_[static_cast<std::size_t>(id)] = std::move(record);
    }
    void setCount(int count) { count_ = count; }

private:
    std::vector<Record> slots_;
    int count_ = 0;
};

using ItemTable = IdTable<ItemRecord>;
using UpgradeTable = IdTable<UpgradeRecord>;

// Weapon kinds: rows fill slots 1 to 20 in file order; slot 0 stays empty.
class WeaponKindTable {
public:
    static constexpr int Capacity = 20;

    // Number of rows: the highest used slot.
    int count() const { return count_; }
    // Slot 1 to count(), else nullptr.
    const WeaponKind* at(int slot) const;
    // The last kind (slot 1 to count) with this type code, or nullptr.
    const WeaponKind* findType(const QString& typeCode) const;

    void append(WeaponKind kind); // ignored when full

private:
    std::array<WeaponKind, Capacity + 1> slots_{};
    int count_ = 0;
};

// Professions: rows fill slots 0, 1, 2 ... in file order (at most 11).
class ProfessionTable {
public:
    static constexpr int Capacity = 11;

    // The highest used slot (rows − 1); −1 when the table is empty.
    int highest() const { return count_ - 1; }
    // The profession in slot id (0 to highest), else nullptr.
    const ProfessionRecord* find(int id) const;

    void append(ProfessionRecord profession); // ignored when full

private:
    std::array<ProfessionRecord, Capacity> slots_{};
    int count_ = 0;
};

// The replacement texts the operations use, looked up once at load time; a
// missing key reads "Error" (lookupReplacement).
struct EquipmentTexts {
    QString prefix;
    QString suffix;
    QString requirement;
    QString armorPiece;
    QString armorRating;
    QString headpiece;
    QString otherSlot;
    QString notStackable;
    QStringList health; // phrase lists, each split at "|"
    QStringList energy;
    QStringList healthRegeneration;
    QStringList energyRegeneration;

    static EquipmentTexts from(const ReplacementTable& replacements);
};

// The equipment engine's state: filled by loadItemDatabase, then only read.
// It keeps its own copy of the texts and the attributes it needs, so it never
// refers to tables that may be reloaded.
struct ItemDatabase {
    ItemTable items;
    UpgradeTable upgrades;
    WeaponKindTable weaponKinds;
    ProfessionTable professions;
    EquipmentTexts texts;
    AttributeTable attributes;
};

// The four table resources, as csv.dll holds them (ids 1 to 4).
struct ItemDatabaseResources {
    QByteArray items;       // resource 1
    QByteArray upgrades;    // resource 2
    QByteArray weaponKinds; // resource 3
    QByteArray professions; // resource 4
};

// The values item 0 gets after loading, whatever the data says (its skinName
// stays as loaded).
ItemRecord previousItem(const QString& skinName = {});

// Reads csv.dll resources 1, 4, 3 and 2 (in that order). Fails with a message
// naming the resource when one is missing, or the line when a row is malformed
// or out of range (an id outside 0 to 512, a number field that is no number or
// does not fit, too few fields, more than 20 weapon kinds or 11 professions);
// the database is then left as it was.
Result<void> loadItemDatabase(const DataLibraries& libraries, const BaseTables& base, ItemDatabase& database);
// The same from the resources' bytes.
Result<void> loadItemDatabase(const ItemDatabaseResources& resources, const BaseTables& base,
                              ItemDatabase& database);

} // namespace tessel
