// Team screenshots: the picture's layout in both designs (checked against small
// reference pictures and pixel by pixel where the picture holds no text), the
// "Create screenshot" dialog saving with the overwrite question, copying, and
// uploading to a loopback image host with its links, errors and cancel; and the
// main window's command that opens it.
#include "engine/base/picture_helpers.h"
#include "engine/skills/skill_pictures.h"
#include "engine/teams/team_character.h"
#include "engine/teams/team_file_format.h"
#include "engine/teams/team_screenshot.h"
#include "http_test_server.h"
#include "started_main_window.h"
#include "ui/dialogs/team_screenshot_dialog.h"
#include "ui/editors/team/team_editor.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

using namespace tessel;
using namespace std::chrono_literals;

namespace {

namespace Id {
// The ids below are used as the team bar stores them; a profession's picture is loaded from
// design.dll as resource 300 plus its id.
constexpr int Monk = 3;
constexpr int Elementalist = 6;
constexpr int FireMagic = 10;
constexpr int EnergyStorage = 12;
constexpr int MindBurn = 185; // elite
constexpr int Fireball = 186;
constexpr int HealingBreeze = 288;
} // namespace Id

// One character per call, all on the same bar: primary and secondary profession, two attributes,
// and skills only in slots 0, 1 and 7, with 0 leaving the five cells between them empty.
TeamCharacter fireCharacter(const QString& name, const QString& assignee) {
    TeamCharacter character;
    SkillTemplate& bar = character.skillTemplate;
    bar.primary = Id::Elementalist;
    bar.secondary = Id::Monk;
    bar.attributeCount = 2;
    bar.attributes[0] = {Id::FireMagic, 12};
    bar.attributes[1] = {Id::EnergyStorage, 9};
    // Slot 0 holds the elite skill, whose gold frame the layout test checks; slot 7 is the last
    // cell, the one the attribute ribbon is drawn over.
    bar.skills = {Id::MindBurn, Id::Fireball, 0, 0, 0, 0, 0, Id::HealingBreeze};
    setCharacterText(character, name, QString());
    setCharacterAssignee(character, assignee);
    return character;
}

// Characters are named "Fire 1" to "Fire n" and assigned to "Player 1" to "Player n"; count must
// fit team.characters, and the tests use 4, 6, 8 and 12.
Team teamOf(int count) {
    Team team;
    team.count = count;
    for (int i = 0; i < count; ++i)
        team.characters[static_cast<std::size_t>(i)] =
            fireCharacter(QStringLiteral("Fire %1").arg(i + 1), QStringLiteral("Player %1").arg(i + 1));
    return team;
}

// The picture over the background, as the screenshot draws it.
QImage over(const QImage& picture, const QColor& background) {
    // An RGB32 target has no alpha, so painting onto the filled background blends the picture's
    // transparent pixels into that colour, and the result can be compared exactly with a region of
    // the screenshot.
    QImage image(picture.size(), QImage::Format_RGB32);
    image.fill(background);
    QPainter p(&image);
    p.drawImage(0, 0, picture);
    return image;
}

// The expected picture is scaled to the box's size, so a 64x42 crop fits a 64x42 box unchanged.
// Both sides are converted to RGB32 so that a difference in format alone does not make the
// equality fail; the pixels must then match exactly.
bool sameRegion(const QImage& shot, const QRect& box, const QImage& expected) {
    return shot.copy(box).convertToFormat(QImage::Format_RGB32) ==
           expected.scaled(box.size()).convertToFormat(QImage::Format_RGB32);
}

// QRect's right() and bottom() are the last pixel inside the box, so both loops include them; a
// pixel counts only on an exact colour match.
int countColour(const QImage& image, const QRect& box, const QColor& colour) {
    int count = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            count += image.pixelColor(x, y) == colour;
    return count;
}

// The references hold what does not depend on fonts: the text boxes are
// blanked, then the picture is shrunk to a quarter, which keeps every region's
// place and colour and makes the files small.
QImage referenceView(QImage shot, int count) {
    // The shot is taken by value, so the caller's picture keeps its text.
    QPainter p(&shot);
    for (int row = 0; row < count; ++row) {
        // Rows start RowHeight apart, so each row's text boxes are the first row's boxes moved
        // down.
        const int top = TeamScreenshot::RowHeight * row;
        p.fillRect(TeamScreenshot::NameBox.translated(0, top), Qt::magenta);
        p.fillRect(TeamScreenshot::AssigneeBox.translated(0, top), Qt::magenta);
        // The ribbon's text.
        p.fillRect(QRect(TeamScreenshot::SkillLeft, top + 42,
                         TeamScreenshot::RibbonRight - TeamScreenshot::SkillLeft, 22),
                   Qt::magenta);
    }
    // The credit box is placed from the picture's height, because the footer lies below however
    // many rows there are.
    p.fillRect(TeamScreenshot::creditBox(shot.height()), Qt::magenta);
    p.end();
    // Quartering with integer division: four rows give 616x300, stored as 154x75; twelve rows give
    // 616x876, stored as 154x219.
    return shot.scaled(shot.width() / 4, shot.height() / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

// Pixels whose channels differ by more than 24: the scaled text-free picture
// should match but for rounding.
int differentPixels(const QImage& a, const QImage& b) {
    // b must be at least as large as a; the caller compares the sizes before calling.
    int different = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor c = a.pixelColor(x, y);
            const QColor d = b.pixelColor(x, y);
            if (std::abs(c.red() - d.red()) > 24 || std::abs(c.green() - d.green()) > 24 ||
                std::abs(c.blue() - d.blue()) > 24)
                ++different;
        }
    return different;
}

// Events are processed in passes of up to 20 ms so that network replies and queued signals can
// arrive while waiting. The condition is checked once more after the limit, so the result is its
// last state; the limit defaults to 60 seconds.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 60s) {
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < limit.count())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

// Adds to the started main window a temporary folder for team files and pictures, which is removed
// when the Program is destroyed.
struct Program : StartedMainWindow {
    QTemporaryDir files;

