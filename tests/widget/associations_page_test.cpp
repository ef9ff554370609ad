/*
 * Tests the settings page that registers file types and a link scheme with the desktop, and the
 * first-run wizard's route to the same registrations. Each test builds a desktop of its own:
 * setup() removes the session variables and points HOME and the XDG folders into a temporary
 * directory, so the real xdg-mime writes only there. A separate Associations object over the same
 * setup and settings reads back what the page saved. The failure cases put a script named
 * xdg-mime, which prints to stderr and exits 4, alone on PATH. init() skips every test when
 * xdg-mime is missing, and cleanup() removes the data, config and tools folders between tests.
 */
#include "settings/ini_file.h"
#include "ui/dialogs/settings/associations_page.h"
#include "ui/dialogs/welcome_dialog.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace tessel;

namespace {

// Creates the script's folder, writes the script and makes it executable by its owner, so a
// process that finds it through PATH can run it. If the open fails, QVERIFY returns only from this
// helper and the calling test carries on.
void makeExecutable(const QString& path, const QByteArray& script) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(script);
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// findChild returns null when no check box has that object name, so a renamed box crashes at the
// caller's dereference rather than failing an assertion.
QCheckBox* box(const QWidget& page, const char* name) {
    return page.findChild<QCheckBox*>(QString::fromLatin1(name));
}

} // namespace

class AssociationsPageTest : public QObject {
    Q_OBJECT

private:
    // Created once for the test object, so its folders persist across tests; cleanup() removes
    // only the folders the tests write registrations and scripts into.
    QTemporaryDir dir_;
    // Replaced by a fresh IniFile in init(), so nothing a test recorded as made carries over to
    // the next test.
    IniFile settings_;

    // A desktop of its own in the temporary folder, with the real xdg-mime.
    Associations::Setup setup() {
        Associations::Setup made;
        made.program = dir_.filePath(QStringLiteral("bin/tessel"));
        // Starts from the real environment so PATH still finds the system xdg-mime, then drops the
        // variables that would let it detect a running desktop session.
        made.environment = QProcessEnvironment::systemEnvironment();
        for (const char* name :
             {"XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
              "GNOME_DESKTOP_SESSION_ID", "DISPLAY", "WAYLAND_DISPLAY"})
            made.environment.remove(QString::fromLatin1(name));
        // Each variable gets a subfolder named after itself: for example, XDG_DATA_HOME becomes
        // <dir>/XDG_DATA_HOME, so registrations land inside the temporary folder.
        for (const char* name :
             {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS"})
            made.environment.insert(QString::fromLatin1(name), dir_.filePath(QString::fromLatin1(name)));
        return made;
    }

private Q_SLOTS:
    void init() {
        // Skips instead of failing, because every test needs the real tool to write and read the
        // registrations.
        if (QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty())
            QSKIP("xdg-mime is not installed (Debian package xdg-utils, which dev.sh installs)");
        QVERIFY(dir_.isValid());
        // The program path the registrations point to must exist as an executable, and a bare
        // shell script is enough for that.
        makeExecutable(dir_.filePath(QStringLiteral("bin/tessel")), "#!/bin/sh\n");
        settings_ = IniFile();
        settings_.setPath(dir_.filePath(QStringLiteral("settings/settings.ini")));
    }
    void cleanup() {
        // Removing the data and config homes undoes every registration a test made; tools holds
        // the failing xdg-mime script.
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "tools"})
            QDir(dir_.filePath(QString::fromLatin1(name))).removeRecursively();
    }

