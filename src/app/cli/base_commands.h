#pragma once

#include "app/cli/cli_context.h"

namespace tessel::cli {

// version: the program's and the data libraries' versions.
int versionCommand(CliContext& context);
// attributes: the attributes of the data library.
int attributesCommand(CliContext& context);

} // namespace tessel::cli
