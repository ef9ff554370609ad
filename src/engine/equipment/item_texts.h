#pragma once

// Lookups of the item and upgrade database: names, stats texts, the
// profession a template requires, health, energy and attribute bonuses. They
// never fail: an unknown id shows as unknown and never reads outside a table.

#include "engine/equipment/equipment_template.h"

#include <QString>
#include <vector>

namespace tessel {

struct ItemDatabase;

inline const QString UnknownItemText = QStringLiteral("Error: Unknown Item");
inline const QString UnknownUpgradeText = QStringLiteral("Error: Unknown Upgrade");
// templateProfession of a template whose parts belong to more than one
// profession (or name an unknown id).
inline const QString ProfessionErrorText = QStringLiteral("Fehler");
// professionIndexOf of a text that names no profession.
inline constexpr int NoProfessionIndex = 11;

// The item's name with its prefix or insignia and its suffix or rune, by the
// "Praefix" and "Suffix" patterns. "Error: Unknown Item" for an unknown item;
// an unknown upgrade makes the whole name "Error: Unknown Upgrade".
QString itemFullName(const ItemDatabase& database, const EquipmentItem& item);

// The stats lines of a template item in its code slot for the profession,
// separated by CR LF.
QString itemStatsText(const ItemDatabase& database, const EquipmentItem& item, int profession);

// "0" when no part names a profession, the profession id in decimal, or "Fehler"
// when parts name different professions or an id is unknown.
QString templateProfession(const ItemDatabase& database, const EquipmentTemplate& equipment);

// 0 to 10 for a number 0 to 10 or a profession's key or name (the last matching
// slot), else 11.
int professionIndexOf(const ItemDatabase& database, const QString& text);

struct Vitals {
    int health = 0;
    int energy = 0;
    int healthRegeneration = 0;
    int energyRegeneration = 0;

    friend bool operator==(const Vitals&, const Vitals&) = default;
};

// Health, energy and their regeneration from a stats text (lines separated by
// CR LF): 480, 20, 0 and 2 plus what the lines give. A line counts for a phrase
// of the "Lebenspunkte", "Energie", "healthRegeneration" or "energyRegeneration" list when it
// begins with the phrase, a blank and a digit or sign ("Energy +5" counts as
// energy, "Energy regeneration -1" only as energy regeneration). Of the
// non-stacking health lines only the largest counts.
Vitals equipmentVitals(const ItemDatabase& database, const QString& statsText);

struct AttributeBonus {
    int attribute = 0;
    int bonus = 0;

    friend bool operator==(const AttributeBonus&, const AttributeBonus&) = default;
};

// The attribute bonuses of the profession's attributes that the stats text
// names: the headpiece's first (its +1 and the rune of the same attribute),
// then the runes in the order found. As many as the text gives.
std::vector<AttributeBonus> attributeBonuses(const ItemDatabase& database, const QString& statsText,
                                             int profession);

// The template without profession-bound armour: such armour pieces become item
// 0 and their profession-bound insignia and runes are removed. Weapons stay.
EquipmentTemplate stripForeignArmor(const ItemDatabase& database, const EquipmentTemplate& equipment);

// The stats text the equipment editor's status strip adds up: each
// slot in use with an item, in program slot order, its itemStatsText followed by
// CR LF; the off-hand item counts only when the weapon kind lets it (or the
// weapon's kind is unknown).
QString templateStatsText(const ItemDatabase& database, const EquipSlots& slots, int profession);

} // namespace tessel
