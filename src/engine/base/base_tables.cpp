/*
 * Fills and reads the two shared lookup tables. Each load parses the whole resource into a local
 * container and moves it in only on success, so a failed load leaves the previous contents.
 * Attribute lookups go by id into a fixed slot array, and replacement lookups go by key over the
 * records, starting from the end.
 */
#include "engine/base/base_tables.h"

#include "engine/base/table_resource.h"

namespace tessel {

const AttributeRecord* AttributeTable::find(int id) const {
    if (!Attribute::isValidId(id))
        return nullptr;
    // The slot index is id − MinId; a slot that no row filled keeps EmptySlotId.
    const AttributeRecord& slot = slots_[static_cast<std::size_t>(id - Attribute::MinId)];
    return slot.id == EmptySlotId ? nullptr : &slot;
}

Result<void> AttributeTable::load(const QByteArray& resource) {
    // Default records carry EmptySlotId, so ids that no row lists stay unused.
    std::array<AttributeRecord, Attribute::SlotCount> loaded{};
    for (const TableRecord& record : readTableRecords(resource)) {
        const std::optional<int> id = tableInteger(record.field(0));
        if (!id || !Attribute::isValidId(*id))
            return Failure(
                QStringLiteral("Attribute table, line %1: \"%2\" is no attribute id from %3 to %4.")
                    .arg(record.line)
                    .arg(record.field(0))
                    .arg(Attribute::MinId)
                    .arg(Attribute::MaxId));
        // A later row with the same id overwrites the earlier one. Field 5 counts as primary only
        // when it is exactly "1".
        loaded[static_cast<std::size_t>(*id - Attribute::MinId)] = AttributeRecord{*id,
                                                                                   record.field(1),
                                                                                   record.field(2),
                                                                                   record.field(3),
                                                                                   record.field(4),
                                                                                   record.field(5) == u"1",
                                                                                   record.field(6)};
    }
    slots_ = std::move(loaded);
    return {};
}

Result<void> ReplacementTable::load(const QByteArray& resource) {
    const std::vector<TableRecord> rows = readTableRecords(resource);
    // Checked before any record is copied, so an over-full resource leaves the table untouched.
    if (rows.size() > static_cast<std::size_t>(Capacity))
        return Failure(QStringLiteral("Replacement table: %1 records, at most %2 are allowed.")
                           .arg(rows.size())
                           .arg(Capacity));
    std::vector<Replacement> loaded;
    loaded.reserve(rows.size());
    for (const TableRecord& record : rows)
        loaded.push_back({record.field(0), record.field(1)});
    records_ = std::move(loaded);
    return {};
}

QString lookupReplacement(const ReplacementTable& table, const QString& key) {
    const auto& records = table.records();
    // Searching from the end makes the last record with a repeated key win.
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        if (it->key == key)
            return it->text;
    }
    return QStringLiteral("Error");
}

QString shortenAttributeNames(const AttributeTable& table, const QString& text) {
    QString result = text;
    for (const AttributeRecord& attribute : table.slots()) {
        // An empty name is skipped, since QString::indexOf finds an empty string at position 0 and
        // the short name would be inserted at the front.
        if (attribute.id == EmptySlotId || attribute.name.isEmpty())
            continue;
        // Only the first occurrence is replaced, and later attributes search the text already
        // changed by earlier ones.
        const qsizetype at = result.indexOf(attribute.name);
        if (at >= 0)
            result.replace(at, attribute.name.size(), attribute.shortName);
    }
    return result;
}

} // namespace tessel
