#include "engine/equipment/item_database.h"

#include "engine/base/table_resource.h"
#include "platform/data_libraries.h"

#include <limits>
#include <memory>
#include <optional>

namespace tessel {

namespace UpgradeType {

bool IsRune(const QString& type) {
    return type == u"KE" || type == u"HE" || type == u"UE";
}

bool IsSuffixKind(const QString& type) {
    return type == WeaponSuffix || IsRune(type);
}

bool IsPrefixKind(const QString& type) {
    return type == WeaponPrefix || type == Insignia;
}

} // namespace UpgradeType

const TWaffe* WeaponKindTable::at(int slot) const {
    return slot >= 1 && slot <= count_ ? &slots_[static_cast<std::size_t>(slot)] : nullptr;
}

const TWaffe* WeaponKindTable::findType(const QString& typeCode) const {
    for (int slot = count_; slot >= 1; --slot) {
        if (slots_[static_cast<std::size_t>(slot)].TypeCode == typeCode)
            return &slots_[static_cast<std::size_t>(slot)];
    }
    return nullptr;
}

void WeaponKindTable::append(TWaffe kind) {
    if (count_ < Capacity)
        slots_[static_cast<std::size_t>(++count_)] = std::move(kind);
}

const TKlasse* ProfessionTable::find(int id) const {
    return id >= 0 && id < count_ ? &slots_[static_cast<std::size_t>(id)] : nullptr;
}

void ProfessionTable::append(TKlasse profession) {
    if (count_ < Capacity)
        slots_[static_cast<std::size_t>(count_++)] = std::move(profession);
}

EquipmentTexts EquipmentTexts::From(const ReplacementTable& replacements) {
    const auto text = [&](const char16_t* key) {
        return LookupReplacement(replacements, QString::fromUtf16(key));
    };
    EquipmentTexts texts;
    texts.Praefix = text(u"Praefix");
    texts.Suffix = text(u"Suffix");
    texts.Erfordert = text(u"Erfordert");
    texts.Ruestungsteil = text(u"Ruestungsteil");
    texts.Ruestung = text(u"Ruestung");
    texts.Kopfteil = text(u"Kopfteil");
    texts.AndereStelle = text(u"AndereStelle");
    texts.NichtStapelbar = text(u"NichtStapelbar");
    texts.Lebenspunkte = text(u"Lebenspunkte").split(u'|');
    texts.Energie = text(u"Energie").split(u'|');
    texts.LebenspunkteR = text(u"LebenspunkteR").split(u'|');
    texts.EnergieR = text(u"EnergieR").split(u'|');
    return texts;
}

TGegenstandszuordnung PreviousItem(const QString& skinName) {
    TGegenstandszuordnung item;
    item.ID = 0;
    item.TypeCode = QString();
    item.ProfessionCode = QStringLiteral("X");
    item.KindName = QStringLiteral("X");
    item.Category = 0;
    item.Name = QStringLiteral("[Previous Item]");
    item.BaseValueKind = QStringLiteral("None");
    item.BaseValue = QStringLiteral("0");
    item.Attribute = QStringLiteral("[Previous Attribute]");
    item.SkinName = skinName;
    return item;
}

namespace {

constexpr int ItemResource = 1;
constexpr int UpgradeResource = 2;
constexpr int WeaponKindResource = 3;
constexpr int ProfessionResource = 4;

// Reports one problem of a table and remembers the first.
class TableReader {
public:
    TableReader(const char* tableName, int resource, QString* error)
        : table_(QString::fromLatin1(tableName)), resource_(resource), error_(error) {}

    bool fail(const TableRecord& record, const QString& problem) {
        if (error_)
            *error_ = QStringLiteral("%1 (csv.dll resource %2), line %3: %4")
                          .arg(table_)
                          .arg(resource_)
                          .arg(record.line)
                          .arg(problem);
        return false;
    }

    bool failTable(const QString& problem) {
        if (error_)
            *error_ = QStringLiteral("%1 (csv.dll resource %2): %3").arg(table_).arg(resource_).arg(problem);
        return false;
    }

    // Fails unless the record holds at least this many fields.
    bool needFields(const TableRecord& record, int count) {
        if (record.fields.size() >= count)
            return true;
        return fail(record,
                    QStringLiteral("%1 fields, the table needs %2.").arg(record.fields.size()).arg(count));
    }

