#include "engine/engines.h"

#include "engine/base/base_engine.h"
#include "platform/message_service.h"

namespace tessel {

Engines::Engines(AppFolders appFolders) : folders(std::move(appFolders)), libraries(folders.dataFolder()) {}

bool StartEngines(Engines& engines, MessageService& messages) {
    QStringList& report = engines.startupReport;
    if (!StartBaseEngine(engines.libraries, engines.base, messages)) {
        report << QStringLiteral("Base engine: not started");
        return false;
    }
    int attributes = 0;
    for (const auto& attribute : engines.base.attributes.slots())
        attributes += attribute.ID != EmptySlotID ? 1 : 0;
    report << QStringLiteral("Data libraries: %1 loaded from %2")
                  .arg(DataLibraries::StartupLoadOrder().size())
                  .arg(engines.folders.dataFolder());
    report << QStringLiteral("Base tables: %1 attributes, %2 replacement texts")
                  .arg(attributes)
                  .arg(engines.base.replacements.count());
    return true;
}

} // namespace tessel
