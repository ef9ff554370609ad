/*
 * Looks up Team Builder names for skills and professions. Skill lookups work on two text lists,
 * one of "name;id" lines and one of "id;name" lines; recordLines drops the header and the last
 * line of each list before either is read. A name is turned into an id by a binary search over the
 * sorted list. Ids are turned into names by one forward pass that stops once every id asked for
 * has been found. Professions go through the teamBuilderName field of the profession table.
 */
#include "engine/teams/team_builder_names.h"

#include "engine/equipment/item_database.h"
#include "engine/skills/skill_tables.h"

#include <algorithm>
#include <set>

namespace tessel {

namespace {

// The records of a list: the lines between the header and the unused last line.
std::span<const QString> recordLines(const QStringList& lines) {
    // A header and a last line alone hold no records; three lines give a span of just the middle
    // one.
    if (lines.size() < 3)
        return {};
    return std::span<const QString>(lines.constData() + 1, static_cast<std::size_t>(lines.size() - 2));
}

int skillIdOf(QStringView text) {
    bool ok = false;
    const int id = text.trimmed().toInt(&ok);
    // Text that is not an integer, or an id outside 1 to SkillTable::MaxId, gives 0, the no-skill
    // value; trimmed() lets spaces around the id pass.
    return ok && id > 0 && id <= SkillTable::MaxId ? id : 0;
}

} // namespace

int skillIdOfTeamBuilderName(const QStringList& skillIdsByName, const QString& name) {
    const std::span<const QString> records = recordLines(skillIdsByName);
    // The ";" keeps a short name from matching a longer one that merely begins with it: only the
    // whole name before the separator matches.
    const QString key = name + u';';
    // Only as many characters as the key has are compared, so every line beginning with the key
    // compares equal, and the partition point is the first of them.
    const auto keyPart = [&key](const QString& line) { return QStringView(line).left(key.size()); };
    // Sorted lines have sorted beginnings, so the records that begin with the
    // key follow one another.
    const auto found = std::partition_point(
        records.begin(), records.end(), [&](const QString& line) { return keyPart(line).compare(key) < 0; });
    if (found == records.end() || !found->startsWith(key))
        return 0;
    // The text after "name;" is the id; a malformed or out-of-range id gives 0.
    return skillIdOf(QStringView(*found).mid(key.size()));
}

std::map<int, QString> teamBuilderSkillNames(const QStringList& skillNamesById, std::span<const int> ids) {
    // The set drops duplicate ids and those of 0 or below, and its emptiness lets the loop below
    // stop early.
    std::set<int> pending;
    for (const int id : ids) {
        if (id > 0)
            pending.insert(id);
    }
    std::map<int, QString> names;
    for (const QString& line : recordLines(skillNamesById)) {
        if (pending.empty())
            break;
        const qsizetype separator = line.indexOf(u';');
        if (separator <= 0)
            continue;
        const QStringView idText = QStringView(line).left(separator);
        bool ok = false;
        const int id = idText.toInt(&ok);
        // Only the id's own decimal form counts ("+12" or "012" name no record).
        if (!ok || idText != QString::number(id) || pending.erase(id) == 0)
            continue;
        QString name = line.mid(separator + 1);
        if (!name.isEmpty())
            names.emplace(id, std::move(name));
    }
    return names;
}

int professionOfTeamBuilderName(const ProfessionTable& professions, const QString& name) {
    int result = 0;
    // A later match overwrites an earlier one, so the highest id with that name wins; an empty
    // name never matches, even a profession whose teamBuilderName is empty.
    for (int id = 1; id <= 10; ++id) {
        const ProfessionRecord* profession = professions.find(id);
        if (profession && !name.isEmpty() && profession->teamBuilderName == name)
            result = id;
    }
    return result;
}

QString teamBuilderProfessionName(const ProfessionTable& professions, int id) {
    const ProfessionRecord* profession = professions.find(id);
    return profession ? profession->teamBuilderName : QString();
}

} // namespace tessel
