#pragma once

#include "platform/result.h"

#include <QString>
#include <optional>

namespace tessel {

// A template file holds one short line; anything larger is not one, and only
// this much of a file is ever read.
inline constexpr qint64 MaxTemplateFileSize = 64 * 1024;

// Template files (skill and equipment templates in the game's Templates
// folder): the code is the file's first line; whatever follows is ignored.
// Nothing when the file cannot be read.
std::optional<QString> readTemplateFile(const QString& path);

// Writes the code as the file's only line, followed by CR LF, atomically
// (writeFileAtomically): a failed write leaves the old file as it was.
Result<void> writeTemplateFile(const QString& path, const QString& code);

} // namespace tessel
