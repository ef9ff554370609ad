/*
 * Tests the title import dialog on its own and as it is opened from the settings dialog. The tests
 * check how the name and id fields filter typed and pasted input, that filling either field
 * disables the other, and when OK is enabled. A local HTTP test server answers the rank query, so
 * the tests can check how an answer fills the Title Ranks page and how errors, timeouts and Cancel
 * are handled. Each test builds its own dialog with a base URL and a ScriptedMessageService, which
 * records the messages the dialog shows so they can be checked.
 */
#include "http_test_server.h"
#include "platform/message_service.h"
#include "settings/service_addresses.h"
#include "started_main_window.h"
#include "ui/dialogs/settings/settings_dialog.h"
#include "ui/dialogs/settings/title_ranks_page.h"
#include "ui/dialogs/title_import_dialog.h"
#include "ui/widgets/link_label.h"

#include <QApplication>
#include <QClipboard>
#include <QEnterEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTimer>

using namespace tessel;
using namespace std::chrono_literals;
using test::HttpTestServer;
using test::TestResponse;

namespace {

// The request the server answers: the query under the /chars base, with the filtered name's blanks
// percent-encoded as %20.
const QByteArray QueryTarget = "/chars/character_ajax.php?v=titlequery&charname=Mhenlo%20Of%20Tyria";

// Types or pastes into the field: "paste:" before the text pastes it.
void enter(QLineEdit* field, const QString& input) {
    // Clearing first gives each case an empty field. Focus is needed for the Ctrl+V shortcut to
    // reach the field.
    field->clear();
    field->setFocus();
    if (input.startsWith(u"paste:")) {
        // mid(6) drops the six characters of "paste:". Pasting sends the whole text at once, which
        // is filtered separately from single typed keys.
        QGuiApplication::clipboard()->setText(input.mid(6));
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    } else {
        QTest::keyClicks(field, input);
    }
}

} // namespace

class TitleImportDialogTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Typing and pasting go through the same rules: letters and single blanks,
    // capital initials, at most 19 characters; OK needs two words.
    void namesAreFilteredHoweverTheyCome() {
        // text is the field's content after filtering, and ready is whether OK is enabled. Take
        // "abcdefghij klmnopqrstuvw": 10 letters, a blank and 8 more letters reach the
        // 19-character limit, so the rest is dropped.
        const struct {
            const char* input;
            QString text;
            bool ready;
        } cases[] = {
            {"mhenlo  of tyria", QStringLiteral("Mhenlo Of Tyria"), true},
            {"MHENLO OF TYRIA", QStringLiteral("Mhenlo Of Tyria"), true},
            {" abc", QStringLiteral("Abc"), false},
            {"abc ", QStringLiteral("Abc "), false},
            {"ab1c-d e", QStringLiteral("Abcd E"), true},
            {"a&b=c d", QStringLiteral("Abc D"), true},
            {"paste:john o'REILLY &4 x", QStringLiteral("John Oreilly X"), true},
            {"paste:john\no'reilly", QStringLiteral("John Oreilly"), true},
            {"paste:a&charid=1 b", QStringLiteral("Acharid B"), true},
            {"paste:\t\n ", QString(), false},
            {"paste:abcdefghij klmnopqrstuvw", QStringLiteral("Abcdefghij Klmnopqr"), true},
            {"abcdefghij klmnopqrstuvw", QStringLiteral("Abcdefghij Klmnopqr"), true},
        };
        ScriptedMessageService messages;
        TitleImportDialog dialog(QUrl(QStringLiteral("http://127.0.0.1:1/")), {}, messages);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        for (const auto& c : cases) {
            enter(dialog.nameEdit(), QString::fromUtf8(c.input));
            QVERIFY2(dialog.nameEdit()->text() == c.text, qPrintable(dialog.nameEdit()->text()));
            QVERIFY2(dialog.okButton()->isEnabled() == c.ready, c.input);
            // The id field is enabled only while the name field is empty, and the same holds the
            // other way round.
            QVERIFY2(dialog.idEdit()->isEnabled() == c.text.isEmpty(), c.input);
        }
        // A blank next to a blank is refused in the middle of the name too.
        enter(dialog.nameEdit(), QStringLiteral("ab cd"));
        // Position 2 is right after "Ab" and just before the existing blank, so a typed blank
        // would make two in a row.
        dialog.nameEdit()->setCursorPosition(2);
        QTest::keyClick(dialog.nameEdit(), Qt::Key_Space);
        QCOMPARE(dialog.nameEdit()->text(), QStringLiteral("Ab Cd"));
    }

    // A run of zeros is never ready. Leading zeros are kept, though, and "0042" is accepted as 42.
    // Pasting "99999999999" keeps the first 7 digits.
    void idsAreDigitsAboveZero() {
        const struct {
            const char* input;
            QString text;
            bool ready;
        } cases[] = {
            {"0", QStringLiteral("0"), false},
            {"0000000", QStringLiteral("0000000"), false},
            {"0042", QStringLiteral("0042"), true},
            {"12a3-4", QStringLiteral("1234"), true},
            {"paste:12 34\n5", QStringLiteral("12345"), true},
            {"paste:99999999999", QStringLiteral("9999999"), true},
            {"paste:abc", QString(), false},
        };
        ScriptedMessageService messages;
        TitleImportDialog dialog(QUrl(QStringLiteral("http://127.0.0.1:1/")), {}, messages);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        for (const auto& c : cases) {
            enter(dialog.idEdit(), QString::fromUtf8(c.input));
            QVERIFY2(dialog.idEdit()->text() == c.text, c.input);
            QVERIFY2(dialog.okButton()->isEnabled() == c.ready, c.input);
            QVERIFY2(dialog.nameEdit()->isEnabled() == c.text.isEmpty(), c.input);
        }
        enter(dialog.idEdit(), QStringLiteral("0042"));
        // The id is parsed as a number, so the leading zeros vanish, and the name stays empty.
        QCOMPARE(dialog.query().id, quint64(42));
        QVERIFY(dialog.query().name.isEmpty());
    }

    // From the settings dialog's button to the Title Ranks page: the bars take
    // the ranks; a track on the whole range turns mixed only for a rank strictly
    // inside it; nothing reaches the program before Apply.
    void importFillsTheTitleRanksPage() {
        // The body is an id followed by eight ranks, one per track in the order given above.
        HttpTestServer server;
        // Lightbringer, Sunspear, Asura, Deldrimor, Ebon Vanguard, Norn, Kurzick, Luxon.
        server.route(QueryTarget, TestResponse{200, {}, "1234567;8;0;5;10;1;9;3;12\r\n"});
        StartedMainWindow app;
        // Points the character database setting at the test server, so the dialog opened from the
        // settings dialog queries it.
        app.engines.settingsFiles.settings().writeString(ServicesSection,
                                                         webServiceKey(WebService::CharacterDatabase),
                                                         server.url(QStringLiteral("/chars")).toString());
        // Every track starts at rank 2 over the whole range, except Asura, which is set to
        // RankOnly. This lets the test show which modes the import changes.
        for (auto& title : app.engines.titleRanks) {
            title->rank = 2;
            title->mode = TitleMode::WholeRange;
        }
        app.engines.titleRanks[static_cast<std::size_t>(TitleTrack::Asura)]->mode = TitleMode::RankOnly;
        // A copy kept to prove the program's titles stay unchanged until Apply.
        const TitleSettings before = app.engines.titles;
        SettingsDialog settings(app.engines, app.messages, {});
        settings.show();
        settings.showPage(SettingsDialog::Page::Titles);
        QVERIFY(!settings.applyButton()->isEnabled());

        bool typed = false;
        // The import button blocks in a modal loop, so this zero-delay callback runs inside that
        // loop, once the dialog exists.
        QTimer::singleShot(0, &settings, [&] {
            auto* dialog = settings.findChild<TitleImportDialog*>();
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), TitleImportCaption);
            QTest::keyClicks(dialog->nameEdit(), QStringLiteral("mhenlo of tyria"));
            QVERIFY(dialog->okButton()->isEnabled());
            dialog->okButton()->click();
            QVERIFY(dialog->isImporting());
            QVERIFY(!dialog->okButton()->isEnabled());
            typed = true;
        });
        // A dialog that stays open is closed, and the checks below fail.
        QTimer::singleShot(30000, &settings, [&] {
            if (auto* dialog = settings.findChild<TitleImportDialog*>())
                dialog->reject();
        });
        // Returns only after the finished import closes the dialog or the 30-second timer rejects
        // it.
        settings.importButton()->click(); // modal until the import closes it
        QVERIFY(typed);
        QVERIFY(app.messages.shown().empty());

        // Rank 0 and the track maxima keep WholeRange. Ranks strictly inside the range, such as 1,
        // 9 and 3, turn to RankInRange. Asura's RankOnly survives with rank 5.
        const struct {
            TitleTrack track;
            int rank;
            bool wholeRange, mixed, rankOnly;
        } expected[] = {
            {TitleTrack::Lightbringer, 8, true, false, false}, // the maximum keeps the range
            {TitleTrack::Sunspear, 0, true, false, false},     // so does 0
            {TitleTrack::Asura, 5, false, false, true},        // another mode stays
            {TitleTrack::Deldrimor, 10, true, false, false},
            {TitleTrack::EbonVanguard, 1, false, true, false},
            {TitleTrack::Norn, 9, false, true, false},
            {TitleTrack::Kurzick, 3, false, true, false},
            {TitleTrack::Luxon, 12, true, false, false},
        };
        const TitleRanksPage& page = settings.titleRanksPage();
        for (const auto& e : expected) {
            const TitleRanksPage::Track& track = page.track(e.track);
            QCOMPARE(track.bar->value(), e.rank);
            QCOMPARE(track.wholeRange->isChecked(), e.wholeRange);
            QCOMPARE(track.rankInRange->isChecked(), e.mixed);
            QCOMPARE(track.rankOnly->isChecked(), e.rankOnly);
            QVERIFY(!track.name->text().isEmpty());
        }
        // The import counts as an unapplied change on the page.
        QVERIFY(settings.applyButton()->isEnabled());
        QVERIFY(app.engines.titles == before);
        QVERIFY(settings.apply());
        QCOMPARE(app.engines.titles[static_cast<std::size_t>(TitleTrack::Norn)],
                 (TitleRankSetting{9, TitleMode::RankInRange}));
        QCOMPARE(app.engines.titleRanks[static_cast<std::size_t>(TitleTrack::Luxon)]->rank, 12);
        // Exactly one query reached the server.
        QCOMPARE(server.requests().size(), 1);
    }

    // A failed import says why; the dialog stays open with its fields, and the
    // page is not touched. Meanwhile the window goes on.
    void failuresKeepTheDialogOpen() {
        // The 120-second delay far exceeds the 700 ms timeout set below, so this case must end in
        // a timeout.
        TestResponse slow{200, {}, "1;1;1;1;1;1;1;1;1"};
        slow.delay = 120s;
        const struct {
            const char* name;
            TestResponse response;
            QString message; // a part of it
        } cases[] = {
            {"server error", {500, {}, "1;1;1;1;1;1;1;1;1"}, QStringLiteral("HTTP 500")},
            {"wrong field count", {200, {}, "1;1;1;1;1"}, InvalidTitleDataText},
            {"rank out of range", {200, {}, "1;1;1;1;1;1;1;1;13"}, InvalidTitleDataText},
            {"not a number", {200, {}, "1;1;1;1;1;one;1;1;1"}, InvalidTitleDataText},
            {"too large", {200, {}, QByteArray(100000, '1')}, QStringLiteral("larger than")},
            {"too slow", slow, QStringLiteral("timed out")},
        };
        for (const auto& c : cases) {
            HttpTestServer server;
            server.route(QueryTarget, c.response);
            ScriptedMessageService messages;
            TitleImportDialog dialog(server.url(QStringLiteral("/chars/")), {}, messages);
            HttpLimits limits = titleQueryLimits();
            // Only the total timeout is shortened, keeping the slow case short. The other limits
            // stay as titleQueryLimits gives them.
            limits.totalTimeout = 700ms;
            dialog.setLimits(limits);
            QSignalSpy imported(&dialog, &TitleImportDialog::imported);
            QSignalSpy finished(&dialog, &TitleImportDialog::importFinished);
            dialog.show();
            QTest::keyClicks(dialog.nameEdit(), QStringLiteral("mhenlo of tyria"));
            dialog.okButton()->click();
            bool turned = false;
            // After 20 ms only the delayed case is sure to be still importing. The other answers
            // may already have arrived and been handled.
            QTimer::singleShot(20, &dialog, [&] { turned = dialog.isImporting(); });
            QVERIFY2(finished.wait(20000), c.name);
            QVERIFY2(turned || c.response.delay == 0ms, c.name);
            QVERIFY2(imported.isEmpty(), c.name);
            QVERIFY2(dialog.isVisible(), c.name);
            QCOMPARE(messages.shown().size(), std::size_t(1));
            QVERIFY2(messages.shown().front().text.contains(c.message),
                     qPrintable(messages.shown().front().text));
            QCOMPARE(dialog.nameEdit()->text(), QStringLiteral("Mhenlo Of Tyria"));
            // After a failure, OK and the name field are enabled again, so the user can retry at
            // once.
            QVERIFY2(dialog.okButton()->isEnabled() && dialog.nameEdit()->isEnabled(), c.name);
        }
    }

    // Cancel while the service has not answered closes at once; the stopped
    // request reports nothing afterwards.
    void cancelStopsTheImport() {
        // The server thread holds the answer until the flag is set. The shared_ptr keeps the flag
        // alive for both the server and the test.
        auto released = std::make_shared<std::atomic<bool>>(false);
        HttpTestServer server;
        server.route(QueryTarget,
                     test::answerWhenReleased(released, TestResponse{200, {}, "1;1;1;1;1;1;1;1;1"}));
        ScriptedMessageService messages;
        TitleImportDialog dialog(server.url(QStringLiteral("/chars/")), {}, messages);
        QSignalSpy imported(&dialog, &TitleImportDialog::imported);
        QSignalSpy finished(&dialog, &TitleImportDialog::importFinished);
        dialog.show();
        QTest::keyClicks(dialog.nameEdit(), QStringLiteral("mhenlo of tyria"));
        dialog.okButton()->click();
        QVERIFY(dialog.isImporting());
        // Waiting until the request reaches the server means Cancel interrupts a transfer that is
        // under way.
        QTRY_COMPARE(server.requests().size(), 1);
        dialog.cancelButton()->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.isImporting());
        QTest::qWait(1500); // the transfer notices the cancel within about a second
        *released = true;
        QVERIFY(finished.isEmpty());
        QVERIFY(imported.isEmpty());
        QVERIFY(messages.shown().empty());
    }

    // The home link is the base URL itself, and the register link appends register.php to it. The
    // text turns from blue to red while the mouse is over the link.
    void linksLeadToTheServiceAndChangeColour() {
        ScriptedMessageService messages;
        TitleImportDialog dialog(QUrl(QStringLiteral("http://chars.example/gw/")), {}, messages);
        QCOMPARE(dialog.homeLink()->address(), QStringLiteral("http://chars.example/gw/"));
        QCOMPARE(dialog.registerLink()->address(), QStringLiteral("http://chars.example/gw/register.php"));
        LinkLabel* link = dialog.homeLink();
        QCOMPARE(link->textColor(), QColor(Qt::blue));
        // The local, scene and global positions are all (1, 1). Only entering the widget matters
        // here.
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(link, &enter);
        QCOMPARE(link->textColor(), QColor(Qt::red));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(link, &leave);
        QCOMPARE(link->textColor(), QColor(Qt::blue));
    }

    void everyControlHasAnAccessibleName() {
        ScriptedMessageService messages;
        TitleImportDialog dialog(QUrl(QStringLiteral("http://chars.example/")), {}, messages);
        QList<QWidget*> controls;
        for (QLineEdit* field : dialog.findChildren<QLineEdit*>())
            controls << field;
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            controls << button;
        for (LinkLabel* link : dialog.findChildren<LinkLabel*>())
            controls << link;
        // The fixed count of six keeps the check honest: a control that goes missing or is added
        // changes the count instead of going unnoticed.
        QCOMPARE(controls.size(), 6);
        for (QWidget* control : controls)
            QVERIFY2(!control->accessibleName().isEmpty(), control->metaObject()->className());
    }
};

// QTEST_MAIN creates the QApplication that the clipboard, windows and the HTTP event loop need.
QTEST_MAIN(TitleImportDialogTest)
#include "title_import_dialog_test.moc"
