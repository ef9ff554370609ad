#pragma once

#include "app/cli/cli_context.h"

#include <QString>
#include <optional>

namespace tessel::cli {

// encode-equipment SLOT=ITEM[:COLOR][:MOD,MOD,...] ... [--old-format]
// SLOT is the code slot 0 to 6 or its name (weapon, offhand, chest, legs, head,
// feet, hands); COLOR 2 to 9 (9 gray when left out or empty); MODs are upgrade
// ids. Prints the equipment code.
int encodeEquipmentCommand(CliContext& context);

// The part of `decode` for equipment codes: nothing when the text is not an
// equipment code (so the caller can try other kinds), else prints the template
// (as one JSON object with json) and gives the exit status.
std::optional<int> decodeEquipmentCode(CliContext& context, const QString& code, bool json);

} // namespace tessel::cli
