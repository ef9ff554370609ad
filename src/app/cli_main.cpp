#include "engine/base/base_engine.h"
#include "engine/base/base_tables.h"
#include "platform/app_folders.h"
#include "platform/data_libraries.h"
#include "platform/message_service.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

int Usage(QTextStream& err) {
    err << "usage: tessel-cli COMMAND\n"
           "  version        print the program and data library versions\n"
           "  attributes     list the attributes of the data library\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tessel-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TESSEL_VERSION));
    QTextStream out(stdout);
    QTextStream err(stderr);

    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
        return Usage(err);

    const tessel::AppFolders folders = tessel::AppFolders::ForRunningProgram();
    const QString command = args.first();
    if (command == u"version") {
        out << "tessel-cli " << TESSEL_VERSION << "\n";
        for (const QString& file : tessel::DataLibraries::RequiredFiles())
            out << file << "\t" << tessel::FileVersionText(folders.dataLibraryFile(file)) << "\n";
        return 0;
    }
    if (command == u"attributes") {
        tessel::ConsoleMessageService messages;
        tessel::DataLibraries libraries(folders.dataFolder());
        tessel::BaseTables tables;
        if (!tessel::StartBaseEngine(libraries, tables, messages))
            return 1;
        for (const auto& attribute : tables.attributes.slots()) {
            if (attribute.ID == tessel::EmptySlotID)
                continue;
            out << attribute.ID << "\t" << attribute.Name << "\t" << attribute.ShortName << "\t"
                << attribute.ProfessionKey << (attribute.IsPrimary ? "\tprimary" : "") << "\n";
        }
        return 0;
    }
    return Usage(err);
}
