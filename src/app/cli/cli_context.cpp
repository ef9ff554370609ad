#include "app/cli/cli_context.h"

#include "engine/base/template_file.h"

#include <QFileInfo>

namespace tessel::cli {

int CliContext::badInput(const QString& message) const {
    err << "tessel-cli: " << message << "\n";
    err.flush();
    return 2;
}

QString codeFromArgument(const QString& argument) {
    if (QFileInfo(argument).isFile())
        return readTemplateFile(argument).value_or(QString()).trimmed();
    return argument.trimmed();
}

} // namespace tessel::cli
