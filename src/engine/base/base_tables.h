#pragma once

#include "engine/base/game_ids.h"
#include "platform/result.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <vector>

namespace tessel {

// One attribute of the game (or a title track), as the data library lists it.
struct AttributeRecord {
    int id = EmptySlotId;
    QString wikiName;      // name in wiki build tags (written without blanks)
    QString name;          // display name
    QString shortName;     // abbreviation for narrow labels
    QString professionKey; // key of the owning profession in the profession table
    bool isPrimary = false;
    QString remark; // the name as item statistics texts write it
};

// Attributes by id −10 to 50; slot = id + 10. An unused slot has ID 31337.
class AttributeTable {
public:
    // The attribute with this id, or nullptr for an unused slot or an id out of range.
    const AttributeRecord* find(int id) const;
    const std::array<AttributeRecord, Attribute::SlotCount>& slots() const { return slots_; }

    // Fills the table from the data library's attribute table. On a malformed
    // row (id that is no number or out of range) it fails with a report naming
    // the line and leaves the table as it was.
    Result<void> load(const QByteArray& resource);

private:
    std::array<AttributeRecord, Attribute::SlotCount> slots_{};
};

struct Replacement {
    QString key;
    QString text;
};

// Texts by (German) key, in file order; at most 21 records.
class ReplacementTable {
public:
    static constexpr int Capacity = 21;

    const std::vector<Replacement>& records() const { return records_; }
    int count() const { return static_cast<int>(records_.size()); }

    // Fails with a report when the resource holds more than 21 records, and
    // leaves the table as it was.
    Result<void> load(const QByteArray& resource);

    void setRecords(std::vector<Replacement> records) { records_ = std::move(records); }

private:
    std::vector<Replacement> records_;
};

// The text of the last record whose key equals the given key (case-sensitive),
// else "Error".
QString lookupReplacement(const ReplacementTable& table, const QString& key);

// For each used attribute in id order, replaces the first occurrence of its Name
// in the text by its shortName (case-sensitive).
QString shortenAttributeNames(const AttributeTable& table, const QString& text);

// The two tables every engine shares, filled once at start.
struct BaseTables {
    AttributeTable attributes;
    ReplacementTable replacements;
};

} // namespace tessel
