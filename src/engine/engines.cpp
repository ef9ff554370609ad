#include "engine/engines.h"

#include "engine/base/base_engine.h"
#include "engine/base/game_folders.h"
#include "platform/message_service.h"

#include <QFileInfo>

namespace tessel {

namespace {

bool IsUsableTemplateFolder(const QString& path) {
    return path.size() >= 3 && QFileInfo(path).isDir();
}

// Without the welcome wizard the folder is taken from the search the wizard
// would offer first.
bool SearchTemplateFolder(Engines& engines) {
    engines.settings.TemplatePath = FindTemplateFolder(engines.folders, engines.wine);
    return true;
}

int UsedAttributes(const AttributeTable& table) {
    int count = 0;
    for (const auto& attribute : table.slots())
        count += attribute.ID != EmptySlotID ? 1 : 0;
    return count;
}

} // namespace

Engines::Engines(AppFolders appFolders, WinePrefix winePrefix)
    : folders(std::move(appFolders)), wine(std::move(winePrefix)), settingsFiles(folders.settingsFolder()),
      libraries(folders.dataFolder()) {
    skills.setDisplaySettings(&settings);
}

QString ProductDisplayName() {
    return QStringLiteral("tessel\u00b2");
}

bool StartEngines(Engines& engines, MessageService& messages, const StartOptions& options) {
    QStringList& report = engines.startupReport;
    report << QStringLiteral("Settings: %1").arg(engines.folders.settingsFolder());
    for (const QString& error : engines.settingsFiles.loadErrors())
        report << QStringLiteral("  not readable, left alone: %1").arg(error);

    if (!StartBaseEngine(engines.libraries, engines.base, messages)) {
        report
            << QStringLiteral("Data libraries: missing or damaged in %1").arg(engines.folders.dataFolder());
        return false;
    }
    report << QStringLiteral("Data libraries: %1 loaded from %2")
                  .arg(DataLibraries::StartupLoadOrder().size())
                  .arg(engines.folders.dataFolder());
    report << QStringLiteral("Base tables: %1 attributes, %2 replacement texts")
                  .arg(UsedAttributes(engines.base.attributes))
                  .arg(engines.base.replacements.count());

    ReadSettings(engines.settingsFiles.settings(), engines.settings);
    TSettings& settings = engines.settings;
    if (!IsUsableTemplateFolder(settings.TemplatePath)) {
        const auto& wizard = options.welcomeWizard ? options.welcomeWizard : SearchTemplateFolder;
        if (!wizard(engines)) {
            report << QStringLiteral("Welcome wizard: cancelled");
            return false;
        }
        if (settings.GWPath.size() < 8)
            settings.GWPath = FindGuildWarsPath(engines.wine);
        if (settings.GWPath.size() < 8)
            messages.ShowMessageBox(NoGuildWarsPathText, ProductDisplayName(), MessageButtons::Ok);
    }
    report << QStringLiteral("Template folder: %1")
                  .arg(settings.TemplatePath.isEmpty() ? QStringLiteral("not found") : settings.TemplatePath);
    report << QStringLiteral("Guild Wars: %1")
                  .arg(settings.GWPath.isEmpty() ? QStringLiteral("not found") : settings.GWPath);

    engines.view = ReadViewSettings(engines.settingsFiles.view());
    engines.titles = ReadTitleSettings(engines.settingsFiles.titles());
    engines.titleRanks = MakeTitleRanks(engines.titles);
    engines.skills.setTitleRanks(&engines.titleRanks);

    engines.skillDatabases = ListSkillDatabases(engines.folders);
    if (engines.skillDatabases.empty()) {
        messages.ShowMessageBox(NoSkillDatabasesText, NoSkillDatabasesCaption, MessageButtons::Ok);
        return false;
    }

    QString error;
    if (!LoadItemDatabase(engines.libraries, engines.base, engines.items, &error)) {
        messages.ShowMessageBox(EquipEngineFailedText + QStringLiteral("\r\n\r\n") + error,
                                EquipEngineCaption, MessageButtons::Ok);
        return false;
    }
    report << QStringLiteral("Item database: %1 items, %2 upgrades, %3 professions")
                  .arg(engines.items.items.count())
                  .arg(engines.items.upgrades.count())
                  .arg(engines.items.professions.highest() + 1);

    if (!engines.skills.StartSkillEngine(engines.libraries, &error)) {
        messages.ShowMessageBox(SkillEngineFailedText + QStringLiteral("\r\n\r\n") + error,
                                SkillEngineCaption, MessageButtons::Ok);
        return false;
    }
    if (!SelectSkillDatabase(engines, engines.view.skillDatabase, messages))
        return false;
    report << QStringLiteral("Skill database: %1, %2 skills (%3 databases offered)")
                  .arg(engines.skillDatabase)
                  .arg(engines.skills.skills().lineCount)
                  .arg(engines.skillDatabases.size());

    // The icon library is built by the icon cache; an index that is there is read.
    const QString iconIndex = engines.folders.iconCacheFolder() + QStringLiteral("/iconlib.txt");
    if (QFileInfo(iconIndex).isFile()) {
        if (!engines.skills.LoadIconLibraryIndex(iconIndex, &error)) {
            messages.ShowMessageBox(SkillEngineSecondPartFailedText + QStringLiteral("\r\n\r\n") + error,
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

bool SelectSkillDatabase(Engines& engines, const QString& name, MessageService& messages) {
    const std::optional<SkillDatabaseFile> chosen = ChooseSkillDatabase(engines.skillDatabases, name);
    if (!chosen)
        return false;
    QString error;
    if (!engines.skills.LoadSkillDatabase(chosen->csvPath, &error)) {
        messages.ShowMessageBox(
            QStringLiteral("The skill database \u201c%1\u201d could not be loaded.\r\n\r\n%2")
                .arg(chosen->name, error),
            ProductDisplayName(), MessageButtons::Ok);
        return false;
    }
    engines.skillDatabase = chosen->name;
    engines.view.skillDatabase = chosen->name;
    return true;
}

bool SaveEngineSettings(Engines& engines, MessageService& messages) {
    if (!engines.startupComplete)
        return true;
    WriteViewSettings(engines.settingsFiles.view(), engines.view);
    WriteSettings(engines.settingsFiles.settings(), engines.settings);
    for (std::size_t i = 0; i < engines.titleRanks.size(); ++i) {
        if (engines.titleRanks[i])
            engines.titles[i] = TitleRankSetting{engines.titleRanks[i]->Rank, engines.titleRanks[i]->Mode};
    }
    WriteTitleSettings(engines.settingsFiles.titles(), engines.titles);
    if (engines.settingsFiles.saveAll())
        return true;
    messages.ShowMessageBox(SaveSettingsErrorText, ProductDisplayName(), MessageButtons::Ok);
    return false;
}

} // namespace tessel
