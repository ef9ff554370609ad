/*
 * Parses a semicolon-separated skill database into SkillFacts and chooses the data library that
 * holds each skill's picture. readSkillList decodes the bytes, checks each line's column count and
 * id, and gathers the skills in a map keyed by id, so a repeated id overwrites the earlier one and
 * the output comes out in id order.
 */
#include "skill_list.h"

#include <QStringDecoder>
#include <map>
#include <optional>

namespace tessel::datagen {

namespace {

constexpr int MaxSkillId = 4096;

std::optional<int> integer(const QString& text) {
    bool ok = false;
    // Surrounding spaces are ignored, but an empty field or any text that is not a whole int gives
    // nullopt.
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

std::vector<SkillFacts> readSkillList(const QByteArray& bytes, QStringList* warnings) {
    // A stateless decoder decodes the whole byte array in one call.
    QStringDecoder decoder("windows-1252", QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    // Warnings count lines from 1, and a null warnings pointer makes them silent.
    const auto warn = [warnings](int line, const QString& message) {
        if (warnings)
            warnings->append(QStringLiteral("line %1: %2").arg(line + 1).arg(message));
    };

    std::map<int, SkillFacts> skills;
    const QStringList lines = text.split(QChar(u'\n'));
    for (int index = 0; index < lines.size(); ++index) {
        QString line = lines[index];
        // Dropping the carriage return of a CRLF line end keeps it out of the last field.
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        // A 16-column line that ends in ';' splits into 18 fields, the last two empty; the check
        // below needs at least 16.
        const QStringList fields = (line + u';').split(u';');
        if (fields.size() < 16) {
            warn(index, QStringLiteral("too few columns"));
            continue;
        }
        const std::optional<int> id = integer(fields[0]);
        if (!id || *id < 0 || *id > MaxSkillId) {
            warn(index, QStringLiteral("no skill id: \"%1\"").arg(fields[0]));
            continue;
        }
        SkillFacts skill;
        skill.id = *id;
        skill.name = fields[1];
        // Unreadable numbers fall back to defaults: -1 for campaign and attribute, 0 for type and
        // profession. Only an exact "1" marks a skill as elite or PvE-only.
        skill.campaign = integer(fields[4]).value_or(-1);
        skill.attribute = integer(fields[5]).value_or(-1);
        skill.type = integer(fields[6]).value_or(0);
        skill.profession = integer(fields[7]).value_or(0);
        skill.elite = fields[14] == u"1";
        skill.pveOnly = fields[15] == u"1";
        skills[skill.id] = skill;
    }

    std::vector<SkillFacts> list;
    list.reserve(skills.size());
    // std::map iterates in ascending key order, which is how the list comes out sorted by id.
    for (auto& [id, skill] : skills)
        list.push_back(std::move(skill));
    return list;
}

QString skillPictureLibrary(const SkillFacts& skill) {
    static const char16_t* const byCampaign[] = {u"img9c", u"img9p", u"img9f", u"img9n", u"img9e"};
    // The campaign indexes the five names directly: campaign 2 with a profession gives "img9f",
    // while campaign -1 from an unreadable column gives img9r.
    if (!skill.pveOnly && skill.profession != 0 && skill.campaign >= 0 && skill.campaign <= 4)
        return QString::fromUtf16(byCampaign[skill.campaign]);
    return QStringLiteral("img9r");
}

} // namespace tessel::datagen
