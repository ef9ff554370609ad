/*
 * Runs tessel-cli. The arguments are decoded from native bytes and passed through the file
 * aliases. The first argument is looked up in the command table, and the match runs with a
 * CliContext built for that run. Apart from channel, a command's streams write into strings. Those
 * strings get their aliases restored, are filtered by terminalText (stdout only when --json was
 * not given), and are written as UTF-8. Unknown or missing commands print the usage and exit with
 * 2.
 */
#include "app/cli/base_commands.h"
#include "app/cli/channel_command.h"
#include "app/cli/cli_context.h"
#include "app/cli/describe_command.h"
#include "app/cli/equipment_commands.h"
#include "app/cli/file_aliases.h"
#include "app/cli/skill_commands.h"
#include "app/cli/skilldata_commands.h"
#include "app/cli/team_commands.h"
#include "app/cli/terminal_text.h"
#include "platform/native_path.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

namespace {

using tessel::cli::CliCommand;

// The name is compared exactly with the first argument. The usage text becomes one entry of
// printUsage in table order, and run gets the context.
struct CommandEntry {
    const char16_t* name;
    const char* usage;
    CliCommand run;
};

// One line a command; each command lives in src/app/cli/.
const CommandEntry Commands[] = {
    {u"version", "version                      the program's and the data libraries' versions",
     tessel::cli::versionCommand},
    {u"attributes", "attributes                   the attributes of the data library",
     tessel::cli::attributesCommand},
    {u"decode",
     "decode CODE_OR_FILE [--db NAME] [--json]\n"
     "                               the template or team a code or file holds",
     tessel::cli::decodeCommand},
    {u"encode",
     "encode --primary P --secondary S [--attr ID=RANK ...] [--skills A,B,...] [--old-format]\n"
     "                               the code of a skill template",
     tessel::cli::encodeCommand},
    {u"convert", "convert IN OUT [--old-format]  a team file into another format (.tesl, .gtb, .myt)",
     tessel::cli::convertCommand},
    {u"make-team",
     "make-team OUT --character \"NAME|DESCRIPTION|SKILL|EQUIPMENT|SET2|SET3|SET4[|ASSIGNEE]\" ...\n"
     "                               a team file of 1 to 12 characters (.tesl, .gtb, .myt)",
     tessel::cli::makeTeamCommand},
    {u"export",
     "export KIND FILE_OR_CODE      names, attributes, wiki, forum or equipment text of a team or template",
     tessel::cli::exportCommand},
    {u"points", "points ID=RANK ...            the attribute points the ranks cost (budget 200)",
     tessel::cli::pointsCommand},
    {u"describe",
     "describe SKILL_ID --rank R [--title-rank T] [--primary P [--primary-rank R]] [--db NAME]\n"
     "                               a skill's description at the ranks, and its figures",
     tessel::cli::describeCommand},
    {u"validate-db", "validate-db FILE             check a skill database file (exit 1 on errors)",
     tessel::cli::validateDatabaseCommand},
    {u"import-skilldata",
     "import-skilldata DIR [--facts-only] [--out FOLDER]\n"
     "                               the six skill databases from a gw-skilldata copy",
     tessel::cli::importSkilldataCommand},
    {u"encode-equipment",
     "encode-equipment SLOT=ITEM[:COLOR][:MOD,MOD,...] ... [--old-format]\n"
     "                               the code of an equipment template",
     tessel::cli::encodeEquipmentCommand},
    {u"channel", tessel::cli::ChannelUsage, tessel::cli::channelCommand},
};

// Status 2 marks a call the tool could not read: no arguments, or an unknown command.
int printUsage(QTextStream& err) {
    err << "usage: tessel-cli COMMAND [ARGUMENTS]\n";
    for (const CommandEntry& command : Commands)
        err << "  " << command.usage << "\n";
    return 2;
}

// Runs the command named by the first argument, its output collected.
int runCommand(QStringList args, QTextStream& out, QTextStream& err) {
    if (args.isEmpty())
        return printUsage(err);
    // Taken out of the list, so the command's context holds only the command's own arguments.
    const QString name = args.takeFirst();
    for (const CommandEntry& command : Commands) {
        if (name == QStringView(command.name)) {
            // A new context is made for each run, so every command gets the same streams the
            // caller passed in.
            tessel::cli::CliContext context{args, tessel::AppFolders::forRunningProgram(), out, err};
            return command.run(context);
        }
    }
    // quotedInput keeps this message to one line and cuts a long name after 60 characters.
    err << "tessel-cli: unknown command \"" << tessel::cli::quotedInput(name) << "\"\n";
    return printUsage(err);
}

// Writes the bytes directly and flushes at once, so all of stdout is out before stderr is written
// in main.
void print(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tessel-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TESSEL_VERSION));

    // The arguments as given: a file name that is not UTF-8 keeps its bytes and
    // is reached through a link (file_aliases.h).
    QStringList args;
    // argv[0] is the program itself and is skipped.
    for (int i = 1; i < argc; ++i)
        args << tessel::pathFromNative(argv[i]);
    tessel::cli::FileAliases aliases;
    aliases.apply(args);

    // A channel session prints as it goes (JSON lines on stdout, its messages
    // already filtered on stderr), so its streams are the real ones.
    if (!args.isEmpty() && args.first() == u"channel") {
        QTextStream out(stdout);
        QTextStream err(stderr);
        return runCommand(args, out, err);
    }

    // Whatever a command prints is filtered for the terminal, except JSON,
    // which its escaping already keeps exact.
    QString outText;
    QString errText;
    QTextStream out(&outText);
    QTextStream err(&errText);
    // The status is kept and returned after printing, so output collected before a failure is
    // still shown.
    const int status = runCommand(args, out, err);
    out.flush();
    err.flush();
    // Any argument equal to "--json" turns off filtering of stdout; stderr is always filtered.
    const bool json = args.contains(QStringLiteral("--json"));
    // Aliases are restored before filtering, so terminalText also escapes whatever in a restored
    // name is not printable.
    outText = aliases.restore(outText);
    errText = aliases.restore(errText);
    print(stdout, json ? outText : tessel::cli::terminalText(outText));
    print(stderr, tessel::cli::terminalText(errText));
    return status;
}
