/*
 * Turns a skill's stored description into the text and figures the skill popup shows.
 * renderSkillDescription replaces each "lo..hi" range with its values at the requested ranks and
 * wraps them in the VariableOpen and VariableClose markers. composeSkillDescription then adds the
 * primary-attribute sentence from primaryEffectOf, which may also change the energy, activation
 * and recharge figures or the text, and appends the creature line. The classification lists come
 * from csv.dll resources 13 to 21 through SkillDescriptionLists::read. skillDescriptionPlain and
 * skillDescriptionHtml finally walk the marked text, either dropping the markers or styling the
 * values.
 */
#include "engine/skills/skill_description.h"

#include "engine/base/base_tables.h"
#include "engine/base/table_resource.h"
#include "engine/skills/skill_activation.h"
#include "engine/skills/skill_engine.h"
#include "platform/data_libraries.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tessel {

namespace {

// Holds rangeValue's products exactly: lo × 30 on an 18-digit lo alone exceeds 64 bits.
// __extension__ keeps pedantic GCC and Clang builds from warning about this non-standard type.
__extension__ using Int128 = __int128;

// Longest digit run read as a number: 18 digits always fit 64 bits. Longer
// runs are no value range and stay as they are.
constexpr int MaxValueDigits = 18;
// Longest rank read from a rank text; the title scale multiplies it by 1.5.
constexpr int MaxRankDigits = 8;

constexpr QStringView Dots = u"..";
constexpr QLatin1String WithoutSp("without SP:");

// Accepts only ASCII 0 to 9, which is what the arithmetic in digitsValue can read.
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// A run of at most maxDigits decimal digits as a number.
std::optional<qint64> digitsValue(QStringView digits, int maxDigits) {
    // No sign or blank is accepted, so "-3" or " 3" gives nothing. With at most 18 digits the
    // largest value, 999…9, stays below 2^63, so the loop cannot overflow.
    if (digits.isEmpty() || digits.size() > maxDigits)
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : digits) {
        if (!isDigit(c))
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// QString::number has no 128-bit overload, so the digits are built here from the lowest up. In C++
// the remainder of a negative value is negative, so the digit is negated instead of the value,
// which avoids overflow at the most negative value: -45 yields 5, then 4, then "-45".
QString int128Text(Int128 value) {
    if (value == 0)
        return QStringLiteral("0");
    const bool negative = value < 0;
    QString digits;
    while (value != 0) {
        const int digit = static_cast<int>(value % 10);
        digits.prepend(QChar(u'0' + (negative ? -digit : digit)));
        value /= 10;
    }
    if (negative)
        digits.prepend(u'-');
    return digits;
}

// The value of the range lo..hi at rank k: lo + (hi - lo) × k / 15 + 0.5,
// truncated toward zero, in exact integer arithmetic.
Int128 rangeValue(qint64 lo, qint64 hi, qint64 k) {
    // (lo × 30 + 2 (hi − lo) k + 15) / 30 equals lo + (hi − lo) k / 15 + 0.5. For example, lo 1,
    // hi 3 and k 12 give (30 + 48 + 15) / 30 = 93 / 30 = 3, which is 2.6 rounded.
    const Int128 product = static_cast<Int128>(hi - lo) * k;
    return (static_cast<Int128>(lo) * 30 + product * 2 + 15) / 30;
}

QString markedValues(const QString& values) {
    return QString(VariableOpen) + values + VariableClose;
}

bool listHas(const std::set<int>& list, int id) {
    return list.count(id) != 0;
}

// Whether position pos lies inside a value span (after an opening marker that
// is not yet closed).
bool insideSpan(const QString& text, qsizetype pos) {
    // Searching back from pos − 1 means a marker that starts at pos itself does not count. The
    // span is then open when the first closing marker after that opener is missing or lies at or
    // beyond pos.
    const qsizetype open = pos > 0 ? text.lastIndexOf(VariableOpen, pos - 1) : -1;
    if (open < 0)
        return false;
    const qsizetype close = text.indexOf(VariableClose, open);
    return close < 0 || close >= pos;
}

// The run of digits and ellipses starting at the first digit at or after from.
struct ValueRun {
    qsizetype start = -1;
    qsizetype length = 0;
};
// Only a digit can start a run, but the run then also takes the ellipsis separator. In "lasts
// 5…10…12 seconds" the run starts at the 5 and is 7 characters long.
ValueRun findValueRun(const QString& text, qsizetype from) {
    ValueRun run;
    for (qsizetype i = from; i < text.size(); ++i) {
        if (isDigit(text[i])) {
            run.start = i;
            break;
        }
    }
    if (run.start < 0)
        return run;
    qsizetype end = run.start;
    while (end < text.size() && (isDigit(text[end]) || text[end] == ValueSeparator))
        ++end;
    run.length = end - run.start;
    return run;
}

// For example, 1.843 gives trunc(184.8) = 184 and "1.84", while 2.0 prints "2". Precision 15 keeps
// binary residue from showing.
QString decimalText(double value) {
    // Truncated to hundredths after adding 0.005, printed without trailing zeros.
    const double hundredths = std::trunc((value + 0.005) * 100.0);
    return QString::number(hundredths / 100.0, 'g', 15);
}

// Records whose first field is not an integer are skipped, and repeated ids collapse in the set.
std::set<int> idList(const QByteArray& resource) {
    std::set<int> ids;
    for (const TableRecord& record : readTableRecords(resource)) {
        if (const std::optional<int> id = tableInteger(record.field(0)))
            ids.insert(*id);
    }
    return ids;
}

// Only the first character of the trimmed, upper-cased second field is kept, so " s" and "Sig"
// both store 'S'. For a repeated id, emplace keeps the first letter.
std::map<int, QChar> letterList(const QByteArray& resource) {
    std::map<int, QChar> letters;
    for (const TableRecord& record : readTableRecords(resource)) {
        const std::optional<int> id = tableInteger(record.field(0));
        const QString letter = record.field(1).trimmed().toUpper();
        if (id && !letter.isEmpty())
            letters.emplace(*id, letter[0]);
    }
    return letters;
}

// Empty fields are dropped because an empty fragment would match every description in containsAny.
QStringList fragmentList(const QByteArray& resource) {
    QStringList fragments;
    for (const TableRecord& record : readTableRecords(resource)) {
        const QString fragment = record.field(0);
        if (!fragment.isEmpty())
            fragments.append(fragment);
    }
    return fragments;
}

bool containsAny(const QString& text, const QStringList& fragments) {
    for (const QString& fragment : fragments) {
        if (text.contains(fragment))
            return true;
    }
    return false;
}

} // namespace

// Pieces between ".." that are empty, signed or longer than MaxRankDigits are dropped, so
// "0..x..15" gives two ranks. Each kept rank passes through titleScaleRank with the attribute.
std::vector<qint64> parseRankText(const QString& rankText, int attribute) {
    std::vector<qint64> ranks;
    for (const QStringView piece : QStringView(rankText).split(Dots)) {
        if (const std::optional<qint64> rank = digitsValue(piece, MaxRankDigits))
            ranks.push_back(titleScaleRank(attribute, static_cast<int>(*rank)));
    }
    return ranks;
}

QString renderSkillDescription(const QString& text, const QString& rankText, int attribute,
                               const SkillEngine& engine) {
    // For a title attribute, the ranks come from the title's progression text, and rankText is
    // ignored.
    const TitleRank* title = engine.titleRank(attribute);
    const std::vector<qint64> ranks = parseRankText(title ? title->progressionText() : rankText, attribute);
    if (ranks.empty())
        return QStringLiteral("Error");

    QString result = text;
    qsizetype pos = 0;
    while (true) {
        // A ".." counts only with a digit directly before and after it. Otherwise, as in "..." in
        // prose or a trailing "5..", scanning moves past the dots.
        const qsizetype dots = result.indexOf(Dots, pos);
        if (dots < 0)
            break;
        const qsizetype after = dots + Dots.size();
        if (dots == 0 || after >= result.size() || !isDigit(result[dots - 1]) || !isDigit(result[after])) {
            pos = after;
            continue;
        }
        // The range is widened to the full digit runs on both sides. In "deals 5..20 damage",
        // loStart points at the 5 and hiEnd just past the 20.
        qsizetype loStart = dots;
        while (loStart > 0 && isDigit(result[loStart - 1]))
            --loStart;
        qsizetype hiEnd = after;
        while (hiEnd < result.size() && isDigit(result[hiEnd]))
            ++hiEnd;
        const std::optional<qint64> lo =
            digitsValue(QStringView(result).mid(loStart, dots - loStart), MaxValueDigits);
        const std::optional<qint64> hi =
            digitsValue(QStringView(result).mid(after, hiEnd - after), MaxValueDigits);
        if (!lo || !hi) {
            pos = after;
            continue;
        }
        QString values;
        // There is one value per rank, in rank order. Ranks 0, 12 and 15 on 5..20 give 5…17…20.
        for (const qint64 k : ranks) {
            if (!values.isEmpty())
                values += ValueSeparator;
            values += int128Text(rangeValue(*lo, *hi, k));
        }
        // The range is replaced where it was found, whatever way its numbers
        // are written ("05..050" included).
        const QString replacement = markedValues(values);
        result.replace(loStart, hiEnd - loStart, replacement);
        // Scanning resumes after the inserted text, whose values are joined by the ellipsis rather
        // than "..", so they are never read as a new range.
        pos = loStart + replacement.size();
    }
    return result;
}

const std::vector<int>& SkillDescriptionLists::resourceIds() {
    // read(DataLibraries) loads exactly these ids, and read(map) looks each one up by number.
    static const std::vector<int> ids{13, 14, 15, 16, 17, 18, 19, 20, 21};
    return ids;
}

SkillDescriptionLists SkillDescriptionLists::read(const std::map<int, QByteArray>& resources) {
    // Looks the id up without inserting; a missing id gives an empty byte array.
    const auto resource = [&](int id) {
        const auto it = resources.find(id);
        return it == resources.end() ? QByteArray() : it->second;
    };
    SkillDescriptionLists lists;
    lists.attackTypes = idList(resource(13));
    lists.expertiseTypes = idList(resource(14));
    lists.touchSkills = idList(resource(15));
    lists.divineFavor = letterList(resource(16));
    lists.fastCastingTypes = letterList(resource(17));
    lists.creatureFragments = fragmentList(resource(18));
    lists.armoredFragments = fragmentList(resource(19));
    lists.spiritFragments = fragmentList(resource(20));
    lists.shoutTypes = idList(resource(21));
    return lists;
}

SkillDescriptionLists SkillDescriptionLists::read(const DataLibraries& libraries) {
    std::map<int, QByteArray> resources;
    for (const int id : resourceIds()) {
        // Resources the library does not have are left out of the map.
        if (const std::optional<QByteArray> bytes =
                libraries.resource(QStringLiteral("csv.dll"), QStringLiteral("CSV"), id))
            resources[id] = *bytes;
    }
    return read(resources);
}

// Skill type 27 is class 3 whatever its text says. Otherwise the description must contain a
// creature fragment; an armored fragment then gives 4, checked before a spirit fragment gives 5,
// and a match of neither stays 0.
int creatureClassOf(const SkillRecord& skill, const SkillDescriptionLists& lists) {
    if (skill.skillType == 27)
        return 3;
    if (!containsAny(skill.description, lists.creatureFragments))
        return 0;
    if (containsAny(skill.description, lists.armoredFragments))
        return 4;
    if (containsAny(skill.description, lists.spiritFragments))
        return 5;
    return 0;
}

// Rounds the power times 100 half up: rank 0 gives 100 and rank 1 gives 95.
int fastCastingPercent(int rank) {
    return static_cast<int>(std::pow(0.954841603, rank) * 100.0 + 0.5);
}

QString lengthenWeaponSpellDuration(const QString& text, int rank) {
    // Only the first value run changes, and a text without digits comes back unchanged.
    const ValueRun run = findValueRun(text, 0);
    if (run.start < 0)
        return text;
    const QString oldRun = text.mid(run.start, run.length);
    QString newValues;
    for (const QString& piece : oldRun.split(ValueSeparator)) {
        if (!newValues.isEmpty())
            newValues += ValueSeparator;
        // Twelve digits keep d × (25 + rank) within 64 bits for ranks up to the 255 that
        // composeSkillDescription allows. A piece that is not a number, such as an empty one
        // between two separators, is copied as it is.
        const std::optional<qint64> d = digitsValue(piece, 12);
        if (!d) {
            newValues += piece;
            continue;
        }
        // d × (1 + 0.04 r) to the nearest integer, an exact half rounding down.
        const qint64 x = *d * (25 + rank);
        // For example, d 10 at rank 12 gives x = 370 and (740 + 24) / 50 = 15, which is 14.8
        // rounded.
        newValues += QString::number((x * 2 + 24) / 50);
    }
    // Inside a span, the span is closed after the new values and reopened before the old ones, so
    // both lists stay marked. "[VARIABLE]10…20[/VARIABLE] seconds" at rank 12 becomes
    // "[VARIABLE]15…30[/VARIABLE] (without SP: [VARIABLE]10…20[/VARIABLE]) seconds".
    const bool inSpan = insideSpan(text, run.start);
    QString inserted = newValues;
    if (inSpan)
        inserted += VariableClose;
    inserted += QStringLiteral(" (") + WithoutSp + u' ';
    if (inSpan)
        inserted += VariableOpen;
    inserted += oldRun;

    QString result = text.left(run.start) + inserted;
    const QString rest = text.mid(run.start + run.length);
    // The closing parenthesis goes before the first blank after the run, so a closing marker glued
    // to the values stays inside it. With no blank, the parenthesis ends the text.
    const qsizetype blank = rest.indexOf(u' ');
    if (blank < 0)
        result += rest + u')';
    else
        result += rest.left(blank) + u')' + rest.mid(blank);
    return result;
}

QString creatureLine(const QString& text, int creatureClass, int rank, int skillId,
                     const SkillDescriptionLists& lists) {
    // Classes 3 and 0 give an empty string, which composeSkillDescription appends as nothing.
    if (creatureClass != 4 && creatureClass != 5)
        return {};
    qsizetype found = -1;
    // The first fragment found, in list order, decides where the search starts, and the first
    // value run at or after it is read as the creature levels.
    for (const QString& fragment : lists.creatureFragments) {
        found = text.indexOf(fragment);
        if (found >= 0)
            break;
    }
    if (found < 0)
        return {};
    const ValueRun run = findValueRun(text, found);
    if (run.start < 0)
        return {};

    const qint64 scale = 25 + rank; // x = 1 + 0.04 s = scale / 25
    QString health;
    QString baseHealth;
    QString armor;
    for (const QString& piece : text.mid(run.start, run.length).split(ValueSeparator)) {
        // A piece that is not a number counts as level 0.
        const qint64 level = digitsValue(piece, 12).value_or(0);
        const qint64 base = creatureClass == 4 ? level * 20 : level * 20 + 80;
        if (!health.isEmpty()) {
            health += ValueSeparator;
            baseHealth += ValueSeparator;
            armor += ValueSeparator;
        }
        // Rounds base × scale / 25 to the nearest integer, halves up. Class 4 at level 10 and rank
        // 12 gives base 200, health (14800 + 25) / 50 = 296 and armor 63.
        health += QString::number((base * scale * 2 + 25) / 50);
        baseHealth += QString::number(base);
        armor += QString::number(level * 6 + 3);
    }
    QString without;
    // The base health in parentheses is left out at rank 0 and for skill 122.
    // composeSkillDescription passes a nonzero rank only for primary profession 8.
    if (rank != 0 && skillId != 122)
        without = QString(u'(') + WithoutSp + u' ' + markedValues(baseHealth) + QStringLiteral(") ");
    if (creatureClass == 4)
        return QStringLiteral(
                   " A creature from this skill has %1 %2maximum health and an armor rating of %3.")
            .arg(markedValues(health), without, markedValues(armor));
    return QStringLiteral(" A creature from this skill has %1 %2maximum health.")
        .arg(markedValues(health), without);
}

namespace {

struct PrimaryEffect {
    QString sentence;
    bool applies = false;
};

// Rounds energy × (1 − 0.04 rank) half up: 10 energy at rank 12 gives 5.2 + 0.5 = 5.7, stored as
// 5.
void reduceEnergy(SkillDescription& out, int energy, int rank) {
    out.energy.changed = true;
    out.energy.newValue = QString::number(static_cast<int>(energy * (1.0 - 0.04 * rank) + 0.5));
}

// Chooses the sentence for primary profession p at rank r. An applied sentence concerns this
// skill, while a general one is the greyed reminder of what the attribute does elsewhere. Cases 2,
// 5 and 10 may also write new figures into out, and case 8 may rewrite text in place. Any p
// outside 1 to 10 gives an empty effect that does not apply.
PrimaryEffect primaryEffectOf(SkillDescription& out, QString& text, const SkillRecord& skill,
                              const SkillDescriptionLists& lists, int p, int r, int creatureClass) {
    const bool showsEnergy = skill.energy > 0;
    const auto general = [](QString sentence) { return PrimaryEffect{std::move(sentence), false}; };
    const auto applied = [](QString sentence) { return PrimaryEffect{std::move(sentence), true}; };
    switch (p) {
    case 1: {
        if (listHas(lists.attackTypes, skill.skillType))
            return applied(QStringLiteral("This attack has +%1% armor penetration.").arg(r));
        return general(QStringLiteral("(Attack skills have +%1% armor penetration.)").arg(r));
    }
    case 2: {
        const QString generalText =
            QStringLiteral("(Ranger, Touch, Ritual and Attack skills cost -%1% energy.)").arg(4 * r);
        // Case 2 needs an energy or adrenaline cost plus profession 2, a listed skill type or a
        // listed touch skill. An adrenaline-only skill gets the general sentence, marked as
        // applied, and no figure changes.
        const bool applies = (showsEnergy || skill.adrenaline > 0) &&
                             (skill.profession == 2 || listHas(lists.expertiseTypes, skill.skillType) ||
                              listHas(lists.touchSkills, skill.id));
        if (!applies)
            return general(generalText);
        if (!showsEnergy)
            return applied(generalText);
        reduceEnergy(out, skill.energy, r);
        return applied(QStringLiteral("This skill costs %1% less energy.").arg(4 * r));
    }
    case 3: {
        // std::lround rounds halves away from zero: rank 12 gives 38.4, so 38. A listed Monk skill
        // whose letter is none of S, H or Z falls through to the general sentence.
        const int health = static_cast<int>(std::lround(3.2 * r));
        const auto it = lists.divineFavor.find(skill.id);
        if (skill.profession == 3 && it != lists.divineFavor.end()) {
            if (it->second == u'S')
                return applied(QStringLiteral("You gain %1 health.").arg(health));
            if (it->second == u'H')
                return applied(QStringLiteral("Target ally gains an additional %1 health.").arg(health));
            if (it->second == u'Z')
                return applied(QStringLiteral("Target ally gains %1 health.").arg(health));
        }
        return general(QStringLiteral("(Monk spells give %1 health.)").arg(health));
    }
    case 4:
        return general(
            QStringLiteral("(Uppon the death of a non-spirit creature, you gain %1 energy, max. 3× in 15s.)")
                .arg(r));
    case 5: {
        const double f = std::pow(0.954841603, r);
        const int fPercent = fastCastingPercent(r);
        // At rank 12 this is 64. It is used in the signet sentence, in the recharge figure and
        // twice in the general sentence.
        const int percent = 100 - 3 * r;
        const double activation = activationValue(skill.activation);
        const auto it = lists.fastCastingTypes.find(skill.skillType);
        // A skill qualifies by profession 5 or by an activation value of at least 2, and only if
        // its type is in the list.
        if ((skill.profession == 5 || activation >= 2) && it != lists.fastCastingTypes.end()) {
            if (it->second == u'S') {
                out.activation.changed = true;
                out.activation.newValue = decimalText(activation * (1.0 - 0.03 * r));
                return applied(QStringLiteral("This signet has %1% of its base casting time.").arg(percent));
            }
            if (it->second == u'Z') {
                out.activation.changed = true;
                out.activation.newValue = decimalText(activation * f);
                // Only profession 5 also shortens the recharge, by 3r percent.
                if (skill.profession == 5) {
                    out.recharge.changed = true;
                    out.recharge.newValue = decimalText(skill.recharge * (1.0 - 0.03 * r));
                    return applied(
                        QStringLiteral("This spell has %1% activation time, as well as %2% recharge in PvE.")
                            .arg(fPercent)
                            .arg(percent));
                }
                return applied(QStringLiteral("This spell has %1% of its base casting time.").arg(fPercent));
            }
        }
        return general(QStringLiteral("(Spell cast %1%, signet cast %2%; PvE Mesmer recharge %3%.)")
                           .arg(fPercent)
                           .arg(percent)
                           .arg(percent));
    }
    case 6:
        return general(QStringLiteral("(You gain +%1 maximum energy.)").arg(3 * r));
    case 7:
        return general(QStringLiteral("(Critical hit chance is increased by %1%. Gain %2 energy when you "
                                      "land a critical hit.)")
                           .arg(r)
                           .arg(std::lround(0.2 * r)));
    case 8: {
        if (creatureClass == 3) {
            // Here text is out.text, so the description is rewritten before
            // composeSkillDescription appends the creature line.
            text = lengthenWeaponSpellDuration(text, r);
            return applied(QStringLiteral("This weapon spell lasts %1% longer.").arg(4 * r));
        }
        if (creatureClass == 4 || creatureClass == 5)
            return applied(QStringLiteral("This creature has +%1% maximum health.").arg(4 * r));
        return general(QStringLiteral("(Animated creatures maximum health +%1%, Weapon Spell duration +%2%.)")
                           .arg(4 * r)
                           .arg(4 * r));
    }
    case 9: {
        // Integer division, so rank 11 gives 5.
        const int energy = r / 2;
        if (listHas(lists.shoutTypes, skill.skillType))
            return applied(
                QStringLiteral("For each ally affected by this skill, you gain 2 energy (max. %1).")
                    .arg(energy));
        return general(
            QStringLiteral("(For each ally affected by your Shouts and Chants, gain 2 energy (max. %1).)")
                .arg(energy));
    }
    case 10: {
        const QString generalText =
            QStringLiteral("(+%1 armor while enchanted; -%2% Dervish Enchantment energy cost.)")
                .arg(r)
                .arg(4 * r);
        // Only skill types 23 and 33 of profession 10 qualify; without an energy cost the general
        // sentence is still marked as applied.
        if ((skill.skillType != 23 && skill.skillType != 33) || skill.profession != 10)
            return general(generalText);
        if (!showsEnergy)
            return applied(generalText);
        reduceEnergy(out, skill.energy, r);
        return applied(
            QStringLiteral("+%1 armor while enchanted; this Dervish Enchantment costs -%2% energy.")
                .arg(r)
                .arg(4 * r));
    }
    default:
        return {};
    }
}

} // namespace

SkillDescription composeSkillDescription(const SkillEngine& engine, const SkillDescriptionLists& lists,
                                         const AttributeTable& attributes, int skillId,
                                         const QString& rankText, int primaryProfession, int primaryRank) {
    SkillDescription out;
    const SkillRecord* skill = engine.skills().find(skillId);
    if (!skill)
        return out;
    out.found = true;
    // Ranks beyond what any source can give are held in a range the sums cannot overflow.
    const int r = std::clamp(primaryRank, 0, 255);
    const int p = primaryProfession;

    // "0" stands for the whole display 0..12..15, which the attribute suffix also shows.
    const QString ranks = rankText == u"0" ? QStringLiteral("0..12..15") : rankText;
    out.text = renderSkillDescription(skill->description, ranks, skill->attribute, engine);
    out.energy.oldValue = QString::number(skill->energy);
    out.activation.oldValue = skill->activation;
    out.recharge.oldValue = QString::number(skill->recharge);

    const int creatureClass = creatureClassOf(*skill, lists);
    // Without a primary profession or at rank 0, the sentence stays empty and primaryApplies stays
    // false.
    if (p != 0 && r != 0) {
        const PrimaryEffect effect = primaryEffectOf(out, out.text, *skill, lists, p, r, creatureClass);
        out.primarySentence = effect.sentence;
        out.primaryApplies = effect.applies;
    }
    // The creature line reads out.text after any rewrite by case 8. It gets the rank only for
    // profession 8, so health is raised only then.
    out.text += creatureLine(out.text, creatureClass, p == 8 ? r : 0, skill->id, lists);

    const AttributeRecord* attribute = attributes.find(skill->attribute);
    const QString name = attribute ? attribute->name : QString();
    // Non-negative attributes show the rank text, and attributes below Attribute::None show the
    // title's progression text when a title is found. Any other negative attribute gets no suffix.
    if (skill->attribute >= 0) {
        out.attributeSuffix = QStringLiteral(" (Attrib.: %1 %2)").arg(ranks, name);
    } else if (skill->attribute < Attribute::None) {
        const TitleRank* title = engine.titleRank(skill->attribute);
        out.attributeSuffix =
            QStringLiteral(" (Title: %1 %2)").arg(title ? title->progressionText() : ranks, name);
    }
    return out;
}

namespace {

// Calls plain(text) and value(text) for the pieces of a marked text in order.
// An opening marker without a closing one is dropped, and the rest prints
// plain: the text is never cut short.
template <typename Plain, typename Value>
void walkMarkedText(const QString& marked, Plain plain, Value value) {
    // For example, "a[VARIABLE]5[/VARIABLE]b" yields plain "a", value "5" and plain "b". Adjacent
    // markers hand plain an empty piece.
    qsizetype pos = 0;
    while (pos < marked.size()) {
        const qsizetype open = marked.indexOf(VariableOpen, pos);
        if (open < 0) {
            plain(QStringView(marked).mid(pos));
            return;
        }
        const qsizetype start = open + VariableOpen.size();
        const qsizetype close = marked.indexOf(VariableClose, start);
        plain(QStringView(marked).mid(pos, open - pos));
        if (close < 0) {
            plain(QStringView(marked).mid(start));
            return;
        }
        value(QStringView(marked).mid(start, close - start));
        pos = close + VariableClose.size();
    }
}

} // namespace

QString skillDescriptionPlain(const QString& marked) {
    QString out;
    const auto append = [&](QStringView piece) { out += piece; };
    // Values go through the same callback as plain pieces, so only the markers disappear.
    walkMarkedText(marked, append, append);
    return out;
}

QString skillDescriptionHtml(const QString& marked, bool boldVars, bool coloredVars, BgrColor varColor) {
    // A colour that colorToQColor cannot convert falls back to the default variable colour.
    const QColor color = colorToQColor(varColor).value_or(*colorToQColor(Settings::DefaultVarColor));
    QString out;
    walkMarkedText(
        marked, [&](QStringView piece) { out += piece.toString().toHtmlEscaped(); },
        [&](QStringView piece) {
            // Each piece is escaped before any tag is added, so a "<" in a description prints as
            // text. With both options on, the bold tags sit inside the coloured span.
            QString value = piece.toString().toHtmlEscaped();
            if (boldVars)
                value = QStringLiteral("<b>") + value + QStringLiteral("</b>");
            if (coloredVars)
                value = QStringLiteral("<span style=\"color:") + color.name() + QStringLiteral("\">") +
                        value + QStringLiteral("</span>");
            out += value;
        });
    return out;
}

} // namespace tessel
