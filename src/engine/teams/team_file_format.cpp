#include "engine/teams/team_file_format.h"

#include "engine/teams/myteammanager_format.h"
#include "engine/teams/team_builder_format.h"
#include "engine/teams/team_builder_player.h"
#include "engine/teams/tesl_format.h"
#include "platform/atomic_file.h"

#include <QFile>

namespace tessel {

namespace {

// Team files are a few kilobytes: the largest TESL code a team can make is
// about 56 kB (twelve characters with the longest fields). Anything larger
// than this is no team file and is not read at all.
constexpr qint64 MaxTeamFileMegabytes = 1;
constexpr qint64 MaxTeamFileSize = MaxTeamFileMegabytes * 1024 * 1024;

} // namespace

const std::vector<const TeamFileFormat*>& teamFileFormats() {
    static const std::vector<const TeamFileFormat*> formats = {
        &teslFormat(), &teamBuilderTeamFormat(), &teamBuilderPlayerFormat(), &myTeammanagerFormat(),
        // The Team Builder (.gtb, .gpb) and MyTeammanager (.myt) formats follow here.
    };
    return formats;
}

const TeamFileFormat* teamFileFormatFor(const QString& path) {
    for (const TeamFileFormat* format : teamFileFormats()) {
        if (path.endsWith(format->extension(), Qt::CaseSensitive))
            return format;
    }
    return nullptr;
}

Result<void> loadTeamFile(const QString& path, const TeamEngines& engines, Team& team) {
    const TeamFileFormat* format = teamFileFormatFor(path);
    if (!format) {
        return Failure(QStringLiteral("%1 is no team file.").arg(path));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return Failure(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    }
    if (file.size() > MaxTeamFileSize) {
        return Failure(QStringLiteral("%1 is larger than %2 MB, too large for a team file.")
                           .arg(path)
                           .arg(MaxTeamFileMegabytes));
    }
    const QByteArray bytes = file.read(MaxTeamFileSize);
    Team loaded;
    if (const Result<void> read = format->read(bytes, engines, loaded); !read)
        return Failure(QStringLiteral("%1: %2").arg(path, read.error()));
    team = std::move(loaded);
    return {};
}

Result<void> saveTeamFile(const QString& path, const Team& team, bool keepAssignments,
                          const TeamEngines& engines) {
    const TeamFileFormat* format = teamFileFormatFor(path);
    if (!format || !format->canWrite())
        return Failure(QStringLiteral("Teams cannot be saved as %1.").arg(path));
    Team copy = team;
    if (!keepAssignments) {
        for (TeamCharacter& character : copy.characters)
            character.assignmentField.truncate(BonusBlockLength);
    }
    const Result<QByteArray> bytes = format->write(copy, engines);
    if (!bytes)
        return Failure(bytes.error());
    return writeFileAtomically(path, *bytes);
}

} // namespace tessel
