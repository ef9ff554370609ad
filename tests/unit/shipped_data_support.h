#pragma once

#include "engine/base/base_tables.h"
#include "engine/equipment/item_database.h"
#include "engine/skills/skill_engine.h"
#include "platform/data_libraries.h"

#include <QString>
#include <map>
#include <memory>

namespace tessel::test {

// The data the build ships: the data libraries with the base tables and the
// item database, and skill engines on the shipped databases. Made once for the
// whole test run and only read.
class ShippedData {
public:
    static const ShippedData& get();

    DataLibraries libraries;
    BaseTables base;
    ItemDatabase items;

    // A skill engine with the shipped database of that name loaded.
    const SkillEngine& skills(const QString& database = QStringLiteral("en_classic_pve")) const;

private:
    ShippedData();
    mutable std::map<QString, std::unique_ptr<SkillEngine>> skillEngines_;
};

} // namespace tessel::test