    // The boxes show what the desktop has; saving touches only the changed ones.
    void loadShowsTheDesktopAndSaveAppliesTheChanges() {
        // A second handle on the same desktop. It registers .tesl before the page loads and later
        // checks what the page's save did.
        Associations desktop(setup(), settings_);
        QVERIFY(desktop.registerAssociation(Association::Tesl));

        // load() fills the boxes from the desktop's current state, so it must run before the boxes
        // are read.
        AssociationsPage page(setup(), settings_);
        page.load();
        QVERIFY(box(page, "AssociateTESL")->isChecked());
        for (const char* name : {"AssociateProtocol", "AssociateAltTXT", "AssociateGTB", "AssociateMYT"})
            QVERIFY2(!box(page, name)->isChecked(), name);

        // One removal and two additions. GTB and MYT stay unticked, so a save that touched them
        // would show up in the checks below.
        box(page, "AssociateTESL")->setChecked(false);
        box(page, "AssociateProtocol")->setChecked(true);
        box(page, "AssociateAltTXT")->setChecked(true);
        QString error;
        QVERIFY2(page.save(&error), qPrintable(error));
        QVERIFY(error.isEmpty());
        QVERIFY(!desktop.isRegistered(Association::Tesl));
        QVERIFY(desktop.isRegistered(Association::LinkScheme));
        QVERIFY(desktop.isRegistered(Association::TextAction));
        QVERIFY(!desktop.isRegistered(Association::Gtb));

        // Saving again without changes leaves the desktop as it is.
        QVERIFY(page.save(&error));
        QVERIFY(desktop.isRegistered(Association::LinkScheme));
    }

    // A failed association is reported on the page and its box goes back.
    void aFailedAssociationIsShownAndNotRecorded() {
        Associations::Setup failing = setup();
        makeExecutable(dir_.filePath(QStringLiteral("tools/xdg-mime")),
                       "#!/bin/sh\necho 'broken desktop' >&2\nexit 4\n");
        // Replacing PATH entirely means the broken script is the only xdg-mime the page can find.
        failing.environment.insert(QStringLiteral("PATH"), dir_.filePath(QStringLiteral("tools")));
        AssociationsPage page(failing, settings_);
        page.load();
        box(page, "AssociateGTB")->setChecked(true);
        QString error;
        QVERIFY(!page.save(&error));
        // The error starts with the failing type's label and then carries the script's stderr
        // text, so the user can see which association failed and why.
        QVERIFY2(error.startsWith(QStringLiteral("Team Builder files (.gtb): ")), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("broken desktop")), qPrintable(error));
        // The box is unticked again because the registration was never made.
        QVERIFY(!box(page, "AssociateGTB")->isChecked());
        auto* shown = page.findChild<QLabel*>(QStringLiteral("AssociationErrors"));
        QVERIFY(shown->isVisibleTo(&page));
        QCOMPARE(shown->text(), error);
        // Nothing was recorded as made: the next save tries nothing.
        QVERIFY(page.save(&error));
        QVERIFY(!shown->isVisibleTo(&page));
    }

    // The first-run wizard's boxes: what is ticked is made, what the desktop
    // already has is left alone, and what fails comes back as one line each.
    void theWizardsChoicesAreMade() {
        Associations desktop(setup(), settings_);
        QVERIFY(desktop.registerAssociation(Association::Tesl));
        WelcomeChoices choices; // link, text action, .tesl and .gtb ticked; .myt not
        // makeAssociations returns one message per failure. An empty list means every ticked
        // association was made, and the already registered .tesl caused no error.
        QCOMPARE(makeAssociations(desktop, chosenAssociations(choices)), QStringList{});
        for (const Association association :
             {Association::LinkScheme, Association::TextAction, Association::Tesl, Association::Gtb})
            QVERIFY(desktop.isRegistered(association));
        QVERIFY(!desktop.isRegistered(Association::Myt));

        Associations::Setup failing = setup();
        makeExecutable(dir_.filePath(QStringLiteral("tools/xdg-mime")), "#!/bin/sh\nexit 4\n");
        failing.environment.insert(QStringLiteral("PATH"), dir_.filePath(QStringLiteral("tools")));
        Associations broken(failing, settings_);
        // Only the fifth choice is ticked, which the failure message below ties to .myt.
        choices.associations = {false, false, false, false, true};
        const QStringList failures = makeAssociations(broken, chosenAssociations(choices));
        // The script exits 4 with nothing on stderr, and the failure still produces exactly one
        // line with the type's label.
        QCOMPARE(failures.size(), 1);
        QVERIFY2(failures[0].startsWith(QStringLiteral("MyTeammanager files (.myt): ")),
                 qPrintable(failures[0]));
    }
};

QTEST_MAIN(AssociationsPageTest)
#include "associations_page_test.moc"
