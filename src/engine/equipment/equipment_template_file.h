#pragma once

// Equipment template files: text files of the game's Templates\Equipment
// folder whose first line is the code (engine/base/template_file.h reads and
// writes them).

#include "platform/result.h"

#include <QString>

namespace tessel {

struct EquipmentTemplate;

// Decodes the file's first line. False when the file cannot be read or its first
// line is no equipment code; the template is then left as it was.
bool readEquipTemplateFile(const QString& path, EquipmentTemplate& result);

// Writes the template's code (new header, or the old one with oldFormat)
// followed by CR LF, atomically: a failed write leaves the old file as it was
// and says why.
Result<void> writeEquipTemplateFile(const QString& path, const EquipmentTemplate& equipment, bool oldFormat);

} // namespace tessel
