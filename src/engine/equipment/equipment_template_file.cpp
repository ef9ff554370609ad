/*
 * Reads and writes equipment template files by joining the shared template-file reader and writer
 * with the equipment code's decoder and encoder.
 */
#include "engine/equipment/equipment_template_file.h"

#include "engine/base/template_file.h"
#include "engine/equipment/equipment_template.h"

namespace tessel {

bool readEquipTemplateFile(const QString& path, EquipmentTemplate& result) {
    const std::optional<QString> code = readTemplateFile(path);
    // Decoding runs only when a code was read. decodeEquipTemplate leaves the result unchanged
    // when it fails.
    return code && decodeEquipTemplate(*code, result);
}

Result<void> writeEquipTemplateFile(const QString& path, const EquipmentTemplate& equipment, bool oldFormat) {
    return writeTemplateFile(path, equipTemplateCode(equipment, oldFormat));
}

} // namespace tessel
