/*
 * Checks a skill database, from a file or from its lines, and returns findings as text lines
 * tagged [FATAL ERROR], [ERROR] or [WARNING]. validateSkillDatabase checks that the file exists
 * and reads it, then hands the lines to validateSkillDatabaseLines, which checks the line count
 * and then each line through checkLine. One Findings collector per run caps the kept lines, and
 * hasValidationErrors reads back only the tags.
 */
#include "engine/skills/skill_database_validator.h"

#include "engine/base/base_tables.h"
#include "engine/base/table_resource.h"
#include "engine/skills/skill_engine.h"
#include "platform/ansi_text.h"

#include <QFileInfo>

namespace tessel {

namespace {

const QString Fatal = QStringLiteral("[FATAL ERROR]");
const QString Error = QStringLiteral("[ERROR]");
const QString Warning = QStringLiteral("[WARNING]");

// Integers as the database writes them: an optional minus and decimal digits.
std::optional<int> strictInteger(const QString& text) {
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    // A leading '+' is refused, so "+5" gives no value while "-3" gives -3.
    return ok && !text.startsWith(u'+') ? std::optional<int>(value) : std::nullopt;
}

// The findings in file order; past MaxValidationFindings only counted, and
// summed up in a last line ("... and 7 more").
class Findings {
public:
    void add(const QString& severity, const QString& place, const QString& message) {
        // Any non-warning sets the error flag, dropped findings included, so the summary can be
        // tagged [ERROR] even when every kept line is a warning.
        if (severity != Warning)
            hasErrors_ = true;
        if (lines_.size() >= MaxValidationFindings) {
            ++dropped_;
            return;
        }
        // Findings without a place, such as the file-level ones, read "[ERROR] message".
        lines_ << (place.isEmpty() ? severity + u' ' + message : severity + u' ' + place + u' ' + message);
    }
    QStringList take() {
        // The summary comes after the capped lines, so the result can hold MaxValidationFindings +
        // 1 lines.
        if (dropped_ > 0)
            lines_ << QStringLiteral("%1 ... and %2 more").arg(hasErrors_ ? Error : Warning).arg(dropped_);
        return std::move(lines_);
    }

private:
    QStringList lines_;
    qsizetype dropped_ = 0;
    bool hasErrors_ = false;
};

QString quoted(const QString& text) {
    return u'\u201c' + text + u'\u201d';
}

void checkRange(Findings& findings, const QString& place, const QString& text, int low, int high,
                const QString& rangeMessage) {
    const std::optional<int> value = strictInteger(text);
    // A non-number and an out-of-range number give the same message, filled with the raw text.
    if (!value || *value < low || *value > high)
        findings.add(Error, place, rangeMessage.arg(text));
}

bool isActivation(const QString& text) {
    // Fraction strings match exactly: "0.5" fails, while the whole numbers 0 to 10 pass.
    if (text == u".25" || text == u".5" || text == u".75" || text == u"1.5")
        return true;
    const std::optional<int> value = strictInteger(text);
    return value && *value >= 0 && *value <= 10;
}

void checkLine(Findings& findings, int number, const QString& line, const AttributeTable& attributes,
               const SkillTypeTable& types) {
    const QStringList pieces = splitRecordLine(line);
    const QString linePlace = QStringLiteral("Line %1:").arg(number);
    const auto count = pieces.size();
    // Column counts from 16 to 19 and above 20 warn, and below 16 is an error that stops the line;
    // only exactly 20 passes without a column finding.
    if (count > 20)
        findings.add(Warning, linePlace, QStringLiteral("Too many columns (%1 instead of 19)").arg(count));
    if (count < 16) {
        findings.add(Error, linePlace, QStringLiteral("Too few columns (%1 instead of 19)").arg(count));
        // Returning here keeps the reads below, up to column 15, within the pieces.
        return;
    }
    if (count < 20)
        findings.add(Warning, linePlace, QStringLiteral("Too few columns (%1 instead of 19)").arg(count));

    const QString numberExpected = QStringLiteral("Number expected but \u201c%1\u201d found.");
    if (!strictInteger(pieces[0]))
        findings.add(Error, linePlace, numberExpected.arg(pieces[0]));

    // From here on the place also shows column 1, so findings name both line and skill.
    const QString place = QStringLiteral("Line %1 (%2):").arg(number).arg(pieces[1]);

    if (const auto campaign = strictInteger(pieces[4]); !campaign)
        findings.add(Error, place, numberExpected.arg(pieces[4]));
    else if (*campaign < Campaign::First || *campaign > Campaign::Last)
        findings.add(Error, place, QStringLiteral("%1 is not a number between 0 and 4.").arg(pieces[4]));

    if (const auto attribute = strictInteger(pieces[5]); !attribute)
        findings.add(Error, place, numberExpected.arg(pieces[5]));
    else if (!attributes.find(*attribute))
        findings.add(Error, place, QStringLiteral("Unknown attribute ID %1.").arg(pieces[5]));

    if (const auto type = strictInteger(pieces[6]); !type)
        findings.add(Error, place, numberExpected.arg(pieces[6]));
    else if (*type < 0 || *type >= SkillTypeSlotCount || types[static_cast<std::size_t>(*type)].id != *type)
        findings.add(Error, place, QStringLiteral("Unknown type ID %1.").arg(pieces[6]));

    if (const auto profession = strictInteger(pieces[7]); !profession)
        findings.add(Error, place, numberExpected.arg(pieces[7]));
    else if (*profession < 0 || *profession > 10)
        findings.add(Error, place, QStringLiteral("%1 is not a number between 0 and 10").arg(pieces[7]));

    // Column 8 and the flag columns 14 and 15 only warn; the other checked columns give errors.
    if (pieces[8] != u"-1" && pieces[8] != u"0")
        findings.add(Warning, place,
                     QStringLiteral("%1 is neither \u201c-1\u201d nor \u201c0\u201d").arg(quoted(pieces[8])));

    // Energy is matched as exact text, so "05" is refused although it reads as 5.
    static const QStringList energies = {u"0"_qs, u"1"_qs, u"5"_qs, u"10"_qs, u"15"_qs, u"25"_qs};
    if (!energies.contains(pieces[9]))
        findings.add(
            Error, place,
            QStringLiteral("%1 is neither \u201c0\u201d, \u201c1\u201d, \u201c5\u201d, \u201c10\u201d, "
                           "\u201c15\u201d nor \u201c25\u201d")
                .arg(quoted(pieces[9])));

    if (!isActivation(pieces[10]))
        findings.add(
            Error, place,
            QStringLiteral("%1 is neither \u201c.25\u201d, \u201c.5\u201d, \u201c.75\u201d nor a number "
                           "between 0 and 10")
                .arg(quoted(pieces[10])));

    checkRange(findings, place, pieces[11], 0, 120, QStringLiteral("%1 is not a number between 0 and 120"));
    checkRange(findings, place, pieces[12], 0, 10, QStringLiteral("%1 is not a number between 0 and 10"));
    checkRange(findings, place, pieces[13], 0, 50, QStringLiteral("%1 is not a number between 0 and 50"));

    for (const int column : {14, 15}) {
        if (pieces[column] != u"1" && pieces[column] != u"0")
            findings.add(
                Warning, place,
                QStringLiteral("%1 is neither \u201c1\u201d nor \u201c0\u201d").arg(quoted(pieces[column])));
    }
}

} // namespace

QStringList validateSkillDatabase(const QString& path, const AttributeTable& attributes,
                                  const SkillTypeTable& types) {
    Findings findings;
    if (!QFileInfo(path).isFile()) {
        findings.add(Fatal, {}, QStringLiteral("Database file does not exist"));
        // A missing file yields just this one fatal line.
        return findings.take();
    }
    const Result<QStringList> lines = readSkillDatabaseFile(path);
    if (!lines) {
        findings.add(Fatal, {}, lines.error());
        return findings.take();
    }
    return validateSkillDatabaseLines(*lines, attributes, types);
}

QStringList validateSkillDatabaseLines(const QStringList& lines, const AttributeTable& attributes,
                                       const SkillTypeTable& types) {
    Findings findings;
    // With one line or none, checking stops at this fatal finding.
    if (lines.size() <= 1) {
        findings.add(Fatal, {}, QStringLiteral("Database file is empty"));
        return findings.take();
    }
    // A short database is fatal but every line is still checked; with 1300 lines or more the count
    // must equal ExpectedSkillCount, else an error.
    if (lines.size() < 1300)
        findings.add(Fatal, {}, QStringLiteral("There are by far not enough skills in the database."));
    else if (lines.size() != ExpectedSkillCount)
        findings.add(Error, {}, QStringLiteral("Invalid skill count."));

    // Every line is checked, the first included, and numbered by its 0-based index in the list.
    for (qsizetype i = 0; i < lines.size(); ++i)
        checkLine(findings, static_cast<int>(i), lines.at(i), attributes, types);
    return findings.take();
}

bool hasValidationErrors(const QStringList& findings) {
    for (const QString& line : findings) {
        // Only the leading tag is read: warnings and a "[WARNING] ... and N more" summary do not
        // count, an "[ERROR]" summary does.
        if (line.startsWith(u"[ERROR]") || line.startsWith(u"[FATAL ERROR]"))
            return true;
    }
    return false;
}

} // namespace tessel
