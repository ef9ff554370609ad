#include "app/cli/cli_context.h"

namespace tessel::cli {

int CliContext::badInput(const QString& message) const {
    err << "tessel-cli: " << message << "\n";
    err.flush();
    return 2;
}

} // namespace tessel::cli
