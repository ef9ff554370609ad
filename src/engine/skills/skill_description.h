#pragma once

#include "settings/settings_colors.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <map>
#include <set>
#include <vector>

namespace tessel {

class AttributeTable;
class DataLibraries;
class SkillEngine;
struct SkillRecord;

// Markers around a computed value list in a rendered description.
inline constexpr QLatin1String VariableOpen("[VARIABLE]");
inline constexpr QLatin1String VariableClose("[/VARIABLE]");
// Values of one list are joined by the ellipsis character.
inline constexpr QChar ValueSeparator = QChar(0x2026);

// Replaces every value range "lo..hi" of a skill description by the values at
// the ranks of rankText ("12", "0..12", "0..12..15"), enclosed in the markers.
// A skill of a title track is shown at the title's progression text instead
// of rankText, its ranks mapped onto the 0..15 scale. Without any rank the
// result is "Error". Two dots without a digit on both sides stay as they are.
QString renderSkillDescription(const QString& text, const QString& rankText, int attribute,
                               const SkillEngine& engine);

// The ranks of a rank text after mapping by the title scale; pieces that are no
// non-negative integers are dropped.
std::vector<qint64> parseRankText(const QString& rankText, int attribute);

// The classification lists of the data library (csv.dll resources 13 to 21)
// that decide which primary-attribute sentence a skill gets and whether it
// summons a creature.
struct SkillDescriptionLists {
    std::set<int> attackTypes;             // 13: skill types that are attacks
    std::set<int> expertiseTypes;          // 14: skill types whose energy Expertise lowers
    std::set<int> touchSkills;             // 15: touch skills by id
    std::map<int, QChar> divineFavor;      // 16: Monk skill id → S self, H additional, Z ally
    std::map<int, QChar> fastCastingTypes; // 17: skill type → S signet, Z spell
    QStringList creatureFragments;         // 18: description parts that name a creature
    QStringList armoredFragments;          // 19: creatures with armor (minions, animated)
    QStringList spiritFragments;           // 20: spirits
    std::set<int> shoutTypes;              // 21: shout and chant types

    static const std::vector<int>& resourceIds();
    // Missing resources leave their list empty; skills then get the general
    // sentences, which is never an error.
    static SkillDescriptionLists read(const std::map<int, QByteArray>& resources);
    static SkillDescriptionLists read(const DataLibraries& libraries);
};

// 3 for a weapon spell, 4 for a skill creating an armored creature, 5 for one
// creating a spirit, else 0.
int creatureClassOf(const SkillRecord& skill, const SkillDescriptionLists& lists);

// A figure the primary attribute changes: shown as "new (old)".
struct ChangedFigure {
    bool changed = false;
    QString newValue;
    QString oldValue;
    QString text() const { return changed ? newValue + QStringLiteral(" (") + oldValue + u')' : oldValue; }
};

struct SkillDescription {
    bool found = false;          // false: no skill has the id
    QString text;                // with value markers; "Error" for a rank text without ranks
    QString primarySentence;     // empty without a primary profession or rank
    bool primaryApplies = false; // false: the general sentence, shown greyed
    ChangedFigure energy;
    ChangedFigure activation;
    ChangedFigure recharge;
    QString attributeSuffix; // " (Attrib.: 0..12..15 Fast Casting)", shown in italics
};

// The description of a skill as the skill popup shows it, for a character of
// the primary profession with its primary attribute at primaryRank (0: no
// primary sentence). rankText "0" shows the whole range with rank 12.
SkillDescription composeSkillDescription(const SkillEngine& engine, const SkillDescriptionLists& lists,
                                         const AttributeTable& attributes, int skillId,
                                         const QString& rankText, int primaryProfession, int primaryRank);

// The weapon spell duration lengthened by Spawning Power: the first list of
// values in the text becomes the longer one, followed by the old one.
QString lengthenWeaponSpellDuration(const QString& text, int rank);

// The health (and armor) of the creature a skill creates; empty for skills of
// other classes.
QString creatureLine(const QString& text, int creatureClass, int rank, int skillId,
                     const SkillDescriptionLists& lists);

// F: the percentage of the casting time left by Fast Casting at a rank.
int fastCastingPercent(int rank);

// The text without value markers, as plain text prints it; stops at an
// unclosed marker.
QString skillDescriptionPlain(const QString& marked);
// HTML for a rich-text label: the text escaped, each value list in bold and/or
// in the colour; printing stops at an unclosed marker.
QString skillDescriptionHtml(const QString& marked, bool boldVars, bool coloredVars, BgrColor varColor);

} // namespace tessel
