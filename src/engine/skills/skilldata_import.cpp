/*
 * Builds the six skill databases, each a CSV line file plus an INI menu file, from a folder
 * holding three JSON files of a skill data set, and writes them out. buildSkillDatabases reads the
 * English and German texts, then the skill records. RecordReader converts each listed record into
 * the column forms, rounds values onto the allowed ones and leaves a note for each change. Every
 * name and needed text is checked before any line is built. Each DatabaseKind then chooses the
 * language, the description kind, and whether a PvP version's values and texts replace the normal
 * ones. writeSkillDatabases stores every file through one atomic batch.
 */
#include "engine/skills/skilldata_import.h"

#include "platform/ansi_text.h"
#include "platform/atomic_file.h"
#include "settings/ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <optional>

namespace tessel {

namespace {

// The files of the data set are about half a megabyte each; a file sixteen
// times that size is none of them and is not parsed.
constexpr qint64 MaxDataSetFileMegabytes = 8;
// 8 × 1024 × 1024 = 8,388,608 bytes, the most readDataSetFile accepts and reads.
constexpr qint64 MaxDataSetFileSize = MaxDataSetFileMegabytes * 1024 * 1024;

// Skill ids the skill table has room for.
constexpr int MaxSkillId = 4096;
// Skill types the program knows (the skill type table of the data library).
constexpr int LastSkillType = 34;
// Attribute ids of the data set that the program numbers differently: 101 is
// "no attribute" (-1 here), 102 to 109 are the title tracks (-2 to -9 here:
// Sunspear, Lightbringer, Luxon, Kurzick, Asura, Deldrimor, Ebon Vanguard, Norn).
constexpr int DataSetNoAttribute = 101;
constexpr int DataSetFirstTitleTrack = 102;
constexpr int DataSetLastTitleTrack = 109;

// Which skills the classic databases list. The data set holds every skill a
// player can use plus a PvP version of many of them and the record 0 ("No
// Skill", skill type 0). A PvP version never has a line of its own: template
// codes name a skill by its normal id in PvP too, so the pvp databases write
// its values under that id. Record 0 keeps its line: it stands for the empty
// skill slot, and searches never list skill type 0. The classic skill set is
// the game's skills as of the last campaign's updates; the ten PvE-only elite
// skills added to the game long afterwards (ids 3422 and up) are not part of
// it. That leaves the 1,320 lines the database check expects: 1,319 skills
// and the empty slot.
constexpr int FirstLaterSkillId = 3422;

// These files are looked up directly in the data set folder that buildSkillDatabases receives.
const QString SkilldataFile = QStringLiteral("skilldata.json");
const QString EnglishTextsFile = QStringLiteral("skilldesc-en.json");
const QString GermanTextsFile = QStringLiteral("skilldesc-de.json");

// The values of one skill record, already in the forms of the database columns.
struct SkillValues {
    int campaign = 0;
    // The defaults follow the column forms: -1 means no attribute, and the title tracks are -2 to
    // -9 after RecordReader::attribute.
    int attribute = -1;
    int type = 0;
    int profession = 0;
    bool upkeep = false;
    int energy = 0;
    QString activation;
    int recharge = 0;
    int adrenaline = 0;
    int sacrifice = 0;
    bool elite = false;
    bool pveOnly = false;
    int extraCost = 0;
};

// A skill that the databases list, with the values of its PvP version when it has one.
struct ListedSkill {
    int id = 0;
    SkillValues values;
    int pvpVersionId = 0; // 0: the skill has no PvP version
    SkillValues pvpValues;
};

struct SkillText {
    QString name;
    QString description;
    QString concise;
};

using TextsById = std::map<int, SkillText>;

// Language chooses which text map gives names and descriptions. DescriptionKind chooses between
// the full and the concise description of a record.
enum class Language { German, English };
enum class DescriptionKind { Full, Concise };

// Each output database is defined by its base name, used for both files, its text language, its
// description kind, and whether PvP values are used.
struct DatabaseKind {
    const char16_t* baseName;
    Language language;
    DescriptionKind descriptions;
    bool pvp;
};

// The order here fixes the order of skillDatabaseBaseNames and of SkillDatabaseSet::databases.
const std::array<DatabaseKind, 6> DatabaseKinds = {{
    {u"de_classic_pve", Language::German, DescriptionKind::Full, false},
    {u"de_classic_pvp", Language::German, DescriptionKind::Full, true},
    {u"en_classic_pve", Language::English, DescriptionKind::Full, false},
    {u"en_classic_pvp", Language::English, DescriptionKind::Full, true},
    {u"en2_classic_pve", Language::English, DescriptionKind::Concise, false},
    {u"en2_classic_pvp", Language::English, DescriptionKind::Concise, true},
}};

// The allowed values of the energy and activation columns.
const std::array<int, 6> EnergyValues = {0, 1, 5, 10, 15, 25};
// The column text is written exactly as listed, so fractions have no leading zero, for example
// ".25".
struct ActivationValue {
    double seconds;
    const char16_t* text;
};
const std::array<ActivationValue, 15> ActivationValues = {{
    {0, u"0"},
    {0.25, u".25"},
    {0.5, u".5"},
    {0.75, u".75"},
    {1, u"1"},
    {1.5, u"1.5"},
    {2, u"2"},
    {3, u"3"},
    {4, u"4"},
    {5, u"5"},
    {6, u"6"},
    {7, u"7"},
    {8, u"8"},
    {9, u"9"},
    {10, u"10"},
}};

// The accepted ids are 0 to 25 and 29 to 44. Ids 26 to 28 and anything above 44 fail in
// attribute().
bool isGameAttribute(int id) {
    return (id >= 0 && id <= 25) || (id >= 29 && id <= 44);
}

// Up to twelve significant digits are used, so 0.25 prints as "0.25" and 5.0 prints as "5". Notes
// and faults therefore show the data set's value without float noise.
QString numberText(double value) {
    return QString::number(value, 'g', 12);
}

// Reads the fields of one record of the data set, collecting faults and notes.
class RecordReader {
public:
    // The reader holds references to the record and to the note list, so both must outlive it.
    // After a fault each getter returns a fallback and reading goes on, so callers check error()
    // once after a group of reads.
    RecordReader(const QJsonObject& record, int id, const QString& name, QStringList& notes)
        : record_(record), id_(id), name_(name), notes_(notes) {}

