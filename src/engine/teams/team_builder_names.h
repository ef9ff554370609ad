#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <span>

namespace tessel {

class ProfessionTable;

// The two Team Builder skill name lists of the skill engine
// (SkillEngine::teamBuilderNames): "id;name" lines in id order, and
// "name;id" lines sorted in character-code order. In both the first line is a
// header and the last line is not used; shorter lists hold no records.
inline constexpr int SkillNamesByIdList = 0;
inline constexpr int SkillIdsByNameList = 1;

// The skill id of a Team Builder name (case-sensitive), by a binary search of
// the records that begin with name + ";". 0 when none does or its id is not a
// skill id.
int skillIdOfTeamBuilderName(const QStringList& skillIdsByName, const QString& name);

// The Team Builder names of the given skill ids: the rest of the first record
// that begins with the id and ";". Ids without a record (or with an empty name)
// are not in the result. One pass over the list, however many ids.
std::map<int, QString> teamBuilderSkillNames(const QStringList& skillNamesById, std::span<const int> ids);

// The last profession 1 to 10 of that Team Builder name (case-sensitive), or 0.
int professionOfTeamBuilderName(const ProfessionTable& professions, const QString& name);
// The Team Builder name of a profession id, or an empty text for an id the
// table does not hold.
QString teamBuilderProfessionName(const ProfessionTable& professions, int id);

} // namespace tessel
