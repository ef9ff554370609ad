/*
 * Reads a Team Builder player (.gpb) file into a skill template and offers it as a one-character
 * team through the team file format interface. readTeamBuilderPlayerXml parses the file into
 * names, and teamBuilderCharacterTemplate turns those names into ids. Writing is always refused
 * with a message.
 */
#include "engine/teams/team_builder_player.h"

#include "engine/skills/skill_template.h"
#include "engine/teams/team_builder_format.h"

namespace tessel {

Result<void> readTeamBuilderPlayer(const QByteArray& bytes, const TeamEngines& engines,
                                   SkillTemplate& result) {
    TeamBuilderCharacter character;
    // A parse failure returns before the template is touched.
    if (Result<void> read = readTeamBuilderPlayerXml(bytes, character); !read)
        return read;
    return teamBuilderCharacterTemplate(character, engines, result);
}

Result<void> TeamBuilderPlayerFileFormat::read(const QByteArray& bytes, const TeamEngines& engines,
                                               Team& team) const {
    SkillTemplate skillTemplate;
    if (Result<void> read = readTeamBuilderPlayer(bytes, engines, skillTemplate); !read)
        return read;
    // The team is replaced only after a successful read, so a failing file leaves it as it was; a
    // count of 1 makes the one character the whole team.
    team = Team{};
    team.count = 1;
    team.characters[0].skillTemplate = skillTemplate;
    return {};
}

Result<QByteArray> TeamBuilderPlayerFileFormat::write(const Team&, const TeamEngines&) const {
    return Failure(
        QStringLiteral("GW Team Builder player files cannot be written; save the team as a .gtb file."));
}

const TeamFileFormat& teamBuilderPlayerFormat() {
    // A function-local static is built on the first call, and that build is thread-safe in C++11.
    static const TeamBuilderPlayerFileFormat format;
    return format;
}

} // namespace tessel
