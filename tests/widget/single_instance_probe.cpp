// A stand-in for the program's start, for the single-instance tests.
//
//   single_instance_probe server <settings folder> <count> [peer timeout ms]
//     becomes the running copy (exit 4 when that is refused), prints "listening",
//     then each received argument list as one line of JSON, and ends after
//     <count> lists (exit 5 when none came within 30 seconds).
//   single_instance_probe client <settings folder> [arguments...]
//     exit 0 when a running copy took the arguments, 3 when none did.

#include "ui/shell/single_instance.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>
#include <QTimer>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const QString mode = arguments.value(0);
    tessel::SingleInstance instance(arguments.value(1));

    if (mode == u"client")
        return instance.forwardToRunningCopy(arguments.mid(2), 5000) ? 0 : 3;
    if (mode != u"server")
        return 2;

    const int count = arguments.value(2).toInt();
    instance.setPeerTimeout(arguments.value(3, QStringLiteral("5000")).toInt());
    if (!instance.listen())
        return 4;

    QTextStream out(stdout);
    out << "listening\n";
    out.flush();
    int received = 0;
    QObject::connect(&instance, &tessel::SingleInstance::instanceStarted, &app, [&](const QStringList& list) {
        out << QString::fromUtf8(
                   QJsonDocument(QJsonArray::fromStringList(list)).toJson(QJsonDocument::Compact))
            << "\n";
        out.flush();
        if (++received >= count)
            QCoreApplication::exit(0);
    });
    QTimer::singleShot(30000, &app, [] { QCoreApplication::exit(5); });
    return QCoreApplication::exec();
}
