#pragma once

#include "engine/skills/skill_databases.h"
#include "ui/shell/action_states.h"
#include "ui/shell/command_table.h"
#include "ui/shell/document_host.h"

#include <QHash>
#include <QMainWindow>
#include <array>
#include <functional>
#include <map>

class QLabel;
class QMenu;
class QToolButton;
class QToolBar;
class QUndoGroup;

namespace tessel {

struct Engines;
class CloseAllPass;
class LargeSkillIconWindow;
class ColourMenu;
class MessageService;
class SkillHover;
class SkillInfoPopup;
class UndoCommands;
struct UiTextEntry;

// The main window: menus, tool bar, tab bar and status bar; every command is
// one of its actions, acting on the active tab.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    MainWindow(Engines& engines, MessageService& messages, QWidget* parent = nullptr);
    ~MainWindow() override;

    DocumentHost& documents() { return *host_; }

    // A command's action; a menu entry by its key in the text table ("M1200")
    // or its command's name; a popup menu by name ("SkillPopup").
    QAction* action(Command command) const;
    QAction* component(const QString& key) const;
    QMenu* popupMenu(const QString& name) const;
    QToolButton* toolButton(const QString& name) const;

    // Gives a command its work. A command without one stays disabled, whatever
    // the active tab says.
    void setCommand(Command command, std::function<void()> run);

    // Texts, pictures and hints of the user-interface text table. Returns the
    // components the table names that the window does not have.
    QStringList applyUiTexts(const std::vector<UiTextEntry>& entries);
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

    // Closing documents: "Close All Files", quitting, one editor's question.
    CloseAllPass& closePass() { return *closePass_; }
    // The undo stacks of the open documents; the active tab's is active.
    QUndoGroup* undoGroup() const;

    // The colour menu of the equipment editors and the skill under the mouse
    // that the skill menu acts on: menus of this window, state of the editors.
    ColourMenu& colourMenu() { return *colourMenu_; }
    SkillHover& skillHover() { return *skillHover_; }
    // The skill information popup of the whole program, made on first use (the
    // engines must be up). It hides when a popup menu opens and composes again
    // after the skill database changed.
    SkillInfoPopup& skillPopup();

    // Counters for the names of new documents (skill, equipment, team).
    int nextNewDocumentNumber(DocumentKind kind);

    void showHint(const QString& text);
    QLabel* channelPanel() const { return channelPanel_; }

    // The web address of a menu entry or link, opened when it is http or https.
    void openWebAddress(const QString& address);

    // The skill's large picture in its own modal window (the skill menu's
    // "SkillJapanPic"); null for an unknown skill. The window deletes itself
    // when it closes.
    LargeSkillIconWindow* showLargeSkillIcon(int skillId);

Q_SIGNALS:
    // The skill database is about to be replaced: nothing may read it now.
    void skillDatabaseAboutToChange();
    // The current skill database changed: editors redraw.
    void skillDatabaseChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void createActions();
    void createMenus();
    QMenu* buildMenu(const MenuEntry& entry, QWidget* parent);
    void createToolBar();
    // A drop-down button of the tool bar. With `remembered` it carries the last
    // command chosen from its menu (those of `carried`, or any) and keeps it
    // there; without, it runs the menu's first command.
    QToolButton* addDropDown(const ToolDropDown& dropDown, Command* remembered, Commands carried = {});
    void carry(QToolButton* button, Command command);
    void carry(QToolButton* button, const QString& commandName);
    void createStatusBar();
    void createColourMenu();
    void createSkillLinks();
    void buildSkillDatabaseMenu();
    void loadPictures();
    void restoreWindowPlacement();
    void storeViewState();
    void runGuildWars();
    void showHelp();
    void showAbout();
    void refreshActive();
    void hiddenCopy();
    void hiddenPaste();
    void textEdit(Command command);
    void applyTitle();
    QImage designPicture(int id) const;

    Engines& engines_;
    MessageService& messages_;
    DocumentHost* host_;
    CloseAllPass* closePass_;
    UndoCommands* undo_ = nullptr;
    ColourMenu* colourMenu_ = nullptr;
    SkillHover* skillHover_;
    SkillInfoPopup* skillPopup_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QLabel* productLabel_ = nullptr;
    QLabel* hintPanel_ = nullptr;
    QLabel* channelPanel_ = nullptr;
    QMenu* skillDatabaseMenu_ = nullptr;
    QToolButton* skillDatabaseButton_ = nullptr;
    std::array<QAction*, CommandCount> actions_{};
    QHash<QString, QAction*> components_;
    QHash<QString, QMenu*> popups_;
    QHash<QString, QToolButton*> toolButtons_;
    std::array<std::function<void()>, CommandCount> commands_;
    ActionStates states_;
    bool connected_ = false;
    int newCounters_[3] = {0, 0, 0};
    Command lastCreated_ = Command::FileNewSkill;
    Command lastCopy_ = Command::EditCopyCode;
    Command lastPaste_ = Command::EditPasteAsNew;
    // The buttons that carry a command: which they may carry, where it is kept.
    std::map<QString, std::pair<Commands, Command*>> carriers_;
    SkillDatabaseSettings currentDatabase_; // the .ini of the loaded skill database
    QString caption_; // the product's name, with "(Linux)" when the Wine work-arounds are on
};

} // namespace tessel
