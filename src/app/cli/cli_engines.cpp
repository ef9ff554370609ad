/*
 * Builds CliEngines in a fixed order: the base engine, the item database, then, only when asked,
 * the skill engine and one skill database. Each step runs only after the one before succeeded.
 * Every failure is reported on stderr and yields a null pointer, so a caller only tests for null
 * and returns 1.
 */
#include "app/cli/cli_engines.h"

#include "engine/base/base_engine.h"
#include "engine/skills/skill_databases.h"
#include "platform/message_service.h"

namespace tessel::cli {

namespace {

// The name looked up when no --db value was given.
const QString DefaultDatabase = QStringLiteral("en_classic_pve");

} // namespace

QString CliEngines::professionName(int id) const {
    const ProfessionRecord* profession = items.professions.find(id);
    // Ids missing from the profession table get this text instead of an empty name.
    return profession ? profession->name : QStringLiteral("Unknown profession");
}

std::unique_ptr<CliEngines> startCliEngines(CliContext& context, WithSkills withSkills,
                                            const QString& database) {
    // The constructor points the data libraries at the data folder; every later step reads through
    // them.
    auto engines = std::make_unique<CliEngines>(context.folders);
    ConsoleMessageService messages;
    // The base engine reports its own failures through the console message service, so nothing
    // more is printed here.
    if (!startBaseEngine(engines->libraries, engines->base, messages))
        return nullptr;
    if (const Result<void> loaded = loadItemDatabase(engines->libraries, engines->base, engines->items);
        !loaded) {
        context.err << "tessel-cli: " << loaded.error() << "\n";
        return nullptr;
    }
    if (withSkills == WithSkills::No)
        return engines;

    if (const Result<void> started = engines->skills.startSkillEngine(engines->libraries); !started) {
        context.err << "tessel-cli: " << started.error() << "\n";
        return nullptr;
    }
    const QString wanted = database.isEmpty() ? DefaultDatabase : database;
    const auto chosen = chooseSkillDatabase(listSkillDatabases(context.folders), wanted);
    // With a name given, a database is rejected unless its name equals that name when case is
    // ignored, just as when nothing was chosen; with the default name, any chosen database is
    // taken.
    if (!chosen || (!database.isEmpty() && chosen->name.compare(database, Qt::CaseInsensitive) != 0)) {
        context.err << "tessel-cli: there is no skill database named \"" << wanted << "\"\n";
        return nullptr;
    }
    if (const Result<void> loaded = engines->skills.loadSkillDatabase(chosen->csvPath); !loaded) {
        context.err << "tessel-cli: " << chosen->csvPath << ": " << loaded.error() << "\n";
        return nullptr;
    }
    // Kept so that messages such as describe's "No skill has the id" can name the database that
    // was searched.
    engines->skillDatabase = chosen->name;
    return engines;
}

} // namespace tessel::cli
