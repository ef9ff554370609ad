/*
 * Loads the item, profession, weapon kind and upgrade tables from csv.dll resources into an
 * ItemDatabase, and provides the upgrade type tests and table lookups the editor uses. The
 * DataLibraries overload fetches all four resources first, then the resources overload parses them
 * in a fixed order. Each parse uses a TableReader that records the table, resource and line of the
 * first bad record, and that first failure ends the load. The database is built apart and moved
 * into the caller's only after every table has parsed. Item id 0 is then replaced by a "[Previous
 * Item]" record.
 */
#include "engine/equipment/item_database.h"

#include "engine/base/table_resource.h"
#include "platform/data_libraries.h"

#include <limits>
#include <memory>
#include <optional>

namespace tessel {

namespace UpgradeType {

// Any of the three rune type codes KE, HE and UE.
bool isRune(const QString& type) {
    return type == u"KE" || type == u"HE" || type == u"UE";
}

// templateToSlots tests this before isPrefixKind, so a type that matched both would count as a
// suffix.
bool isSuffixKind(const QString& type) {
    return type == WeaponSuffix || isRune(type);
}

bool isPrefixKind(const QString& type) {
    return type == WeaponPrefix || type == Insignia;
}

} // namespace UpgradeType

// Weapon kinds are numbered from 1 to count_, and slot 0 is unused.
const WeaponKind* WeaponKindTable::at(int slot) const {
    return slot >= 1 && slot <= count_ ? &slots_[static_cast<std::size_t>(slot)] : nullptr;
}

// Scans from the last row, so a type code that appears twice resolves to the later row.
const WeaponKind* WeaponKindTable::findType(const QString& typeCode) const {
    for (int slot = count_; slot >= 1; --slot) {
        if (slots_[static_cast<std::size_t>(slot)].typeCode == typeCode)
            return &slots_[static_cast<std::size_t>(slot)];
    }
    return nullptr;
}

// Rows past Capacity are dropped without notice. loadWeaponKinds checks the row count first, so a
// load never reaches that case.
void WeaponKindTable::append(WeaponKind kind) {
    if (count_ < Capacity)
        slots_[static_cast<std::size_t>(++count_)] = std::move(kind);
}

// Professions are numbered from 0, and a profession's id is its row index.
const ProfessionRecord* ProfessionTable::find(int id) const {
    return id >= 0 && id < count_ ? &slots_[static_cast<std::size_t>(id)] : nullptr;
}

void ProfessionTable::append(ProfessionRecord profession) {
    if (count_ < Capacity)
        slots_[static_cast<std::size_t>(count_++)] = std::move(profession);
}

// Each text comes from the replacement table under a fixed key. The four stat texts are split on
// '|'. An empty text splits into a list holding one empty string.
EquipmentTexts EquipmentTexts::from(const ReplacementTable& replacements) {
    const auto text = [&](const char16_t* key) {
        return lookupReplacement(replacements, QString::fromUtf16(key));
    };
    EquipmentTexts texts;
    texts.prefix = text(u"Praefix");
    texts.suffix = text(u"Suffix");
    texts.requirement = text(u"Erfordert");
    texts.armorPiece = text(u"Ruestungsteil");
    texts.armorRating = text(u"Ruestung");
    texts.headpiece = text(u"Kopfteil");
    texts.otherSlot = text(u"AndereStelle");
    texts.notStackable = text(u"NichtStapelbar");
    texts.health = text(u"Lebenspunkte").split(u'|');
    texts.energy = text(u"Energie").split(u'|');
    texts.healthRegeneration = text(u"LebenspunkteR").split(u'|');
    texts.energyRegeneration = text(u"EnergieR").split(u'|');
    return texts;
}

// Every field is fixed except the skin name, which comes from the caller. This is how loadItems
// keeps the skin of a loaded row 0.
ItemRecord previousItem(const QString& skinName) {
    ItemRecord item;
    item.id = 0;
    item.typeCode = QString();
    item.professionCode = QStringLiteral("X");
    item.kindName = QStringLiteral("X");
    item.category = 0;
    item.name = QStringLiteral("[Previous Item]");
    item.baseValueKind = QStringLiteral("None");
    item.baseValue = QStringLiteral("0");
    item.attribute = QStringLiteral("[Previous Attribute]");
    item.skinName = skinName;
    return item;
}

namespace {

// These are the resource numbers inside csv.dll, and they also appear in error messages.
constexpr int ItemResource = 1;
constexpr int UpgradeResource = 2;
constexpr int WeaponKindResource = 3;
constexpr int ProfessionResource = 4;

// Checks the records of a table and words the problem it finds.
class TableReader {
public:
    TableReader(const char* tableName, int resource)
        : table_(QString::fromLatin1(tableName)), resource_(resource) {}

