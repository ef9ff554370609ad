/*
 * Builds a portable program folder inside a temporary folder, links the built data libraries and
 * skill databases into it, writes a settings file naming the template folder when one is given,
 * and then starts the engines there with scripted messages. Every step reports through one
 * SetUpFailure, which keeps only the first failure.
 */
#include "bench_engines.h"

#include "platform/data_libraries.h"

#include <QDir>
#include <QFile>

namespace tessel::bench {

StartedEngines::StartedEngines(const QString& templateFolder) {
    const QString data = QStringLiteral(TESSEL_DATA_DIR);
    for (const QString& file : DataLibraries::requiredFiles())
        failure_.check(QFile::link(data + u'/' + file, program_.filePath(file)),
                       QStringLiteral("cannot link ") + file);
    failure_.check(
        QFile::link(data + QStringLiteral("/skilldata"), program_.filePath(QStringLiteral("skilldata"))),
        QStringLiteral("cannot link the skill databases"));
    failure_.check(QDir().mkpath(program_.filePath(QStringLiteral("settings"))),
                   QStringLiteral("no settings folder"));
    if (!templateFolder.isEmpty()) {
        QFile settings(program_.filePath(QStringLiteral("settings/settings.ini")));
        failure_.check(
            settings.open(QIODevice::WriteOnly) &&
                settings.write(
                    QStringLiteral("[Application]\r\nTemplatePath=%1\r\n").arg(templateFolder).toUtf8()) > 0,
            QStringLiteral("cannot write settings.ini"));
    }
    engines_ = std::make_unique<Engines>(AppFolders::portableIn(program_.path()),
                                         WinePrefix(program_.filePath(QStringLiteral("prefix"))));
    // The engines start only when every earlier step succeeded; otherwise failure() reports the
    // first step that failed.
    if (failure_.text().isEmpty())
        failure_.check(startEngines(*engines_, messages_), QStringLiteral("the engines do not start"));
}

} // namespace tessel::bench
