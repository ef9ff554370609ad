#pragma once

#include "platform/result.h"

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tessel {

struct AtomicWriteOptions {
    // The mode of a file that does not exist yet. Unset: read and write for
    // everybody less the process's umask, as any new file. An existing file
    // always keeps its own mode.
    std::optional<QFileDevice::Permissions> newFilePermissions;

    static AtomicWriteOptions ownerOnly() { return {QFileDevice::ReadOwner | QFileDevice::WriteOwner}; }
};

// Files written all or nothing. Each file's bytes go to a temporary file with a
// unique name in the target's own folder, are written in full and synced to
// the disk; only then does a rename put them in the target's place. Every step
// is checked: when one fails, the targets are as they were, no temporary file
// is left behind, and the failure says "Cannot write <path>: <the system's
// reason>" (the path once; callers add no path of their own).
//
// A target that is a symbolic link is written through the link. A replaced
// file keeps its mode (and, where the process may, its owner); a target that
// exists but is not writable for the process is not replaced.
class AtomicFileBatch {
public:
    AtomicFileBatch() = default;
    AtomicFileBatch(const AtomicFileBatch&) = delete;
    AtomicFileBatch& operator=(const AtomicFileBatch&) = delete;
    // Discards what was prepared and not committed.
    ~AtomicFileBatch();

    // Writes the bytes meant for path to their temporary file. On failure the
    // batch is discarded as a whole.
    Result<void> add(const QString& path, const QByteArray& bytes, const AtomicWriteOptions& options = {});

    // Puts every prepared file in its target's place. When one of them cannot
    // be put there, the targets replaced before it get their old contents back
    // (or are removed again when they are new), so a failed commit changes
    // nothing.
    Result<void> commit();

    // The targets as they were named, in the order they were added.
    QStringList paths() const;

private:
    struct Entry {
        QString path;            // as the caller named it
        QString target;          // where the file goes (links resolved)
        QString temporary;       // the prepared file
        QString backup;          // a link to the old file while committing
        bool committing = false; // put in place by the commit under way
    };
    void discard();

    std::vector<Entry> entries_;
};

// One file, all or nothing: see AtomicFileBatch.
Result<void> writeFileAtomically(const QString& path, const QByteArray& bytes,
                                 const AtomicWriteOptions& options = {});

} // namespace tessel
