#pragma once

#include "app/cli/cli_context.h"
#include "engine/base/base_tables.h"
#include "engine/skills/skill_engine.h"
#include "platform/data_libraries.h"

#include <memory>

namespace tessel::cli {

// The engines a skill command needs: the data libraries, the base tables and
// the skill engine with one database loaded.
struct SkillEngines {
    explicit SkillEngines(const AppFolders& folders) : libraries(folders.dataFolder()) {}
    DataLibraries libraries;
    BaseTables base;
    TTesselSkillEngine skills;
    QString databaseName;
};

// Starts them with the named database (or the default one); reports on stderr.
std::unique_ptr<SkillEngines> StartSkillEngines(CliContext& context, const QString& database);

// decode CODE_OR_FILE [--db NAME] [--json]
int DecodeCommand(CliContext& context);
// encode --primary P --secondary S --attr ID=RANK ... --skills A,B,... [--old-format]
int EncodeCommand(CliContext& context);
// validate-db FILE
int ValidateDatabaseCommand(CliContext& context);

} // namespace tessel::cli
