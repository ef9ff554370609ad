#include "engine/teams/myteammanager_format.h"

#include "engine/skills/skill_engine.h"
#include "engine/skills/skill_template.h"
#include "platform/ansi_text.h"
#include "platform/message_service.h"

#include <QStringList>
#include <algorithm>

namespace tessel {

bool ReadMyTeammanagerTeam(const QByteArray& bytes, const TeamEngines& engines, TBank& team, QString* error) {
    // A byte order mark an editor may have put in front is no part of the first code.
    const QByteArrayView text = bytes.startsWith("\xEF\xBB\xBF") ? QByteArrayView(bytes).sliced(3) : bytes;
    TBank read;
    for (const QString& line : SplitTextLines(AnsiToText(text))) {
        if (read.Count == TBank::MaxCharacters)
            break;
        const QString code = line.trimmed();
        TSkillTemplate skillTemplate;
        if (code.size() <= 3 || !DecodeSkillTemplate(code, engines.skills.skills(), skillTemplate))
            continue;
        read.Characters[static_cast<std::size_t>(read.Count++)].SkillTemplate = skillTemplate;
    }
    if (read.Count == 0) {
        if (error)
            *error = QStringLiteral("The file holds no skill template code.");
        return false;
    }
    team = std::move(read);
    return true;
}

QByteArray WriteMyTeammanagerTeam(const TBank& team, const TeamEngines& engines) {
    engines.messages.ShowMessageBox(MyTeammanagerExportText, MyTeammanagerExportCaption, MessageButtons::Ok);
    const int count = std::clamp(team.Count, 0, TBank::MaxCharacters);
    QByteArray file;
    for (int i = 0; i < TBank::MaxCharacters; ++i) {
        if (i < count)
            file += SkillTemplateCode(team.Characters[static_cast<std::size_t>(i)].SkillTemplate,
                                      engines.oldFormat)
                        .toLatin1();
        file += "\r\n";
    }
    return file;
}

bool MyTeammanagerFileFormat::read(const QByteArray& bytes, const TeamEngines& engines, TBank& team,
                                   QString* error) const {
    return ReadMyTeammanagerTeam(bytes, engines, team, error);
}

std::optional<QByteArray> MyTeammanagerFileFormat::write(const TBank& team, const TeamEngines& engines,
                                                         QString*) const {
    return WriteMyTeammanagerTeam(team, engines);
}

const TeamFileFormat& MyTeammanagerFormat() {
    static const MyTeammanagerFileFormat format;
    return format;
}

} // namespace tessel
