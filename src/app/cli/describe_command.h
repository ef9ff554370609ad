#pragma once

#include "app/cli/cli_context.h"

namespace tessel::cli {

// describe SKILL_ID --rank R [--title-rank T] [--primary P [--primary-rank R]] [--db NAME]:
// the skill's description at the ranks, as plain text, and its figures
int describeCommand(CliContext& context);

} // namespace tessel::cli
