/*
 * Implements import-skilldata: it parses its own arguments by hand, builds the skill databases
 * from a data set folder, writes them, and reports what changed and what was written. Notes from
 * the build are printed before anything is written, and a skill count other than
 * ExpectedSkillCount gives only a warning, not a failure.
 */
#include "app/cli/skilldata_commands.h"

#include "engine/skills/skill_database_validator.h"
#include "engine/skills/skilldata_import.h"

#include <QDir>

namespace tessel::cli {

int importSkilldataCommand(CliContext& context) {
    QString dataSet;
    QString outFolder = context.folders.skilldataFolder();
    SkillTexts texts = SkillTexts::WithDescriptions;
    const QStringList& args = context.args;
    // Arguments are scanned in order. --out consumes the next argument, and any other word that
    // does not start with a dash is taken as the one data set folder.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == u"--facts-only") {
            texts = SkillTexts::FactsOnly;
        } else if (arg == u"--out") {
            // An empty folder after --out counts as missing.
            if (i + 1 >= args.size() || args[i + 1].isEmpty())
                return context.badInput(QStringLiteral("import-skilldata: --out needs a folder"));
            outFolder = args[++i];
        } else if (arg.startsWith(u'-') && arg.size() > 1) {
            return context.badInput(QStringLiteral("import-skilldata: unknown option \"%1\"").arg(arg));
        } else if (!dataSet.isEmpty()) {
            return context.badInput(QStringLiteral("import-skilldata: more than one data set folder given"));
        } else {
            dataSet = arg;
        }
    }
    if (dataSet.isEmpty())
        return context.badInput(
            QStringLiteral("import-skilldata: no data set folder given (import-skilldata DIR "
                           "[--facts-only] [--out FOLDER])"));

    // A build failure is reported as bad input, because it comes from the given folder.
    const Result<SkillDatabaseSet> set = buildSkillDatabases(dataSet, texts);
    if (!set)
        return context.badInput(QStringLiteral("import-skilldata: %1").arg(set.error()));
    for (const QString& note : set->notes)
        context.out << "changed: " << note << "\n";

    // A write failure is reported on stderr with exit status 1, as distinct from bad input.
    const Result<QStringList> written = writeSkillDatabases(set->databases, outFolder);
    if (!written) {
        context.err << "tessel-cli: import-skilldata: " << written.error() << "\n";
        return 1;
    }
    for (const QString& file : *written)
        context.out << "wrote " << QDir::toNativeSeparators(file) << "\n";
    context.out << set->databases.size() << " databases of " << set->skillCount << " skills, "
                << (texts == SkillTexts::FactsOnly ? "without descriptions" : "with descriptions") << "\n";
    // The count is only warned about; the written databases stay in place.
    if (set->skillCount != ExpectedSkillCount)
        context.out << "warning: the program expects " << ExpectedSkillCount << " skills a database\n";
    return 0;
}

} // namespace tessel::cli
