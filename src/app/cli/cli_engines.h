#pragma once

#include "app/cli/cli_context.h"
#include "engine/base/base_tables.h"
#include "engine/equipment/item_database.h"
#include "engine/skills/skill_engine.h"
#include "platform/data_libraries.h"

#include <QString>
#include <memory>

namespace tessel::cli {

// The engines the commands work with: the data libraries, the base tables,
// the item database and, for skill commands, the skill engine with one
// database loaded.
struct CliEngines {
    explicit CliEngines(const AppFolders& folders) : libraries(folders.dataFolder()) {}

    DataLibraries libraries;
    BaseTables base;
    ItemDatabase items;
    SkillEngine skills;
    QString skillDatabase; // name of the loaded database, empty without skills

    // A profession's name from the profession table.
    QString professionName(int id) const;
};

enum class WithSkills { No, Yes };

// Starts the engines; with skills, also the skill engine and the named skill
// database (empty: the default one). Failures are reported on stderr.
std::unique_ptr<CliEngines> startCliEngines(CliContext& context, WithSkills withSkills,
                                            const QString& database = {});

} // namespace tessel::cli
