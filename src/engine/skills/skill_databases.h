#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace tessel {

class AppFolders;
class IniFile;
struct SkillRecord;

// One skill database: a .csv file with, beside it, its .ini (menu and wiki
// settings) and three icons (.png, .view.png, .edit.png), all of one base name.
struct SkillDatabaseFile {
    QString name; // base name, for example "en_classic_pve"
    QString csvPath;
    QString iniPath; // empty when the database has no .ini (it then gets no menu entry)

    QString picturePath(const QString& ending) const; // ".png", ".view.png", ".edit.png"
    bool isPvP() const;
};

// Every database offered: the *.csv files of the shipped and of the writable
// skilldata folders, by name; a database in the writable folder (an update or
// an import) takes the place of a shipped one of the same name.
std::vector<SkillDatabaseFile> listSkillDatabases(const AppFolders& folders);

// The database of that name, else the first one; nothing when there is none.
std::optional<SkillDatabaseFile> chooseSkillDatabase(const std::vector<SkillDatabaseFile>& databases,
                                                     const QString& name);

// The .ini of a database.
struct SkillDatabaseSettings {
    QString menuName = QStringLiteral("ERROR");
    QString menuHint = QStringLiteral("ERROR");
    bool showGuildWarsWiki = true;
    bool showSecondWiki = true;
    QString wikiShow; // address pattern of a skill's wiki page
    QString wikiEdit; // address pattern of its edit page
};
SkillDatabaseSettings readSkillDatabaseSettings(const QString& iniPath);
SkillDatabaseSettings readSkillDatabaseSettings(const IniFile& ini);

// The hint of a database's menu entry: "Datei: " + file name + "|" + the .ini's hint.
QString skillDatabaseMenuHint(const SkillDatabaseFile& database, const SkillDatabaseSettings& settings);

// A wiki address pattern filled for a skill: %wikistr% and %escstr% (name),
// %wikistr2% and %escstr2% (wiki name), %id%.
QString skillWikiAddress(const QString& pattern, const SkillRecord& skill);

} // namespace tessel
