#include "engine/teams/team_builder_player.h"

#include "engine/skills/skill_template.h"
#include "engine/teams/team_builder_format.h"

namespace tessel {

bool ReadTeamBuilderPlayer(const QByteArray& bytes, const TeamEngines& engines, TSkillTemplate& result,
                           QString* error) {
    TTBCharakter character;
    if (!ReadTeamBuilderPlayerXml(bytes, character, error))
        return false;
    return TeamBuilderCharacterTemplate(character, engines, result, error);
}

bool TeamBuilderPlayerFileFormat::read(const QByteArray& bytes, const TeamEngines& engines, TBank& team,
                                       QString* error) const {
    TSkillTemplate skillTemplate;
    if (!ReadTeamBuilderPlayer(bytes, engines, skillTemplate, error))
        return false;
    team = TBank{};
    team.Count = 1;
    team.Characters[0].SkillTemplate = skillTemplate;
    return true;
}

std::optional<QByteArray> TeamBuilderPlayerFileFormat::write(const TBank&, const TeamEngines&,
                                                             QString* error) const {
    if (error)
        *error =
            QStringLiteral("GW Team Builder player files cannot be written; save the team as a .gtb file.");
    return std::nullopt;
}

const TeamFileFormat& TeamBuilderPlayerFormat() {
    static const TeamBuilderPlayerFileFormat format;
    return format;
}

} // namespace tessel
