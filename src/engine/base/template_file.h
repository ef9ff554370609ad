#pragma once

#include <QString>
#include <optional>

namespace tessel {

// Template files (skill and equipment templates in the game's Templates
// folder): the code is the file's first line; whatever follows is ignored.
// Nothing when the file cannot be read.
std::optional<QString> readTemplateFile(const QString& path);

// Writes the code as the file's only line, followed by CR LF, atomically: a
// failed write leaves the old file as it was.
bool writeTemplateFile(const QString& path, const QString& code, QString* error);

} // namespace tessel
