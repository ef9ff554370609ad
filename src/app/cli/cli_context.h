#pragma once

#include "platform/app_folders.h"

#include <QStringList>
#include <QTextStream>

namespace tessel::cli {

// What every command of the command-line tool gets: its arguments (without the
// command name), the program's folders and the two output streams. A command
// returns the exit status: 0 success, 1 a failure it reported, 2 input it could
// not take (with a one-line message on stderr).
struct CliContext {
    QStringList args;
    AppFolders folders;
    QTextStream& out;
    QTextStream& err;

    // One line on stderr, exit status 2.
    int badInput(const QString& message) const;
};

using CliCommand = int (*)(CliContext&);

// A code given on the command line: the code itself, or the first line of the
// template file it names.
QString codeFromArgument(const QString& argument);

// What keeps a named file from being read: "No such file" or "is a folder"
// (with the name), or empty when it is a file.
QString fileProblem(const QString& path);

// The message for an argument that is neither a code nor a file: a missing
// file or a folder when the argument names one (a code holds no "." or "\\"),
// else that the (quoted, shortened) text is no template code.
QString notACodeMessage(const QString& argument, const QString& code);

} // namespace tessel::cli
