/*
 * Parses the semicolon-separated game tables into lists of facts sorted by id. forEachRecord
 * decodes the bytes and walks the record lines between the header and "END", handing each line
 * with enough fields to a per-table lambda. The lambda checks the id, reports bad values through
 * warn and stores the record in a map keyed by id, so a repeated id overwrites the earlier record.
 * sorted then turns the map into a vector, and indexAttributes re-keys an attribute list by
 * remark.
 */
#include "equipment_list.h"

#include <QStringDecoder>
#include <functional>
#include <optional>

namespace tessel::datagen {

namespace {

constexpr int MaxItemId = 512;
constexpr int MaxUpgradeId = 512;
constexpr int MaxPictureId = 65535;
constexpr int MinAttributeId = -10;
constexpr int MaxAttributeId = 50;

// Trims the text and parses it as a base-10 integer. A non-number, or a value outside the
// inclusive range low..high, gives nullopt: " 7 " with 0..10 gives 7, while "-" or "11" give
// nullopt.
std::optional<int> integer(const QString& text, int low, int high) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok && value >= low && value <= high ? std::optional<int>(value) : std::nullopt;
}

// Calls read(line number, fields) for every record line with at least the given
// number of fields: the lines between the header and "END".
void forEachRecord(const QByteArray& bytes, int columns, QStringList* warnings,
                   const std::function<void(int, const QStringList&)>& read) {
    // Stateless: the whole buffer is decoded on its own, with no bytes carried over from earlier
    // input.
    QStringDecoder decoder("windows-1252", QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    const QStringList lines = text.split(QChar(u'\n'));
    // Index 0 is the header and is skipped; reported line numbers are index + 1, so they count
    // from 1. Without "END" the loop runs to the last line, and empty input yields only the header
    // and no records.
    for (int index = 1; index < lines.size(); ++index) {
        QString line = lines[index];
        // Splitting on '\n' leaves the '\r' of CRLF endings, which would otherwise stick to the
        // last field.
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed() == u"END")
            break;
        if (line.trimmed().isEmpty())
            continue;
        // Fields are not trimmed here; each reader trims only the fields it needs, and lines with
        // extra fields are accepted.
        const QStringList fields = line.split(u';');
        if (fields.size() < columns) {
            if (warnings)
                warnings->append(QStringLiteral("line %1: too few columns").arg(index + 1));
            continue;
        }
        read(index + 1, fields);
    }
}

// std::map iterates in ascending key order, so the vector comes out sorted by id; the facts are
// moved out, which is why the map is taken as an rvalue.
template <typename Facts> std::vector<Facts> sorted(std::map<int, Facts>&& byId) {
    std::vector<Facts> list;
    list.reserve(byId.size());
    for (auto& [id, facts] : byId)
        list.push_back(std::move(facts));
    return list;
}

void warn(QStringList* warnings, int line, const QString& what, const QString& text) {
    if (warnings)
        warnings->append(QStringLiteral("line %1: no %2: \"%3\"").arg(line).arg(what, text));
}

} // namespace

std::vector<AttributeFacts> readAttributeTable(const QByteArray& bytes, QStringList* warnings) {
    std::map<int, AttributeFacts> attributes;
    // Needs at least 7 fields; a profession that is not a number or lies outside 0..10 also
    // becomes 0.
    forEachRecord(bytes, 7, warnings, [&](int line, const QStringList& fields) {
        const std::optional<int> id = integer(fields[0], MinAttributeId, MaxAttributeId);
        if (!id)
            return warn(warnings, line, QStringLiteral("attribute id"), fields[0]);
        // The profession key of an attribute without a profession ("-") counts as none.
        attributes[*id] = {*id, integer(fields[4], 0, 10).value_or(0), fields[6].trimmed()};
    });
    return sorted(std::move(attributes));
}

std::vector<ItemFacts> readItemTable(const QByteArray& bytes, QStringList* warnings) {
    std::map<int, ItemFacts> items;
    forEachRecord(bytes, 10, warnings, [&](int line, const QStringList& fields) {
        const std::optional<int> id = integer(fields[0], 0, MaxItemId);
        if (!id)
            return warn(warnings, line, QStringLiteral("item id"), fields[0]);
        // Field 2 is the profession (0 when unreadable), field 5 the name kept untrimmed, field 8
        // the attribute remark.
        items[*id] = {*id, fields[1].trimmed(), integer(fields[2], 0, 10).value_or(0), fields[5],
                      fields[8].trimmed()};
    });
    return sorted(std::move(items));
}

std::vector<UpgradeFacts> readUpgradeTable(const QByteArray& bytes, QStringList* warnings) {
    std::map<int, UpgradeFacts> upgrades;
    forEachRecord(bytes, 8, warnings, [&](int line, const QStringList& fields) {
        const std::optional<int> id = integer(fields[0], 0, MaxUpgradeId);
        if (!id)
            return warn(warnings, line, QStringLiteral("upgrade id"), fields[0]);
        const std::optional<int> icon = integer(fields[5], 0, MaxPictureId);
        if (!icon)
            return warn(warnings, line, QStringLiteral("icon index"), fields[5]);
        // Follows the member order of UpgradeFacts: fields 1, 3, 4, 5, 6, 7. Name, name part and
        // stats keep their spaces; both id and icon must parse or the line is skipped.
        upgrades[*id] = {*id,      fields[1].trimmed(), fields[3].trimmed(), fields[4], *icon, fields[6],
                         fields[7]};
    });
    return sorted(std::move(upgrades));
}

AttributeIndex indexAttributes(const std::vector<AttributeFacts>& attributes) {
    AttributeIndex index;
    for (const AttributeFacts& attribute : attributes) {
        // Attributes without a remark cannot be looked up and are left out. With a duplicate
        // remark, the entry later in the list wins, which is the higher id when the list comes
        // from readAttributeTable.
        if (!attribute.remark.isEmpty())
            index[attribute.remark] = attribute;
    }
    return index;
}

} // namespace tessel::datagen