    const QString& error() const { return error_; }

    // A missing key and a non-numeric value are both faults, and both give nullopt.
    std::optional<double> number(const QString& key) {
        const QJsonValue value = record_.value(key);
        if (!value.isDouble()) {
            fail(QStringLiteral("\"%1\" is missing or not a number").arg(key));
            return std::nullopt;
        }
        return value.toDouble();
    }

    // A whole number from low to high; anything else is a fault of the data set.
    int identifier(const QString& key, int low, int high) {
        const std::optional<double> value = number(key);
        if (!value)
            return low;
        if (*value != std::floor(*value) || *value < low || *value > high) {
            fail(QStringLiteral("\"%1\" is %2, not a whole number from %3 to %4")
                     .arg(key, numberText(*value))
                     .arg(low)
                     .arg(high));
            return low;
        }
        return static_cast<int>(*value);
    }

    // A missing or null key quietly means false. A non-boolean value is a fault, and toBool then
    // yields false.
    bool flag(const QString& key) {
        const QJsonValue value = record_.value(key);
        if (value.isUndefined() || value.isNull())
            return false;
        if (!value.isBool())
            fail(QStringLiteral("\"%1\" is not true or false").arg(key));
        return value.toBool();
    }

    // A count that the database holds as a whole number from low to high: the
    // nearest one, with a note when that differs from the data set's value.
    int count(const QString& key, const QString& what, int low, int high) {
        const std::optional<double> value = number(key);
        if (!value)
            return low;
        const double clamped = std::clamp(*value, static_cast<double>(low), static_cast<double>(high));
        const int result = static_cast<int>(std::floor(clamped + 0.5));
        if (result != *value)
            note(what, numberText(*value), QString::number(result));
        return result;
    }

    // The value is snapped to the nearest allowed energy. The comparison uses <= over an ascending
    // list, so a tie goes to the larger value: 3 is 2 away from both 1 and 5, so it becomes 5 with
    // a note.
    int energy() {
        const std::optional<double> value = number(QStringLiteral("energy"));
        if (!value)
            return 0;
        int best = EnergyValues.front();
        for (const int allowed : EnergyValues) {
            if (std::abs(allowed - *value) <= std::abs(best - *value))
                best = allowed;
        }
        if (best != *value)
            note(QStringLiteral("energy"), numberText(*value), QString::number(best));
        return best;
    }

