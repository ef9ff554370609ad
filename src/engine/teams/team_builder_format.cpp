#include "engine/teams/team_builder_format.h"

#include "engine/equipment/item_database.h"
#include "engine/skills/skill_engine.h"
#include "engine/skills/skill_template.h"
#include "engine/teams/team_builder_names.h"
#include "engine/teams/team_builder_xml.h"
#include "platform/message_service.h"

#include <QStringList>
#include <algorithm>
#include <vector>

namespace tessel {

namespace {

const QString TeamElement = QStringLiteral("gwteambuild");
const QString PlayerElement = QStringLiteral("gwplayerbuild");
const QString ClassSetupElement = QStringLiteral("classsetup");
const QString SkillElement = QStringLiteral("skill");

bool Fail(QString* error, const QString& message) {
    if (error)
        *error = message;
    return false;
}

// Version 1.0 writes a skill name as its lower-case letters a to z.
QString OldSkillName(const QString& text) {
    QString name;
    for (const QChar c : text.toLower()) {
        if (c >= u'a' && c <= u'z')
            name.append(c);
    }
    return name;
}

// Walks the XML of a team (the gwteambuild root, its player builds in order)
// or of one player (the first gwplayerbuild).
bool WalkTeamBuilderXml(const QByteArray& bytes, bool player, TTBDatei& file, QString* error) {
    const QString& rootElement = player ? PlayerElement : TeamElement;
    TeamBuilderXmlReader reader(bytes);
    bool root = false;
    bool oldNames = false;
    int character = 0; // 0 to 7: the player build being read
    int slot = 0;      // 0 to 7: the skill slot being read
    bool inSkill = false;
    QString skillText;

    // Every skill element fills one slot, whichever way it is written.
    const auto endSkill = [&] {
        if (!inSkill)
            return;
        inSkill = false;
        if (character < TTBDatei::MaxCharacters && slot < 8) {
            file.Characters[static_cast<std::size_t>(character)].SkillNames[static_cast<std::size_t>(slot)] =
                oldNames ? OldSkillName(skillText) : skillText.trimmed();
        }
        ++slot;
    };

    bool done = false;
    while (!done && reader.readNext()) {
        const XmlToken& token = reader.token();
        switch (token.kind) {
        case XmlToken::Kind::StartTag:
        case XmlToken::Kind::EmptyTag:
            if (token.name == rootElement && !root) {
                root = true;
                oldNames = token.attribute(QStringLiteral("version")) == u"1.0";
            } else if (!root) {
                break;
            } else if (token.name == SkillElement) {
                endSkill();
                if (token.kind == XmlToken::Kind::EmptyTag) {
                    ++slot;
                } else {
                    inSkill = true;
                    skillText.clear();
                }
            } else if (token.name == ClassSetupElement && character < TTBDatei::MaxCharacters) {
                TTBCharakter& setup = file.Characters[static_cast<std::size_t>(character)];
                setup.Blanked = token.attribute(QStringLiteral("blanked")).toLower() == u"true";
                if (!setup.Blanked) {
                    setup.PrimaryName = token.attribute(QStringLiteral("primary"));
                    setup.SecondaryName = token.attribute(QStringLiteral("secondary"));
                }
            }
            break;
        case XmlToken::Kind::Text:
            if (inSkill)
                skillText += token.text;
            break;
        case XmlToken::Kind::EndTag:
            if (!root)
                break;
            if (token.name == SkillElement) {
                endSkill();
            } else if (token.name == PlayerElement) {
                endSkill();
                if (player) {
                    done = true;
                } else {
                    ++character;
                    slot = 0;
                }
            }
            break;
        }
    }
    if (reader.hasError())
        return Fail(error, reader.errorString());
    if (!root)
        return Fail(error, player ? QStringLiteral("This is no Team Builder player file.")
                                  : QStringLiteral("This is no Team Builder team file."));
    endSkill();
    return true;
}

QString SkillLine(const std::map<int, QString>& names, int id) {
    const auto name = names.find(id);
    if (name == names.end())
        return QStringLiteral("      <skill />");
    return QStringLiteral("      <skill>") + EscapeXml(name->second) + QStringLiteral("</skill>");
}

} // namespace

bool ReadTeamBuilderXml(const QByteArray& bytes, TTBDatei& file, QString* error) {
    TTBDatei read;
    if (!WalkTeamBuilderXml(bytes, false, read, error))
        return false;
    file = std::move(read);
    return true;
}

bool ReadTeamBuilderPlayerXml(const QByteArray& bytes, TTBCharakter& character, QString* error) {
    TTBDatei read;
    if (!WalkTeamBuilderXml(bytes, true, read, error))
        return false;
    character = std::move(read.Characters[0]);
    return true;
}

bool TeamBuilderCharacterTemplate(const TTBCharakter& character, const TeamEngines& engines,
                                  TSkillTemplate& result, QString* error) {
    const ProfessionTable& professions = engines.items.professions;
    TSkillTemplate read;
    read.Primary = ProfessionOfTeamBuilderName(professions, character.PrimaryName);
    if (read.Primary == 0)
        return Fail(error,
                    QStringLiteral("Unknown primary profession \u201C%1\u201D.").arg(character.PrimaryName));
    const int secondary = ProfessionOfTeamBuilderName(professions, character.SecondaryName);
    read.Secondary = secondary == read.Primary ? 0 : secondary;

    const QStringList& idsByName = engines.skills.teamBuilderNames(SkillIdsByNameList);
    for (std::size_t k = 0; k < character.SkillNames.size(); ++k) {
        QString name = character.SkillNames[k];
        if (name.isEmpty())
            continue;
        if (name.endsWith(u"pvp"))
            name.chop(3);
        read.Skills[k] = SkillIdOfTeamBuilderName(idsByName, name);
    }
    result = read;
    return true;
}

bool ReadTeamBuilderTeam(const QByteArray& bytes, const TeamEngines& engines, TBank& team, QString* error) {
    TTBDatei file;
    if (!ReadTeamBuilderXml(bytes, file, error))
        return false;

    TBank read;
    for (std::size_t i = 0; i < file.Characters.size(); ++i) {
        const TTBCharakter& character = file.Characters[i];
        if (character.Blanked)
            continue;
        QString why;
        TSkillTemplate skillTemplate;
        if (!TeamBuilderCharacterTemplate(character, engines, skillTemplate, &why))
            return Fail(error, QStringLiteral("Player build %1: %2").arg(i + 1).arg(why));
        read.Characters[static_cast<std::size_t>(read.Count++)].SkillTemplate = skillTemplate;
    }
    // A team has at least 4 characters.
    while (read.Count < 4) {
        TSkillTemplate fresh;
        DecodeSkillTemplate(NewSkillTemplateCode(), engines.skills.skills(), fresh);
        read.Characters[static_cast<std::size_t>(read.Count++)].SkillTemplate = fresh;
    }
    team = std::move(read);
    return true;
}

QByteArray WriteTeamBuilderTeam(const TBank& team, const TeamEngines& engines) {
    engines.messages.ShowMessageBox(TeamBuilderExportText, TeamBuilderExportCaption, MessageButtons::Ok);
    if (team.Count > TTBDatei::MaxCharacters)
        engines.messages.ShowMessageBox(TeamBuilderTooManyText, TeamBuilderExportCaption, MessageButtons::Ok);

    const int count = std::clamp(team.Count, 0, TTBDatei::MaxCharacters);
    std::vector<int> ids;
    for (int i = 0; i < count; ++i) {
        const auto& skills = team.Characters[static_cast<std::size_t>(i)].SkillTemplate.Skills;
        ids.insert(ids.end(), skills.begin(), skills.end());
    }
    const std::map<int, QString> names =
        TeamBuilderSkillNames(engines.skills.teamBuilderNames(SkillNamesByIdList), ids);
    const ProfessionTable& professions = engines.items.professions;

    QStringList lines;
    lines << QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")
          << QStringLiteral("<gwteambuild version=\"1.1\">");
    for (int i = 0; i < TTBDatei::MaxCharacters; ++i) {
        lines << QStringLiteral("  <gwplayerbuild version=\"1.1\">");
        if (i >= count) {
            lines << QStringLiteral(
                "    <classsetup blanked=\"true\" primary=\"Assassin\" secondary=\"Elementalist\" />");
            lines << QStringLiteral("    <skillbar>");
            for (int k = 0; k < 8; ++k)
                lines << QStringLiteral("      <skill />");
        } else {
            const TSkillTemplate& skillTemplate = team.Characters[static_cast<std::size_t>(i)].SkillTemplate;
            QString primary = TeamBuilderProfessionName(professions, skillTemplate.Primary);
            if (primary.isEmpty())
                primary = TeamBuilderProfessionName(professions, 0);
            QString setup = QStringLiteral("    <classsetup primary=\"") + EscapeXml(primary, true) + u'"';
            const QString secondary = skillTemplate.Secondary == 0
                                          ? QString()
                                          : TeamBuilderProfessionName(professions, skillTemplate.Secondary);
            if (!secondary.isEmpty())
                setup += QStringLiteral(" secondary=\"") + EscapeXml(secondary, true) + u'"';
            lines << setup + QStringLiteral(" />");
            lines << QStringLiteral("    <skillbar>");
            for (const int id : skillTemplate.Skills)
                lines << SkillLine(names, id);
        }
        lines << QStringLiteral("    </skillbar>") << QStringLiteral("  </gwplayerbuild>");
    }
    lines << QStringLiteral("</gwteambuild>");
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

bool TeamBuilderTeamFileFormat::read(const QByteArray& bytes, const TeamEngines& engines, TBank& team,
                                     QString* error) const {
    return ReadTeamBuilderTeam(bytes, engines, team, error);
}

std::optional<QByteArray> TeamBuilderTeamFileFormat::write(const TBank& team, const TeamEngines& engines,
                                                           QString*) const {
    return WriteTeamBuilderTeam(team, engines);
}

const TeamFileFormat& TeamBuilderTeamFormat() {
    static const TeamBuilderTeamFileFormat format;
    return format;
}

} // namespace tessel
