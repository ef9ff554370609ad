/*
 * Finds the skill databases on disk and reads the settings each one's .ini offers.
 * listSkillDatabases scans the shipped folder first and the writable one second. It keys each .csv
 * by its lower-cased base name, so a later file of the same name overwrites an earlier one, and
 * the map then hands the entries back sorted by that key. chooseSkillDatabase picks from that
 * list, readSkillDatabaseSettings fills settings from a database's .ini path, and skillWikiAddress
 * fills an address pattern, such as the settings' wikiShow, for one skill.
 */
#include "engine/skills/skill_databases.h"

#include "engine/base/file_helpers.h"
#include "engine/skills/skill_tables.h"
#include "platform/app_folders.h"
#include "settings/ini_file.h"

#include <QFileInfo>
#include <map>

namespace tessel {

namespace {

// For example, `Ward "Against" Foes` with the blank "_" becomes `Ward_%22Against%22_Foes`.
QString wikiForm(QString text, const QString& blank) {
    text.replace(u'"', QStringLiteral("%22"));
    text.replace(u' ', blank);
    return text;
}

} // namespace

// Drops the last four characters, the extension matched by the *.csv listing, so "a/en.csv" with
// ".view.png" gives "a/en.view.png".
QString SkillDatabaseFile::picturePath(const QString& ending) const {
    return csvPath.chopped(4) + ending;
}

// Only the name decides, and in any letter case, so "en_PvP_2" counts.
bool SkillDatabaseFile::isPvP() const {
    return name.contains(u"pvp", Qt::CaseInsensitive);
}

std::vector<SkillDatabaseFile> listSkillDatabases(const AppFolders& folders) {
    std::map<QString, SkillDatabaseFile> byName;
    // The writable folder comes second, so its entry overwrites a shipped entry under the same key
    // in byName.
    for (const QString& folder : {folders.shippedSkilldataFolder(), folders.skilldataFolder()}) {
        for (const QString& csv : listFolder(folder, QStringLiteral("*.csv"), true)) {
            SkillDatabaseFile database;
            database.csvPath = csv;
            // completeBaseName drops only the last suffix, so "a.b.csv" is named "a.b".
            database.name = QFileInfo(csv).completeBaseName();
            const QString ini = csv.chopped(4) + QStringLiteral(".ini");
            // The .ini path is kept only when that file exists.
            database.iniPath = QFileInfo(ini).isFile() ? ini : QString();
            // Lower-cased keys make "EN.csv" and "en.csv" one database; the kept entry still
            // carries its own spelling in name.
            byName[database.name.toLower()] = database;
        }
    }
    // std::map walks its keys in order, so the list is sorted by lower-cased name and front() in
    // chooseSkillDatabase is the first of them.
    std::vector<SkillDatabaseFile> databases;
    for (auto& [key, database] : byName)
        databases.push_back(std::move(database));
    return databases;
}

std::optional<SkillDatabaseFile> chooseSkillDatabase(const std::vector<SkillDatabaseFile>& databases,
                                                     const QString& name) {
    for (const SkillDatabaseFile& database : databases) {
        if (database.name.compare(name, Qt::CaseInsensitive) == 0)
            return database;
    }
    // An unknown name falls back to the first entry; only an empty list gives nothing.
    if (databases.empty())
        return std::nullopt;
    return databases.front();
}

SkillDatabaseSettings readSkillDatabaseSettings(const QString& iniPath) {
    IniFile ini;
    // An empty path or a failed load gives the defaults, whose menu name and hint are "ERROR".
    if (iniPath.isEmpty() || !ini.load(iniPath))
        return {};
    return readSkillDatabaseSettings(ini);
}

SkillDatabaseSettings readSkillDatabaseSettings(const IniFile& ini) {
    SkillDatabaseSettings settings;
    settings.menuName = ini.readString(u"Menu", u"Name", settings.menuName);
    settings.menuHint = ini.readString(u"Menu", u"Hint", settings.menuHint);
    // Only the text "False", in any letter case, turns a wiki link off; any other value leaves it
    // on.
    settings.showGuildWarsWiki =
        ini.readString(u"Wiki", u"ShowGWW").compare(u"False", Qt::CaseInsensitive) != 0;
    settings.showSecondWiki =
        ini.readString(u"Wiki", u"ShowWikia").compare(u"False", Qt::CaseInsensitive) != 0;
    settings.wikiShow = ini.readString(u"Wiki", u"WikiShow");
    settings.wikiEdit = ini.readString(u"Wiki", u"WikiEdit");
    return settings;
}

QString skillDatabaseMenuHint(const SkillDatabaseFile& database, const SkillDatabaseSettings& settings) {
    return QStringLiteral("Datei: ") + QFileInfo(database.csvPath).fileName() + u'|' + settings.menuHint;
}

QString skillWikiAddress(const QString& pattern, const SkillRecord& skill) {
    // For example, the name "Fast Blade" with id 12 turns the pattern "w/%wikistr%/%id%" into
    // "w/Fast_Blade/12".
    QString address = pattern;
    // %wikistr2% and %escstr2% hold the second name, %wikistr% and %escstr% the name.
    address.replace(QStringLiteral("%wikistr2%"), wikiForm(skill.wikiName, QStringLiteral("_")));
    address.replace(QStringLiteral("%escstr2%"), wikiForm(skill.wikiName, QStringLiteral("%20")));
    address.replace(QStringLiteral("%wikistr%"), wikiForm(skill.name, QStringLiteral("_")));
    address.replace(QStringLiteral("%escstr%"), wikiForm(skill.name, QStringLiteral("%20")));
    address.replace(QStringLiteral("%id%"), QString::number(skill.id));
    return address;
}

} // namespace tessel
