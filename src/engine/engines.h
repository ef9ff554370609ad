#pragma once

#include "engine/base/base_tables.h"
#include "engine/equipment/item_database.h"
#include "engine/skills/skill_databases.h"
#include "engine/skills/skill_engine.h"
#include "platform/app_folders.h"
#include "platform/data_libraries.h"
#include "platform/wine_prefix.h"
#include "settings/proxy_password_store.h"
#include "settings/settings.h"
#include "settings/settings_files.h"
#include "settings/title_settings.h"
#include "settings/view_settings.h"

#include <QStringList>
#include <functional>

namespace tessel {

class MessageService;

// The engines of one run, made at start-up and handed to whoever needs them.
// Nothing here is global, so tests can build as many as they like.
struct Engines {
    Engines(AppFolders appFolders, WinePrefix winePrefix);

    AppFolders folders;
    WinePrefix wine;
    SettingsFiles settingsFiles;
    Settings settings;
    ProxyPasswordStore proxyPassword; // where settings.password is kept
    ViewSettings view;
    TitleSettings titles{};
    TitleRanks titleRanks; // made from titles at start-up; what is saved
    DataLibraries libraries;
    BaseTables base;
    ItemDatabase items;
    SkillEngine skills;
    std::vector<SkillDatabaseFile> skillDatabases;
    QString skillDatabase; // name of the loaded database

    // Set by the last step of a start that went through; settings are written
    // back only then.
    bool startupComplete = false;

    // What the start-up did, one line a step, for the terminal.
    QStringList startupReport;
};

struct StartOptions {
    // Asks the user for the template folder on a first run (or when the stored
    // folder is gone); false when the user gave up, which ends the start. Without
    // it the folder is searched for and taken as found.
    std::function<bool(Engines&)> welcomeWizard;
    // Without the wizard: when the search finds no template folder, the sample
    // templates are copied into the user's own folder (copySampleTemplates) and
    // that folder is taken, so a program that cannot ask (no display) still
    // shows templates. Off, the template folder stays unset.
    bool sampleTemplatesWhenNotFound = false;
};

inline const QString NoGuildWarsPathText =
    QStringLiteral("Could not find the Guild Wars path.\r\nIf you would like to launch Guild Wars from the "
                   "application, please set the Guild Wars path in the settings.");
inline const QString SaveSettingsErrorText = QStringLiteral("Error while saving settings!");
inline const QString NoSkillDatabasesText =
    QStringLiteral("There are no databases to be used for skills templates.");
inline const QString NoSkillDatabasesCaption = QStringLiteral("Major Problem (Error 19, Core 0)");
inline const QString EquipEngineFailedText = QStringLiteral(
    "Unable to start the tessel Engine SDK because the tessel Equip Engine could not be initialized");
inline const QString EquipEngineCaption = QStringLiteral("Major Problem (Error 19, Core 2)");
inline const QString SkillEngineFailedText = QStringLiteral(
    "Unable to start the tessel Engine SDK because the tessel Skill Engine could not be initialized");
inline const QString SkillEngineSecondPartFailedText =
    QStringLiteral("Unable to start the tessel Engine SDK because the second part of the tessel Skill Engine "
                   "could not be initialized");
inline const QString SkillEngineCaption = QStringLiteral("Major Problem (Error 19, Core 3)");

// The product's name as captions and titles show it.
QString productDisplayName();

// Brings the engines up in their fixed order. A failing step shows its message
// through the service and ends the start (false).
bool startEngines(Engines& engines, MessageService& messages, const StartOptions& options = {});

// Loads the named skill database (or the first one offered when it is gone);
// a database that cannot be loaded is reported and the loaded one stays.
bool selectSkillDatabase(Engines& engines, const QString& name, MessageService& messages);

// Writes the settings back at the end of a run that started completely;
// reports "Error while saving settings!" when a file cannot be written.
bool saveEngineSettings(Engines& engines, MessageService& messages);

} // namespace tessel