    // This uses the same nearest-value rule with ties to the larger value, so 2.5 seconds becomes
    // "3". A missing value gives "0", and the fault is left in error().
    QString activation() {
        const std::optional<double> value = number(QStringLiteral("activation"));
        if (!value)
            return QStringLiteral("0");
        ActivationValue best = ActivationValues.front();
        for (const ActivationValue& allowed : ActivationValues) {
            if (std::abs(allowed.seconds - *value) <= std::abs(best.seconds - *value))
                best = allowed;
        }
        if (best.seconds != *value)
            note(QStringLiteral("activation"), numberText(*value), QString::fromUtf16(best.text));
        return QString::fromUtf16(best.text);
    }

    // 101 becomes -1. The values 102 to 109 become -(value - 101 + 1), so 102 gives -2 and 109
    // gives -9. Other ids must be game attributes, so for example 60 fails.
    int attribute() {
        const int value = identifier(QStringLiteral("attribute"), 0, DataSetLastTitleTrack);
        if (value == DataSetNoAttribute)
            return -1;
        if (value >= DataSetFirstTitleTrack)
            return -(value - DataSetNoAttribute + 1);
        if (!isGameAttribute(value))
            fail(QStringLiteral("attribute %1 is no attribute of the game").arg(value));
        return value;
    }

private:
    // Only the first fault is kept, prefixed with the skill id. Later reads cannot overwrite the
    // message that explains the earliest problem.
    void fail(const QString& message) {
        if (error_.isEmpty())
            error_ = QStringLiteral("skill %1: %2").arg(id_).arg(message);
    }
    // The note reads, for example, "skill 12 (Name): energy 3 written as 5", using the English
    // name passed to the reader, which is empty when there is none.
    void note(const QString& what, const QString& from, const QString& to) {
        notes_ << QStringLiteral("skill %1 (%2): %3 %4 written as %5").arg(id_).arg(name_, what, from, to);
    }

