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

bool TeslFileFormat::read(const QByteArray& bytes, const TeamEngines& engines, TBank& team,
                          QString* error) const {
    return DecodeTeslCode(AnsiToText(bytes), engines.skills.skills(), team, error);
}

std::optional<QByteArray> TeslFileFormat::write(const TBank& team, const TeamEngines& engines,
                                                QString* error) const {
    const std::optional<QStringList> lines = EncodeTeslCode(team, engines.messages, engines.oldFormat);
    if (!lines) {
        if (error)
            *error = QStringLiteral("The team holds a field that a TESL code cannot carry.");
        return std::nullopt;
    }
    return TextToAnsi(lines->join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

const TeamFileFormat& TeslFormat() {
    static const TeslFileFormat format;
    return format;
}

} // namespace tessel
