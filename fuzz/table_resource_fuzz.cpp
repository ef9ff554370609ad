// A data library table: records, then the attribute and replacement tables.
#include "engine/base/base_tables.h"
#include "engine/base/table_resource.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // A record with no fields at all aborts, so the fuzzer reports it.
    for (const tessel::TableRecord& record : tessel::readTableRecords(bytes)) {
        if (record.fields.isEmpty())
            std::abort();
    }
    tessel::BaseTables tables;
    if (tables.attributes.load(bytes)) {
        // The ids from -20 to 60 test both sides of any valid range. A found attribute must carry
        // the id it was looked up by.
        for (int id = -20; id <= 60; ++id) {
            const auto* attribute = tables.attributes.find(id);
            if (attribute && attribute->id != id)
                std::abort();
        }
        (void)tessel::shortenAttributeNames(tables.attributes, QStringLiteral("Fast Casting Soul Reaping"));
    }
    // After a successful load, the count may never exceed Capacity.
    if (tables.replacements.load(bytes) && tables.replacements.count() > tessel::ReplacementTable::Capacity)
        std::abort();
    (void)tessel::lookupReplacement(tables.replacements, QStringLiteral("Praefix"));
    return 0;
}
