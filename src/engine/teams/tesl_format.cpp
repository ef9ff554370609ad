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

bool TeslFileFormat::read(const QByteArray& bytes, const TeamEngines& engines, Team& team,
                          QString* error) const {
    return decodeTeslCode(ansiToText(bytes), engines.skills.skills(), team, error);
}

std::optional<QByteArray> TeslFileFormat::write(const Team& team, const TeamEngines& engines,
                                                QString* error) const {
    const std::optional<QStringList> lines = encodeTeslCode(team, engines.messages, engines.oldFormat);
    if (!lines) {
        if (error)
            *error = QStringLiteral("The team holds a field that a TESL code cannot carry.");
        return std::nullopt;
    }
    return textToAnsi(lines->join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

const TeamFileFormat& teslFormat() {
    static const TeslFileFormat format;
    return format;
}

} // namespace tessel
