/*
 * Builds a throwaway portable install for tests. Inside a temporary folder it lays out the program
 * folder with its skilldata and settings subfolders, the Templates tree and a Wine prefix. It
 * copies in the required data libraries and the shipped skill databases from the build's data
 * folder, then writes settings.ini pointing TemplatePath at the temporary Templates folder. Every
 * path comes from the temporary folder, so the whole tree vanishes with the object, and engines()
 * builds the program's engines over this same tree.
 */
#pragma once

#include "engine/engines.h"
#include "platform/data_libraries.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// A portable program folder in a temporary folder with the built data
// libraries and skill databases, a Templates folder and a Wine prefix with no
// game. Start-up finds everything and asks nothing.
class ProgramMachine {
public:
    ProgramMachine() {
        // The folders are created before any copy or write, since QFile::copy and write() do not
        // create missing parent folders.
        QDir().mkpath(program() + QStringLiteral("/skilldata"));
        QDir().mkpath(program() + QStringLiteral("/settings"));
        QDir().mkpath(templates() + QStringLiteral("/Skills"));
        QDir().mkpath(templates() + QStringLiteral("/Equipment"));
        QDir().mkpath(templates() + QStringLiteral("/Teambuilds"));
        QDir().mkpath(prefix());
        const QString data = QStringLiteral(TESSEL_DATA_DIR);
        for (const QString& file : tessel::DataLibraries::requiredFiles())
            QFile::copy(data + u'/' + file, program() + u'/' + file);
        const QDir shipped(data + QStringLiteral("/skilldata"));
        for (const QString& file : shipped.entryList(QDir::Files))
            QFile::copy(shipped.filePath(file), program() + QStringLiteral("/skilldata/") + file);
        // CRLF line ends, because the settings file keeps that layout; TemplatePath points inside
        // the temporary tree so the program never touches a real Templates folder.
        writeSettings(QStringLiteral("[Application]\r\nTemplatePath=%1\r\nGWPath=C:\\Games\\Gw.exe\r\n")
                          .arg(templates()));
    }

    QString root() const { return temp_.path(); }
    QString program() const { return root() + QStringLiteral("/program"); }
    QString templates() const { return root() + QStringLiteral("/Templates"); }
    QString prefix() const { return root() + QStringLiteral("/prefix"); }
    QString settingsFile(const QString& name) const {
        return program() + QStringLiteral("/settings/") + name;
    }

    void writeSettings(const QString& text) const {
        write(settingsFile(QStringLiteral("settings.ini")), text.toUtf8());
    }
    // QVERIFY and QCOMPARE return only from this function on failure; the test itself continues,
    // but it is already marked as failed.
    static void write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    tessel::Engines engines() const {
        return tessel::Engines(tessel::AppFolders::portableIn(program()), tessel::WinePrefix(prefix()));
    }

private:
    // Removed together with everything inside it when the machine is destroyed.
    QTemporaryDir temp_;
};
