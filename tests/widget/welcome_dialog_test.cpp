/*
 * Tests the first-run welcome wizard: moving through its pages, checking the template folder,
 * filling it by search, browse or sample copy, the support link, and what Finish stores. Some
 * tests build WelcomeDialog directly and replace the search, browse, copy and URL opening with
 * Hooks. Others run the whole modal wizard through runDriven against a temporary Machine, whose
 * Engines point at a portable program folder and a Wine prefix. ScriptedMessageService records
 * messages, so tests can check their text, caption and buttons. initTestCase points HOME,
 * XDG_CONFIG_HOME and WINEPREFIX at a temporary folder before any test, and every later test
 * relies on that.
 */
#include "engine/engines.h"
#include "platform/message_service.h"
#include "settings/ini_file.h"
#include "settings/settings.h"
#include "ui/dialogs/welcome_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

using namespace tessel;

namespace {

// The settings section that holds the four Wine keys below.
const QString Linux = QStringLiteral("Linux");
// Finish writes these keys as "1" under [Linux] only when Wine mode is chosen.
const QStringList WineKeys = {QStringLiteral("FixFontSize"), QStringLiteral("FixIconBitmaps"),
                              QStringLiteral("FixIconIndent"), QStringLiteral("FixDragDrop")};

// Parent folders are made first. WriteOnly truncates, so writing an existing file replaces its
// contents, which is how the sample test edits a copied file.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Looks the check box up by its object name. It is null when no such box exists.
QCheckBox* box(const WelcomeDialog& form, const char* name) {
    return form.findChild<QCheckBox*>(QString::fromLatin1(name));
}

// A temporary machine: a home folder, a portable program at program/, a
// Templates folder beside it (where the template search finds it), and a Wine
// prefix at prefix/ that is set up by each test.
class Machine {
public:
    // Only the program folder is made. The prefix and the Templates folder are left to each test,
    // so their absence is itself a case.
    Machine() { QDir().mkpath(program()); }

    QString root() const { return temp_.path(); }
    QString program() const { return root() + QStringLiteral("/program"); }
    QString prefix() const { return root() + QStringLiteral("/prefix"); }
    QString templates() const { return root() + QStringLiteral("/Templates"); }

    // Built anew on each call. The program folder is portable, so settings land in
    // program/settings/settings.ini, the file the Finish test reads.
    Engines engines() const { return Engines(AppFolders::portableIn(program()), WinePrefix(prefix())); }

private:
    QTemporaryDir temp_;
};

enum class Prefix { None, WithoutWineKey, Wine };

void makePrefix(const Machine& machine, Prefix kind) {
    switch (kind) {
    case Prefix::None:
        break;
    // A registry file with some other key, so the prefix exists but lacks the Wine key.
    case Prefix::WithoutWineKey:
        writeFile(machine.prefix() + QStringLiteral("/user.reg"),
                  "WINE REGISTRY Version 2\n;; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n\n"
                  "#arch=win64\n\n[Software\\\\Winery] 1714043120\n\"Desktop\"=\"Default\"\n\n");
        break;
    case Prefix::Wine:
        // Software\Wine holds only subkeys here, as in a fresh prefix.
        QDir().mkpath(machine.prefix());
        QVERIFY(QFile::copy(QStringLiteral(TESSEL_FIXTURES "/wine/user.reg"),
                            machine.prefix() + QStringLiteral("/user.reg")));
        break;
    }
}

// Runs the modal wizard and drives the dialog from inside its event loop. A
// driver that leaves the dialog open has it closed, so a faulty test cannot hang.
bool runDriven(Engines& engines, MessageService& messages, const std::function<void(WelcomeDialog&)>& drive,
               const std::function<void(const WelcomeChoices&)>& applyAssociations = {}) {
    // A zero timer fires once the modal wizard's event loop runs. The by-reference captures stay
    // valid because runWelcomeWizard returns only after the dialog is closed.
    QTimer::singleShot(0, qApp, [&] {
        WelcomeDialog* form = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // The last visible WelcomeDialog among the top-level widgets is taken.
            if (auto* candidate = qobject_cast<WelcomeDialog*>(widget); candidate && candidate->isVisible())
                form = candidate;
        }
        if (!form) {
            // Records the failure and leaves the driver without touching any dialog.
            QTest::qFail("the welcome wizard is not shown", __FILE__, __LINE__);
            return;
        }
        drive(*form);
        // Closing without Finish makes the wizard report false, as the closing test checks.
        if (form->isVisible())
            form->close();
    });
    return runWelcomeWizard(engines, messages, nullptr, applyAssociations);
}

} // namespace

