#include "engine/base/base_engine.h"

#include "engine/base/base_tables.h"
#include "platform/data_libraries.h"
#include "platform/message_service.h"

namespace tessel {

namespace {

constexpr int ReplacementResource = 5;
constexpr int AttributeResource = 6;

bool Fail(MessageService& messages, const QString& text) {
    messages.ShowMessageBox(text, BaseEngineCaption, MessageButtons::Ok);
    return false;
}

} // namespace

bool StartBaseEngine(DataLibraries& libraries, BaseTables& tables, MessageService& messages) {
    if (!libraries.firstMissingFile().isEmpty())
        return Fail(messages, QStringLiteral("Some required files are missing!"));

    for (const QString& file : DataLibraries::StartupLoadOrder()) {
        if (!libraries.load(file))
            return Fail(messages, QStringLiteral("The data library %1 could not be read.").arg(file));
    }

    const auto replacements =
        libraries.resource(QStringLiteral("csv.dll"), QStringLiteral("CSV"), ReplacementResource);
    const auto attributes =
        libraries.resource(QStringLiteral("csv.dll"), QStringLiteral("CSV"), AttributeResource);
    if (!replacements || !attributes)
        return Fail(messages,
                    QStringLiteral("The data library csv.dll lacks the attribute or replacement table."));

    QString error;
    if (!tables.replacements.load(*replacements, &error) || !tables.attributes.load(*attributes, &error))
        return Fail(messages, QStringLiteral("The data library csv.dll is damaged.\r\n%1").arg(error));
    return true;
}

QString FileVersionText(const QString& file) {
    const QString version = DataLibraries::VersionOf(file);
    return version.isEmpty() ? QStringLiteral("unknown") : version;
}

} // namespace tessel
