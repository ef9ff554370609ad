#include "app/cli/base_commands.h"

#include "engine/base/base_engine.h"
#include "engine/base/base_tables.h"
#include "platform/data_libraries.h"
#include "platform/message_service.h"

namespace tessel::cli {

int VersionCommand(CliContext& context) {
    context.out << "tessel-cli " << TESSEL_VERSION << "\n";
    for (const QString& file : DataLibraries::RequiredFiles())
        context.out << file << "\t" << FileVersionText(context.folders.dataLibraryFile(file)) << "\n";
    return 0;
}

int AttributesCommand(CliContext& context) {
    ConsoleMessageService messages;
    DataLibraries libraries(context.folders.dataFolder());
    BaseTables tables;
    if (!StartBaseEngine(libraries, tables, messages))
        return 1;
    for (const auto& attribute : tables.attributes.slots()) {
        if (attribute.ID == EmptySlotID)
            continue;
        context.out << attribute.ID << "\t" << attribute.Name << "\t" << attribute.ShortName << "\t"
                    << attribute.ProfessionKey << (attribute.IsPrimary ? "\tprimary" : "") << "\n";
    }
    return 0;
}

} // namespace tessel::cli
