/*
 * Two CLI subcommands that write tab-separated lines to the context's output. One reports the
 * versions of the program and of each required data library; the other starts the base engine and
 * lists its attributes.
 */
#include "app/cli/base_commands.h"

#include "engine/base/base_engine.h"
#include "engine/base/base_tables.h"
#include "platform/data_libraries.h"
#include "platform/message_service.h"

namespace tessel::cli {

int versionCommand(CliContext& context) {
    context.out << "tessel-cli " << TESSEL_VERSION << "\n";
    for (const QString& file : DataLibraries::requiredFiles())
        context.out << file << "\t" << fileVersionText(context.folders.dataLibraryFile(file)) << "\n";
    return 0;
}

int attributesCommand(CliContext& context) {
    ConsoleMessageService messages;
    DataLibraries libraries(context.folders.dataFolder());
    BaseTables tables;
    // Only a successful engine start fills the attribute table, so a failed start returns status 1
    // before anything is printed.
    if (!startBaseEngine(libraries, tables, messages))
        return 1;
    for (const auto& attribute : tables.attributes.slots()) {
        if (attribute.id == EmptySlotId)
            continue;
        context.out << attribute.id << "\t" << attribute.name << "\t" << attribute.shortName << "\t"
                    << attribute.professionKey << (attribute.isPrimary ? "\tprimary" : "") << "\n";
    }
    return 0;
}

} // namespace tessel::cli
