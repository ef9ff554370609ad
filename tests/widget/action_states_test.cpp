// Which commands the main window offers for each kind of tab and state.
#include "ui/shell/action_states.h"

#include <QTest>

using namespace tessel;

// QTest data columns and QFETCH need these structs registered as metatypes.
Q_DECLARE_METATYPE(tessel::BrowserActionInput)
Q_DECLARE_METATYPE(tessel::DocumentActionInput)

namespace {

// The commands whose state depends on the tab, with the state expected, written
// as "+Name" (on) or "-Name" (off).
void expect(const ActionStates& states, const QString& expectations) {
    // states & tabDrivenCommands() keeps only the tab-driven commands, so equality means states
    // held no others.
    QVERIFY2((states & tabDrivenCommands()) == states, "a command outside the tab-driven set got a state");
    // Commands left out of the expectation are not checked at all, so each row states only what
    // its case is about.
    for (const QString& word : expectations.split(u' ', Qt::SkipEmptyParts)) {
        // Drops the leading + or -; word[0] still tells which state is wanted.
        const QString name = word.mid(1);
        const std::optional<Command> command = commandNamed(name);
        QVERIFY2(command, qPrintable(name + QStringLiteral(" is no command")));
        // Naming a command that has no tab-driven state makes the row fail rather than pass
        // silently.
        QVERIFY2(tabDrivenCommands().has(*command), qPrintable(name + QStringLiteral(" has no state")));
        QVERIFY2(states.has(*command) == (word[0] == u'+'), qPrintable(word));
    }
}

// The derived flags follow the arguments: a None root means outside any template root with no file
// list, the selection flag follows the count, and atTemplateFolder is false.
BrowserActionInput browserInput(TemplateRoot root, bool preview, int selected, bool teamFile = false) {
    BrowserActionInput input;
    input.root = root;
    input.insideRoot = root != TemplateRoot::None;
    input.fileListVisible = input.insideRoot;
    input.validPreview = preview;
    input.selectedFiles = selected;
    input.hasSelection = selected > 0;
    input.selectedIsTeamFile = teamFile;
    input.atTemplateFolder = false;
    return input;
}

} // namespace

class ActionStatesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A default BrowserActionInput stands for the template folder itself with nothing selected.
    // There every file, edit and view command listed is off, while running the game, settings and
    // the toolbar stay on.
    void browser_data() {
        QTest::addColumn<BrowserActionInput>("browser");
        QTest::addColumn<int>("tabs");
        QTest::addColumn<QString>("expected");
        QTest::newRow("template folder, nothing selected")
            << BrowserActionInput{} << 1
            << QStringLiteral(
                   "-FileSave -FileSaveAs -FileCopyHither -FileExport -EditCopyCode -EditNewFolder "
                   "-EditRename -EditDeleteRecycler -EditDeleteDelete -SelectionMove -ViewIcons "
                   "-ViewRefresh -WindowClose -WindowCloseAll -EditCopyScreenshot +ExtrasRunGW "
                   "+ExtrasSettings +ViewToolbar");
        QTest::newRow("skill folder, no selection")
            << browserInput(TemplateRoot::Skill, false, 0) << 1
            << QStringLiteral(
                   "+FileCopyHither -FileSaveAs -FileExport -EditRename -EditDeleteDelete -SelectionMove "
                   "+EditNewFolder +ViewIcons +ViewReport +ViewRefresh -SelectionEdit");
        QTest::newRow("skill file selected and decoded")
            << browserInput(TemplateRoot::Skill, true, 1) << 3
            << QStringLiteral(
                   "+FileSaveAs +FileExport +EditCopyCode +EditCopyChatcode +EditCopySkillsNames "
                   "+EditCopySkillsNamesAttribs +EditCopySkillsBBcode -EditCopyEquipItems +SelectionEdit "
                   "+SelectionCopyToTB +EditRename +EditDeleteRecycler +EditDeleteDelete +SelectionMove "
                   "+WindowCloseAll -WindowClose -FileSave");
        QTest::newRow("unreadable skill file selected")
            << browserInput(TemplateRoot::Skill, false, 1) << 1
            << QStringLiteral("+FileSaveAs +EditRename -EditCopyCode -SelectionEdit -EditCopySkillsBBcode");
        QTest::newRow("equipment file selected")
            << browserInput(TemplateRoot::Equipment, true, 1) << 1
            << QStringLiteral("+EditCopyEquipItems +EditCopyEquipParts +EditCopyEquipStats +EditCopyCode "
                              "-EditCopySkillsBBcode +EditCopySkillsNames");
        // With two files selected, Save As and Export turn off while Rename stays on.
        QTest::newRow("two files selected") << browserInput(TemplateRoot::Equipment, true, 2) << 1
                                            << QStringLiteral("-FileSaveAs -FileExport +EditRename");
        // Only the team-file flag differs between this row and the next, and it alone switches
        // EditCopyCode on; EditCopyChatcode is off in both.
        QTest::newRow("team file of another tool")
            << browserInput(TemplateRoot::Team, true, 1, false) << 1
            << QStringLiteral("-FileSaveAs +FileExport -EditCopyCode -EditCopyChatcode -EditCopySkillsNames "
                              "+EditCopySkillsBBcode -EditCopyEquipItems +SelectionEdit");
        QTest::newRow("tesl team file") << browserInput(TemplateRoot::Team, true, 1, true) << 1
                                        << QStringLiteral("+EditCopyCode -EditCopyChatcode");
    }
    // Only browser and tabCount are set; the rest keep ActionStateInput's defaults.
    void browser() {
        QFETCH(BrowserActionInput, browser);
        QFETCH(int, tabs);
        QFETCH(QString, expected);
        ActionStateInput input;
        input.browser = browser;
        input.tabCount = tabs;
        expect(computeActionStates(input), expected);
    }

    // kind is held as an int and cast to DocumentKind in editors().
    void editors_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<DocumentActionInput>("document");
        QTest::addColumn<QString>("expected");
        // Shared by the first three rows; the channel rows check only the chat-code and part
        // commands.
        const QString common = QStringLiteral("+FileSave +FileSaveAs +FileExport -FileCopyHither "
                                              "-EditDeleteRecycler -EditDeleteDelete -ViewIcons "
                                              "-ViewSmallIcons -ViewList -ViewReport -EditNewFolder "
                                              "-SelectionEdit -SelectionMove -SelectionCopyToTB "
                                              "+ViewRefresh +WindowClose +WindowCloseAll +EditCopyCode ");
        QTest::newRow("equipment, new")
            << 1 << DocumentActionInput{}
            << common + QStringLiteral("-EditRename +EditCopyChatcode +EditCopyEquipItems "
                                       "-EditCopySkillsNames -EditCopySkillsBBcode "
                                       "-EditCopyScreenshot -ConnectPart");
        QTest::newRow("skill, saved")
            << 2 << DocumentActionInput{true, ChannelState::Offline}
            << common + QStringLiteral("+EditRename +EditCopyChatcode -EditCopyEquipStats "
                                       "+EditCopySkillsNames +EditCopySkillsNamesAttribs "
                                       "+EditCopySkillsBBcode -EditCopyScreenshot");
        QTest::newRow("team, offline") << 3 << DocumentActionInput{}
                                       << common + QStringLiteral("-EditCopyChatcode +EditCopySkillsBBcode "
                                                                  "+EditCopyScreenshot -ConnectPart "
                                                                  "-EditCopySkillsNames");
        // The document's channel state decides the chat code: joined offers it, while the Team
        // Builder channel withholds it but still allows parting.
        QTest::newRow("team, joined channel") << 3 << DocumentActionInput{false, ChannelState::Joined}
                                              << QStringLiteral("+EditCopyChatcode +ConnectPart");
        QTest::newRow("team, Team Builder channel")
            << 3 << DocumentActionInput{false, ChannelState::TeamBuilder}
            << QStringLiteral("-EditCopyChatcode +ConnectPart");
    }
    void editors() {
        QFETCH(int, kind);
        QFETCH(DocumentActionInput, document);
        QFETCH(QString, expected);
        ActionStateInput input;
        input.kind = static_cast<DocumentKind>(kind);
        input.document = document;
        // A fixed count of two tabs, under which every editor row expects WindowClose and
        // WindowCloseAll on.
        input.tabCount = 2;
        expect(computeActionStates(input), expected);
    }

    void namesAreTheCommandsOwn() {
        // Every command's name must map back to the same command.
        for (int i = 0; i < CommandCount; ++i) {
            const auto command = static_cast<Command>(i);
            QCOMPARE(commandNamed(commandName(command)), std::optional<Command>(command));
        }
        QCOMPARE(commandName(Command::FileSave), QStringLiteral("FileSave"));
        // The lookup is exact: a different case, a trailing space, an unknown name and the empty
        // name all fail.
        for (const char16_t* unknown : {u"", u"fileSave", u"FileSave ", u"M1200", u"FileSaveX"})
            QCOMPARE(commandNamed(QStringView(unknown)), std::nullopt);
    }

    void connectionFollowsTheChannelServer() {
        // For both a browser and a team tab, the two connection commands depend on connected and
        // are opposite in both states.
        for (const DocumentKind kind : {DocumentKind::Browser, DocumentKind::Team}) {
            ActionStateInput input;
            input.kind = kind;
            expect(computeActionStates(input), QStringLiteral("+ConnectConnect -ConnectDisconnect"));
            input.connected = true;
            expect(computeActionStates(input), QStringLiteral("-ConnectConnect +ConnectDisconnect"));
        }
    }
};

// Runs the tests with only a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(ActionStatesTest)
#include "action_states_test.moc"
