/*
 * Drives the settings dialog and its pages through Qt Test. Each case builds a fresh started
 * program and dialog through Opened, so no state carries from one case to the next. Most tests run
 * a table of cases: a change goes in through a page's widget accessors, then Apply or OK is
 * pressed. The test then compares the program's Settings, the scripted message service's shown
 * texts and the counted effects (skill-picture redraws, browser re-roots) with the case. The proxy
 * tests instead build a lone ConnectionPage against a local HTTP test server and an optional proxy
 * test server, and wait on its testFinished signal.
 */
#include "engine/engines.h"
#include "engine/skills/attribute_ranks.h"
#include "http_test_server.h"
#include "platform/message_service.h"
#include "settings/proxy_password_store.h"
#include "started_main_window.h"
#include "ui/dialogs/settings/associations_page.h"
#include "ui/dialogs/settings/color_button.h"
#include "ui/dialogs/settings/connection_page.h"
#include "ui/dialogs/settings/display_page.h"
#include "ui/dialogs/settings/guild_wars_page.h"
#include "ui/dialogs/settings/settings_dialog.h"
#include "ui/dialogs/settings/team_builds_page.h"
#include "ui/dialogs/settings/title_ranks_page.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

using namespace tessel;
using test::HttpTestServer;
using test::ProxyTestServer;
using test::TestResponse;

namespace {

// Creates an empty file at path, making its parent folders first. An existing file is truncated to
// empty. If the file cannot be opened for writing, QVERIFY records the failure and returns from
// touch.
void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// A started program and its settings dialog, with the dialog's effects on the
// rest of the program counted.
struct Opened {
    // Declared before dialog, so it is destroyed after it; the dialog is built from this program's
    // engines and message service.
    StartedMainWindow app;
    // Empty until open(); each call of open() replaces the previous dialog.
    std::unique_ptr<SettingsDialog> dialog;
    // Counts calls of the dialog's redrawSkillPictures target.
    int redraws = 0;
    // Each folder the dialog asked the browser to re-root at, in order.
    QStringList reroots;

    Opened() {
        // A game the path check accepts; the tests that want it missing change it.
        touch(app.machine.prefix() + QStringLiteral("/drive_c/Games/Gw.exe"));
        // Drops anything shown while the program started, so shownTexts() holds only what the test
        // itself causes.
        app.messages.clear();
    }
    // Builds the dialog from the program's current settings, so tests change settings() before
    // calling it. The targets capture this, so the Opened must stay in place while the dialog
    // lives.
    SettingsDialog& open() {
        SettingsDialogTargets targets;
        targets.browserRoot = [this] { return app.browser->templateFolder(); };
        // Records the folder instead of re-rooting, so tests can check whether and where a re-root
        // was asked for.
        targets.rerootBrowser = [this](const QString& folder) { reroots << folder; };
        targets.redrawSkillPictures = [this] { ++redraws; };
        dialog = std::make_unique<SettingsDialog>(app.engines, app.messages, std::move(targets));
        return *dialog;
    }
    Settings& settings() { return app.engines.settings; }
    // Texts of all messages the scripted service showed, in order, for comparing with an expected
    // list.
    QStringList shownTexts() const {
        QStringList texts;
        for (const auto& shown : app.messages.shown())
            texts << shown.text;
        return texts;
    }
};

// A rank's name in its track's list; the number where the list has no line for it.
QString rankName(const TitleRanksPage::Track& track, int rank) {
    // Example: with 13 names, rank 12 gives rankNames.at(12), and rank 13 gives "13".
    return rank < track.rankNames.size() ? track.rankNames.at(rank) : QString::number(rank);
}

} // namespace

class SettingsDialogTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Opening shows the settings and leaves "Apply" off; each control reaches
    // its own setting on Apply and on nothing else; Cancel keeps what was applied.
    void eachControlReachesItsSetting() {
        // One widget change and the matching edit to a copy of the settings; after Apply the
        // settings must equal the snapshot with exactly that edit.
        struct Case {
            const char* name;
            std::function<void(SettingsDialog&)> change;
            std::function<void(Settings&)> expect; // applied to the settings before the change
        };
        // Each change moves its widget away from the value loaded at opening, so Apply always has
        // a difference to write. Port 65535 is the top of the port range, and type index 4 is the
        // SOCKS 5 entry.
        const std::vector<Case> cases = {
            {"simple border",
             [](SettingsDialog& d) { d.displayPage().simpleBorderStyle()->setChecked(true); },
             [](Settings& s) { s.eliteStyle = true; }},
            {"overlays", [](SettingsDialog& d) { d.displayPage().drawOverlays()->setChecked(false); },
             [](Settings& s) { s.drawOverlays = false; }},
            {"save prompt", [](SettingsDialog& d) { d.displayPage().saveOnCloseAll()->setChecked(false); },
             [](Settings& s) { s.saveOnCloseAll = false; }},
            {"proxy server",
             [](SettingsDialog& d) { d.connectionPage().server()->setText(QStringLiteral("proxy.lan")); },
             [](Settings& s) { s.server = QStringLiteral("proxy.lan"); }},
            {"proxy port", [](SettingsDialog& d) { d.connectionPage().port()->setValue(65535); },
             [](Settings& s) { s.port = 65535; }},
            {"proxy type", [](SettingsDialog& d) { d.connectionPage().type()->setCurrentIndex(4); },
             [](Settings& s) { s.type = ProxyType::Socks5; }},
            {"authenticate", [](SettingsDialog& d) { d.connectionPage().authenticate()->setChecked(true); },
             [](Settings& s) { s.basicAuth = true; }},
            {"password",
             [](SettingsDialog& d) { d.connectionPage().password()->setText(QStringLiteral("pw")); },
             [](Settings& s) { s.password = QStringLiteral("pw"); }},
            {"font size", [](SettingsDialog& d) { d.teamBuildsPage().fontSize()->setValue(32); },
             [](Settings& s) { s.gwBbcodeSize = 32; }},
            {"old format", [](SettingsDialog& d) { d.guildWarsPage().oldFormat()->setChecked(true); },
             [](Settings& s) { s.oldFormat = true; }},
            {"game path",
             [](SettingsDialog& d) {
                 // Typed with forward slashes while the stored path uses backslashes; the expected
                 // setting takes the typed text as it stands.
                 d.guildWarsPage().gamePath()->setText(QStringLiteral("C:/Games/Gw.exe"));
             },
             [](Settings& s) { s.gwPath = QStringLiteral("C:/Games/Gw.exe"); }},
        };
        for (const Case& c : cases) {
            // A fresh program per case, so an earlier case's Apply cannot leak into the next.
            Opened opened;
            Settings& settings = opened.settings();
            // Non-default values, so the checks after opening show that the dialog loads them from
            // settings.
            settings.gwPath = QStringLiteral("C:\\Games\\Gw.exe");
            settings.port = 8080;
            settings.type = ProxyType::HttpTunnel;
            settings.gwBbcodeSize = 7;
            // Snapshot: nothing may reach settings before Apply.
            const Settings before = settings;
            SettingsDialog& dialog = opened.open();
            // Freshly opened, nothing differs from settings, so Apply starts disabled.
            QVERIFY2(!dialog.applyButton()->isEnabled(), c.name);
            QCOMPARE(dialog.connectionPage().port()->value(), 8080);
            // HttpTunnel shows as combo index 1.
            QCOMPARE(dialog.connectionPage().type()->currentIndex(), 1);
            QCOMPARE(dialog.teamBuildsPage().fontSize()->value(), 7);

            c.change(dialog);
            QVERIFY2(dialog.applyButton()->isEnabled(), c.name);
            // Editing a widget alone leaves settings untouched.
            QVERIFY2(settings == before, c.name);
            // apply() returns true when it wrote the settings; the path checks make it return
            // false on refusal.
            QVERIFY2(dialog.apply(), c.name);
            Settings expected = before;
            // Comparing the whole struct means any other field Apply changed would fail the case.
            c.expect(expected);
            QVERIFY2(settings == expected, c.name);
            // After Apply the applied state is the dialog's new reference, so Apply turns off
            // again.
            QVERIFY2(!dialog.applyButton()->isEnabled(), c.name);

            // Cancel after another change keeps what Apply wrote.
            dialog.connectionPage().server()->setText(QStringLiteral("elsewhere"));
            dialog.cancelButton()->click();
            // Cancel rejects the dialog without undoing the earlier Apply and without writing the
            // pending server text.
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            QVERIFY2(settings == expected, c.name);
            // None of these changes may raise a warning or question.
            QVERIFY2(opened.shownTexts().isEmpty(), c.name);
        }
    }

    // Colours are stored as 0x00BBGGRR: the colour dialog opens at the stored
    // colour and its choice is stored back in that order.
    void coloursConvertBothWays() {
        // stored and storedAfter are BgrColor words; shown and chosen are the RGB colours the
        // button displays and the colour dialog returns.
        struct Case {
            BgrColor stored;
            QColor shown;
            QColor chosen;
            BgrColor storedAfter;
        };
        // First case traced: 0x0000C0FF reads as blue 00, green C0, red FF, so it shows as RGB
        // (FF, C0, 00). Choosing RGB (12, 34, 56) stores blue 56, green 34, red 12, which is
        // 0x00563412.
        const Case cases[] = {
            {0x0000C0FF, QColor(0xFF, 0xC0, 0x00), QColor(0x12, 0x34, 0x56), 0x00563412},
            {0x00007000, QColor(0x00, 0x70, 0x00), QColor(0xFF, 0x00, 0x00), 0x000000FF},
            {0x00FF0000, QColor(0x00, 0x00, 0xFF), QColor(0xFF, 0xC0, 0x00), 0x0000C0FF},
        };
        for (const Case& c : cases) {
            Opened opened;
            opened.settings().simpleColor = c.stored;
            opened.settings().varColor = c.stored;
            // Coloured progression starts off, so the later check shows that picking the
            // progression colour switched it on.
            opened.settings().coloredVars = false;
            SettingsDialog& dialog = opened.open();
            for (ColorButton* button :
                 {dialog.displayPage().borderColor(), dialog.displayPage().varColor()}) {
                // The button's icon is filled with the shown colour; pixel (2, 2) is read from
                // inside it.
                QCOMPARE(button->icon().pixmap(button->iconSize()).toImage().pixelColor(2, 2), c.shown);
                button->click();
                // click() returns without blocking, so the colour dialog exists as a child of the
                // button and the test drives it directly.
                auto* colours = button->findChild<QColorDialog*>();
                QVERIFY(colours);
                QCOMPARE(colours->currentColor(), c.shown);
                colours->setCurrentColor(c.chosen);
                colours->accept();
                // color() holds the BGR form of the chosen colour.
                QCOMPARE(button->color(), c.storedAfter);
            }
            // Choosing a colour chooses what it is for.
            QVERIFY(dialog.displayPage().simpleBorderStyle()->isChecked());
            QVERIFY(dialog.displayPage().coloredVars()->isChecked());
            // Both buttons got the same choice, so both settings must end at storedAfter.
            QVERIFY(dialog.apply());
            QCOMPARE(opened.settings().simpleColor, c.storedAfter);
            QCOMPARE(opened.settings().varColor, c.storedAfter);
        }
    }

    // Skill pictures are drawn again only when what they show changed since they
    // were last drawn.
    void skillPicturesRedrawOnlyWhenTheirLookChanged() {
        // simpleBefore is the stored eliteStyle at opening; redraws is the count expected after
        // the first Apply.
        struct Case {
            const char* name;
            bool simpleBefore;
            std::function<void(DisplayPage&)> change;
            int redraws;
        };
        // A progression colour, or a border colour while the overlay style is or ends up chosen,
        // leaves the pictures as they were drawn. Switching to the simple border, recolouring it
        // while it is in use, or turning overlays off each redraws once.
        const std::vector<Case> cases = {
            {"progression colour only", false, [](DisplayPage& p) { p.varColor()->pick(0x000000FF); }, 0},
            {"border colour, then back to the overlay", false,
             [](DisplayPage& p) {
                 // pick also selects the simple border, as the colour test shows. Checking the
                 // overlay style afterwards returns to the look the dialog opened with.
                 p.borderColor()->pick(0x000000FF);
                 p.overlayStyle()->setChecked(true);
             },
             0},
            {"border colour of the overlay style", false,
             [](DisplayPage& p) {
                 p.overlayStyle()->setChecked(true);
                 // setColor rather than pick, with the overlay style still chosen.
                 p.borderColor()->setColor(0x000000FF);
             },
             0},
            {"simple border", false, [](DisplayPage& p) { p.simpleBorderStyle()->setChecked(true); }, 1},
            {"border colour of the simple border", true,
             [](DisplayPage& p) { p.borderColor()->pick(0x000000FF); }, 1},
            {"overlays", false, [](DisplayPage& p) { p.drawOverlays()->setChecked(false); }, 1},
        };
        for (const Case& c : cases) {
            Opened opened;
            opened.settings().eliteStyle = c.simpleBefore;
            SettingsDialog& dialog = opened.open();
            c.change(dialog.displayPage());
            QVERIFY2(dialog.apply(), c.name);
            // Apply compares against the look when the pictures were last drawn, not just against
            // the opened settings.
            QVERIFY2(opened.redraws == c.redraws, c.name);
            // What was applied is the new reference: applying again draws nothing.
            dialog.displayPage().saveOnCloseAll()->toggle();
            QVERIFY2(dialog.apply(), c.name);
            // The count is unchanged, so the second Apply compared against the look the first
            // Apply left.
            QVERIFY2(opened.redraws == c.redraws, c.name);
        }
    }

    // The template path must be a folder (it is taken in full); a game path that
    // names no file needs the user's word. The game path may be a Windows path in
    // the Wine prefix or a Linux path.
    void pathChecks() {
        // Applied: both paths pass. TemplateRefused: a template warning and nothing stored.
        // AskedStays: the game question gets Yes, nothing is stored and the path page is shown.
        // AskedApplied: the question gets No and the settings are stored anyway.
        enum class Expect { Applied, TemplateRefused, AskedStays, AskedApplied };
        struct Case {
            const char* name;
            QString templatePath; // "%T" the template folder, "%R" the machine's folder
            QString gamePath;     // "%R" the machine's folder
            MessageResult answer;
            Expect expect;
            QString storedTemplatePath; // "%T", "%R"
        };
        // Example "template path taken in full": %T/Skills/../ resolves to the template folder
        // itself, so it is stored as %T and, being unchanged, re-roots nothing. "Windows path,
        // other case" still finds the file that Opened's constructor made.
        const Case cases[] = {
            {"Windows path in the prefix", QStringLiteral("%T"), QStringLiteral("C:\\Games\\Gw.exe"),
             MessageResult::No, Expect::Applied, QStringLiteral("%T")},
            {"Windows path, other case", QStringLiteral("%T"), QStringLiteral("c:/games/GW.EXE"),
             MessageResult::No, Expect::Applied, QStringLiteral("%T")},
            {"Linux path into drive_c", QStringLiteral("%T"),
             QStringLiteral("%R/prefix/drive_c/Games/Gw.exe"), MessageResult::No, Expect::Applied,
             QStringLiteral("%T")},
            {"template path taken in full", QStringLiteral("%T/Skills/../"),
             QStringLiteral("C:\\Games\\Gw.exe"), MessageResult::No, Expect::Applied, QStringLiteral("%T")},
            {"another template folder", QStringLiteral("%R/program"), QStringLiteral("C:\\Games\\Gw.exe"),
             MessageResult::No, Expect::Applied, QStringLiteral("%R/program")},
            {"missing template folder", QStringLiteral("%R/gone"), QStringLiteral("C:\\Games\\Gw.exe"),
             MessageResult::No, Expect::TemplateRefused, QStringLiteral("%T")},
            {"empty template path", QString(), QStringLiteral("C:\\Games\\Gw.exe"), MessageResult::No,
             Expect::TemplateRefused, QStringLiteral("%T")},
            {"template path is a file", QStringLiteral("%R/prefix/drive_c/Games/Gw.exe"),
             QStringLiteral("C:\\Games\\Gw.exe"), MessageResult::No, Expect::TemplateRefused,
             QStringLiteral("%T")},
            {"missing game, check again", QStringLiteral("%T"), QStringLiteral("C:\\Games\\Gone.exe"),
             MessageResult::Yes, Expect::AskedStays, QStringLiteral("%T")},
            {"missing game, keep it", QStringLiteral("%T"), QStringLiteral("C:\\Games\\Gone.exe"),
             MessageResult::No, Expect::AskedApplied, QStringLiteral("%T")},
            {"game path is a folder", QStringLiteral("%T"), QStringLiteral("C:\\Games"), MessageResult::No,
             Expect::AskedApplied, QStringLiteral("%T")},
            {"empty game path", QStringLiteral("%T"), QString(), MessageResult::Yes, Expect::AskedStays,
             QStringLiteral("%T")},
        };
        for (const Case& c : cases) {
            Opened opened;
            const QString root = opened.app.machine.root();
            const QString templates = opened.app.machine.templates();
            // Placeholders are expanded per case because each Opened has its own machine folders.
            const auto expand = [&](QString text) {
                return text.replace(QStringLiteral("%T"), templates).replace(QStringLiteral("%R"), root);
            };
            SettingsDialog& dialog = opened.open();
            dialog.guildWarsPage().templatePath()->setText(expand(c.templatePath));
            dialog.guildWarsPage().gamePath()->setText(expand(c.gamePath));
            // This change reaches settings only when apply() succeeds, so gwWindowed tells whether
            // anything was written.
            dialog.guildWarsPage().windowed()->setChecked(true);
            // The scripted service gives this answer to whatever question apply() asks; cases with
            // no question never use it.
            opened.app.messages.answer(c.answer);

            const bool applied = c.expect == Expect::Applied || c.expect == Expect::AskedApplied;
            QVERIFY2(dialog.apply() == applied, c.name);
            QVERIFY2(opened.settings().gwWindowed == applied, c.name);
            // A refused or unapplied run leaves the template path at its old value, %T.
            QCOMPARE(opened.settings().templatePath, expand(c.storedTemplatePath));
            QStringList texts;
            // Expected texts: the template warning for a refused folder, the game-path question
            // for a missing game, nothing otherwise.
            if (c.expect == Expect::TemplateRefused)
                texts << InvalidTemplatePathText;
            if (c.expect == Expect::AskedStays || c.expect == Expect::AskedApplied)
                texts << InvalidGamePathText;
            QCOMPARE(opened.shownTexts(), texts);
            // Only a Yes to the game question moves the dialog to the path page, so the user can
            // correct the path.
            QVERIFY2((dialog.currentPage() == SettingsDialog::Page::GuildWars) ==
                         (c.expect == Expect::AskedStays),
                     c.name);
            // Only a changed root re-roots the browser.
            const bool rerooted = applied && expand(c.storedTemplatePath) != templates;
            // Example: "another template folder" applies %R/program, which differs from %T, so
            // reroots holds exactly that folder.
            QCOMPARE(opened.reroots, rerooted ? QStringList{expand(c.storedTemplatePath)} : QStringList{});
            // After an applied change the field is rewritten in the stored form with native
            // separators, so "%T/Skills/../" reads back as the plain template folder.
            if (applied)
                QCOMPARE(dialog.guildWarsPage().templatePath()->text(),
                         QDir::toNativeSeparators(expand(c.storedTemplatePath)));
        }
    }

    // "OK" right after opening changes nothing but still checks the paths.
    void okAtOnceChecksPathsAndAppliesNothing() {
        // Both answers are tried, since the cleared game path raises the question either way.
        for (const MessageResult answer : {MessageResult::No, MessageResult::Yes}) {
            Opened opened;
            // An empty gwPath makes the game check fail on OK.
            opened.settings().gwPath.clear();
            const Settings before = opened.settings();
            SettingsDialog& dialog = opened.open();
            opened.app.messages.answer(answer);
            dialog.okButton()->click();
            QCOMPARE(opened.shownTexts(), QStringList{InvalidGamePathText});
            // No keeps the path and closes Accepted; Yes closes Rejected so the path can be fixed.
            QCOMPARE(dialog.result(),
                     int(answer == MessageResult::No ? QDialog::Accepted : QDialog::Rejected));
            // Nothing differed from the opened settings, so OK writes nothing and draws nothing.
            QVERIFY(opened.settings() == before);
            QCOMPARE(opened.redraws, 0);
        }
    }

    // Ranks outside a track's range (from a hand-edited file) are brought into
    // it before they name anything; moving a bar of a plain range makes it mixed.
    void titleRanksAreClampedAndBarsSwitchToMixed() {
        // stored is the rank put into the running engine; shown is the in-range rank the bar must
        // display.
        struct Case {
            TitleTrack track;
            int stored;
            int shown;
        };
        // The clamps: Luxon 40 falls to 12, Sunspear 11 to 10 and Lightbringer 9 to 8, while
        // Kurzick -3 rises to 0; Norn 10 and Asura 4 are already in range.
        const Case cases[] = {
            {TitleTrack::Luxon, 40, 12},      {TitleTrack::Kurzick, -3, 0}, {TitleTrack::Sunspear, 11, 10},
            {TitleTrack::Lightbringer, 9, 8}, {TitleTrack::Norn, 10, 10},   {TitleTrack::Asura, 4, 4},
        };
        // One program for all cases; each track's rank is set in the running engines before the
        // dialog reads them.
        Opened opened;
        for (const Case& c : cases) {
            // titleRanks is indexed by the TitleTrack value.
            TitleRank& running = *opened.app.engines.titleRanks[static_cast<std::size_t>(c.track)];
            running.rank = c.stored;
            running.mode = TitleMode::RankOnly;
        }
        SettingsDialog& dialog = opened.open();
        const TitleRanksPage& page = dialog.titleRanksPage();
        for (const Case& c : cases) {
            const TitleRanksPage::Track& track = page.track(c.track);
            QCOMPARE(track.bar->value(), c.shown);
            QVERIFY(track.rankOnly->isChecked());
            // The name follows the clamped rank, not the stored one.
            QCOMPARE(track.name->text(), rankName(track, c.shown));
        }
        // The names come from the design library's lists, line r naming rank r.
        QCOMPARE(page.track(TitleTrack::Luxon).name->text(), QStringLiteral("Savior of the Luxons"));
        QCOMPARE(page.track(TitleTrack::Kurzick).name->text(), QStringLiteral("No Kurzick title"));
        QCOMPARE(page.track(TitleTrack::Norn).name->text(), QStringLiteral("Slayer of All"));
        // Clamping on load is not a user change, so Apply stays off.
        QVERIFY(!dialog.applyButton()->isEnabled());

        const TitleRanksPage::Track& deldrimor = page.track(TitleTrack::Deldrimor);
        // Deldrimor is not among the cases and opens in whole-range mode.
        QVERIFY(deldrimor.wholeRange->isChecked());
        deldrimor.bar->setValue(3);
        QVERIFY(deldrimor.rankInRange->isChecked());
        QCOMPARE(deldrimor.name->text(), rankName(deldrimor, 3));
        // A rank of one's own stays one's own.
        page.track(TitleTrack::Norn).bar->setValue(2);
        QVERIFY(page.track(TitleTrack::Norn).rankOnly->isChecked());

        // Apply writes the clamped ranks back over the hand-edited values; Norn takes 2 from the
        // bar move.
        QVERIFY(dialog.apply());
        const Engines& engines = opened.app.engines;
        for (const Case& c : cases) {
            QCOMPARE(engines.titleRanks[static_cast<std::size_t>(c.track)]->rank,
                     c.track == TitleTrack::Norn ? 2 : c.shown);
        }
        const auto deldrimorIndex = static_cast<std::size_t>(TitleTrack::Deldrimor);
        QCOMPARE(engines.titleRanks[deldrimorIndex]->rank, 3);
        QVERIFY(engines.titleRanks[deldrimorIndex]->mode == TitleMode::RankInRange);
        // titles mirrors the applied rank and mode as a TitleRankSetting.
        QVERIFY(engines.titles[deldrimorIndex] == (TitleRankSetting{3, TitleMode::RankInRange}));
    }

    // A start without proxy leaves the stored password where it is; the
    // Connection page fetches it when it is first shown, says where it is kept,
    // and Apply does not count it as a change.
    void connectionPageShowsTheStoredPassword() {
        Opened opened;
        ProxyPasswordStore& store = opened.app.engines.proxyPassword;
        const QString folder = QFileInfo(store.filePath()).path();
        // The password is saved in the store's own folder with no keyring, and settings start
        // without it, so any text the page shows must come from the store.
        QVERIFY(ProxyPasswordStore(folder, ProxyPasswordStore::Keyring::None).save(QStringLiteral("s3cret")));
        QVERIFY(opened.settings().password.isEmpty());

        SettingsDialog& dialog = opened.open();
        ConnectionPage& page = dialog.connectionPage();
        // The password is not fetched when the page is built, only when it is first shown.
        QVERIFY(page.password()->text().isEmpty());
        // Shown first, so showPage makes the page really visible.
        dialog.show();
        dialog.showPage(SettingsDialog::Page::Connection);
        QCOMPARE(page.password()->text(), QStringLiteral("s3cret"));
        QVERIFY2(page.passwordStorage()->text().contains(QStringLiteral("stored in")),
                 qPrintable(page.passwordStorage()->text()));
        // Fetching the stored password is not a change.
        QVERIFY(!dialog.applyButton()->isEnabled());

        // Cleared by the user, it stays cleared when the page is shown again.
        page.password()->clear();
        dialog.showPage(SettingsDialog::Page::Display);
        dialog.showPage(SettingsDialog::Page::Connection);
        QVERIFY(page.password()->text().isEmpty());
    }

    // "Import from myCharacters..." shows only on the title page.
    void importButtonOnlyOnTheTitlePage() {
        Opened opened;
        SettingsDialog& dialog = opened.open();
        // An unshown dialog's children never report isVisible, so the dialog is shown before
        // visibility is checked.
        dialog.show();
        QVERIFY(!dialog.importButton()->isVisible());
        dialog.showPage(SettingsDialog::Page::Titles);
        QVERIFY(dialog.importButton()->isVisible());
        QVERIFY(dialog.importButton()->isEnabled());
        dialog.showPage(SettingsDialog::Page::Connection);
        QVERIFY(!dialog.importButton()->isVisible());
    }

    // Collects each control without an accessible name, as class name plus object name, and
    // expects none.
    void everyControlHasAnAccessibleName() {
        Opened opened;
        SettingsDialog& dialog = opened.open();
        QStringList unnamed;
        for (QWidget* widget : dialog.findChildren<QWidget*>()) {
            // Buttons, line edits, spin boxes, combo boxes and sliders count as controls.
            const bool control = qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget) ||
                                 qobject_cast<QAbstractSpinBox*>(widget) ||
                                 qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractSlider*>(widget);
            // The parts of composite controls are named by their owner.
            const bool part = qobject_cast<QAbstractSpinBox*>(widget->parentWidget()) ||
                              qobject_cast<QTabBar*>(widget->parentWidget()) ||
                              qobject_cast<QComboBox*>(widget->parentWidget());
            if (control && !part && widget->accessibleName().isEmpty())
                unnamed << QString::fromLatin1(widget->metaObject()->className()) + u' ' +
                               widget->objectName();
        }
        QCOMPARE(unnamed, QStringList{});
    }

    // Extras > Settings opens the dialog; Apply re-roots the browser at a new
    // template folder and draws the open skill and team editors again.
    void extrasSettingsAppliesToTheProgram() {
        Opened opened;
        StartedMainWindow& app = opened.app;
        const QString other = app.machine.root() + QStringLiteral("/Other");
        // A real folder to become the new template root.
        QVERIFY(QDir().mkpath(other));
        // One skill and one equipment document are opened to see which editors get redrawn.
        FakeDocument* skill = app.open(DocumentKind::Skill, QStringLiteral("skill"));
        FakeDocument* equipment = app.open(DocumentKind::Equipment, QStringLiteral("equipment"));
        bool seen = false;
        // trigger() opens the dialog modally and blocks, so a zero timer, firing inside the
        // dialog's event loop, fills it in and presses OK.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<SettingsDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            seen = true;
            // The trailing slash is dropped: the stored and browser folders come out without it.
            dialog->guildWarsPage().templatePath()->setText(other + u'/');
            // The simple border changes the skill pictures' look, so the skill editor refreshes
            // once and the equipment editor not at all.
            dialog->displayPage().simpleBorderStyle()->setChecked(true);
            dialog->okButton()->click();
        });
        app.form->action(Command::ExtrasSettings)->trigger();
        // Shows the timer really found the modal dialog, rather than trigger returning without
        // one.
        QVERIFY(seen);
        QCOMPARE(app.browser->templateFolder(), other);
        QCOMPARE(app.engines.settings.templatePath, other);
        QVERIFY(app.engines.settings.eliteStyle);
        QCOMPARE(skill->refreshes, 1);
        QCOMPARE(equipment->refreshes, 0);
    }

    // Find looks for the game in the usual Wine prefixes.
    void findGameInTheUsualPrefixes() {
        // viaVariable passes the prefix as the variable argument, so it is found without being one
        // of the usual places.
        struct Case {
            const char* name;
            QString prefix; // below the home folder; empty: none has the game
            QString game;   // below the prefix's drive_c
            bool viaVariable;
        };
        // Each prefix sits below home where usualWinePrefixes looks; the file name's letter case
        // varies. "nowhere" creates no game at all.
        const Case cases[] = {
            {"~/.wine", QStringLiteral(".wine"), QStringLiteral("Program Files/Guild Wars/Gw.exe"), false},
            {"Lutris", QStringLiteral("Games/guild-wars"),
             QStringLiteral("Program Files (x86)/Guild Wars/gw.exe"), false},
            {"Proton", QStringLiteral(".local/share/Steam/steamapps/compatdata/29720/pfx"),
             QStringLiteral("Program Files (x86)/Guild Wars/Gw.exe"), false},
            {"Proton, old Steam folder", QStringLiteral(".steam/steam/steamapps/compatdata/29720/pfx"),
             QStringLiteral("Guild Wars/Gw.exe"), false},
            {"WINEPREFIX", QStringLiteral("elsewhere/gw"), QStringLiteral("Guild Wars/Gw.exe"), true},
            {"nowhere", QString(), QString(), false},
        };
        for (const Case& c : cases) {
            // A fresh temporary home per case, removed when it goes out of scope.
            QTemporaryDir home;
            // A prefix without the game is passed over.
            QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("Games/empty/drive_c"))));
            QString expected;
            if (!c.prefix.isEmpty()) {
                expected = home.filePath(c.prefix + QStringLiteral("/drive_c/") + c.game);
                touch(expected);
            }
            // Empty unless the case hands the prefix over as the variable.
            const QString variable = c.viaVariable ? home.filePath(c.prefix) : QString();
            const QStringList prefixes = usualWinePrefixes(home.path(), variable);
            // Prefixes come back in canonical form, so the empty prefix is compared in that form.
            QVERIFY2(prefixes.contains(
                         QFileInfo(home.filePath(QStringLiteral("Games/empty"))).canonicalFilePath()),
                     c.name);
            // The prefix without the game is skipped and the file in the other one returned; with
            // no game anywhere, an empty string.
            const QString found = findGuildWarsInPrefixes(prefixes);
            QCOMPARE(found, expected.isEmpty() ? QString() : QFileInfo(expected).canonicalFilePath());

            // The page's Find puts what it finds into the field, and keeps the field otherwise.
            Opened opened;
            SettingsDialog& dialog = opened.open();
            // The page searches the same prefixes instead of the real home folder.
            dialog.guildWarsPage().setGameSearchPrefixes(prefixes);
            // Pre-filled text shows whether Find replaced it.
            dialog.guildWarsPage().gamePath()->setText(QStringLiteral("typed"));
            dialog.guildWarsPage().findGameButton()->click();
            QCOMPARE(dialog.guildWarsPage().gamePath()->text(),
                     expected.isEmpty() ? QStringLiteral("typed") : found);
        }
    }

    // "Test proxy settings" fetches the server document through the proxy the
    // fields describe, without holding up the dialog, and says how it went.
    void proxyTest() {
        using Protocol = ProxyTestServer::Protocol;
        // Typed into the page, and required by the proxy when proxyWantsCredentials.
        const QByteArray user = "bob";
        const QByteArray password = "s3cret";
        struct Case {
            const char* name;
            std::optional<Protocol> proxy; // nothing: no proxy in the fields
            int type;
            bool useProxy;
            MessageResult answer; // to "use a proxy?" when it is off
            bool authenticate;
            bool proxyWantsCredentials;
            TestResponse document; // what the server document's address answers
            QString message;
            bool credentialsSent;
        };
        // The direct cases show this body counts as success, while other data counts as
        // unexpected.
        const TestResponse marker{200, {}, ".tesl!1.0\r\nchannels"};
        // With no proxy, useProxy is off and the server is fetched directly, giving success, the
        // unexpected-data text or "HTTP 404". Each proxy case expects the unexpected-data text and
        // checks the proxy's single visit.
        const Case cases[] = {
            {"direct, marker", std::nullopt, 0, false, MessageResult::No, false, false, marker,
             ProxyTestSucceededText, false},
            {"direct, other data", std::nullopt, 0, false, MessageResult::No, false, false,
             TestResponse{200, {}, "<html>.tesl!"}, ProxyTestUnexpectedText, false},
            {"direct, failure", std::nullopt, 0, false, MessageResult::No, false, false,
             TestResponse{404, {}, {}}, QStringLiteral("HTTP 404"), false},
            {"HTTP proxy, no authentication", Protocol::Http, 0, true, MessageResult::No, false, false,
             marker, ProxyTestUnexpectedText, false},
            {"HTTP proxy, authentication", Protocol::Http, 0, true, MessageResult::No, true, true, marker,
             ProxyTestUnexpectedText, true},
            {"SOCKS 5 proxy, authentication", Protocol::Socks5, 4, true, MessageResult::No, true, true,
             marker, ProxyTestUnexpectedText, true},
            {"proxy switched on by the question", Protocol::Http, 0, false, MessageResult::Yes, false, false,
             marker, ProxyTestUnexpectedText, false},
        };
        for (const Case& c : cases) {
            HttpTestServer server;
            server.route("/info", c.document);
            std::unique_ptr<ProxyTestServer> proxy;
            if (c.proxy)
                proxy = std::make_unique<ProxyTestServer>(
                    *c.proxy,
                    c.proxyWantsCredentials ? std::optional(std::pair{user, password}) : std::nullopt);
            // Answers the "use a proxy?" question the page asks when useProxy is off.
            ScriptedMessageService messages;
            messages.answer(c.answer);
            ConnectionPage page(messages, nullptr);
            page.setTestAddress(server.url(QStringLiteral("/info")));
            page.server()->setText(QStringLiteral("127.0.0.1"));
            // Port 1 when no proxy runs.
            page.port()->setValue(proxy ? proxy->port() : 1);
            page.type()->setCurrentIndex(c.type);
            page.useProxy()->setChecked(c.useProxy);
            page.authenticate()->setChecked(c.authenticate);
            // Typed in but only sent with "Authenticate" on.
            page.username()->setText(QString::fromLatin1(user));
            page.password()->setText(QString::fromLatin1(password));

            // The spy is set up before the click, so the signal cannot be missed.
            QSignalSpy finished(&page, &ConnectionPage::testFinished);
            page.testButton()->click();
            // wait() runs the event loop, which the network test needs, for up to 20 seconds.
            QVERIFY2(finished.wait(20000), c.name);
            QVERIFY2(!messages.shown().empty(), c.name);
            QCOMPARE(messages.shown().back().text, c.message);
            // A Yes to the question turns useProxy on.
            QVERIFY2(page.useProxy()->isChecked() == (c.useProxy || c.answer == MessageResult::Yes), c.name);
            // The button comes back once the test ends.
            QVERIFY2(page.testButton()->isEnabled(), c.name);
            if (proxy) {
                const QList<ProxyTestServer::Visit> visits = proxy->visits();
                // Exactly one request went through the proxy, with credentials only when
                // Authenticate was on, and none was refused.
                QVERIFY2(visits.size() == 1, c.name);
                QVERIFY2(visits.front().sentCredentials == c.credentialsSent, c.name);
                if (c.credentialsSent)
                    QVERIFY2(visits.front().user == user && visits.front().password == password, c.name);
                QVERIFY2(proxy->refused() == 0, c.name);
            }
        }
    }

    // A server that does not answer ends the test at the time limit; meanwhile
    // the dialog goes on.
    void proxyTestHasATimeLimit() {
        // A shared flag the server's handler waits on. It stays false until after the page gives
        // up, so no answer comes in time.
        auto released = std::make_shared<std::atomic<bool>>(false);
        HttpTestServer server;
        server.route("/info", test::answerWhenReleased(released, TestResponse{200, {}, ".tesl!"}));
        ScriptedMessageService messages;
        ConnectionPage page(messages, nullptr);
        page.setTestAddress(server.url(QStringLiteral("/info")));
        // 500 ms, far below both the 20 s wait and the 10 s bound checked below.
        page.setTestTimeLimit(std::chrono::milliseconds(500));
        QSignalSpy finished(&page, &ConnectionPage::testFinished);
        QElapsedTimer clock;
        clock.start();
        page.testButton()->click();
        // click() returns at once, with the test running and the button disabled.
        QVERIFY(page.isTesting());
        QVERIFY(!page.testButton()->isEnabled());
        bool turned = false;
        // Fires 50 ms later from the event loop, so running at all shows the page did not block;
        // the test should still be running then.
        QTimer::singleShot(50, [&] { turned = page.isTesting(); });
        QVERIFY(finished.wait(20000));
        *released = true;
        QVERIFY(turned);
        QVERIFY(clock.elapsed() < 10000);
        QCOMPARE(messages.shown().size(), std::size_t(2)); // the question about the proxy, then the result
        // A time-out reports neither success nor unexpected data, and is not empty.
        const QString text = messages.shown().back().text;
        QVERIFY2(text != ProxyTestSucceededText && text != ProxyTestUnexpectedText && !text.isEmpty(),
                 qPrintable(text));
    }
};

QTEST_MAIN(SettingsDialogTest)
#include "settings_dialog_test.moc"