    const QJsonObject& record_;
    int id_;
    QString name_;
    QStringList& notes_;
    QString error_;
};

// The checks run in order: the path must be a readable file, it must be within the size limit, the
// JSON must parse, and the top-level object must hold an object under key. Any failure sets error
// and returns nullopt.
std::optional<QJsonObject> readDataSetFile(const QString& folder, const QString& fileName, const QString& key,
                                           QString& error) {
    const QString path = QDir(folder).filePath(fileName);
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1: cannot be read").arg(path);
        return std::nullopt;
    }
    if (file.size() > MaxDataSetFileSize) {
        error = QStringLiteral("%1 is larger than %2 MB").arg(path).arg(MaxDataSetFileMegabytes);
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.read(MaxDataSetFileSize), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        error =
            QStringLiteral("%1: %2 at byte %3").arg(path, parseError.errorString()).arg(parseError.offset);
        return std::nullopt;
    }
    // A document whose top level is an array yields an empty object here, so it is reported as
    // missing the key.
    const QJsonValue value = document.object().value(key);
    if (!value.isObject()) {
        error = QStringLiteral("%1: no \"%2\" object").arg(path, key);
        return std::nullopt;
    }
    return value.toObject();
}

// A key of the data set's objects: a skill id written in decimal.
std::optional<int> skillIdKey(const QString& key) {
    if (key.isEmpty() || key.size() > 9)
        return std::nullopt;
    for (const QChar c : key) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    return key.toInt();
}

// Each key must be a skill id and each value an object. Name, description and concise must each be
// text or absent, and an absent one becomes an empty string.
std::optional<TextsById> readTexts(const QString& folder, const QString& fileName, QString& error) {
    const std::optional<QJsonObject> object =
        readDataSetFile(folder, fileName, QStringLiteral("skilldesc"), error);
    if (!object)
        return std::nullopt;
    TextsById texts;
    for (auto it = object->begin(); it != object->end(); ++it) {
        const std::optional<int> id = skillIdKey(it.key());
        const QJsonObject record = it.value().toObject();
        const auto text = [&](const char16_t* key) { return record.value(QString::fromUtf16(key)); };
        if (!id || !it.value().isObject()) {
            error = QStringLiteral("%1: \"%2\" is no skill record").arg(fileName, it.key());
            return std::nullopt;
        }
        for (const char16_t* key : {u"name", u"description", u"concise"}) {
            if (!text(key).isString() && !text(key).isUndefined()) {
                error = QStringLiteral("%1: skill %2: \"%3\" is no text")
                            .arg(fileName)
                            .arg(*id)
                            .arg(QString::fromUtf16(key));
                return std::nullopt;
            }
        }
        texts[*id] = {text(u"name").toString(), text(u"description").toString(), text(u"concise").toString()};
    }
    return texts;
}

// The values of one record of skilldata.json in the database's forms.
SkillValues readValues(RecordReader& reader) {
    SkillValues values;
    values.campaign = reader.identifier(QStringLiteral("campaign"), 0, 4);
    values.profession = reader.identifier(QStringLiteral("profession"), 0, 10);
    values.attribute = reader.attribute();
    values.type = reader.identifier(QStringLiteral("type"), 0, LastSkillType);
    values.upkeep = reader.count(QStringLiteral("upkeep"), QStringLiteral("upkeep"), -1, 0) != 0;
    values.energy = reader.energy();
    values.activation = reader.activation();
    values.recharge = reader.count(QStringLiteral("recharge"), QStringLiteral("recharge"), 0, 120);
    values.adrenaline = reader.count(QStringLiteral("adrenaline"), QStringLiteral("adrenaline"), 0, 10);
    values.sacrifice = reader.count(QStringLiteral("sacrifice"), QStringLiteral("sacrifice"), 0, 50);
    values.extraCost = reader.count(QStringLiteral("overcast"), QStringLiteral("overcast"), 0, 100);
    values.elite = reader.flag(QStringLiteral("is_elite"));
    values.pveOnly = reader.flag(QStringLiteral("is_rp"));
    return values;
}

// The skills the databases list, in id order. Only the records that go into
// the databases are read in full, so a record of a later skill cannot stop
// the import.
std::optional<std::vector<ListedSkill>> readListedSkills(const QString& folder, const TextsById& english,
                                                         QStringList& notes, QString& error) {
    const std::optional<QJsonObject> object =
        readDataSetFile(folder, SkilldataFile, QStringLiteral("skilldata"), error);
    if (!object)
        return std::nullopt;
    // A std::map iterates in ascending id, which gives the id order of the output. It also lets a
    // PvP version be looked up by its id.
    std::map<int, QJsonObject> records;
    for (auto it = object->begin(); it != object->end(); ++it) {
        const std::optional<int> id = skillIdKey(it.key());
        if (!id || !it.value().isObject()) {
            error = QStringLiteral("%1: \"%2\" is no skill record").arg(SkilldataFile, it.key());
            return std::nullopt;
        }
        records[*id] = it.value().toObject();
    }

    const auto englishName = [&english](int id) {
        const auto text = english.find(id);
        return text == english.end() ? QString() : text->second.name;
    };
    const auto failed = [&error](const RecordReader& reader) {
        error = QStringLiteral("%1: %2").arg(SkilldataFile, reader.error());
        return std::nullopt;
    };
    std::vector<ListedSkill> listed;
    for (const auto& [id, json] : records) {
        RecordReader reader(json, id, englishName(id), notes);
        // low and high are both the key's id, so a present "id" field that differs from the key is
        // a fault.
        if (json.contains(QStringLiteral("id")))
            reader.identifier(QStringLiteral("id"), id, id); // must be the key's id
        const bool isPvpVersion = reader.flag(QStringLiteral("is_pvp"));
        if (!reader.error().isEmpty())
            return failed(reader);
        // PvP versions and the later skills are skipped before their values are read, so only
        // their id and is_pvp fields can stop the import.
        if (isPvpVersion || id >= FirstLaterSkillId)
            continue;
        if (id > MaxSkillId) {
            error = QStringLiteral("%1: skill %2: the id lies beyond %3")
                        .arg(SkilldataFile)
                        .arg(id)
                        .arg(MaxSkillId);
            return std::nullopt;
        }

        ListedSkill skill;
        skill.id = id;
        skill.values = readValues(reader);
        // A split needs a "split_id" from 1 to 99999999. Without a split, pvpVersionId stays 0.
        if (reader.flag(QStringLiteral("pvp_split")))
            skill.pvpVersionId = reader.identifier(QStringLiteral("split_id"), 1, 99999999);
        if (!reader.error().isEmpty())
            return failed(reader);
        // The version must exist and carry is_pvp exactly true. Its values are then read by a
        // reader of its own, so notes and faults name the version's id.
        if (skill.pvpVersionId != 0) {
            const auto version = records.find(skill.pvpVersionId);
            if (version == records.end() ||
                version->second.value(QStringLiteral("is_pvp")) != QJsonValue(true)) {
                error = QStringLiteral("%1: skill %2: its PvP version %3 is no PvP record")
                            .arg(SkilldataFile)
                            .arg(id)
                            .arg(skill.pvpVersionId);
                return std::nullopt;
            }
            RecordReader versionReader(version->second, skill.pvpVersionId, englishName(skill.pvpVersionId),
                                       notes);
            skill.pvpValues = readValues(versionReader);
            if (!versionReader.error().isEmpty())
                return failed(versionReader);
        }
        listed.push_back(std::move(skill));
    }
    return listed;
}

// Only tags whose name starts with a letter are matched, such as "<b>" or "</span x>". Comparison
// text such as "< 5" is left alone.
const QRegularExpression& markupTag() {
    static const QRegularExpression tag(QStringLiteral("</?[A-Za-z][^<>]*>"));
    return tag;
}

// This matches decimal references of up to 7 digits, hex references of up to 6, and six named
// references. Any other ampersand text stays as written.
const QRegularExpression& characterReference() {
    static const QRegularExpression reference(
        QStringLiteral("&(?:#([0-9]{1,7})|#[xX]([0-9A-Fa-f]{1,6})|(amp|lt|gt|quot|apos|nbsp));"));
    return reference;
}

// The text between matches is copied unchanged. Code points of 0, above 0x10FFFF, or in the
// surrogate range are kept as their original reference. For example, "&#38;" gives "&", while
// "&#0;" and "&#xD800;" stay as they are.
QString resolveCharacterReferences(const QString& text) {
    if (!text.contains(u'&'))
        return text;
    QString result;
    qsizetype done = 0;
    QRegularExpressionMatchIterator it = characterReference().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        result += QStringView(text).mid(done, match.capturedStart() - done);
        done = match.capturedEnd();
        char32_t code = 0;
        if (match.hasCaptured(1))
            code = match.captured(1).toUInt();
        else if (match.hasCaptured(2))
            code = match.captured(2).toUInt(nullptr, 16);
        else {
            static const std::map<QString, char32_t> named = {
                {QStringLiteral("amp"), U'&'},   {QStringLiteral("lt"), U'<'},
                {QStringLiteral("gt"), U'>'},    {QStringLiteral("quot"), U'"'},
                {QStringLiteral("apos"), U'\''}, {QStringLiteral("nbsp"), 0xA0},
            };
            // at cannot throw here, because group 3 matches only the six names in this map.
            code = named.at(match.captured(3));
        }
        const bool valid = code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        result += valid ? QString::fromUcs4(&code, 1) : match.captured(0);
    }
    result += QStringView(text).mid(done);
    return result;
}

