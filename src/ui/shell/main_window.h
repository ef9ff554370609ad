#pragma once

#include "engine/skills/skill_databases.h"
#include "ui/shell/action_states.h"
#include "ui/shell/command_table.h"
#include "ui/shell/document_host.h"

#include <QHash>
#include <QMainWindow>
#include <functional>
#include <map>

class QLabel;
class QMenu;
class QToolButton;
class QToolBar;

namespace tessel {

struct Engines;
class MessageService;
struct UiTextEntry;

// Why documents are being closed.
enum class CloseMode : std::uint8_t {
    None = 0,
    CloseOne = 1, // the one document whose save is in progress
    CloseAll = 2,
    Quit = 3,
};

// The main window: menus, tool bar, tab bar and status bar; every command is
// one of its actions, acting on the active tab.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    MainWindow(Engines& engines, MessageService& messages, QWidget* parent = nullptr);
    ~MainWindow() override;

    DocumentHost& documents() { return *host_; }

    // An action by command name ("FileSave"), a menu entry by its key in the
    // text table ("M1200"), a popup menu by name ("SkillPopup").
    QAction* action(const QString& name) const;
    QAction* component(const QString& key) const;
    QMenu* popupMenu(const QString& name) const;
    QToolButton* toolButton(const QString& name) const;

    // Gives a command its work. A command without one stays disabled, whatever
    // the active tab says.
    void setCommand(const QString& name, std::function<void()> run);

    // Texts, pictures and hints of the user-interface text table.
    void applyUiTexts(const std::vector<UiTextEntry>& entries);
    // Start-up steps that need the engines: pictures, the skill database menu,
    // the view state, the tool buttons' last actions, the caption.
    void finishStartup();

    // Enables and disables the actions for the active tab. Only changes are
    // written.
    void updateActionStates();
    const ActionStates& currentActionStates() const { return states_; }
    void setChannelConnected(bool connected);

    // A document's name changed: its tab, and the application title when it is
    // the active one.
    void setTabCaption(DocumentWindow* window, const QString& name);

    // Applies a skill database by name and redraws every open editor.
    bool selectSkillDatabase(const QString& name, bool fromMenu);

    // Documents the user would lose by quitting; clears every save mark.
    bool hasUnsavedDocuments();
    // "Do you want to save your changes to ..." for one editor's close.
    enum class SaveAnswer { Yes, No, Cancel };
    SaveAnswer askSaveChanges(DocumentWindow* window);

    // The close-all save pass; the browser calls it again after a save bar.
    void continueCloseAll();
    void cancelCloseAll();
    CloseMode closeMode() const { return closeMode_; }
    bool finalClosePass() const { return finalClosePass_; }

    // The "Close All Files" dialog's answer, for tests (null: the real dialog).
    using CloseAllChooser = std::function<bool(std::vector<DocumentWindow*>& documents)>;
    void setCloseAllChooser(CloseAllChooser chooser) { closeAllChooser_ = std::move(chooser); }

    // Counters for the names of new documents (skill, equipment, team).
    int nextNewDocumentNumber(DocumentKind kind);

    void showHint(const QString& text);
    QLabel* channelPanel() const { return channelPanel_; }

    // The web address of a menu entry or link, opened when it is http or https.
    void openWebAddress(const QString& address);

    // The skill the mouse is over, for the skill menu (0 or an unknown id: none).
    void setSkillUnderMouse(int skillId) { skillUnderMouse_ = skillId; }
    int skillUnderMouse() const { return skillUnderMouse_; }

    // What the colour menu dyes in the active equipment editor.
    enum class DyeScope { OnlyThis = 0, Weapon = 1, Armour = 2, Everything = 3 };
    DyeScope dyeScope() const { return dyeScope_; }

Q_SIGNALS:
    // The current skill database changed: editors redraw.
    void skillDatabaseChanged();
    // A dye of the colour menu was chosen (2 blue to 9 gray).
    void dyeChosen(int colour, tessel::MainWindow::DyeScope scope);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void createActions();
    void createMenus();
    QMenu* buildMenu(const MenuEntry& entry, QWidget* parent);
    void createToolBar();
    // A drop-down button of the tool bar. With `remembered` it carries the last
    // command chosen from its menu (those of `carried`, or any) and keeps its
    // name there; without, it runs the menu's first command.
    QToolButton* addDropDown(const ToolDropDown& dropDown, QString* remembered, QStringList carried = {});
    void carry(QToolButton* button, const QString& command);
    void createStatusBar();
    void createColourMenu();
    void createSkillLinks();
    void buildSkillDatabaseMenu();
    void loadPictures();
    void restoreWindowPlacement();
    void storeViewState();
    void closeAllWindows();
    // The rule of "Close All Files": a document whose changes closing would lose.
    bool wouldLoseChanges(const DocumentWindow* window) const;
    void runCloseAllDialog();
    void closeEditors();
    void runGuildWars();
    void showHelp();
    void showAbout();
    void refreshActive();
    void hiddenCopy();
    void hiddenPaste();
    void textEdit(const QString& command);
    void applyTitle();
    QImage designPicture(int id) const;

    Engines& engines_;
    MessageService& messages_;
    DocumentHost* host_;
    QToolBar* toolBar_ = nullptr;
    QLabel* productLabel_ = nullptr;
    QLabel* hintPanel_ = nullptr;
    QLabel* channelPanel_ = nullptr;
    QMenu* skillDatabaseMenu_ = nullptr;
    QToolButton* skillDatabaseButton_ = nullptr;
    QHash<QString, QAction*> actions_;
    QHash<QString, QAction*> components_;
    QHash<QString, QMenu*> popups_;
    QHash<QString, QToolButton*> toolButtons_;
    std::map<QString, std::function<void()>> commands_;
    ActionStates states_;
    bool connected_ = false;
    CloseMode closeMode_ = CloseMode::None;
    bool finalClosePass_ = false;
    int newCounters_[3] = {0, 0, 0};
    QString lastCreated_;
    QString lastCopy_;
    QString lastPaste_;
    // The buttons that carry a command: which they may carry, where the name goes.
    std::map<QString, std::pair<QStringList, QString*>> carriers_;
    CloseAllChooser closeAllChooser_;
    DyeScope dyeScope_ = DyeScope::OnlyThis;
    int skillUnderMouse_ = 0;
    SkillDatabaseSettings currentDatabase_; // the .ini of the loaded skill database
    QString caption_; // the product's name, with "(Linux)" when the Wine work-arounds are on
};

} // namespace tessel
