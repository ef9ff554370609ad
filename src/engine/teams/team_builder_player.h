#pragma once

#include "engine/teams/team_file_format.h"

#include <QByteArray>
#include <QString>

namespace tessel {

struct SkillTemplate;

// Reads a Team Builder player file (.gpb, versions 1.0 and 1.1) into a fresh
// skill template: professions and skill bar, nothing else. False, with the
// template as it was, when the bytes are no player file or name an unknown
// primary profession (a blank player names none).
Result<void> readTeamBuilderPlayer(const QByteArray& bytes, const TeamEngines& engines,
                                   SkillTemplate& result);

// ".gpb" behind the team file format interface: a team of the one character,
// for tools that treat every file alike. It cannot be written.
class TeamBuilderPlayerFileFormat final : public TeamFileFormat {
public:
    QString extension() const override { return QStringLiteral(".gpb"); }
    QString description() const override { return QStringLiteral("GW Team Builder Player"); }
    bool canWrite() const override { return false; }
    Result<void> read(const QByteArray& bytes, const TeamEngines& engines, Team& team) const override;
    Result<QByteArray> write(const Team& team, const TeamEngines& engines) const override;
};

// The one instance the format list holds.
const TeamFileFormat& teamBuilderPlayerFormat();

} // namespace tessel
