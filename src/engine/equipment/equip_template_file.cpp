/*
 * Reads and writes equipment template files: reading turns the file's code into a template through
 * DecodeEquipTemplate, and writing turns the template into a code through EquipTemplateCode before
 * WriteTemplateFile stores it.
 */
#include "engine/equipment/equip_template_file.h"

#include "engine/base/template_file.h"
#include "engine/equipment/equip_template.h"

namespace tessel {

bool ReadEquipTemplateFile(const QString& path, TEquipTemplate& result) {
    const std::optional<QString> code = ReadTemplateFile(path);
    // False when the file yields no code or the code has neither header; on a decode failure the
    // template is left untouched.
    return code && DecodeEquipTemplate(*code, result);
}

bool WriteEquipTemplateFile(const QString& path, const TEquipTemplate& equipment, bool oldFormat,
                            QString* error) {
    return WriteTemplateFile(path, EquipTemplateCode(equipment, oldFormat), error);
}

} // namespace tessel
