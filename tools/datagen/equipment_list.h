#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace tessel::datagen {

// What the item and upgrade pictures need to know, read from the game tables of
// csv.dll. Every table is Windows-1252 text: a header line, one record a line
// with the fields separated by ";", and a last line "END" that ends the records.
// Lines that cannot be read (too few fields, an id that is no number or out of
// range) are skipped and described in warnings; a later line with the same id
// replaces an earlier one. The results are sorted by id.

// One attribute (table 6): its id, its profession and the name the item tables
// use for it.
struct AttributeFacts {
    int id = -1;
    int profession = 0;
    QString remark;
};

// One item (table 1).
struct ItemFacts {
    int id = 0;
    QString typeCode;   // AT, ST, ... for weapons, KF, BT, HE, BE, FE for armour
    int profession = 0; // armour only; 0 for weapons and off-hand items
    QString name;
    QString attribute; // an attribute's remark, or empty
};

// One upgrade (table 2).
struct UpgradeFacts {
    int id = 0;
    QString appliesTo; // a weapon type code, an inscription kind or a profession id
    QString type;      // PX, SX, IT, BG, KE, HE, UE
    QString name;
    int iconIndex = 0; // its picture in img4.dll
    QString namePart;
    QString stats; // the effect lines, "|" between them
};

std::vector<AttributeFacts> readAttributeTable(const QByteArray& bytes, QStringList* warnings);
std::vector<ItemFacts> readItemTable(const QByteArray& bytes, QStringList* warnings);
std::vector<UpgradeFacts> readUpgradeTable(const QByteArray& bytes, QStringList* warnings);

// The attributes by the names the item and upgrade tables use.
using AttributeIndex = std::map<QString, AttributeFacts>;
AttributeIndex indexAttributes(const std::vector<AttributeFacts>& attributes);

} // namespace tessel::datagen