// A text as a column holds it (see cleanSkillDescription), without the value ranges.
QString cleanColumnText(const QString& text) {
    // Tags are removed before references are resolved, so "&lt;b&gt;" survives as the text "<b>".
    // Semicolons separate columns, so each one, including one produced by "&#59;", becomes a
    // comma. Controls and line breaks become blanks, and simplified trims and collapses them:
    // "a;\nb" becomes "a, b".
    QString result = resolveCharacterReferences(QString(text).remove(markupTag()));
    for (QChar& c : result) {
        if (c == u';')
            c = u',';
        else if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
                 c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return result.simplified();
}

// A line has 19 columns, each followed by ';', in SkillRecord order, with two empty columns at the
// end and a CRLF line end. Upkeep is written as -1 or 0. The texts must already have been cleaned
// so that they contain no ';'.
QString columnLine(int id, const SkillValues& values, const QString& name, const QString& wikiName,
                   const QString& description) {
    const QStringList columns = {
        QString::number(id),
        name,
        wikiName,
        description,
        QString::number(values.campaign),
        QString::number(values.attribute),
        QString::number(values.type),
        QString::number(values.profession),
        values.upkeep ? QStringLiteral("-1") : QStringLiteral("0"),
        QString::number(values.energy),
        values.activation,
        QString::number(values.recharge),
        QString::number(values.adrenaline),
        QString::number(values.sacrifice),
        values.elite ? QStringLiteral("1") : QStringLiteral("0"),
        values.pveOnly ? QStringLiteral("1") : QStringLiteral("0"),
        QString::number(values.extraCost),
        QString(),
        QString(),
    };
    QString line;
    for (const QString& column : columns)
        line += column + u';';
    return line + QStringLiteral("\r\n");
}

struct MenuTexts {
    const char16_t* name;
    const char16_t* hint;
    const char16_t* factsOnlyHint;
};

// German kinds choose only by PvP. English kinds also choose between concise and full
// descriptions. Each kind gets a name, a hint, and a hint for builds without descriptions.
MenuTexts menuTexts(const DatabaseKind& kind) {
    if (kind.language == Language::German) {
        return kind.pvp
                   ? MenuTexts{u"Deutsch (PvP)", u"Deutsche Fertigkeitsnamen und -beschreibungen, PvP-Werte",
                               u"Deutsche Fertigkeitsnamen ohne Beschreibungen (Import: tessel-cli "
                               u"import-skilldata), PvP-Werte"}
                   : MenuTexts{u"Deutsch (PvE)", u"Deutsche Fertigkeitsnamen und -beschreibungen, PvE-Werte",
                               u"Deutsche Fertigkeitsnamen ohne Beschreibungen (Import: tessel-cli "
                               u"import-skilldata), PvE-Werte"};
    }
    if (kind.descriptions == DescriptionKind::Concise) {
        return kind.pvp ? MenuTexts{u"English, concise (PvP)",
                                    u"English skill names and concise descriptions, PvP skill values",
                                    u"English skill names without descriptions (import them with tessel-cli "
                                    u"import-skilldata), PvP skill values"}
                        : MenuTexts{u"English, concise (PvE)",
                                    u"English skill names and concise descriptions, PvE skill values",
                                    u"English skill names without descriptions (import them with tessel-cli "
                                    u"import-skilldata), PvE skill values"};
    }
    return kind.pvp
               ? MenuTexts{u"English (PvP)", u"English skill names and full descriptions, PvP skill values",
                           u"English skill names without descriptions (import them with tessel-cli "
                           u"import-skilldata), PvP skill values"}
               : MenuTexts{u"English (PvE)", u"English skill names and full descriptions, PvE skill values",
                           u"English skill names without descriptions (import them with tessel-cli "
                           u"import-skilldata), PvE skill values"};
}

// The hint depends on whether descriptions were imported. The wiki entries are URL templates with
// a %wikistr% placeholder.
QByteArray iniBytes(const DatabaseKind& kind, SkillTexts texts) {
    const MenuTexts menu = menuTexts(kind);
    // The skill's page in the wiki of the database's language, found by its
    // name in that language; the menu's Guild Wars wiki entry uses the English
    // wikiName column.
    const QString wiki = kind.language == Language::German ? QStringLiteral("https://wiki-de.guildwars.com")
                                                           : QStringLiteral("https://wiki.guildwars.com");
    IniFile ini;
    ini.writeString(u"Menu", u"Name", QString::fromUtf16(menu.name));
    ini.writeString(u"Menu", u"Hint",
                    QString::fromUtf16(texts == SkillTexts::FactsOnly ? menu.factsOnlyHint : menu.hint));
    ini.writeString(u"Wiki", u"ShowGWW", QStringLiteral("True"));
    ini.writeString(u"Wiki", u"ShowWikia", QStringLiteral("True"));
    ini.writeString(u"Wiki", u"WikiShow", wiki + QStringLiteral("/wiki/%wikistr%"));
    ini.writeString(u"Wiki", u"WikiEdit", wiki + QStringLiteral("/index.php?title=%wikistr%&action=edit"));
    return ini.toBytes();
}

} // namespace

