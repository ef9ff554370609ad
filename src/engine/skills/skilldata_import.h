#pragma once

#include "platform/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace tessel {

// Makes the six skill databases (de_classic_pve, de_classic_pvp, en_classic_pve,
// en_classic_pvp, en2_classic_pve, en2_classic_pvp: each a ".csv" and a ".ini")
// from a copy of the public gw-skilldata set: a folder holding skilldata.json,
// skilldesc-en.json and skilldesc-de.json.
//
// de holds the German names and full descriptions, en the English names and
// full descriptions, en2 the English names and the concise descriptions. The
// pve databases carry each skill's normal values, the pvp databases the values
// of its PvP version under the skill's own id. Every database names each skill
// in its wikiName column by its English name, which the official wiki and the
// wiki build tags use, whatever the language of the database.

// Whether the databases get the data set's description texts.
enum class SkillTexts { FactsOnly, WithDescriptions };

// One database as its two files.
struct SkillDatabaseFiles {
    QString baseName; // "en_classic_pve"
    QByteArray csv;   // Windows-1252, one skill a line, CR LF after every line
    QByteArray ini;   // menu and wiki settings
};

struct SkillDatabaseSet {
    // The six databases in the order of skillDatabaseBaseNames().
    std::vector<SkillDatabaseFiles> databases;
    // Values of the data set that the database format cannot hold and that were
    // written as the nearest value it can, one line each.
    QStringList notes;
    // Lines of each database.
    int skillCount = 0;
};

// The base names of the six databases, in the order they are made.
QStringList skillDatabaseBaseNames();

// Reads the data set folder and builds the six databases in memory. Nothing is
// written; a fault in the data set fails with one line naming the file or the
// skill and the fault.
Result<SkillDatabaseSet> buildSkillDatabases(const QString& dataSetFolder, SkillTexts texts);

// Writes the databases into the folder (made when missing) as one
// AtomicFileBatch: every file is first written in full beside its target, and
// only when all of them have been written are they put in place, each ".csv"
// before its ".ini". A failure at any step leaves the folder as it was. Gives
// the files in the order they were put in place.
Result<QStringList> writeSkillDatabases(const std::vector<SkillDatabaseFiles>& databases,
                                        const QString& folder);

// A description text of the data set as a database column holds it: markup tags
// removed, character references resolved, value ranges "lo...hi" written
// "lo..hi", ";" written "," and line breaks as blanks (a column can hold
// neither), runs of blanks made one.
QString cleanSkillDescription(const QString& text);

} // namespace tessel
