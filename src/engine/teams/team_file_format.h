#pragma once

#include "engine/teams/team.h"
#include "platform/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tessel {

class AttributeTable;
class MessageService;
class SkillEngine;
struct ItemDatabase;

// What reading and writing team files needs of the engines.
struct TeamEngines {
    const SkillEngine& skills; // skill table and Team Builder name lists
    const ItemDatabase& items; // equipment codes, professions
    const AttributeTable& attributes;
    MessageService& messages; // the formats' warnings and questions
    bool oldFormat = false;   // write codes with the old header
};

// One team file format (.tesl, .gtb, .myt; .gpb holds one player). The open and
// save commands, the browser and the command-line tool all go through here
// instead of looking at extensions themselves.
class TeamFileFormat {
public:
    virtual ~TeamFileFormat() = default;

    // The extension with its dot, as written (".tesl").
    virtual QString extension() const = 0;
    // A name for file dialogs ("tessel² Team Build").
    virtual QString description() const = 0;
    virtual bool canWrite() const { return true; }

    // Reads a file's bytes into the team. Every character is reset before it
    // is read. Fails with a message when the bytes are no such file.
    virtual Result<void> read(const QByteArray& bytes, const TeamEngines& engines, Team& team) const = 0;
    // The bytes of the file; a failure when the team cannot be written in this
    // format. What the format cannot hold is reported through the engines'
    // message service, as the format's warnings say.
    virtual Result<QByteArray> write(const Team& team, const TeamEngines& engines) const = 0;
};

// Every format, and the one a path's extension names (case-sensitive, as the
// formats are registered), or nullptr.
const std::vector<const TeamFileFormat*>& teamFileFormats();
const TeamFileFormat* teamFileFormatFor(const QString& path);

// Reads a team file by its extension. False for an unknown extension, an
// unreadable file, a file larger than 1 MB (never read) or bytes the format
// rejects; the team is then unchanged and error names the file once.
Result<void> loadTeamFile(const QString& path, const TeamEngines& engines, Team& team);

// Writes a copy of the team (assignees cut when keepAssignments is false) by
// the path's extension, atomically (writeFileAtomically). Fails, with nothing
// written, for an unknown extension, a team the format cannot hold or a file
// that cannot be written.
Result<void> saveTeamFile(const QString& path, const Team& team, bool keepAssignments,
                          const TeamEngines& engines);

} // namespace tessel
