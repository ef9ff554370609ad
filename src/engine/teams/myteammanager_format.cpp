#include "engine/teams/myteammanager_format.h"

#include "engine/skills/skill_engine.h"
#include "engine/skills/skill_template.h"
#include "platform/ansi_text.h"
#include "platform/message_service.h"

#include <QStringList>
#include <algorithm>

namespace tessel {

Result<void> readMyTeammanagerTeam(const QByteArray& bytes, const TeamEngines& engines, Team& team) {
    // A byte order mark an editor may have put in front is no part of the first code.
    const QByteArrayView text = bytes.startsWith("\xEF\xBB\xBF") ? QByteArrayView(bytes).sliced(3) : bytes;
    Team read;
    for (const QString& line : splitTextLines(ansiToText(text))) {
        if (read.count == Team::MaxCharacters)
            break;
        const QString code = line.trimmed();
        SkillTemplate skillTemplate;
        if (code.size() <= 3 || !decodeSkillTemplate(code, engines.skills.skills(), skillTemplate))
            continue;
        read.characters[static_cast<std::size_t>(read.count++)].skillTemplate = skillTemplate;
    }
    if (read.count == 0)
        return Failure(QStringLiteral("The file holds no skill template code."));
    team = std::move(read);
    return {};
}

QByteArray writeMyTeammanagerTeam(const Team& team, const TeamEngines& engines) {
    engines.messages.showMessageBox(MyTeammanagerExportText, MyTeammanagerExportCaption, MessageButtons::Ok);
    const int count = std::clamp(team.count, 0, Team::MaxCharacters);
    QByteArray file;
    for (int i = 0; i < Team::MaxCharacters; ++i) {
        if (i < count)
            file += skillTemplateCode(team.characters[static_cast<std::size_t>(i)].skillTemplate,
                                      engines.oldFormat)
                        .toLatin1();
        file += "\r\n";
    }
    return file;
}

Result<void> MyTeammanagerFileFormat::read(const QByteArray& bytes, const TeamEngines& engines,
                                           Team& team) const {
    return readMyTeammanagerTeam(bytes, engines, team);
}

Result<QByteArray> MyTeammanagerFileFormat::write(const Team& team, const TeamEngines& engines) const {
    return writeMyTeammanagerTeam(team, engines);
}

const TeamFileFormat& myTeammanagerFormat() {
    static const MyTeammanagerFileFormat format;
    return format;
}

} // namespace tessel
