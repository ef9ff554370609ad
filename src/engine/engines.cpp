/*
 * Brings one run's engines up in a fixed order and writes their settings back at the end.
 * startEngines logs each step to startupReport, in this order: settings folder and load errors,
 * base engine, settings and proxy password, template folder and game path, view and title
 * settings, skill database list, item database, skill engine with its chosen database, and finally
 * the optional icon index. A failing required step returns false, usually after a message box, and
 * leaves startupComplete false. saveEngineSettings writes nothing until startupComplete has been
 * set by the last step, and selectSkillDatabase can also be called later to switch databases.
 */
#include "engine/engines.h"

#include "engine/base/base_engine.h"
#include "engine/base/game_folders.h"
#include "engine/base/sample_templates.h"
#include "platform/message_service.h"

#include <QFileInfo>

namespace tessel {

namespace {

bool isUsableTemplateFolder(const QString& path) {
    // A path needs at least three characters and must name an existing directory; anything else
    // sends start-up into the wizard or the search.
    return path.size() >= 3 && QFileInfo(path).isDir();
}

// Without the welcome wizard the folder is taken from the search the wizard
// would offer first; when it finds nothing, the sample templates if asked for.
void searchTemplateFolder(Engines& engines, bool sampleTemplatesWhenNotFound) {
    QString& path = engines.settings.templatePath;
    // The search result replaces the stored path even when it is empty, so an unusable stored path
    // is never kept.
    path = findTemplateFolder(engines.folders, engines.wine);
    if (!path.isEmpty() || !sampleTemplatesWhenNotFound)
        return;
    const Result<QString> samples = copySampleTemplates(engines.folders);
    if (samples) {
        path = *samples;
        engines.startupReport << QStringLiteral("Sample templates: copied to %1").arg(path);
    } else {
        engines.startupReport
            << QStringLiteral("Sample templates: %1")
                   .arg(QString(samples.error()).replace(QStringLiteral("\r\n\r\n"), QStringLiteral(" ")));
    }
}

// Counts the slots whose id is not EmptySlotId, so gaps in the table are not reported as
// attributes.
int usedAttributes(const AttributeTable& table) {
    int count = 0;
    for (const auto& attribute : table.slots())
        count += attribute.id != EmptySlotId ? 1 : 0;
    return count;
}

} // namespace

// The members are built in declaration order and folders comes first, so the later initialisers
// read the already-filled folders member rather than the moved-from argument.
Engines::Engines(AppFolders appFolders, WinePrefix winePrefix)
    : folders(std::move(appFolders)), wine(std::move(winePrefix)), settingsFiles(folders.settingsFolder()),
      proxyPassword(folders.settingsFolder()), libraries(folders.dataFolder()) {
    // Gives the skill engine the address of this object's own settings member.
    skills.setDisplaySettings(&settings);
}

QString productDisplayName() {
    return QStringLiteral("tessel\u00b2");
}

bool startEngines(Engines& engines, MessageService& messages, const StartOptions& options) {
    QStringList& report = engines.startupReport;
    report << QStringLiteral("Settings: %1").arg(engines.folders.settingsFolder());
    for (const QString& error : engines.settingsFiles.loadErrors())
        report << QStringLiteral("  not readable, left alone: %1").arg(error);

    // This step shows no message box here; a failure only adds a report line and ends the start.
    if (!startBaseEngine(engines.libraries, engines.base, messages)) {
        report
            << QStringLiteral("Data libraries: missing or damaged in %1").arg(engines.folders.dataFolder());
        return false;
    }
    report << QStringLiteral("Data libraries: %1 loaded from %2")
                  .arg(DataLibraries::startupLoadOrder().size())
                  .arg(engines.folders.dataFolder());
    report << QStringLiteral("Base tables: %1 attributes, %2 replacement texts")
                  .arg(usedAttributes(engines.base.attributes))
                  .arg(engines.base.replacements.count());

    readSettings(engines.settingsFiles.settings(), engines.settings);
    Settings& settings = engines.settings;
    // A password that cannot be loaded is only reported; start-up goes on without it.
    if (const Result<QString> password =
            loadProxyPassword(engines.settingsFiles.settings(), engines.proxyPassword, settings.enabled))
        settings.password = *password;
    else
        report << QStringLiteral("Proxy password: %1").arg(password.error());
    // The wizard, the search and the game-path check all run only when the stored template folder
    // is unusable; a usable one skips the whole block.
    if (!isUsableTemplateFolder(settings.templatePath)) {
        if (!options.welcomeWizard) {
            searchTemplateFolder(engines, options.sampleTemplatesWhenNotFound);
        } else if (!options.welcomeWizard(engines)) {
            report << QStringLiteral("Welcome wizard: cancelled");
            return false;
        }
        // A game path shorter than eight characters counts as unset: first a search is tried, and
        // a message is shown only if that also fails.
        if (settings.gwPath.size() < 8)
            settings.gwPath = findGuildWarsPath(engines.wine);
        if (settings.gwPath.size() < 8)
            messages.showMessageBox(NoGuildWarsPathText, productDisplayName(), MessageButtons::Ok);
    }
    report << QStringLiteral("Template folder: %1")
                  .arg(settings.templatePath.isEmpty() ? QStringLiteral("not found") : settings.templatePath);
    report << QStringLiteral("Guild Wars: %1")
                  .arg(settings.gwPath.isEmpty() ? QStringLiteral("not found") : settings.gwPath);

    engines.view = readViewSettings(engines.settingsFiles.view());
    engines.titles = readTitleSettings(engines.settingsFiles.titles());
    // The ranks are made from the titles just read and handed to the skill engine by address;
    // saveEngineSettings copies them back into titles.
    engines.titleRanks = makeTitleRanks(engines.titles);
    engines.skills.setTitleRanks(&engines.titleRanks);

    engines.skillDatabases = listSkillDatabases(engines.folders);
    if (engines.skillDatabases.empty()) {
        messages.showMessageBox(NoSkillDatabasesText, NoSkillDatabasesCaption, MessageButtons::Ok);
        return false;
    }

    if (const Result<void> loaded = loadItemDatabase(engines.libraries, engines.base, engines.items);
        !loaded) {
        messages.showMessageBox(EquipEngineFailedText + QStringLiteral("\r\n\r\n") + loaded.error(),
                                EquipEngineCaption, MessageButtons::Ok);
        return false;
    }
    report << QStringLiteral("Item database: %1 items, %2 upgrades, %3 professions")
                  .arg(engines.items.items.count())
                  .arg(engines.items.upgrades.count())
                  .arg(engines.items.professions.highest() + 1);

    if (const Result<void> started = engines.skills.startSkillEngine(engines.libraries); !started) {
        messages.showMessageBox(SkillEngineFailedText + QStringLiteral("\r\n\r\n") + started.error(),
                                SkillEngineCaption, MessageButtons::Ok);
        return false;
    }
    // Uses the database name stored in the view settings; the skill engine must already be started
    // for the load to work.
    if (!selectSkillDatabase(engines, engines.view.skillDatabase, messages))
        return false;
    report << QStringLiteral("Skill database: %1, %2 skills (%3 databases offered)")
                  .arg(engines.skillDatabase)
                  .arg(engines.skills.skills().lineCount)
                  .arg(engines.skillDatabases.size());

    // The icon library is built by the icon cache; an index that is there is read.
    const QString iconIndex = engines.folders.iconCacheFolder() + QStringLiteral("/iconlib.txt");
    // A missing index is not an error; only an index that exists but fails to load ends the start.
    if (QFileInfo(iconIndex).isFile()) {
        if (const Result<void> read = engines.skills.loadIconLibraryIndex(iconIndex); !read) {
            messages.showMessageBox(SkillEngineSecondPartFailedText + QStringLiteral("\r\n\r\n") +
                                        read.error(),
                                    SkillEngineCaption, MessageButtons::Ok);
            return false;
        }
        report << QStringLiteral("Skill icons: index read from %1").arg(iconIndex);
    } else {
        report << QStringLiteral("Skill icons: no icon library yet");
    }

    engines.startupComplete = true;
    return true;
}

bool selectSkillDatabase(Engines& engines, const QString& name, MessageService& messages) {
    const std::optional<SkillDatabaseFile> chosen = chooseSkillDatabase(engines.skillDatabases, name);
    // When no database is chosen this returns false without a message of its own.
    if (!chosen)
        return false;
    if (const Result<void> loaded = engines.skills.loadSkillDatabase(chosen->csvPath); !loaded) {
        messages.showMessageBox(
            QStringLiteral("The skill database \u201c%1\u201d could not be loaded.\r\n\r\n%2")
                .arg(chosen->name, loaded.error()),
            productDisplayName(), MessageButtons::Ok);
        return false;
    }
    // Both names are updated only after a successful load, so a failed switch leaves the loaded
    // database and the saved choice as they were.
    engines.skillDatabase = chosen->name;
    engines.view.skillDatabase = chosen->name;
    return true;
}

bool saveEngineSettings(Engines& engines, MessageService& messages) {
    // Returns true with nothing written when the start did not finish, so a failed start never
    // writes over the stored files.
    if (!engines.startupComplete)
        return true;
    writeViewSettings(engines.settingsFiles.view(), engines.view);
    writeSettings(engines.settingsFiles.settings(), engines.settings);
    const Result<void> password =
        saveProxyPassword(engines.settingsFiles.settings(), engines.proxyPassword, engines.settings.password);
    for (std::size_t i = 0; i < engines.titleRanks.size(); ++i) {
        // Only entries that hold a rank are copied back; an empty one keeps the title setting read
        // at start-up.
        if (engines.titleRanks[i])
            engines.titles[i] = TitleRankSetting{engines.titleRanks[i]->rank, engines.titleRanks[i]->mode};
    }
    writeTitleSettings(engines.settingsFiles.titles(), engines.titles);
    // All writes are attempted first; the single error message appears if saving the files or the
    // password failed.
    if (engines.settingsFiles.saveAll() && password)
        return true;
    messages.showMessageBox(SaveSettingsErrorText, productDisplayName(), MessageButtons::Ok);
    return false;
}

} // namespace tessel
