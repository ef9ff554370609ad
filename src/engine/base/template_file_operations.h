#pragma once

#include "platform/message_service.h"
#include "platform/result.h"

#include <QString>
#include <QStringList>

// What the template browser does with the files of the Templates folder, as a
// file manager does: rename, make folders, move and copy files, delete them or
// send them to the trash. The widgets call these and speak to the user only
// through the message service they pass on.

namespace tessel {

inline const QString ForbiddenNameCharactersText =
    QStringLiteral("Following characters are not allowed in file names:\r\n\r\n"
                   "\\ / : * ? \" < > |\r\n\r\n"
                   "Additionally, Guild Wars can not load templates containing periods.");
inline const QString EmptyNameText = QStringLiteral("Please enter a name.");
inline const QString NameTakenText = QStringLiteral("There is a file with that name.");
inline const QString RenameFailedText = QStringLiteral("Error renaming file!");
inline const QString CreateFolderFailedText = QStringLiteral("Could not create the folder!");
// Failure texts of a transfer; %1 is the file name.
inline const QString HandleFileFailedText = QStringLiteral("Error handling file \u201C%1\u201D!");
inline const QString CopyFileFailedText = QStringLiteral("Error copying \u201C%1\u201D!");
inline const QString NoTrashText =
    QStringLiteral("There is no trash to move the files to. Do you want to delete them from your disk?");

// Files larger than this are not read into memory to be copied: their transfer fails.
inline constexpr qint64 MaxTransferFileSize = 64 * 1024 * 1024;

// Whether the name can be given to a template file or folder. It must hold more
// than blanks (so a file never becomes ".txt") and come through safeFileName
// unchanged. The failure is EmptyNameText or ForbiddenNameCharactersText. The
// save bar, the file-name bar, the new-folder bar and the tab rename all ask
// this one function.
Result<void> checkTemplateName(const QString& name);

// Gives the file a new name in its folder, keeping its extension (what follows
// the last "."); returns the new path. Nothing is ever replaced: a different
// file or folder of that name (a hard link to the file among them) refuses the
// rename with NameTakenText. A rename that only changes the case of the name
// works where the file system takes both names for the same file. Any other
// failure is RenameFailedText; a name the rules refuse gives their text.
Result<QString> renameTemplateFile(const QString& path, const QString& newBaseName);

// Makes the folder parent/name. A folder of that name that exists already is a
// failure too (CreateFolderFailedText), so nothing is merged unasked.
Result<void> createTemplateFolder(const QString& parent, const QString& name);

enum class TransferMode { Move, Copy };

struct TransferOptions {
    TransferMode mode = TransferMode::Copy;
    bool showSourceSize = false;                // the overwrite question shows the source's size
    QString failureText = HandleFileFailedText; // shown for each failed file, %1 = its name
};

struct TransferReport {
    QStringList transferred; // the sources that reached the target folder
    QStringList skipped;     // already there, or the user kept the existing file
    QStringList failed;      // each one reported through the message service
    bool cancelled = false;  // the user stopped the transfer at a name conflict
};

// Moves or copies the files, in order, into the target folder under their own
// names. A file that is already in the target folder is skipped without a word.
// When the target folder holds a file of that name, askOverwrite decides: Yes
// replaces it, No skips the file, Cancel ends the transfer. A copy is written
// atomically and gets the source's modification time. A move renames the file,
// which replaces an existing target in one step; between file systems it copies
// atomically and removes the source only once the copy is in place. A failure
// leaves the target as it was, shows the failure text for the file and goes on
// with the next one. Only regular files up to MaxTransferFileSize are copied.
TransferReport transferFiles(const QStringList& files, const QString& targetFolder,
                             const TransferOptions& options, MessageService& messages);

struct DeleteReport {
    QStringList deleted;
    QStringList failed;
};

// Deletes the files, or moves them to the desktop's trash. When the trash cannot
// take a file that could be deleted, the user is asked once (NoTrashText)
// whether to delete such files from the disk instead; on No they are left where
// they are and counted neither as deleted nor as failed. The files that could
// not be deleted are reported after all of them in one message.
DeleteReport deleteTemplateFiles(const QStringList& files, bool toTrash, MessageService& messages);

// The question to ask before deleteTemplateFiles: "“name”" (without its
// extension) for one file, "3 files" for several.
QString deleteQuestion(const QStringList& files, bool toTrash);

} // namespace tessel