// The names come in DatabaseKinds order.
QStringList skillDatabaseBaseNames() {
    QStringList names;
    for (const DatabaseKind& kind : DatabaseKinds)
        names << QString::fromUtf16(kind.baseName);
    return names;
}

// After the column cleaning, a range written "digit...digit" becomes "digit..digit", so "5...10"
// becomes "5..10". The lookahead does not consume the second digit, so chained ranges are all
// converted.
QString cleanSkillDescription(const QString& text) {
    static const QRegularExpression range(QStringLiteral("(\\d)\\.\\.\\.(?=\\d)"));
    return cleanColumnText(text).replace(range, QStringLiteral("\\1.."));
}

// The order of steps matters. English texts are read before the records because notes need English
// names. Then every listed skill is checked for a non-empty name in both languages, and, when
// descriptions are wanted, for texts of its PvP version. Only then are the lines built, so every
// at() below finds its entry.
Result<SkillDatabaseSet> buildSkillDatabases(const QString& dataSetFolder, SkillTexts texts) {
    SkillDatabaseSet set;
    const auto failed = [](const QString& error) { return Failure(error); };
    if (!QFileInfo(dataSetFolder).isDir())
        return failed(QStringLiteral("%1: no such folder").arg(dataSetFolder));

    QString error;
    const std::optional<TextsById> english = readTexts(dataSetFolder, EnglishTextsFile, error);
    if (!english)
        return failed(error);
    const std::optional<TextsById> german = readTexts(dataSetFolder, GermanTextsFile, error);
    if (!german)
        return failed(error);
    const std::optional<std::vector<ListedSkill>> listed =
        readListedSkills(dataSetFolder, *english, set.notes, error);
    if (!listed)
        return failed(error);

    for (const ListedSkill& skill : *listed) {
        for (const TextsById* language : {&*english, &*german}) {
            // The text map's address decides which file name the fault reports.
            const QString& fileName = language == &*english ? EnglishTextsFile : GermanTextsFile;
            const auto text = language->find(skill.id);
            if (text == language->end() || cleanColumnText(text->second.name).isEmpty())
                return failed(QStringLiteral("%1: skill %2 has no name").arg(fileName).arg(skill.id));
            // The PvP version's texts are needed only for descriptions, because names and ids
            // always come from the normal skill.
            if (texts == SkillTexts::WithDescriptions && skill.pvpVersionId != 0 &&
                !language->count(skill.pvpVersionId))
                return failed(QStringLiteral("%1: the PvP version %2 of skill %3 has no texts")
                                  .arg(fileName)
                                  .arg(skill.pvpVersionId)
                                  .arg(skill.id));
        }
    }

    for (const DatabaseKind& kind : DatabaseKinds) {
        // German kinds take their names and descriptions from the German texts. The wikiName
        // column is always the English name.
        const TextsById& language = kind.language == Language::German ? *german : *english;
        QString text;
        for (const ListedSkill& skill : *listed) {
            // PvP values apply only to a PvP kind and a skill that has a version. The line keeps
            // the normal skill's id and name but takes the version's values and description.
            const bool pvpValues = kind.pvp && skill.pvpVersionId != 0;
            QString description;
            if (texts == SkillTexts::WithDescriptions) {
                const SkillText& own = language.at(pvpValues ? skill.pvpVersionId : skill.id);
                description = cleanSkillDescription(
                    kind.descriptions == DescriptionKind::Concise ? own.concise : own.description);
            }
            text += columnLine(skill.id, pvpValues ? skill.pvpValues : skill.values,
                               cleanColumnText(language.at(skill.id).name),
                               cleanColumnText(english->at(skill.id).name), description);
        }
        // Each database carries its base name, the CSV bytes made by textToAnsi, and the INI
        // bytes.
        set.databases.push_back({QString::fromUtf16(kind.baseName), textToAnsi(text), iniBytes(kind, texts)});
    }
    // This counts every listed line, including record 0 when the data set has it.
    set.skillCount = static_cast<int>(listed->size());
    return set;
}

