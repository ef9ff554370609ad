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

// make-team OUT --character "NAME|DESCRIPTION|SKILL|EQUIPMENT|SET2|SET3|SET4[|ASSIGNEE]" ...:
// a team file of 1 to 12 characters in the format of OUT's extension. Any field
// may be empty; "\|" is a "|" inside a field and "\\" a "\". Codes are
// checked with the engine's decoders, and the team is written only when the
// format keeps every field given (a .gtb file holds no names, attribute ranks or
// equipment, a .myt file no names or equipment).
int makeTeamCommand(CliContext& context);

// export KIND FILE: names, attributes, wiki, forum or equipment text of a team
// file, a template file or a code.
int exportCommand(CliContext& context);

} // namespace tessel::cli
