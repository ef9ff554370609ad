#pragma once

#include "app/cli/cli_context.h"

namespace tessel::cli {

// decode CODE_OR_FILE [--db NAME] [--json]
int decodeCommand(CliContext& context);
// encode --primary P --secondary S --attr ID=RANK ... --skills A,B,... [--old-format]
int encodeCommand(CliContext& context);
// points ID=RANK ...: the attribute points the ranks cost and whether they fit the budget
int pointsCommand(CliContext& context);
// validate-db FILE
int validateDatabaseCommand(CliContext& context);

} // namespace tessel::cli