// Base names are limited to letters, digits and underscores, so each path stays inside folder.
// Every database gives a ".csv" and a ".ini" file, all added to one batch before anything is
// committed. The result is the batch's paths.
Result<QStringList> writeSkillDatabases(const std::vector<SkillDatabaseFiles>& databases,
                                        const QString& folder) {
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!QDir().mkpath(folder))
        return Failure(QStringLiteral("%1: the folder cannot be made").arg(folder));

    // Every file is written in full first; what is not committed is discarded
    // with the batch, and a failed commit takes back what it had put in place.
    AtomicFileBatch files;
    for (const SkillDatabaseFiles& database : databases) {
        if (!plainName.match(database.baseName).hasMatch())
            return Failure(QStringLiteral("\"%1\" is no database name").arg(database.baseName));
        // Each pair holds an extension and a pointer to the bytes it receives.
        for (const auto& [extension, bytes] : {std::pair{u".csv", &database.csv}, {u".ini", &database.ini}}) {
            const QString path = QDir(folder).filePath(database.baseName + QString::fromUtf16(extension));
            if (Result<void> added = files.add(path, *bytes); !added)
                return Failure(added.error());
        }
    }
    if (Result<void> committed = files.commit(); !committed)
        return Failure(committed.error());
    return files.paths();
}

} // namespace tessel
