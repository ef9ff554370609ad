#pragma once

#include "app/cli/cli_context.h"

namespace tessel::cli {

// import-skilldata DIR [--facts-only] [--out FOLDER]: makes the six skill
// databases from a copy of the gw-skilldata set, with its descriptions unless
// --facts-only, into the writable skilldata folder or FOLDER.
int importSkilldataCommand(CliContext& context);

} // namespace tessel::cli
