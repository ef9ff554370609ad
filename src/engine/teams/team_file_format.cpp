#include "engine/teams/team_file_format.h"

#include "engine/teams/myteammanager_format.h"
#include "engine/teams/team_builder_format.h"
#include "engine/teams/team_builder_player.h"
#include "engine/teams/tesl_format.h"

#include <QFile>
#include <QSaveFile>

namespace tessel {

namespace {

// Team files are a few kilobytes; anything far larger is no team file.
constexpr qint64 MaxTeamFileSize = 16 * 1024 * 1024;

void Fail(QString* error, const QString& reason) {
    if (error)
        *error = reason;
}

} // namespace

const std::vector<const TeamFileFormat*>& TeamFileFormats() {
    static const std::vector<const TeamFileFormat*> formats = {
        &TeslFormat(), &TeamBuilderTeamFormat(), &TeamBuilderPlayerFormat(), &MyTeammanagerFormat(),
        // The Team Builder (.gtb, .gpb) and MyTeammanager (.myt) formats follow here.
    };
    return formats;
}

const TeamFileFormat* TeamFileFormatFor(const QString& path) {
    for (const TeamFileFormat* format : TeamFileFormats()) {
        if (path.endsWith(format->extension(), Qt::CaseSensitive))
            return format;
    }
    return nullptr;
}

bool LoadTeamFile(const QString& path, const TeamEngines& engines, TBank& team, QString* error) {
    const TeamFileFormat* format = TeamFileFormatFor(path);
    if (!format) {
        Fail(error, QStringLiteral("%1 is no team file.").arg(path));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Fail(error, QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
        return false;
    }
    if (file.size() > MaxTeamFileSize) {
        Fail(error, QStringLiteral("%1 is too large for a team file.").arg(path));
        return false;
    }
    const QByteArray bytes = file.readAll();
    TBank loaded;
    if (!format->read(bytes, engines, loaded, error))
        return false;
    team = std::move(loaded);
    return true;
}

bool SaveTeamFile(const QString& path, const TBank& team, bool keepAssignments, const TeamEngines& engines,
                  QString* error) {
    const TeamFileFormat* format = TeamFileFormatFor(path);
    if (!format || !format->canWrite()) {
        Fail(error, QStringLiteral("Teams cannot be saved as %1.").arg(path));
        return false;
    }
    TBank copy = team;
    if (!keepAssignments) {
        for (TCharakter& character : copy.Characters)
            character.AssignmentField.truncate(BonusBlockLength);
    }
    const std::optional<QByteArray> bytes = format->write(copy, engines, error);
    if (!bytes)
        return false;

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit()) {
        Fail(error, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

} // namespace tessel
