/*
 * Connects the .tesl extension to the TESL code: reading turns the file's ANSI bytes into text and
 * decodes it; writing encodes the team, joins its lines with CRLF plus one after the last and
 * converts back to ANSI. teslFormat hands out one shared instance.
 */
#include "engine/teams/tesl_format.h"

#include "engine/skills/skill_engine.h"
#include "engine/teams/tesl_code.h"
#include "platform/ansi_text.h"

namespace tessel {

QString TeslFileFormat::extension() const {
    return QStringLiteral(".tesl");
}

QString TeslFileFormat::description() const {
    return QStringLiteral("tessel\u00B2 Team Build");
}

Result<void> TeslFileFormat::read(const QByteArray& bytes, const TeamEngines& engines, Team& team) const {
    return decodeTeslCode(ansiToText(bytes), engines.skills.skills(), team);
}

Result<QByteArray> TeslFileFormat::write(const Team& team, const TeamEngines& engines) const {
    const std::optional<QStringList> lines = encodeTeslCode(team, engines.messages, engines.oldFormat);
    if (!lines)
        return Failure(QStringLiteral("The team holds a field that a TESL code cannot carry."));
    return textToAnsi(lines->join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

const TeamFileFormat& teslFormat() {
    static const TeslFileFormat format;
    return format;
}

} // namespace tessel
