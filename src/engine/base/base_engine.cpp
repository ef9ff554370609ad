/*
 * Starts the base engine: checks the data library files, loads them in their fixed order, and
 * fills the replacement and attribute tables from csv.dll, stopping at the first failure with a
 * message box.
 */
#include "engine/base/base_engine.h"

#include "engine/base/base_tables.h"
#include "platform/data_libraries.h"
#include "platform/message_service.h"

namespace tessel {

namespace {

constexpr int ReplacementResource = 5;
constexpr int AttributeResource = 6;

// Shows the text under the shared caption and returns false, so each failing step is a single
// return.
bool fail(MessageService& messages, const QString& text) {
    messages.showMessageBox(text, BaseEngineCaption, MessageButtons::Ok);
    return false;
}

} // namespace

bool startBaseEngine(DataLibraries& libraries, BaseTables& tables, MessageService& messages) {
    if (!libraries.firstMissingFile().isEmpty())
        return fail(messages, QStringLiteral("Some required files are missing!"));

    for (const QString& file : DataLibraries::startupLoadOrder()) {
        if (!libraries.load(file))
            return fail(messages, QStringLiteral("The data library %1 could not be read.").arg(file));
    }

    const auto replacements =
        libraries.resource(QStringLiteral("csv.dll"), QStringLiteral("CSV"), ReplacementResource);
    const auto attributes =
        libraries.resource(QStringLiteral("csv.dll"), QStringLiteral("CSV"), AttributeResource);
    // Both tables must be present before either one is loaded.
    if (!replacements || !attributes)
        return fail(messages,
                    QStringLiteral("The data library csv.dll lacks the attribute or replacement table."));

    // The attribute table is loaded only after the replacements load has succeeded; a failure
    // there leaves the replacements already filled.
    Result<void> loaded = tables.replacements.load(*replacements);
    if (loaded)
        loaded = tables.attributes.load(*attributes);
    if (!loaded)
        return fail(messages,
                    QStringLiteral("The data library csv.dll is damaged.\r\n%1").arg(loaded.error()));
    return true;
}

QString fileVersionText(const QString& file) {
    const QString version = DataLibraries::versionOf(file);
    // An empty version string becomes "unknown".
    return version.isEmpty() ? QStringLiteral("unknown") : version;
}

} // namespace tessel