// QTest::addColumn needs Prefix registered as a metatype.
Q_DECLARE_METATYPE(Prefix)

class WelcomeFormTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir home_;
    // Only the search is replaced. It always reports found.
    WelcomeDialog::Hooks hooks(const QString& found) {
        WelcomeDialog::Hooks hooks;
        hooks.findTemplateFolder = [found] { return found; };
        return hooks;
    }

private Q_SLOTS:
    // Runs once, before any test. Every path the wizard resolves from the environment then lies
    // inside home_.
    void initTestCase() {
        // Nothing may look at or create folders in the real home.
        QVERIFY(home_.isValid());
        qputenv("HOME", QFile::encodeName(home_.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home_.path() + QStringLiteral("/.config")));
        qputenv("WINEPREFIX", QFile::encodeName(home_.path() + QStringLiteral("/.wine")));
    }

    // Each entry must come back as the same canonical folder.
    void walksThePagesToTheChosenFolder_data() {
        QTest::addColumn<QString>("entered");
        QTest::addColumn<QString>("expected");
        const QString templates = home_.path() + QStringLiteral("/Guild Wars/Templates");
        QTest::newRow("as found") << templates << templates;
        QTest::newRow("trailing separators") << templates + QStringLiteral("//") << templates;
        // Leading and trailing blanks are trimmed, "Skills/.." cancels out and "." drops away,
        // leaving templates.
        QTest::newRow("dots and blanks")
            << QStringLiteral("  ") + templates + QStringLiteral("/Skills/../. ") << templates;
        // "~" expands to HOME, which initTestCase set to home_.
        QTest::newRow("home folder") << QStringLiteral("~/Guild Wars/Templates") << templates;
    }

    void walksThePagesToTheChosenFolder() {
        QFETCH(QString, entered);
        QFETCH(QString, expected);
        // Makes the folder and its Skills subfolder, so the ".." row passes through a real folder.
        QVERIFY(QDir().mkpath(expected + QStringLiteral("/Skills")));

        ScriptedMessageService messages;
        WelcomeDialog form(messages, hooks(QStringLiteral("/found/by/the/search")), false);
        QCOMPARE(form.windowTitle(), QStringLiteral("Welcome to tessel\u00b2!"));
        QCOMPARE(form.page(), WelcomeDialog::Page::Welcome);
        QCOMPARE(form.nextButton()->text(), QStringLiteral("Next >"));

        form.nextButton()->click();
        QCOMPARE(form.page(), WelcomeDialog::Page::TemplateFolder);
        // Page two starts with the search result in the field.
        QCOMPARE(form.templateFolderField()->text(), QStringLiteral("/found/by/the/search"));

        form.templateFolderField()->setText(entered);
        form.nextButton()->click();
        // A valid folder moves on without any message.
        QVERIFY(messages.shown().empty());
        QCOMPARE(form.page(), WelcomeDialog::Page::Options);
        QCOMPARE(form.nextButton()->text(), QStringLiteral("Finish"));
        QVERIFY(!form.isCompleted());

        // Finish on the last page completes the wizard and accepts it.
        form.nextButton()->click();
        QVERIFY(form.isCompleted());
        QCOMPARE(form.result(), int(QDialog::Accepted));
        const WelcomeChoices choices = form.choices();
        QCOMPARE(choices.templatePath, expected);
        // Defaults: four associations ticked, MYT unticked and Wine mode off.
        QVERIFY(choices.associations.protocol && choices.associations.altTxt && choices.associations.tesl &&
                choices.associations.gtb);
        QVERIFY(!choices.associations.myt);
        QVERIFY(!choices.wineMode);
    }

    // A missing folder, an existing file, empty text and blanks only must all be refused.
    void invalidFolderIsRefusedAndPageTwoStays_data() {
        QTest::addColumn<QString>("entered");
        QTest::newRow("missing folder") << home_.path() + QStringLiteral("/no such folder");
        QTest::newRow("a file") << home_.path() + QStringLiteral("/file.txt");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks") << QStringLiteral("   ");
    }

    void invalidFolderIsRefusedAndPageTwoStays() {
        QFETCH(QString, entered);
        // The file is written for every row, so the "a file" row points at something that exists.
        writeFile(home_.path() + QStringLiteral("/file.txt"), "x");

        ScriptedMessageService messages;
        WelcomeDialog form(messages, hooks(QString()), false);
        form.nextButton()->click();
        form.templateFolderField()->setText(entered);
        form.nextButton()->click();

        // Exactly one message box. The page stays, and the field keeps the text as typed rather
        // than normalised.
        QCOMPARE(messages.shown().size(), std::size_t(1));
        QCOMPARE(messages.shown()[0].text,
                 QStringLiteral("You specified an invalid template path.\r\nPlease check it again."));
        QCOMPARE(messages.shown()[0].caption, QStringLiteral("tessel\u00b2"));
        QCOMPARE(messages.shown()[0].buttons, MessageButtons::Ok);
        QCOMPARE(form.page(), WelcomeDialog::Page::TemplateFolder);
        QCOMPARE(form.nextButton()->text(), QStringLiteral("Next >"));
        QCOMPARE(form.templateFolderField()->text(), entered);

        // A corrected entry goes on.
        form.templateFolderField()->setText(home_.path());
        form.nextButton()->click();
        QCOMPARE(form.page(), WelcomeDialog::Page::Options);
        QCOMPARE(form.choices().templatePath, home_.path());
    }

    void findAndBrowseFillTheField() {
        ScriptedMessageService messages;
        QString found;
        std::optional<QString> browsed;
        std::vector<QWidget*> owners;
        WelcomeDialog::Hooks hooks;
        // found and browsed are captured by reference, so each click sees the values set just
        // before it.
        hooks.findTemplateFolder = [&] { return found; };
        hooks.browseForTemplateFolder = [&](QWidget* owner) {
            owners.push_back(owner);
            return browsed;
        };
        WelcomeDialog form(messages, hooks, false);
        form.nextButton()->click();
        QLineEdit* field = form.templateFolderField();
        auto* find = form.findChild<QPushButton*>(QStringLiteral("FindButton"));
        auto* browse = form.findChild<QPushButton*>(QStringLiteral("BrowseButton"));
        QVERIFY(find && browse);
        QCOMPARE(find->text(), QStringLiteral("Find"));
        QCOMPARE(browse->text(), QStringLiteral("Browse..."));

        // "Find" takes only a result longer than 3 characters.
        field->setText(QStringLiteral("typed"));
        // An empty result and the three-character "/ab" leave the typed text. The four-character
        // "/abc" replaces it.
        for (const QString& tooShort : {QString(), QStringLiteral("/ab")}) {
            found = tooShort;
            find->click();
            QCOMPARE(field->text(), QStringLiteral("typed"));
        }
        found = QStringLiteral("/abc");
        find->click();
        QCOMPARE(field->text(), QStringLiteral("/abc"));

        // A cancelled folder dialog leaves the field alone.
        browse->click();
        QCOMPARE(field->text(), QStringLiteral("/abc"));
        browsed = QStringLiteral("/chosen/Templates");
        browse->click();
        QCOMPARE(field->text(), QStringLiteral("/chosen/Templates"));
        // Both browse clicks passed the dialog as the owner window.
        QCOMPARE(owners, (std::vector<QWidget*>{&form, &form}));
        QVERIFY(messages.shown().empty());
    }

    // The offer needs both a search that found nothing usable (three characters or fewer) and a
    // way to copy.
    void samplesAreOfferedWhenTheSearchFindsNothing_data() {
        QTest::addColumn<QString>("found");
        QTest::addColumn<bool>("canCopy");
        QTest::addColumn<bool>("offered");
        QTest::newRow("nothing found") << QString() << true << true;
        QTest::newRow("too short to be a folder") << QStringLiteral("/ab") << true << true;
        QTest::newRow("a folder found") << QStringLiteral("/found/Templates") << true << false;
        QTest::newRow("nothing found, no way to copy") << QString() << false << false;
    }

    void samplesAreOfferedWhenTheSearchFindsNothing() {
        QFETCH(QString, found);
        QFETCH(bool, canCopy);
        QFETCH(bool, offered);
        ScriptedMessageService messages;
        // A separate copy, so the search result can change after the dialog is built.
        QString searchFinds = found;
        WelcomeDialog::Hooks hooks;
        hooks.findTemplateFolder = [&] { return searchFinds; };
        // Leaving useSampleTemplates unset stands for having no way to copy.
        if (canCopy)
            hooks.useSampleTemplates = [] {
                return Result<QString>(QStringLiteral("/home/player/Templates"));
            };
        WelcomeDialog form(messages, hooks, false);
        QPushButton* samples = form.sampleTemplatesButton();
        QCOMPARE(samples->objectName(), QStringLiteral("UseSampleTemplates"));
        QCOMPARE(samples->text(), QStringLiteral("Use the sample templates"));
        QCOMPARE(samples->accessibleName(), QStringLiteral("Use the sample templates"));
        // isVisibleTo works without showing the dialog. The button is hidden on the welcome page.
        QVERIFY(!samples->isVisibleTo(&form));

        form.nextButton()->click();
        QCOMPARE(samples->isVisibleTo(&form), offered);
        // "Find" searches again: the offer follows its result.
        searchFinds = offered ? QStringLiteral("/found/later/Templates") : QString();
        form.findChild<QPushButton*>(QStringLiteral("FindButton"))->click();
        QCOMPARE(samples->isVisibleTo(&form), !offered && canCopy);
        QVERIFY(messages.shown().empty());
    }

    void theSamplesAreCopiedAndFinishTakesTheirFolder() {
        // The program folder holds a samples tree, but the search finds no Templates beside the
        // program.
        Machine machine; // no game anywhere: the search finds nothing
        const QString shipped = machine.program() + QStringLiteral("/samples/Templates");
        writeFile(shipped + QStringLiteral("/Skills/Warrior/Axe.txt"), "OQMRI5QqQFAAAAAAAAA\r\n");
        writeFile(shipped + QStringLiteral("/Teambuilds/Four.myt"), "OQMRI5QqQFAAAAAAAAA\r\n");
        Engines engines = machine.engines();
        // The destination of the copy, read before the wizard runs.
        const QString own = engines.folders.userTemplatesFolder();
        ScriptedMessageService messages;

        const bool finished = runDriven(engines, messages, [&](WelcomeDialog& form) {
            form.nextButton()->click();
            // The search found nothing, so the field starts empty.
            QCOMPARE(form.templateFolderField()->text(), QString());
            QVERIFY(form.sampleTemplatesButton()->isVisible());
            form.sampleTemplatesButton()->click();
            QCOMPARE(form.templateFolderField()->text(), own);
            QFile axe(own + QStringLiteral("/Skills/Warrior/Axe.txt"));
            QVERIFY(axe.open(QIODevice::ReadOnly));
            QCOMPARE(axe.readAll(), QByteArray("OQMRI5QqQFAAAAAAAAA\r\n"));
            axe.close();

            // Used again after an edit: the edited file stays, a deleted one comes back.
            writeFile(own + QStringLiteral("/Skills/Warrior/Axe.txt"), "edited");
            QVERIFY(QFile::remove(own + QStringLiteral("/Teambuilds/Four.myt")));
            // A second copy keeps files that already exist and brings back missing ones.
            form.sampleTemplatesButton()->click();
            QVERIFY(axe.open(QIODevice::ReadOnly));
            QCOMPARE(axe.readAll(), QByteArray("edited"));
            QVERIFY(QFile::exists(own + QStringLiteral("/Teambuilds/Four.myt")));

            // Next leads to the options page, and the second click is Finish.
            form.nextButton()->click();
            QCOMPARE(form.page(), WelcomeDialog::Page::Options);
            form.nextButton()->click();
        });

        QVERIFY(finished);
        QVERIFY(messages.shown().empty());
        // Finish stores the copied folder as the template path.
        QCOMPARE(engines.settings.templatePath, own);
        // The shipped sample is untouched: the edit went to the copy only.
        QFile shippedAxe(shipped + QStringLiteral("/Skills/Warrior/Axe.txt"));
        QVERIFY(shippedAxe.open(QIODevice::ReadOnly));
        QCOMPARE(shippedAxe.readAll(), QByteArray("OQMRI5QqQFAAAAAAAAA\r\n"));
    }

    // With no samples folder beside the program, the copy fails.
    void aFailedCopyIsReportedAndLeavesTheField() {
        Machine machine; // no game, and no samples beside the program
        Engines engines = machine.engines();
        ScriptedMessageService messages;

        // The driver leaves the dialog open, so runDriven closes it and the result does not matter
        // here.
        runDriven(engines, messages, [&](WelcomeDialog& form) {
            form.nextButton()->click();
            form.templateFolderField()->setText(QStringLiteral("typed"));
            form.sampleTemplatesButton()->click();
            // The failed copy changes neither the field nor the page.
            QCOMPARE(form.templateFolderField()->text(), QStringLiteral("typed"));
            QCOMPARE(form.page(), WelcomeDialog::Page::TemplateFolder);
        });

        QCOMPARE(messages.shown().size(), std::size_t(1));
        const QString text = messages.shown()[0].text;
        // The message names the destination first and then contains the source folder.
        QVERIFY2(text.startsWith(QStringLiteral("The sample templates could not be copied to %1.\r\n\r\n")
                                     .arg(engines.folders.userTemplatesFolder())),
                 qPrintable(text));
        QVERIFY2(text.contains(machine.program() + QStringLiteral("/samples/Templates")), qPrintable(text));
        QCOMPARE(messages.shown()[0].caption, QStringLiteral("tessel\u00b2"));
        QCOMPARE(messages.shown()[0].buttons, MessageButtons::Ok);
    }

    void supportLinkOpensTheForumAndChangesColour() {
        ScriptedMessageService messages;
        std::vector<QUrl> opened;
        WelcomeDialog::Hooks hooks;
        // Records each address and reports success, so no browser is opened.
        hooks.openUrl = [&](const QUrl& url) {
            opened.push_back(url);
            return true;
        };
        WelcomeDialog form(messages, hooks, false);
        form.show();
        // The label needs to be on screen before the synthesised mouse events reach it.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QLabel* link = form.supportLink();
        const auto colour = [link] { return link->palette().color(QPalette::WindowText); };
        const QColor unvisited = colour();
        QVERIFY(unvisited != QColor(Qt::red));

        // The position is only a point inside the label.
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(link, &enter);
        // Hovering turns the link red, and leaving restores the unvisited colour.
        QCOMPARE(colour(), QColor(Qt::red));
        QApplication::sendEvent(link, &leave);
        QCOMPARE(colour(), unvisited);
        QVERIFY(opened.empty());

        QApplication::sendEvent(link, &enter);
        // One click opens the support forum address once.
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(opened.size(), std::size_t(1));
        QCOMPARE(opened[0], QUrl(SupportForumAddress));
        QVERIFY(opened[0].scheme() == QStringLiteral("https") ||
                opened[0].scheme() == QStringLiteral("http"));
        QCOMPARE(colour(), QColor(Qt::red)); // still under the mouse
        QApplication::sendEvent(link, &leave);
        // Once the mouse leaves, the visited link shows the colour (0x80, 0x00, 0x80), not the
        // unvisited one.
        QCOMPARE(colour(), QColor(0x80, 0x00, 0x80));
        QVERIFY(form.isSupportLinkVisited());
        // Following the link does not change the page.
        QCOMPARE(form.page(), WelcomeDialog::Page::Welcome);
    }

    void finishStoresTheChoices_data() {
        QTest::addColumn<Prefix>("prefix");
        QTest::addColumn<bool>("untickWine");
        QTest::addColumn<bool>("expectWine");
        // Wine mode is suggested only for a prefix with the Wine key. The user can untick it, and
        // only a ticked box writes the keys.
        QTest::newRow("wine prefix: suggested and written") << Prefix::Wine << false << true;
        QTest::newRow("wine prefix, unticked by the user") << Prefix::Wine << true << false;
        QTest::newRow("prefix without the Wine key") << Prefix::WithoutWineKey << false << false;
        QTest::newRow("no prefix") << Prefix::None << false << false;
    }

    void finishStoresTheChoices() {
        QFETCH(Prefix, prefix);
        QFETCH(bool, untickWine);
        QFETCH(bool, expectWine);
        Machine machine;
        // The prefix exists before Engines is built from the machine.
        makePrefix(machine, prefix);
        // Templates beside the program is where the search finds a folder.
        QVERIFY(QDir().mkpath(machine.templates()));
        Engines engines = machine.engines();
        ScriptedMessageService messages;
        std::vector<WelcomeChoices> applied;
        bool suggested = false;

        const bool finished = runDriven(
            engines, messages,
            [&](WelcomeDialog& form) {
                form.nextButton()->click(); // the search finds the Templates beside the program
                form.nextButton()->click();
                QCOMPARE(form.page(), WelcomeDialog::Page::Options);
                // The suggestion is read before the driver changes anything.
                suggested = box(form, "EnableWineMode")->isChecked();
                if (untickWine)
                    box(form, "EnableWineMode")->setChecked(false);
                // MYT is ticked and AltTXT unticked, so both must show up changed in the applied
                // choices.
                box(form, "AssociateMYT")->setChecked(true);
                box(form, "AssociateAltTXT")->setChecked(false);
                form.nextButton()->click();
            },
            [&](const WelcomeChoices& choices) { applied.push_back(choices); });

        QVERIFY(finished);
        QVERIFY(messages.shown().empty());
        // Wine mode was suggested exactly for the prefix with the Wine key.
        QCOMPARE(suggested, prefix == Prefix::Wine);
        QCOMPARE(engines.settings.templatePath, machine.templates());

        // The association callback runs once, with the choices as they were on Finish.
        QCOMPARE(applied.size(), std::size_t(1));
        const WelcomeChoices::Associations& associations = applied[0].associations;
        QVERIFY(associations.protocol && associations.tesl && associations.gtb && associations.myt);
        QVERIFY(!associations.altTxt);
        QCOMPARE(applied[0].wineMode, expectWine);

        const Settings& s = engines.settings;
        // The AND and the OR together require all four flags to equal expectWine: all set, or
        // none.
        QCOMPARE(s.fixFontSize && s.fixIconBitmaps && s.fixIconIndent && s.fixDragDrop, expectWine);
        QCOMPARE(s.fixFontSize || s.fixIconBitmaps || s.fixIconIndent || s.fixDragDrop, expectWine);
        IniFile& ini = engines.settingsFiles.settings();
        // In the in-memory ini file each key is "1" in Wine mode and absent, so an empty string,
        // otherwise.
        for (const QString& key : WineKeys)
            QCOMPARE(ini.readString(Linux, key), expectWine ? QStringLiteral("1") : QString());
        // Without Wine mode, no section is written at all.
        QCOMPARE(ini.sectionNames(), expectWine ? QStringList{Linux} : QStringList{});

        // The keys reach settings.ini with the other settings.
        QVERIFY(engines.settingsFiles.saveAll());
        QFile file(machine.program() + QStringLiteral("/settings/settings.ini"));
        // The exact bytes: one section, four keys, CRLF line ends.
        if (expectWine) {
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(
                file.readAll(),
                QByteArray(
                    "[Linux]\r\nFixFontSize=1\r\nFixIconBitmaps=1\r\nFixIconIndent=1\r\nFixDragDrop=1\r\n"));
        } else {
            QVERIFY(!file.exists());
        }
    }

    void closingWithoutFinishChangesNothing_data() {
        QTest::addColumn<int>("pagesWalked");
        QTest::newRow("on the welcome page") << 0;
        QTest::newRow("on the folder page") << 1;
        QTest::newRow("on the last page") << 2;
    }

    void closingWithoutFinishChangesNothing() {
        QFETCH(int, pagesWalked);
        Machine machine;
        makePrefix(machine, Prefix::Wine);
        QVERIFY(QDir().mkpath(machine.templates()));
        Engines engines = machine.engines();
        const Settings before = engines.settings;
        ScriptedMessageService messages;
        bool applied = false;
        // Starts true, so a driver that never reaches the check leaves the test failing.
        bool closedByEscape = true;

        const bool finished = runDriven(
            engines, messages,
            [&](WelcomeDialog& form) {
                for (int i = 0; i < pagesWalked; ++i)
                    form.nextButton()->click();
                // The page's numeric value must equal the number of Next clicks: 0, 1 or 2.
                QCOMPARE(int(form.page()), pagesWalked);
                // Escape does not cancel; the window's close button does.
                QTest::keyClick(&form, Qt::Key_Escape);
                closedByEscape = !form.isVisible();
                // Stands for the window's close button.
                form.close();
            },
            [&](const WelcomeChoices&) { applied = true; });

        // Closing reports false, calls no association callback, shows no message and leaves
        // settings in memory and on disk as they were.
        QVERIFY(!finished);
        QVERIFY(!closedByEscape);
        QVERIFY(!applied);
        QVERIFY(messages.shown().empty());
        QVERIFY(engines.settings == before);
        QVERIFY(!engines.settingsFiles.settings().isModified());
        QVERIFY(engines.settingsFiles.saveAll());
        QVERIFY(!QFile::exists(machine.program() + QStringLiteral("/settings/settings.ini")));
    }
};

QTEST_MAIN(WelcomeFormTest)
#include "welcome_dialog_test.moc"