    std::optional<int> integer(const TableRecord& record, int field, const char* what, int min, int max) {
        const std::optional<int> value = TableInteger(record.field(field));
        if (value && *value >= min && *value <= max)
            return value;
        fail(record, QStringLiteral("\"%1\" is no %2 from %3 to %4.")
                         .arg(record.field(field), QString::fromLatin1(what))
                         .arg(min)
                         .arg(max));
        return std::nullopt;
    }

private:
    QString table_;
    int resource_;
    QString* error_;
};

constexpr int ItemFields = 10;
constexpr int UpgradeFields = 8;
constexpr int WeaponKindFields = 6;
constexpr int ProfessionFields = 9;
constexpr int MaxInt = std::numeric_limits<int>::max();
constexpr int MinInt = std::numeric_limits<int>::min();

bool LoadItems(const QByteArray& resource, ItemTable& table, QString* error) {
    TableReader reader("Item table", ItemResource, error);
    const std::vector<TableRecord> records = ReadTableRecords(resource);
    for (const TableRecord& record : records) {
        if (!reader.needFields(record, ItemFields))
            return false;
        const auto id = reader.integer(record, 0, "item id", 0, ItemTable::MaxId);
        if (!id)
            return false;
        const auto category = reader.integer(record, 4, "category", 0, 255);
        if (!category)
            return false;
        table.set(*id,
                  TGegenstandszuordnung{*id, record.field(1), record.field(2), record.field(3),
                                        static_cast<std::uint8_t>(*category), record.field(5),
                                        record.field(6), record.field(7), record.field(8), record.field(9)});
    }
    table.setCount(static_cast<int>(records.size()));
    const TGegenstandszuordnung* loaded = table.find(0);
    table.set(0, PreviousItem(loaded ? loaded->SkinName : QString()));
    return true;
}

bool LoadProfessions(const QByteArray& resource, ProfessionTable& table, QString* error) {
    TableReader reader("Profession table", ProfessionResource, error);
    const std::vector<TableRecord> records = ReadTableRecords(resource);
    if (records.size() > static_cast<std::size_t>(ProfessionTable::Capacity))
        return reader.failTable(QStringLiteral("%1 rows, at most %2 are allowed.")
                                    .arg(records.size())
                                    .arg(ProfessionTable::Capacity));
    for (const TableRecord& record : records) {
        if (!reader.needFields(record, ProfessionFields))
            return false;
        const auto rating = reader.integer(record, 2, "armor rating", 0, 255);
        if (!rating)
            return false;
        table.append(TKlasse{record.field(0), record.field(1), static_cast<std::uint8_t>(*rating),
                             record.field(3), record.field(4), record.field(5), record.field(6),
                             record.field(7), record.field(8)});
    }
    return true;
}

bool LoadWeaponKinds(const QByteArray& resource, WeaponKindTable& table, QString* error) {
    TableReader reader("Weapon kind table", WeaponKindResource, error);
    const std::vector<TableRecord> records = ReadTableRecords(resource);
    if (records.size() > static_cast<std::size_t>(WeaponKindTable::Capacity))
        return reader.failTable(QStringLiteral("%1 rows, at most %2 are allowed.")
                                    .arg(records.size())
                                    .arg(WeaponKindTable::Capacity));
    for (const TableRecord& record : records) {
        if (!reader.needFields(record, WeaponKindFields))
            return false;
        table.append(TWaffe{record.field(0), record.field(1), record.field(2), record.field(3),
                            record.field(4), record.field(5)});
    }
    return true;
}

bool LoadUpgrades(const QByteArray& resource, UpgradeTable& table, QString* error) {
    TableReader reader("Upgrade table", UpgradeResource, error);
    const std::vector<TableRecord> records = ReadTableRecords(resource);
    for (const TableRecord& record : records) {
        if (!reader.needFields(record, UpgradeFields))
            return false;
        const auto id = reader.integer(record, 0, "upgrade id", 0, UpgradeTable::MaxId);
        if (!id)
            return false;
        const auto icon = reader.integer(record, 5, "icon number", MinInt, MaxInt);
        if (!icon)
            return false;
        table.set(*id, TAufruestungszuordnung{*id, record.field(1), record.field(2), record.field(3),
                                              record.field(4), *icon, record.field(6), record.field(7)});
    }
    table.setCount(static_cast<int>(records.size()));
    return true;
}

} // namespace

bool LoadItemDatabase(const ItemDatabaseResources& resources, const BaseTables& base, ItemDatabase& database,
                      QString* error) {
    // Built apart and moved in at the end, so a failed load changes nothing.
    auto loaded = std::make_unique<ItemDatabase>();
    if (!LoadItems(resources.items, loaded->items, error) ||
        !LoadProfessions(resources.professions, loaded->professions, error) ||
        !LoadWeaponKinds(resources.weaponKinds, loaded->weaponKinds, error) ||
        !LoadUpgrades(resources.upgrades, loaded->upgrades, error))
        return false;
    loaded->texts = EquipmentTexts::From(base.replacements);
    loaded->attributes = base.attributes;
    database = std::move(*loaded);
    return true;
}

bool LoadItemDatabase(const DataLibraries& libraries, const BaseTables& base, ItemDatabase& database,
                      QString* error) {
    const QString library = QStringLiteral("csv.dll");
    const QString type = QStringLiteral("CSV");
    struct Part {
        int id;
        const char* table;
        QByteArray ItemDatabaseResources::*field;
    };
    // The order in which the tables are read.
    const Part parts[] = {{ItemResource, "item table", &ItemDatabaseResources::items},
                          {ProfessionResource, "profession table", &ItemDatabaseResources::professions},
                          {WeaponKindResource, "weapon kind table", &ItemDatabaseResources::weaponKinds},
                          {UpgradeResource, "upgrade table", &ItemDatabaseResources::upgrades}};
    ItemDatabaseResources resources;
    for (const Part& part : parts) {
        std::optional<QByteArray> bytes = libraries.resource(library, type, part.id);
        if (!bytes) {
            if (error)
                *error = QStringLiteral("The data library csv.dll lacks the %1 (resource %2).")
                             .arg(QString::fromLatin1(part.table))
                             .arg(part.id);
            return false;
        }
        resources.*part.field = std::move(*bytes);
    }
    return LoadItemDatabase(resources, base, database, error);
}

} // namespace tessel
