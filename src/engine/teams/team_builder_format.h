#pragma once

#include "engine/teams/team_file_format.h"

#include <QByteArray>
#include <QString>
#include <array>

namespace tessel {

inline const QString TeamBuilderExportCaption = QStringLiteral("XML Export");
inline const QString TeamBuilderExportText = QStringLiteral(
    "The Team Builder file format can only store skills and professions. Names, attributes, comments, "
    "assignments and equipment templates are not saved. Additionally, all Luxon skills are converted to "
    "Kurzick skills.");
inline const QString TeamBuilderTooManyText =
    QStringLiteral("The Team Builder file format does not support more than 8 characters. Only the first 8 "
                   "characters are saved.");

// One character of a Team Builder file, as the file names it.
struct TeamBuilderCharacter {
    // A blank placeholder; so is every character the file does not set up.
    bool blanked = true;
    QString primaryName;
    QString secondaryName;
    std::array<QString, 8> skillNames; // empty for an empty slot
};

// A Team Builder team as read from a file.
struct TeamBuilderFile {
    static constexpr int MaxCharacters = 8;
    std::array<TeamBuilderCharacter, MaxCharacters> characters{};
};

// Reads the XML of a Team Builder team file (versions 1.0 and 1.1): every
// player build in order, each skill element one slot whether written
// <skill/>, <skill></skill> or with a name. Version 1.0 names are reduced to
// their lower-case letters a to z. False when the text holds no gwteambuild
// element or ends inside markup.
Result<void> readTeamBuilderXml(const QByteArray& bytes, TeamBuilderFile& file);

// Reads the XML of a Team Builder player file: its first player build, each
// skill element one slot, version 1.0 names reduced as above. False when the
// text holds no gwplayerbuild element or ends inside markup.
Result<void> readTeamBuilderPlayerXml(const QByteArray& bytes, TeamBuilderCharacter& character);

// The skill template of a Team Builder character: professions by their Team
// Builder names (a secondary equal to the primary or unknown becomes 0), skills
// by theirs (a name ending in "pvp" is looked up without it; an unknown name
// is an empty slot). False when the primary profession is unknown.
Result<void> teamBuilderCharacterTemplate(const TeamBuilderCharacter& character, const TeamEngines& engines,
                                          SkillTemplate& result);

// Reads a .gtb file into the team: each character that is not blank in order,
// with its professions and skill bar; a team of fewer than 4 is filled up with
// fresh templates. Every character is reset first. False, with the team as it
// was, when the file is none or names an unknown primary profession.
Result<void> readTeamBuilderTeam(const QByteArray& bytes, const TeamEngines& engines, Team& team);

// The .gtb file of the team: UTF-8, version 1.1, always 8 player builds (the
// ones above the team's count blanked). Tells through the message service what
// the format loses.
QByteArray writeTeamBuilderTeam(const Team& team, const TeamEngines& engines);

// ".gtb" behind the team file format interface.
class TeamBuilderTeamFileFormat final : public TeamFileFormat {
public:
    QString extension() const override { return QStringLiteral(".gtb"); }
    QString description() const override { return QStringLiteral("GW Team Builder Team"); }
    Result<void> read(const QByteArray& bytes, const TeamEngines& engines, Team& team) const override;
    Result<QByteArray> write(const Team& team, const TeamEngines& engines) const override;
};

// The one instance the format list holds.
const TeamFileFormat& teamBuilderTeamFormat();

} // namespace tessel
