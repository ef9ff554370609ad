#include "engine/teams/myteammanager_format.h"

#include "engine/base/template_bits.h"
#include "engine/skills/skill_engine.h"
#include "engine/skills/skill_template.h"
#include "platform/ansi_text.h"
#include "platform/message_service.h"

#include <QStringList>
#include <algorithm>

namespace tessel {

namespace {

// Whether the text is made of template alphabet characters only: a line that
// means to be a code, so a fault in it is reported instead of passed over.
bool looksLikeCode(QStringView text) {
    for (const QChar c : text) {
        if (templateCharValue(c.unicode()) < 0)
            return false;
    }
    return true;
}

} // namespace

Result<void> readMyTeammanagerTeam(const QByteArray& bytes, const TeamEngines& engines, Team& team) {
    // A byte order mark an editor may have put in front is no part of the first code.
    const QByteArrayView text = bytes.startsWith("\xEF\xBB\xBF") ? QByteArrayView(bytes).sliced(3) : bytes;
    Team read;
    // Line by line (CR LF, LF or a lone CR), and no further than the twelfth
    // code: the rest of the file is never looked at.
    qsizetype start = 0;
    while (start < text.size() && read.count < Team::MaxCharacters) {
        qsizetype end = start;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        const QString code = ansiToText(text.sliced(start, end - start)).trimmed();
        start = end + (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
        if (code.size() <= 3)
            continue;
        SkillTemplate skillTemplate;
        if (const Result<void> decoded = decodeSkillTemplate(code, engines.skills.skills(), skillTemplate);
            !decoded) {
            if (!looksLikeCode(code))
                continue;
            return Failure(QStringLiteral("Character %1: %2").arg(read.count + 1).arg(decoded.error()));
        }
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
