#pragma once

#include "app/cli/cli_context.h"

#include <optional>

namespace tessel::cli {

// The part of `decode` for teams: nothing when the argument is neither a team
// file (.tesl, .gtb, .gpb, .myt) nor TESL code text, else prints the team (one
// JSON object with json) and gives the exit status.
std::optional<int> decodeTeam(CliContext& context, const QString& argument, const QString& database,
                              bool json);

// convert IN OUT: a team file into another format, by the extensions.
int convertCommand(CliContext& context);

// export KIND FILE: names, attributes, wiki, forum or equipment text of a team
// file, a template file or a code.
int exportCommand(CliContext& context);

} // namespace tessel::cli
