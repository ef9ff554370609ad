/*
 * Helpers shared by the commands: reporting bad input with exit status 2, reading a code from an
 * argument that may name a template file, and wording why an argument could be used neither as a
 * code nor as a file.
 */
#include "app/cli/cli_context.h"

#include "app/cli/terminal_text.h"
#include "engine/base/template_file.h"

#include <QFileInfo>

namespace tessel::cli {

// Flushed at once, so the message reaches stderr before the command returns its status.
int CliContext::badInput(const QString& message) const {
    err << "tessel-cli: " << message << "\n";
    err.flush();
    return 2;
}

QString codeFromArgument(const QString& argument) {
    // When readTemplateFile gives nothing, the result is an empty code, not an error message.
    if (QFileInfo(argument).isFile())
        return readTemplateFile(argument).value_or(QString()).trimmed();
    return argument.trimmed();
}

QString fileProblem(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir())
        return QStringLiteral("%1 is a folder, not a file").arg(quotedInput(path));
    if (!info.exists())
        return QStringLiteral("%1: No such file").arg(quotedInput(path));
    return {};
}

QString notACodeMessage(const QString& argument, const QString& code) {
    const QFileInfo info(argument);
    // Only arguments that look like paths (a folder, or text holding "." or "\\") are checked as
    // files; "x.txt" that does not exist gives "No such file", while a plain word gets the
    // template-code message.
    if (info.isDir() || argument.contains(u'.') || argument.contains(u'\\'))
        if (const QString problem = fileProblem(argument); !problem.isEmpty())
            return problem;
    return QStringLiteral("\u201c%1\u201d is not a valid template code.").arg(quotedInput(code));
}

} // namespace tessel::cli
