#pragma once

#include "engine/teams/team_file_format.h"

namespace tessel {

// The program's own team file: the TESL code text followed by CR LF, in
// Windows-1252 so that files made on Windows open unchanged.
class TeslFileFormat final : public TeamFileFormat {
public:
    QString extension() const override;
    QString description() const override;
    Result<void> read(const QByteArray& bytes, const TeamEngines& engines, Team& team) const override;
    Result<QByteArray> write(const Team& team, const TeamEngines& engines) const override;
};

// The one instance the format list holds.
const TeamFileFormat& teslFormat();

} // namespace tessel
