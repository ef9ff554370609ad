#include "engine/teams/team_builder_player.h"

#include "engine/skills/skill_template.h"
#include "engine/teams/team_builder_format.h"

namespace tessel {

bool readTeamBuilderPlayer(const QByteArray& bytes, const TeamEngines& engines, SkillTemplate& result,
                           QString* error) {
    TeamBuilderCharacter character;
    if (!readTeamBuilderPlayerXml(bytes, character, error))
        return false;
    return teamBuilderCharacterTemplate(character, engines, result, error);
}

bool TeamBuilderPlayerFileFormat::read(const QByteArray& bytes, const TeamEngines& engines, Team& team,
                                       QString* error) const {
    SkillTemplate skillTemplate;
    if (!readTeamBuilderPlayer(bytes, engines, skillTemplate, error))
        return false;
    team = Team{};
    team.count = 1;
    team.characters[0].skillTemplate = skillTemplate;
    return true;
}

std::optional<QByteArray> TeamBuilderPlayerFileFormat::write(const Team&, const TeamEngines&,
                                                             QString* error) const {
    if (error)
        *error =
            QStringLiteral("GW Team Builder player files cannot be written; save the team as a .gtb file.");
    return std::nullopt;
}

const TeamFileFormat& teamBuilderPlayerFormat() {
    static const TeamBuilderPlayerFileFormat format;
    return format;
}

} // namespace tessel
