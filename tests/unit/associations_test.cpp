/*
 * Checks Associations, which registers this program as the desktop's handler for a link scheme and
 * team file types, against the real xdg-mime. Each test gets a fresh fixture whose environment
 * points HOME and every XDG folder into a temporary directory. The entries, MIME package, icons
 * and mimeapps.list that registration writes can therefore be read back as files. The fixture's
 * associations() builds an Associations from that environment and from an IniFile in the same
 * directory, where the previous handler of a type is kept so removal can give the type back.
 * Results are judged both through isRegistered and by asking xdg-mime which entry is the default.
 */
#include "settings/associations.h"
#include "settings/ini_file.h"
#include "settings/settings_extras.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessel {
namespace {

// A desktop of its own for each test: XDG folders and HOME in a temporary
// folder, no desktop environment (xdg-mime then works on mimeapps.list and the
// .desktop files), and the real xdg-mime.
class AssociationsTest : public testing::Test {
protected:
    // Skipping here, before any folder is made, lets machines without xdg-utils skip these tests
    // instead of failing every xdgMime call.
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty())
            GTEST_SKIP() << "xdg-mime is not installed (Debian package xdg-utils, which dev.sh installs)";
        ASSERT_TRUE(dir_.isValid());
        // Starts from the real environment so PATH still finds xdg-mime and the shell tools it
        // runs; only the variables that name a desktop are dropped.
        env_ = QProcessEnvironment::systemEnvironment();
        for (const char* name :
             {"XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
              "KDE_SESSION_VERSION", "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID", "XDG_MENU_PREFIX",
              "BROWSER", "DISPLAY", "WAYLAND_DISPLAY"})
            env_.remove(QString::fromLatin1(name));
        env_.insert(QStringLiteral("HOME"), path("home"));
        env_.insert(QStringLiteral("XDG_DATA_HOME"), path("data"));
        env_.insert(QStringLiteral("XDG_CONFIG_HOME"), path("config"));
        // The system folders are replaced too, so entries installed on the machine running the
        // tests cannot show up as handlers or defaults.
        env_.insert(QStringLiteral("XDG_DATA_DIRS"), path("system"));
        env_.insert(QStringLiteral("XDG_CONFIG_DIRS"), path("system-config"));
        // data/applications must exist before installOtherProgram writes into it; the other
        // folders give xdg-mime empty folders to read instead of missing ones.
        for (const char* folder : {"home", "data/applications", "config", "system", "system-config", "bin"})
            QDir().mkpath(path(folder));
        // The registered program is a script that only exits 0; its path is what the entry's Exec
        // line must name.
        program_ = makeExecutable("bin/tessel", "#!/bin/sh\nexit 0\n");
        // Settings live in the temporary folder too; the restore test reads this file to find the
        // previous handler stored there.
        settings_.setPath(path("settings/settings.ini"));
    }

    QString path(const char* relative) const { return dir_.filePath(QString::fromLatin1(relative)); }

    // Owner read, write and execute are set after closing, so the script can run as the program or
    // as the xdg-mime found on PATH; a failed open fails only the expectation, and the path is
    // still returned.
    QString makeExecutable(const char* relative, const QByteArray& script) const {
        QFile file(path(relative));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script);
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return file.fileName();
    }

    // Another program that handles the given types, as a package would install it.
    void installOtherProgram(const QString& entry, const QString& mimeTypes) const {
        // An entry in the user's applications folder is enough for xdg-mime to see it; the
        // MimeType list is written as given, so callers end it with a semicolon.
        QFile file(path("data/applications/") + entry);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            QStringLiteral("[Desktop Entry]\nType=Application\nName=Other\nExec=/bin/true %f\nMimeType=%1\n")
                .arg(mimeTypes)
                .toUtf8());
    }

    // Not finishing within 15 seconds or a non-zero exit fails the calling test, with the tool's
    // error output attached; the trimmed output is empty when a type has no default.
    QString xdgMime(const QStringList& arguments) const {
        QProcess process;
        process.setProcessEnvironment(env_);
        process.start(QStringLiteral("xdg-mime"), arguments);
        EXPECT_TRUE(process.waitForFinished(15000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    }
    // What the desktop would open the type with.
    std::string defaultFor(const QString& mimeType) const {
        // The answer is the name of a .desktop entry such as tessel.desktop, or an empty string
        // when nothing handles the type.
        return xdgMime({QStringLiteral("query"), QStringLiteral("default"), mimeType}).toStdString();
    }

    // Without an argument the fixture's script is the program; a red 32x32 icon is supplied for
    // Tesl only, and registration is expected to install it under the hicolor theme.
    Associations associations(const QString& program = {}) {
        Associations::Setup setup;
        setup.program = program.isEmpty() ? program_ : program;
        setup.environment = env_;
        QImage icon(32, 32, QImage::Format_ARGB32);
        icon.fill(Qt::red);
        setup.icons.insert(Association::Tesl, {icon});
        return Associations(setup, settings_);
    }

    QString readText(const char* relative) const {
        QFile file(path(relative));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir dir_;
    QProcessEnvironment env_;
    QString program_;
    IniFile settings_;
};

// The four associations that take a type over as its default; TextAction is left out because it
// only adds itself beside the text editor, as its own test shows.
const Association DefaultAssociations[] = {Association::LinkScheme, Association::Tesl, Association::Gtb,
                                           Association::Myt};

TEST_F(AssociationsTest, RegisterDetectAndRemoveEachWhereNothingHandledItBefore) {
    Associations desktop = associations();
    for (const Association association : DefaultAssociations) {
        SCOPED_TRACE(associationMimeType(association).toStdString());
        EXPECT_FALSE(desktop.isRegistered(association));
        const Result<void> made = desktop.registerAssociation(association);
        ASSERT_TRUE(made) << made.error().toStdString();
        EXPECT_TRUE(desktop.isRegistered(association));
        // Registering one type at a time still yields a single tessel.desktop, whose MimeType line
        // must list all four types afterwards.
        EXPECT_EQ(defaultFor(associationMimeType(association)), "tessel.desktop");
    }
    // The entry starts this program with the link or file and lists every type.
    const QString entry = readText("data/applications/tessel.desktop");
    // The fixture's program path has no space or percent sign, so Exec holds it unquoted, followed
    // by %u for the link or file.
    EXPECT_TRUE(entry.contains(QStringLiteral("Exec=") + program_ + QStringLiteral(" %u\n")));
    EXPECT_TRUE(entry.contains(
        QStringLiteral("MimeType=x-scheme-handler/tesl;application/x-tessel-team;"
                       "application/x-tessel-teambuilder;application/x-tessel-myteammanager;\n")));
    // Besides the entry, registration writes a shared MIME package that tells the desktop which
    // globs and which contents mark each file type.
    const QString package = readText("data/mime/packages/tessel.xml");
    for (const char* glob : {"*.tesl", "*.gtb", "*.myt"})
        EXPECT_TRUE(package.contains(QString::fromLatin1(glob))) << glob;
    EXPECT_TRUE(package.contains(QStringLiteral("value=\"tesl\"")));
    EXPECT_TRUE(package.contains(QStringLiteral("localName=\"gwteambuild\"")));
    EXPECT_TRUE(QFile::exists(path("data/icons/hicolor/32x32/mimetypes/application-x-tessel-team.png")));

    // Types are removed one at a time; only after the last removal are the entry and the package
    // checked to be gone.
    for (const Association association : DefaultAssociations) {
        SCOPED_TRACE(associationMimeType(association).toStdString());
        const Result<void> removed = desktop.removeAssociation(association);
        ASSERT_TRUE(removed) << removed.error().toStdString();
        EXPECT_FALSE(desktop.isRegistered(association));
        // No other program was installed for the type, so there is no previous handler to give
        // back and the type ends with no default.
        EXPECT_EQ(defaultFor(associationMimeType(association)), "");
    }
    EXPECT_FALSE(readText("config/mimeapps.list").contains(QStringLiteral("tessel.desktop")));
    EXPECT_FALSE(QFile::exists(path("data/applications/tessel.desktop")));
    EXPECT_FALSE(QFile::exists(path("data/mime/packages/tessel.xml")));
}

// A program in a folder with a space (and a percent sign) is quoted in the
// entry, and what it made is still recognised as its own.
TEST_F(AssociationsTest, AProgramPathWithSpacesIsQuotedAndRecognised) {
    // The folder name holds a space, which forces quoting in Exec, and a percent sign, which the
    // Exec format reads as the start of a field code.
    QDir().mkpath(path("bin/My Games 100%"));
    const QString program = makeExecutable("bin/My Games 100%/tessel", "#!/bin/sh\nexit 0\n");
    Associations desktop = associations(program);
    for (const Association association : AllAssociations) {
        SCOPED_TRACE(int(association));
        const Result<void> made = desktop.registerAssociation(association);
        ASSERT_TRUE(made) << made.error().toStdString();
        // isRegistered must still match the quoted, escaped Exec line against the program's own
        // path.
        EXPECT_TRUE(desktop.isRegistered(association));
    }
    // For a path ending in My Games 100%/tessel the expected line is Exec="…/My Games
    // 100%%/tessel" %u, with the percent doubled.
    const QString quoted = QStringLiteral("Exec=\"") + QString(program).replace(u'%', QStringLiteral("%%")) +
                           QStringLiteral("\" %u\n");
    EXPECT_TRUE(readText("data/applications/tessel.desktop").contains(quoted))
        << readText("data/applications/tessel.desktop").toStdString();
}

TEST_F(AssociationsTest, RemovingRestoresThePreviousHandlerKeptAcrossASecondRegistration) {
    // A scheme handler and a file type go through the same restore path; the one other.desktop
    // entry is rewritten each round for the current type.
    for (const Association association : {Association::LinkScheme, Association::Gtb}) {
        const QString mimeType = associationMimeType(association);
        SCOPED_TRACE(mimeType.toStdString());
        installOtherProgram(QStringLiteral("other.desktop"), mimeType + u';');
        // other.desktop becomes the default before registration, so it is the handler Associations
        // must remember.
        xdgMime({QStringLiteral("default"), QStringLiteral("other.desktop"), mimeType});
        ASSERT_EQ(defaultFor(mimeType), "other.desktop");

        Associations desktop = associations();
        ASSERT_TRUE(desktop.registerAssociation(association));
        // The second registration finds tessel.desktop already the default; it must keep the
        // remembered other.desktop, or removal would have nothing to give back.
        ASSERT_TRUE(desktop.registerAssociation(association));
        EXPECT_EQ(defaultFor(mimeType), "tessel.desktop");
        IniFile stored;
        ASSERT_TRUE(stored.load(settings_.path()));
        // The previous handler is read from the saved file rather than from the live object, so it
        // outlasts the program.
        EXPECT_TRUE(stored.toBytes().contains("=other.desktop")) << stored.toBytes().toStdString();

        const Result<void> removed = desktop.removeAssociation(association);
        ASSERT_TRUE(removed) << removed.error().toStdString();
        EXPECT_EQ(defaultFor(mimeType), "other.desktop");
        EXPECT_FALSE(desktop.isRegistered(association));
        // Once restored, the remembered handler is cleared from the settings; each kind of
        // association has its own reader.
        EXPECT_EQ(association == Association::Gtb ? readPreviousFileType(settings_, TeamFileType::Gtb)
                                                  : readPreviousLinkHandler(settings_),
                  QString());
    }
}

TEST_F(AssociationsTest, RemovingNeverTouchesAnotherProgramsHandler) {
    const QString mimeType = associationMimeType(Association::Tesl);
    Associations desktop = associations();
    ASSERT_TRUE(desktop.registerAssociation(Association::Tesl));
    // Another program takes the type afterwards.
    installOtherProgram(QStringLiteral("other.desktop"), mimeType + u';');
    xdgMime({QStringLiteral("default"), QStringLiteral("other.desktop"), mimeType});
    // A type counts as registered only while this program is its default, so another program
    // taking it over ends that.
    EXPECT_FALSE(desktop.isRegistered(Association::Tesl));

    // Removal still succeeds for a type that is no longer ours, and leaves other.desktop as the
    // default in mimeapps.list.
    const Result<void> removed = desktop.removeAssociation(Association::Tesl);
    ASSERT_TRUE(removed) << removed.error().toStdString();
    EXPECT_EQ(defaultFor(mimeType), "other.desktop");
    EXPECT_TRUE(readText("config/mimeapps.list").contains(mimeType + QStringLiteral("=other.desktop")));
}

// Text files belong to another program here; the action is added as one more handler for
// text/plain while the existing default stays.
TEST_F(AssociationsTest, TextActionIsOfferedWithoutTakingOverTextFiles) {
    installOtherProgram(QStringLiteral("xed.desktop"), QStringLiteral("text/plain;"));
    Associations desktop = associations();
    EXPECT_FALSE(desktop.isRegistered(Association::TextAction));
    const Result<void> made = desktop.registerAssociation(Association::TextAction);
    ASSERT_TRUE(made) << made.error().toStdString();
    EXPECT_TRUE(desktop.isRegistered(Association::TextAction));
    EXPECT_EQ(defaultFor(QStringLiteral("text/plain")), "xed.desktop");
    const QString entry = readText("data/applications/tessel-edit-template.desktop");
    EXPECT_TRUE(entry.contains(QStringLiteral("Name=Edit Guild Wars template\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("MimeType=text/plain;\n")));
    // The desktop lists it among the text file handlers.
    EXPECT_TRUE(readText("data/applications/mimeinfo.cache")
                    .contains(QStringLiteral("tessel-edit-template.desktop")));

    // A program moved elsewhere is not the one the entry starts.
    EXPECT_FALSE(
        associations(makeExecutable("bin/moved", "#!/bin/sh\n")).isRegistered(Association::TextAction));

    ASSERT_TRUE(desktop.removeAssociation(Association::TextAction));
    EXPECT_FALSE(desktop.isRegistered(Association::TextAction));
    EXPECT_FALSE(QFile::exists(path("data/applications/tessel-edit-template.desktop")));
}

TEST_F(AssociationsTest, AFailingOrMissingToolIsReportedAndNothingIsMade) {
    struct Case {
        const char* name;
        QByteArray script; // the xdg-mime found first on PATH; empty: none at all
        const char* message;
    };
    // Three failures: exit 3 with a message that must be passed on, a hang past the timeout, and
    // no xdg-mime on PATH, whose message names the package to install.
    const Case cases[] = {
        {"fails", "#!/bin/sh\necho 'no desktop here' >&2\nexit 3\n", "no desktop here"},
        {"hangs", "#!/bin/sh\nexec /bin/sleep 30\n", "did not finish"},
        {"missing", {}, "xdg-utils"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tools folder is emptied each round so an earlier case's script cannot be found in
        // the missing case.
        QDir(path("tools")).removeRecursively();
        QDir().mkpath(path("tools"));
        if (!c.script.isEmpty())
            makeExecutable("tools/xdg-mime", c.script);
        Associations::Setup setup;
        setup.program = program_;
        setup.environment = env_;
        // PATH holds only the tools folder, so the real xdg-mime is out of reach and the script,
        // or nothing, is what gets run.
        setup.environment.insert(QStringLiteral("PATH"), path("tools"));
        // One second against the script's 30-second sleep keeps the hang case short and still well
        // past the limit.
        setup.toolTimeoutMs = 1000;
        Associations desktop(setup, settings_);
        const Result<void> made = desktop.registerAssociation(Association::Tesl);
        ASSERT_FALSE(made);
        EXPECT_TRUE(made.error().contains(QString::fromLatin1(c.message))) << made.error().toStdString();
        // A failing tool must leave no partial registration: no entry file and nothing that
        // isRegistered would take for its own.
        EXPECT_FALSE(desktop.isRegistered(Association::Tesl));
        EXPECT_FALSE(QFile::exists(path("data/applications/tessel.desktop")));
    }
}

} // namespace
} // namespace tessel
