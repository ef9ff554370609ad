#pragma once

#include "engine/teams/team_file_format.h"

#include <QByteArray>
#include <QString>

namespace tessel {

inline const QString MyTeammanagerExportCaption = QStringLiteral("Template List Export");
inline const QString MyTeammanagerExportText = QStringLiteral(
    "The MyTeammanager file format can only store skills and professions. tessel² will also store attribute "
    "ranks which is ignored by MyTeammanager and removed upon saving. Names, comments, assignments and "
    "equipment templates are not saved.");

// Reads a .myt file (one skill template code a line, an empty line for a free
// slot): each line of more than 3 characters that decodes becomes the next
// character, up to the 12 a team holds; the file is not read past the twelfth
// code. Lines that are no code (other text) are passed over. Every character is
// reset first. Fails, with the team as it was, when no line holds a code, or
// when a line of template alphabet characters does not decode ("Character 3:
// ..." and the reason).
Result<void> readMyTeammanagerTeam(const QByteArray& bytes, const TeamEngines& engines, Team& team);

// The .myt file of the team: 12 lines, the skill code of each character (with
// its attribute ranks), then empty lines. Tells through the message service
// what the format loses.
QByteArray writeMyTeammanagerTeam(const Team& team, const TeamEngines& engines);

// ".myt" behind the team file format interface.
class MyTeammanagerFileFormat final : public TeamFileFormat {
public:
    QString extension() const override { return QStringLiteral(".myt"); }
    QString description() const override { return QStringLiteral("MyTeammanager Team"); }
    Result<void> read(const QByteArray& bytes, const TeamEngines& engines, Team& team) const override;
    Result<QByteArray> write(const Team& team, const TeamEngines& engines) const override;
};

// The one instance the format list holds.
const TeamFileFormat& myTeammanagerFormat();

} // namespace tessel
