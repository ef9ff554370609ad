#include "engine/base/base_tables.h"

#include "engine/base/table_resource.h"

namespace tessel {

const TAttributszuordnung* AttributeTable::find(int id) const {
    if (!Attribute::IsValidId(id))
        return nullptr;
    const TAttributszuordnung& slot = slots_[static_cast<std::size_t>(id - Attribute::MinId)];
    return slot.ID == EmptySlotID ? nullptr : &slot;
}

bool AttributeTable::load(const QByteArray& resource, QString* error) {
    std::array<TAttributszuordnung, Attribute::SlotCount> loaded{};
    for (const TableRecord& record : ReadTableRecords(resource)) {
        const std::optional<int> id = TableInteger(record.field(0));
        if (!id || !Attribute::IsValidId(*id)) {
            if (error)
                *error = QStringLiteral("Attribute table, line %1: \"%2\" is no attribute id from %3 to %4.")
                             .arg(record.line)
                             .arg(record.field(0))
                             .arg(Attribute::MinId)
                             .arg(Attribute::MaxId);
            return false;
        }
        loaded[static_cast<std::size_t>(*id - Attribute::MinId)] =
            TAttributszuordnung{*id,
                                record.field(1),
                                record.field(2),
                                record.field(3),
                                record.field(4),
                                record.field(5) == u"1",
                                record.field(6)};
    }
    slots_ = std::move(loaded);
    return true;
}

bool ReplacementTable::load(const QByteArray& resource, QString* error) {
    const std::vector<TableRecord> rows = ReadTableRecords(resource);
    if (rows.size() > static_cast<std::size_t>(Capacity)) {
        if (error)
            *error = QStringLiteral("Replacement table: %1 records, at most %2 are allowed.")
                         .arg(rows.size())
                         .arg(Capacity);
        return false;
    }
    std::vector<TErsetzung> loaded;
    loaded.reserve(rows.size());
    for (const TableRecord& record : rows)
        loaded.push_back({record.field(0), record.field(1)});
    records_ = std::move(loaded);
    return true;
}

QString LookupReplacement(const ReplacementTable& table, const QString& key) {
    const auto& records = table.records();
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        if (it->Key == key)
            return it->Text;
    }
    return QStringLiteral("Error");
}

QString ShortenAttributeNames(const AttributeTable& table, const QString& text) {
    QString result = text;
    for (const TAttributszuordnung& attribute : table.slots()) {
        if (attribute.ID == EmptySlotID || attribute.Name.isEmpty())
            continue;
        const qsizetype at = result.indexOf(attribute.Name);
        if (at >= 0)
            result.replace(at, attribute.Name.size(), attribute.ShortName);
    }
    return result;
}

} // namespace tessel
