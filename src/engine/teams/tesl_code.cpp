/*
 * Reads and writes the TESL text form of a team. decodeTeslCode checks the header, cuts the
 * payload out between ">" and "<", keeps only template alphabet characters, and lets a
 * PayloadReader walk it field by field while readCharacter fills one fresh character at a time;
 * the team is replaced only once every field has read. encodeTeslCode does the reverse through
 * appendCharacter and appendShortField, which stop the whole code at the first field too long for
 * its length prefix. Both sides depend on the same field order: skill, four equipment sets, bonus
 * block, assignee, then the two-prefix text field.
 */
#include "engine/teams/tesl_code.h"

#include "engine/base/base64.h"
#include "engine/base/template_bits.h"
#include "engine/equipment/equipment_template.h"
#include "engine/skills/skill_template.h"
#include "platform/ansi_text.h"
#include "platform/message_service.h"

#include <algorithm>
#include <array>

namespace tessel {

namespace {

// The four characters after "tesl": an optional sign and decimal digits; −1
// counts as unreadable, as does anything else (letters, blanks, nothing).
bool headerNumberReadable(QStringView digits) {
    // Only the four header characters are checked: "0000" and "+123" pass, "-001" fails (it reads
    // as −1), and "12a4" or a blank fails.
    if (digits.isEmpty())
        return false;
    qsizetype i = 0;
    bool negative = false;
    if (digits[0] == u'+' || digits[0] == u'-') {
        negative = digits[0] == u'-';
        ++i;
    }
    if (i == digits.size())
        return false;
    int value = 0;
    for (; i < digits.size(); ++i) {
        const char16_t c = digits[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        value = 10 * value + (c - u'0');
    }
    return !(negative && value == 1);
}

// Reads the payload field by field; every read is checked against its end.
class PayloadReader {
public:
    // The reader keeps a reference to the payload, which must outlive it.
    explicit PayloadReader(const QString& payload) : payload_(payload) {}

    bool atEnd() const { return position_ >= payload_.size(); }

    // The value of the next character as a length, or nothing at the end.
    std::optional<int> length() {
        if (atEnd())
            return std::nullopt;
        // The payload holds only alphabet characters, so every length read here is 0 to 63.
        return templateCharValue(payload_[position_++].unicode());
    }

    // The next n characters, or nothing when fewer are left.
    std::optional<QStringView> take(int n) {
        if (n < 0 || payload_.size() - position_ < n)
            return std::nullopt;
        const QStringView field = QStringView(payload_).mid(position_, n);
        position_ += n;
        return field;
    }

    // A field with a one-character length prefix.
    std::optional<QStringView> shortField() {
        const std::optional<int> n = length();
        if (!n)
            return std::nullopt;
        return take(*n);
    }

    // The name and description field: two length characters (div and mod 64).
    std::optional<QStringView> textField() {
        const std::optional<int> high = length();
        if (!high)
            return std::nullopt;
        const std::optional<int> low = length();
        if (!low)
            return std::nullopt;
        // Lengths "B" and "k" would give 64 × 1 + 36 = 100 characters, if "B" is 1 and "k" is 36
        // in the alphabet.
        return take(64 * *high + *low);
    }

private:
    const QString& payload_;
    qsizetype position_ = 0;
};

QString ansiOfBase64(QStringView field) {
    return ansiToText(base64ToBytes(field).bytes);
}

// Reads one character; false at the end of the payload, or with the reason in
// skillFault when its skill code does not decode.
bool readCharacter(PayloadReader& reader, const SkillTable& skills, TeamCharacter& character,
                   QString& skillFault) {
    // The fields come in the writer's order; a shortfall in any of them ends the character as cut
    // short.
    const std::optional<QStringView> skill = reader.shortField();
    if (!skill)
        return false;
    // An empty skill field leaves the fresh template.
    if (!skill->isEmpty()) {
        if (const Result<void> decoded =
                decodeSkillTemplate(skill->toString(), skills, character.skillTemplate);
            !decoded) {
            skillFault = decoded.error();
            return false;
        }
    }

    const std::array<std::pair<bool*, EquipmentTemplate*>, 4> sets = {{
        {&character.hasEquipment, &character.equipment},
        {&character.hasWeaponSet2, &character.weaponSet2},
        {&character.hasWeaponSet3, &character.weaponSet3},
        {&character.hasWeaponSet4, &character.weaponSet4},
    }};
    for (const auto& [present, equipment] : sets) {
        const std::optional<QStringView> code = reader.shortField();
        if (!code)
            return false;
        *present = !code->isEmpty();
        if (*present)
            decodeEquipTemplate(*code, *equipment);
    }

    const std::optional<QStringView> bonus = reader.shortField();
    if (!bonus)
        return false;
    // The block has 43 characters; a longer field must not shift the assignee.
    character.assignmentField = bonus->left(BonusBlockLength).toString();
    // A 10-character block gets 33 "A" appended, so the assignee always starts at index 43; "A" is
    // the value the writer trims, so padding restores what it cut.
    character.assignmentField.append(QString(BonusBlockLength - character.assignmentField.size(), u'A'));

    const std::optional<QStringView> assignee = reader.shortField();
    if (!assignee)
        return false;
    // The assignee follows the block in the same string and is cut to MaxAssigneeLength.
    if (!assignee->isEmpty())
        character.assignmentField += ansiOfBase64(*assignee).left(MaxAssigneeLength);

    const std::optional<QStringView> text = reader.textField();
    if (!text)
        return false;
    // An empty text field gives a single line break, not an empty text.
    character.characterText = text->isEmpty() ? QStringLiteral("\n") : ansiOfBase64(*text);
    return true;
}

// Appends a field with its one-character length prefix; a field the prefix
// cannot announce is reported and refused.
bool appendShortField(QString& code, QStringView field, const QString& tooLong, MessageService& messages) {
    // A prefix character has 64 values, so 63 is the longest field it can announce.
    if (field.size() > TeslMaxShortField) {
        messages.showMessageBox(tooLong, TeslErrorCaption, MessageButtons::Ok);
        return false;
    }
    code += QLatin1Char(TemplateAlphabet[field.size()]);
    code += field;
    return true;
}

// Characters 1 to 43 of the assignment field without trailing "A"; a character
// outside the alphabet has no value and is written as "A" (0), so it cannot
// slip out of the payload when read back.
QString bonusBlockForWriting(const QString& assignmentField) {
    // Trimming the trailing "A" shortens the field; a block of only "A" becomes empty and costs
    // just its prefix.
    QString block = assignmentField.left(BonusBlockLength);
    for (QChar& c : block) {
        if (templateCharValue(c.unicode()) < 0)
            c = u'A';
    }
    qsizetype end = block.size();
    while (end > 0 && block[end - 1] == u'A')
        --end;
    block.truncate(end);
    return block;
}

bool appendCharacter(QString& code, const TeamCharacter& character, MessageService& messages,
                     bool oldFormat) {
    // Nothing is rolled back on failure; the caller drops the partly built code.
    if (!appendShortField(code, skillTemplateCode(character.skillTemplate, oldFormat), TeslSkillTooLongText,
                          messages))
        return false;

    const std::array<std::tuple<bool, const EquipmentTemplate*, const QString*>, 4> sets = {{
        {character.hasEquipment, &character.equipment, &TeslEquipmentTooLongText},
        {character.hasWeaponSet2, &character.weaponSet2, &TeslWeaponSet2TooLongText},
        {character.hasWeaponSet3, &character.weaponSet3, &TeslWeaponSet3TooLongText},
        {character.hasWeaponSet4, &character.weaponSet4, &TeslWeaponSet4TooLongText},
    }};
    for (const auto& [present, equipment, tooLong] : sets) {
        // An absent set is written as an empty field, which the reader takes as not present.
        const QString equipmentCode = present ? equipTemplateCode(*equipment, oldFormat) : QString();
        if (!appendShortField(code, equipmentCode, *tooLong, messages))
            return false;
    }

    if (!appendShortField(code, bonusBlockForWriting(character.assignmentField), TeslAssignmentTooLongText,
                          messages))
        return false;
    // Only the part of the assignment field after the block is the assignee; its base64 form must
    // stay within 63 characters.
    const QString assignee = bytesToBase64(
        textToAnsi(QStringView(character.assignmentField).mid(BonusBlockLength, MaxAssigneeLength)));
    if (!appendShortField(code, assignee, TeslAssignmentTooLongText, messages))
        return false;

    const QString text = bytesToBase64(textToAnsi(character.characterText));
    if (text.size() > TeslMaxTextField) {
        messages.showMessageBox(TeslDescriptionTooLongText, TeslErrorCaption, MessageButtons::Ok);
        return false;
    }
    // A 100-character text is written as alphabet[1] and alphabet[36], which the reader turns back
    // into 64 × 1 + 36.
    code += QLatin1Char(TemplateAlphabet[text.size() / 64]);
    code += QLatin1Char(TemplateAlphabet[text.size() % 64]);
    code += text;
    return true;
}

} // namespace

Result<void> decodeTeslCode(QStringView text, const SkillTable& skills, Team& team) {
    // A text shorter than eight characters gives fewer than four header characters, and the check
    // judges what is there.
    if (!text.startsWith(u"tesl") || !headerNumberReadable(text.mid(4, 4))) {
        return Failure(
            QStringLiteral("The text does not begin with a TESL header (\"tesl\" and four digits)."));
    }
    // The first ">" anywhere ends the header, so the header text itself must hold none before its
    // end.
    const qsizetype open = text.indexOf(u'>');
    if (open < 0) {
        return Failure(QStringLiteral("The TESL code has no \">\" before its characters."));
    }
    const QStringView rest = text.mid(open + 1);
    const qsizetype close = rest.indexOf(u'<');
    if (close < 0) {
        return Failure(QStringLiteral("The TESL code has no \"<\" at its end."));
    }
    // Dropping every character outside the alphabet lets line breaks, blanks and quote marks pass
    // without shifting the fields.
    QString payload(close, Qt::Uninitialized);
    qsizetype used = 0;
    for (const QChar c : rest.left(close)) {
        if (templateCharValue(c.unicode()) >= 0)
            payload[used++] = c;
    }
    payload.truncate(used);
    if (payload.isEmpty()) {
        return Failure(QStringLiteral("The TESL code holds no characters."));
    }

    Team decoded;
    PayloadReader reader(payload);
    // Each character is read into the fresh team's own slots, so nothing of the team held before
    // is carried over.
    for (TeamCharacter& character : decoded.characters) {
        QString skillFault;
        if (!readCharacter(reader, skills, character, skillFault)) {
            return Failure(
                skillFault.isEmpty()
                    ? QStringLiteral("The TESL code ends inside character %1.").arg(decoded.count + 1)
                    : QStringLiteral("Character %1: %2").arg(decoded.count + 1).arg(skillFault));
        }
        // count is raised only after a character has read in full, so the message names the
        // character that broke, counting from 1.
        ++decoded.count;
        if (reader.atEnd())
            break;
    }
    // Reaching this point means all twelve slots were filled and characters are left over.
    if (!reader.atEnd())
        return Failure(
            QStringLiteral("The TESL code goes on after its %1th character.").arg(Team::MaxCharacters));
    // The team is replaced only here, so every failure above leaves it as it was.
    team = std::move(decoded);
    return {};
}

std::optional<QStringList> encodeTeslCode(const Team& team, MessageService& messages, bool oldFormat) {
    QString code = TeslHeader;
    code.reserve(4096);
    // A negative count writes no characters, giving only the header and "<".
    const int count = std::clamp(team.count, 0, Team::MaxCharacters);
    for (int i = 0; i < count; ++i) {
        if (!appendCharacter(code, team.characters[static_cast<std::size_t>(i)], messages, oldFormat))
            return std::nullopt;
    }
    // The header already ends in ">", so the payload begins right after it and "<" closes it.
    code += u'<';

    QStringList lines;
    lines.reserve(code.size() / TeslLineLength + 1);
    // A 170-character code is split into lines of 80, 80 and 10.
    for (qsizetype start = 0; start < code.size(); start += TeslLineLength)
        lines << code.mid(start, TeslLineLength);
    return lines;
}

} // namespace tessel
