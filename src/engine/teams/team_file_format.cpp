#include "engine/teams/team_file_format.h"

#include "engine/teams/myteammanager_format.h"
#include "engine/teams/team_builder_format.h"
#include "engine/teams/team_builder_player.h"
#include "engine/teams/tesl_format.h"

#include <QFile>
#include <QSaveFile>

namespace tessel {

namespace {

// Team files are a few kilobytes: the largest TESL code a team can make is
// about 56 kB (twelve characters with the longest fields). Anything larger
// than this is no team file and is not read at all.
constexpr qint64 MaxTeamFileMegabytes = 1;
constexpr qint64 MaxTeamFileSize = MaxTeamFileMegabytes * 1024 * 1024;

void fail(QString* error, const QString& reason) {
    if (error)
        *error = reason;
}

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

bool loadTeamFile(const QString& path, const TeamEngines& engines, Team& team, QString* error) {
    const TeamFileFormat* format = teamFileFormatFor(path);
    if (!format) {
        fail(error, QStringLiteral("%1 is no team file.").arg(path));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(error, QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
        return false;
    }
    if (file.size() > MaxTeamFileSize) {
        fail(error, QStringLiteral("%1 is larger than %2 MB, too large for a team file.")
                        .arg(path)
                        .arg(MaxTeamFileMegabytes));
        return false;
    }
    const QByteArray bytes = file.read(MaxTeamFileSize);
    Team loaded;
    QString reason;
    if (!format->read(bytes, engines, loaded, &reason)) {
        fail(error, QStringLiteral("%1: %2").arg(path, reason));
        return false;
    }
    team = std::move(loaded);
    return true;
}

bool saveTeamFile(const QString& path, const Team& team, bool keepAssignments, const TeamEngines& engines,
                  QString* error) {
    const TeamFileFormat* format = teamFileFormatFor(path);
    if (!format || !format->canWrite()) {
        fail(error, QStringLiteral("Teams cannot be saved as %1.").arg(path));
        return false;
    }
    Team copy = team;
    if (!keepAssignments) {
        for (TeamCharacter& character : copy.characters)
            character.assignmentField.truncate(BonusBlockLength);
    }
    const std::optional<QByteArray> bytes = format->write(copy, engines, error);
    if (!bytes)
        return false;

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit()) {
        fail(error, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

} // namespace tessel