    TeamScreenshotSources sources() {
        return {engines.skills, engines.libraries, engines.items, engines.base.attributes};
    }
    // Returns nullptr when the team file cannot be saved or when the opened document is not a
    // TeamEditor.
    TeamEditor* open(const Team& team, const QString& name) {
        const QString path = files.filePath(name);
        if (!saveTeamFile(
                path, team, true,
                TeamEngines{engines.skills, engines.items, engines.base.attributes, messages, false}))
            return nullptr;
        return qobject_cast<TeamEditor*>(commands->openTeamFile(path));
    }
    // A dialog over a four-character picture.
    std::unique_ptr<TeamScreenshotDialog> dialog(const QString& teamName = QStringLiteral("Fire Team")) {
        const QImage shot = renderTeamScreenshot(sources(), teamOf(4), {});
        return std::make_unique<TeamScreenshotDialog>(shot, teamName, engines, messages);
    }
    // An empty value writes an empty setting, which is how the missing-settings cases are set up.
    void setUploadSettings(const QString& own, const QString& pub, const QString& key) {
        IniFile& ini = engines.settingsFiles.settings();
        ini.writeString(u"ImageUpload", u"OwnHost", own);
        ini.writeString(u"ImageUpload", u"PublicHost", pub);
        ini.writeString(u"ImageUpload", u"PublicHostKey", key);
    }
};

} // namespace

class TeamScreenshotTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs both designs at 4, 8 and 12 rows. With TESSEL_UPDATE_REFERENCES set, each reduced
    // picture is first saved over its reference, so the comparison that follows checks against the
    // file just written.
    void thePictureIsLaidOutRowByRow() {
        Program p;
        const QString references = QStringLiteral(TESSEL_FIXTURES "/screenshots");
        const bool update = qEnvironmentVariableIsSet("TESSEL_UPDATE_REFERENCES");
        SkillPictureStyle gold{true, 0x0000C0FF, p.engines.settings.drawOverlays};
        for (const bool dark : {false, true}) {
            const TeamScreenshotColors colours = teamScreenshotColors(dark);
            for (const int count : {4, 8, 12}) {
                const QString name = QStringLiteral("team%1_%2.png")
                                         .arg(count)
                                         .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"));
                Team team = teamOf(count);
                // A name far too long for its box stays in it.
                setCharacterText(team.characters[1], QStringLiteral("W").repeated(40), QString());
                // The third option turns the ribbons on; the ribbon test compares true with false
                // for it.
                const QImage shot = renderTeamScreenshot(p.sources(), team, {dark, false, true});
                // 616 pixels wide, 72 per row plus 12 for the footer: four rows give 300.
                QCOMPARE(shot.size(), QSize(616, 72 * count + 12));
                QVERIFY(!shot.hasAlphaChannel());

                for (int row = 0; row < count; ++row) {
                    // Rows are checked at a fixed 72-pixel step, independent of the constant that
                    // referenceView uses.
                    const int top = 72 * row;
                    // Background between the rows and between the marks and the skills.
                    for (const QPoint at :
                         {QPoint(300, top + 66), QPoint(86, top + 30), QPoint(610, top + 66)})
                        QCOMPARE(shot.pixelColor(at), colours.background);
                    // The skills, elite ones framed in gold; the ribbon covers the
                    // bottom of the last cells only.
                    QVERIFY(sameRegion(
                        shot, QRect(90, top, 64, 42),
                        skillPicturePreview(p.engines.skills, p.engines.libraries, Id::MindBurn, gold)
                            .copy(0, 0, 64, 42)));
                    // A pixel just inside the top-left corner of the first cell must be exactly
                    // gold, the elite frame.
                    QCOMPARE(shot.pixelColor(91, top + 1), QColor(255, 192, 0));
                    QVERIFY(sameRegion(
                        shot, QRect(156, top, 64, 42),
                        skillPicturePreview(p.engines.skills, p.engines.libraries, Id::Fireball, gold)
                            .copy(0, 0, 64, 42)));
                    // The profession boxes must show design.dll resource 300 plus the profession
                    // id over the design's background.
                    QVERIFY(sameRegion(
                        shot, TeamScreenshot::PrimaryBox.translated(0, top),
                        over(*loadPictureResource(p.engines.libraries, QStringLiteral("design.dll"),
                                                  300 + Id::Elementalist),
                             colours.background)));
                    QVERIFY(
                        sameRegion(shot, TeamScreenshot::SecondaryBox.translated(0, top),
                                   over(*loadPictureResource(p.engines.libraries,
                                                             QStringLiteral("design.dll"), 300 + Id::Monk),
                                        colours.background)));
                    // The name is drawn in its colour, and never past its box.
                    QVERIFY(countColour(shot, TeamScreenshot::NameBox.translated(0, top), colours.name) > 0);
                    // The 8-pixel strip from x 82 to 89, just left of the first skill at x 90,
                    // must hold no pixel in the name's colour, even though the 40-letter name is
                    // far wider than its box.
                    QCOMPARE(countColour(shot, QRect(82, top + 5, 8, 13), colours.name), 0);
                    // The ribbon ends at the bar's right end, over the skill.
                    const QColor ribbon = shot.pixelColor(614, top + 63);
                    QVERIFY(ribbon.lightness() < 80);
                }
                // The footer: the team file picture and the logo in the design's colour.
                const int height = shot.height();
                // The footer picture is resource 601 of design.dll.
                QVERIFY(sameRegion(
                    shot, TeamScreenshot::footerPictureBox(height),
                    over(*loadPictureResource(p.engines.libraries, QStringLiteral("design.dll"), 601),
                         colours.background)));
                // More than 20 pixels must be in the logo's colour, so a stray matching pixel does
                // not pass as the logo.
                QVERIFY(countColour(shot, TeamScreenshot::logoBox(height), colours.logo) > 20);
                QVERIFY(countColour(shot, TeamScreenshot::creditBox(height), colours.credit) > 20);

                // The reference is reduced in the same way as the shot before the two are
                // compared.
                const QImage view = referenceView(shot, count);
                if (update)
                    QVERIFY(view.save(references + u'/' + name));
                const QImage reference(references + u'/' + name);
                QVERIFY2(!reference.isNull(), qPrintable(name));
                QCOMPARE(view.size(), reference.size());
                const int different = differentPixels(view, reference.convertToFormat(QImage::Format_RGB32));
                // At most one pixel in 200 may differ: for the four-row 154x75 view, that is 57 of
                // 11550.
                QVERIFY2(different <= view.width() * view.height() / 200,
                         qPrintable(QStringLiteral("%1: %2 pixels differ").arg(name).arg(different)));
            }
        }
    }

    void theRibbonsFollowShowAttributes() {
        Program p;
        const Team team = teamOf(4);
        // Same team and design, rendered with and without ribbons.
        const QImage with = renderTeamScreenshot(p.sources(), team, {false, false, true});
        const QImage without = renderTeamScreenshot(p.sources(), team, {false, false, false});
        const QImage breeze = skillPicturePreview(p.engines.skills, p.engines.libraries, Id::HealingBreeze,
                                                  {true, 0x0000C0FF, p.engines.settings.drawOverlays});
        for (int row = 0; row < 4; ++row) {
            // skillBox(7) is the last cell, which is moved down one row at a time.
            const QRect last = TeamScreenshot::skillBox(7).translated(0, 72 * row);
            // Without ribbons, the last cell is the plain skill picture; with them, it is not.
            QVERIFY(sameRegion(without, last, breeze));
            QVERIFY(!sameRegion(with, last, breeze));
            // The high tab with the points reaches 22 pixels up, the low strip 14.
            QVERIFY(with.copy(QRect(600, 72 * row + 42, 16, 8)) !=
                    without.copy(QRect(600, 72 * row + 42, 16, 8)));
            // The top 42 rows of every skill cell are equal in both pictures, since no ribbon
            // reaches that high.
            QCOMPARE(with.copy(QRect(90, 72 * row, 526, 42)), without.copy(QRect(90, 72 * row, 526, 42)));
        }
        // The team window's button decides, and its design setting.
        p.engines.settings.darkScreenshotDesign = true;
        TeamEditor* editor = p.open(team, QStringLiteral("Fire Team.tesl"));
        QVERIFY(editor);
        editor->setShowAttributes(false);
        const QImage fromWindow = editor->renderScreenshot();
        QCOMPARE(fromWindow, renderTeamScreenshot(p.sources(), team, {true, false, false}));
    }

    void theCommandOpensTheDialogOnTheActiveTeam() {
        Program p;
        TeamEditor* editor = p.open(teamOf(6), QStringLiteral("Six.tesl"));
        QVERIFY(editor);
        // The editor is made the active document and the action states are refreshed, so the
        // command's enabled state reflects this team.
        p.form->documents().activate(editor);
        p.form->updateActionStates();
        QVERIFY(p.enabled(Command::EditCopyScreenshot));
        p.form->action(Command::EditCopyScreenshot)->trigger();
        auto* dialog = p.form->findChild<TeamScreenshotDialog*>();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Create screenshot"));
        // Six rows: 72 * 6 + 12 = 444 pixels high.
        QCOMPARE(dialog->picture().size(), QSize(616, 72 * 6 + 12));
        QCOMPARE(dialog->step(), TeamScreenshotDialog::Step::Choices);
        dialog->reject();
        // The dialog is expected to disappear from the window's children after it is rejected; the
        // test waits for this, since it may happen only after further events.
        QVERIFY(waitUntil([&] { return !p.form->findChild<TeamScreenshotDialog*>(); }));
    }

    void savingAsksBeforeReplacingAFile() {
        Program p;
        auto dialog = p.dialog(QStringLiteral("Fire/Team"));
        QString proposed;
        TeamScreenshotDialog::SaveChoice answer;
        // The chooser stands in for the file dialog. It records the proposed path and returns
        // whatever answer holds at the time. The checks run in an inner lambda returning void,
        // because QCOMPARE returns from the function it is in, and this callback must return a
        // SaveChoice.
        dialog->setSaveFileChooser([&](const QString& path, const QStringList& filters, int filter) {
            proposed = path;
            [&] {
                QCOMPARE(filters.size(), 4);
                QCOMPARE(filters[0], QStringLiteral("Portable Networks Graphic (*.png)"));
                QCOMPARE(filter, 0);
            }();
            return answer;
        });
        // Auto-close is off so that the dialog stays open through several saves.
        dialog->autoCloseBox()->setChecked(false);

        // The proposed name comes from the team's name, made safe.
        const QString existing = p.files.filePath(QStringLiteral("shot.png"));
        ProgramMachine::write(existing, "old contents");
        answer = {existing, 0};
        // The file exists, so the overwrite question appears and is answered No.
        p.messages.answer(MessageResult::No);
        // Clicking the save choice runs the chooser; the choice button is unchecked again
        // afterwards, and the old contents are left untouched.
        dialog->saveChoice()->click();
        // The slash in the team name must not reach the proposed file name.
        QVERIFY(!proposed.contains(QStringLiteral("Fire/Team")));
        QVERIFY(proposed.endsWith(QStringLiteral(".png")));
        QVERIFY(!dialog->saveChoice()->isChecked());
        QCOMPARE(p.messages.shown().size(), std::size_t(1));
        QVERIFY(p.messages.shown()[0].text.startsWith(QDir::toNativeSeparators(existing) +
                                                      QStringLiteral(" already exists.")));
        QFile old(existing);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old contents"));
        old.close();

        // With Yes, the same path is overwritten with a PNG of the dialog's picture.
        p.messages.answer(MessageResult::Yes);
        QVERIFY(dialog->saveToFile());
        QCOMPARE(QImageReader(existing).format(), QByteArray("png"));
        QCOMPARE(QImage(existing), dialog->picture());

        // The chosen type without an extension adds its own; no question for a new file.
        const struct {
            int filter;
            const char* suffix;
            QByteArray format;
        } types[] = {{1, "jpg", "jpeg"}, {2, "bmp", "bmp"}, {3, "dib", "bmp"}};
        for (const auto& type : types) {
            p.messages.clear();
            // The path has no extension and the file does not exist yet, so an extension is added
            // and no question is asked.
            answer = {p.files.filePath(QStringLiteral("picture")), type.filter};
            QVERIFY(dialog->saveToFile());
            const QString written = p.files.filePath(QStringLiteral("picture.") + QLatin1String(type.suffix));
            // A .dib is a Windows bitmap file, as .bmp.
            QImageReader reader(written);
            // The format is read from the contents rather than the extension, which is how a .dib
            // is recognised as a bitmap.
            reader.setDecideFormatFromContent(true);
            QCOMPARE(reader.format(), type.format);
            QCOMPARE(reader.read().size(), dialog->picture().size());
            QVERIFY(p.messages.shown().empty());
        }

        // Cancelled: nothing written; auto-close closes after a save.
        answer = {};
        // An empty answer stands for a cancelled file choice: saveToFile returns false.
        QVERIFY(!dialog->saveToFile());
        dialog->autoCloseBox()->setChecked(true);
        dialog->show();
        answer = {p.files.filePath(QStringLiteral("last.png")), 0};
        QVERIFY(dialog->saveToFile());
        QVERIFY(!dialog->isVisible());
        // With auto-close on, a successful save hides the dialog and accepts it.
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
    }

    void copyingPutsThePictureOnTheClipboard() {
        Program p;
        auto dialog = p.dialog();
        dialog->show();
        dialog->autoCloseBox()->setChecked(false);
        // The clipboard is cleared first, so a picture from earlier cannot satisfy the check.
        QGuiApplication::clipboard()->clear();
        dialog->copyChoice()->click();
        // Converted to RGB32 because the clipboard may return the picture in another format.
        QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
                 dialog->picture());
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->copyChoice()->isChecked());
        dialog->autoCloseBox()->setChecked(true);
        // With auto-close on, copying also closes the dialog.
        dialog->copyChoice()->click();
        QVERIFY(!dialog->isVisible());
    }

    void uploadsShowTheirLinksAndFailuresReturnToTheChoices() {
        Program p;
        test::HttpTestServer server;
        // The own host answers with the bare link. The public host answers with XML, whose
        // image_link and ad_link become the direct and description links.
        server.route("/tessel/upload.php", test::TestResponse{200, {}, "https://img.example.org/t/fire.png"});
        server.route("/upload_api.php",
                     test::TestResponse{200,
                                        {},
                                        "<imginfo><image_link>http://img.example.org/i/fire.jpg</image_link>"
                                        "<ad_link>http://img.example.org/my.php?fire</ad_link></imginfo>"});
        // A 503 status, and a 200 answer whose body is not an http link; both must end as a
        // failure.
        server.route("/broken", test::TestResponse{503, {}, "busy"});
        server.route("/hostile", test::TestResponse{200, {}, "javascript:alert(1)"});
        // The missing-settings test uses a key that differs from this one only in the case of its
        // first seven letters, and that key is refused.
        const QString key = QStringLiteral("ABCDEFG0123456789abcdef0123456789abcdef0");
        p.setUploadSettings(server.url(QStringLiteral("/tessel/upload.php")).toString(),
                            server.url(QStringLiteral("/upload_api.php")).toString(), key);
        auto dialog = p.dialog();
        QStringList opened;
        // Links are recorded instead of opened, and the opener reports success.
        dialog->setLinkOpener([&opened](const QString& link) {
            opened << link;
            return true;
        });
        dialog->show();

        // The own host: one link, the description row hidden.
        QVERIFY(dialog->upload(ImageHost::Own, ImageFormat::Png));
        QCOMPARE(dialog->step(), TeamScreenshotDialog::Step::Uploading);
        QVERIFY(dialog->stageLabel()->text() == QStringLiteral("Uploading") ||
                dialog->stageLabel()->text().endsWith(QStringLiteral(" KiB sent")));
        QVERIFY(waitUntil([&] { return dialog->step() != TeamScreenshotDialog::Step::Uploading; }));
        QCOMPARE(dialog->step(), TeamScreenshotDialog::Step::Result);
        QVERIFY(dialog->stageLabel()->text().contains(
            QRegularExpression(QStringLiteral("^\\d+ of \\d+ KiB sent$"))));
        QCOMPARE(dialog->directLinkField()->text(), QStringLiteral("https://img.example.org/t/fire.png"));
        QVERIFY(dialog->descriptionLinkField()->isHidden());
        QCOMPARE(dialog->cancelButton()->text(), QStringLiteral("Close"));
        dialog->directLinkButton()->click();
        QCOMPARE(opened, QStringList{QStringLiteral("https://img.example.org/t/fire.png")});
        const QList<test::ReceivedRequest> received = server.requests();
        // Exactly one request: the picture goes as the multipart field "data", named from the team
        // name with the PNG type.
        QCOMPARE(received.size(), 1);
        QVERIFY(received[0].body.contains(
            "name=\"data\"; filename=\"Fire Team.png\"\r\nContent-Type: image/png"));

        // The public host: both links, the key sent.
        QVERIFY(dialog->upload(ImageHost::Public, ImageFormat::Jpeg));
        QVERIFY(waitUntil([&] { return dialog->step() != TeamScreenshotDialog::Step::Uploading; }));
        QCOMPARE(dialog->step(), TeamScreenshotDialog::Step::Result);
        QCOMPARE(dialog->descriptionLinkField()->text(),
                 QStringLiteral("http://img.example.org/my.php?fire"));
        QVERIFY(!dialog->descriptionLinkField()->isHidden());
        dialog->descriptionLinkButton()->click();
        QCOMPARE(opened.last(), QStringLiteral("http://img.example.org/my.php?fire"));
        QVERIFY(server.requests().last().body.contains(key.toLatin1()));

        // Failures: the message, the choices again, the picture kept.
        QVERIFY(p.messages.shown().empty());
        for (const char* target : {"/broken", "/hostile"}) {
            p.messages.clear();
            // The own host is pointed at each failing route in turn.
            p.setUploadSettings(server.url(QString::fromLatin1(target)).toString(), QString(), key);
            QVERIFY(dialog->upload(ImageHost::Own, ImageFormat::Png));
            QVERIFY(waitUntil([&] { return dialog->step() != TeamScreenshotDialog::Step::Uploading; }));
            // Each failure returns to the choices with exactly one message, and the picture is
            // kept for another try.
            QCOMPARE(dialog->step(), TeamScreenshotDialog::Step::Choices);
            QCOMPARE(p.messages.shown().size(), std::size_t(1));
            QVERIFY(!dialog->picture().isNull());
        }
        // The messages were cleared before the last pass, so this is the message about the answer
        // that held no link.
        QVERIFY(p.messages.shown()[0].text.contains(NoLinkInAnswerText));
        // Only the two clicks opened links; the failed uploads opened none.
        QCOMPARE(opened.size(), 2);
    }

    void missingSettingsAreExplainedBeforeAnythingIsSent() {
        Program p;
        auto dialog = p.dialog();
        const struct {
            QString own;
            QString key;
            ImageHost host;
            QString message;
        } cases[] = {
            {QString(), QString(), ImageHost::Own, NoOwnHostText},
            {QString(), QString(), ImageHost::Public, NoPublicHostKeyText},
            {QString(), QStringLiteral("abcdefg0123456789abcdef0123456789abcdef0"), ImageHost::Public,
             BadPublicHostKeyText},
            {QStringLiteral("file:///tmp/upload.php"), QString(), ImageHost::Own,
             BadHostAddressText.arg(QStringLiteral("file:///tmp/upload.php"))},
        };
        for (const auto& c : cases) {
            p.messages.clear();
            // The public host address is always set; only the own host and the key vary from case
            // to case.
            p.setUploadSettings(c.own, QStringLiteral("https://img.example.org/upload_api.php"), c.key);
            // Each case is refused at once: upload returns false, the dialog stays at the choices,
            // and the one message is exactly the expected text.
            QVERIFY(!dialog->upload(c.host, ImageFormat::Png));
            QCOMPARE(dialog->step(), TeamScreenshotDialog::Step::Choices);
            QCOMPARE(p.messages.shown().size(), std::size_t(1));
            QCOMPARE(p.messages.shown()[0].text, c.message);
        }
    }

    void cancellingOrClosingStopsTheUpload() {
        Program p;
        test::HttpTestServer server;
        // The route holds its answer until this flag is set; it is shared with the server through
        // a shared pointer, and is atomic.
        const auto released = std::make_shared<std::atomic<bool>>(false);
        server.route("/held", test::answerWhenReleased(
                                  released, test::TestResponse{200, {}, "http://a.example/x.png"}));
        // An empty public host and key are enough for an upload to the own host.
        p.setUploadSettings(server.url(QStringLiteral("/held")).toString(), QString(), QString());
        auto dialog = p.dialog();
        dialog->show();

        QVERIFY(dialog->upload(ImageHost::Own, ImageFormat::Png));
        QCOMPARE(dialog->cancelButton()->accessibleName(), QStringLiteral("Cancel the upload"));
        // Waits until the request is in flight, either seen by the server or pending in the
        // client, so that the cancel interrupts a running upload.
        QVERIFY(waitUntil(
            [&] { return !server.requests().isEmpty() || dialog->uploader().client().pendingCount(); }));
        // Cancel returns the dialog to the choices, stops the uploader, and leaves the dialog
        // open.
        dialog->cancelButton()->click();
        QCOMPARE(dialog->step(), TeamScreenshotDialog::Step::Choices);
        QVERIFY2(dialog->isVisible(), "cancel stops the upload, not the dialog");
        QVERIFY(!dialog->uploader().running());

        QVERIFY(dialog->upload(ImageHost::Own, ImageFormat::Png));
        // Closing the dialog also stops the uploader.
        dialog->close();
        QVERIFY(!dialog->uploader().running());
        // Releasing the held answer lets the server reply. The wait and the extra event pass
        // deliver any late reply, so the checks below see whether it changed anything.
        released->store(true);
        QVERIFY(waitUntil([&] { return dialog->uploader().client().pendingCount() == 0; }));
        QCoreApplication::processEvents();
        // Nothing came back: no link, no message.
        QCOMPARE(dialog->step(), TeamScreenshotDialog::Step::Choices);
        QVERIFY(dialog->directLinkField()->text().isEmpty());
        QVERIFY(p.messages.shown().empty());
    }
};

// QTEST_MAIN creates the application and runs the slots. The moc include is needed because this
// Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TeamScreenshotTest)
#include "team_screenshot_test.moc"