    // Stores the worded problem and returns false, so a check can fail and return in one step.
    bool fail(const TableRecord& record, const QString& problem) {
        error_ = QStringLiteral("%1 (csv.dll resource %2), line %3: %4")
                     .arg(table_)
                     .arg(resource_)
                     .arg(record.line)
                     .arg(problem);
        return false;
    }

    // Builds a failure for the whole table, without a line number, for example a row count above
    // capacity.
    Failure failTable(const QString& problem) const {
        return Failure(
            QStringLiteral("%1 (csv.dll resource %2): %3").arg(table_).arg(resource_).arg(problem));
    }

    // The problem a check reported.
    Failure failure() const { return Failure(error_); }

    // Fails unless the record holds at least this many fields.
    bool needFields(const TableRecord& record, int count) {
        // Extra fields beyond the count are accepted and ignored.
        if (record.fields.size() >= count)
            return true;
        return fail(record,
                    QStringLiteral("%1 fields, the table needs %2.").arg(record.fields.size()).arg(count));
    }

    // Fails when the field is not an integer or lies outside min to max. For example, "300" for
    // category 0 to 255 gives a message naming the field and the range.
    std::optional<int> integer(const TableRecord& record, int field, const char* what, int min, int max) {
        const std::optional<int> value = tableInteger(record.field(field));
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
    QString error_;
};

// These are minimum field counts per record.
constexpr int ItemFields = 10;
constexpr int UpgradeFields = 8;
constexpr int WeaponKindFields = 6;
constexpr int ProfessionFields = 9;
// Used so the icon check only asks that the field parse as an integer.
constexpr int MaxInt = std::numeric_limits<int>::max();
constexpr int MinInt = std::numeric_limits<int>::min();

// Rows are stored by their id column, not by their position.
Result<void> loadItems(const QByteArray& resource, ItemTable& table) {
    TableReader reader("Item table", ItemResource);
    const std::vector<TableRecord> records = readTableRecords(resource);
    for (const TableRecord& record : records) {
        if (!reader.needFields(record, ItemFields))
            return reader.failure();
        const auto id = reader.integer(record, 0, "item id", 0, ItemTable::MaxId);
        if (!id)
            return reader.failure();
        const auto category = reader.integer(record, 4, "category", 0, 255);
        if (!category)
            return reader.failure();
        table.set(*id, ItemRecord{*id, record.field(1), record.field(2), record.field(3),
                                  static_cast<std::uint8_t>(*category), record.field(5), record.field(6),
                                  record.field(7), record.field(8), record.field(9)});
    }
    // The count is the number of rows read, not the largest id.
    table.setCount(static_cast<int>(records.size()));
    // Row 0 becomes "[Previous Item]". It keeps the skin name of a loaded row 0, or gets an empty
    // skin name when there was none.
    const ItemRecord* loaded = table.find(0);
    table.set(0, previousItem(loaded ? loaded->skinName : QString()));
    return {};
}

Result<void> loadProfessions(const QByteArray& resource, ProfessionTable& table) {
    TableReader reader("Profession table", ProfessionResource);
    const std::vector<TableRecord> records = readTableRecords(resource);
    // The row count is checked before any append, so append never drops a row.
    if (records.size() > static_cast<std::size_t>(ProfessionTable::Capacity))
        return reader.failTable(QStringLiteral("%1 rows, at most %2 are allowed.")
                                    .arg(records.size())
                                    .arg(ProfessionTable::Capacity));
    for (const TableRecord& record : records) {
        if (!reader.needFields(record, ProfessionFields))
            return reader.failure();
        const auto rating = reader.integer(record, 2, "armor rating", 0, 255);
        if (!rating)
            return reader.failure();
        table.append(ProfessionRecord{record.field(0), record.field(1), static_cast<std::uint8_t>(*rating),
                                      record.field(3), record.field(4), record.field(5), record.field(6),
                                      record.field(7), record.field(8)});
    }
    return {};
}

Result<void> loadWeaponKinds(const QByteArray& resource, WeaponKindTable& table) {
    TableReader reader("Weapon kind table", WeaponKindResource);
    const std::vector<TableRecord> records = readTableRecords(resource);
    // Same capacity check as for professions. Weapon kinds then take slots 1 upward.
    if (records.size() > static_cast<std::size_t>(WeaponKindTable::Capacity))
        return reader.failTable(QStringLiteral("%1 rows, at most %2 are allowed.")
                                    .arg(records.size())
                                    .arg(WeaponKindTable::Capacity));
    for (const TableRecord& record : records) {
        if (!reader.needFields(record, WeaponKindFields))
            return reader.failure();
        table.append(WeaponKind{record.field(0), record.field(1), record.field(2), record.field(3),
                                record.field(4), record.field(5)});
    }
    return {};
}

// Upgrades are stored by their id column, and row 0 gets no replacement.
Result<void> loadUpgrades(const QByteArray& resource, UpgradeTable& table) {
    TableReader reader("Upgrade table", UpgradeResource);
    const std::vector<TableRecord> records = readTableRecords(resource);
    for (const TableRecord& record : records) {
        if (!reader.needFields(record, UpgradeFields))
            return reader.failure();
        const auto id = reader.integer(record, 0, "upgrade id", 0, UpgradeTable::MaxId);
        if (!id)
            return reader.failure();
        const auto icon = reader.integer(record, 5, "icon number", MinInt, MaxInt);
        if (!icon)
            return reader.failure();
        table.set(*id, UpgradeRecord{*id, record.field(1), record.field(2), record.field(3), record.field(4),
                                     *icon, record.field(6), record.field(7)});
    }
    table.setCount(static_cast<int>(records.size()));
    return {};
}

} // namespace

Result<void> loadItemDatabase(const ItemDatabaseResources& resources, const BaseTables& base,
                              ItemDatabase& database) {
    // Built apart and moved in at the end, so a failed load changes nothing.
    auto loaded = std::make_unique<ItemDatabase>();
    // Each table is read only if every earlier one succeeded, so the result carries the first
    // failure.
    Result<void> read = loadItems(resources.items, loaded->items);
    if (read)
        read = loadProfessions(resources.professions, loaded->professions);
    if (read)
        read = loadWeaponKinds(resources.weaponKinds, loaded->weaponKinds);
    if (read)
        read = loadUpgrades(resources.upgrades, loaded->upgrades);
    if (!read)
        return read;
    // Texts and attributes are taken from the base tables only after all four tables have parsed.
    loaded->texts = EquipmentTexts::from(base.replacements);
    loaded->attributes = base.attributes;
    database = std::move(*loaded);
    return {};
}

// Fetches all four resources before parsing any, so a missing resource fails before any parsing is
// done.
Result<void> loadItemDatabase(const DataLibraries& libraries, const BaseTables& base,
                              ItemDatabase& database) {
    const QString library = QStringLiteral("csv.dll");
    const QString type = QStringLiteral("CSV");
    struct Part {
        int id;
        const char* table;
        // A member pointer that picks which field of ItemDatabaseResources receives the bytes.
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
        if (!bytes)
            return Failure(QStringLiteral("The data library csv.dll lacks the %1 (resource %2).")
                               .arg(QString::fromLatin1(part.table))
                               .arg(part.id));
        // Moves the bytes into the field that part.field selects.
        resources.*part.field = std::move(*bytes);
    }
    return loadItemDatabase(resources, base, database);
}

} // namespace tessel
