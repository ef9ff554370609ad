#pragma once

#include "ui/shell/document_kind.h"

#include <QObject>
#include <QPoint>
#include <QStringList>
#include <functional>

class QLineEdit;

namespace tessel {

struct EditorContext;
struct Engines;
class CharacterCommands;
class DocumentWindow;
class MainWindow;
class MessageService;
class ParameterHandler;
class TemplateBrowser;

// A file dialog the commands ask for: what the user sees first.
struct FileDialogRequest {
    enum class Mode { Open, OpenMany, Save };
    Mode mode = Mode::Open;
    QString caption;
    QString path;        // the folder, or for saving the proposed file
    QStringList filters; // "Skill Templates (*.txt)", ...
    int filter = 0;      // the filter chosen at first
    QString defaultSuffix;
    // The filter the user switched to: a folder to change to, or none.
    std::function<QString(int filter)> folderForFilter;
    // The default suffix follows the chosen filter (by index), when given.
    QStringList suffixes;
};
// The chosen files (none: cancelled).
using FileDialog = std::function<QStringList(const FileDialogRequest& request)>;

// The document commands of the main window: opening files in editor tabs, new
// documents, save, save as, export, import, copying files into the template
// folder, the clipboard's codes and links, renaming and deleting. Each command
// looks at the active tab and works on its editor or on the browser's selection.
class DocumentCommands : public QObject {
    Q_OBJECT

public:
    DocumentCommands(MainWindow& form, TemplateBrowser& browser, Engines& engines, MessageService& messages,
                     ParameterHandler& parameters);
    ~DocumentCommands() override;

    // Opens any supported file in a new tab (or shows the tab that has it
    // open). Silent: a file of no supported kind is passed over without a word.
    void openFile(const QString& path, bool silent = false);
    // A decoded template code in a new editor: with a file it saves to, or
    // titled (a new, pasted or linked template) and without one.
    DocumentWindow* openTemplate(DocumentKind kind, const QString& code, const QString& name,
                                 const QString& path);
    // A team build file in a new team editor; null when it cannot be read.
    DocumentWindow* openTeamFile(const QString& path);
    // TESL code text in a new team editor. An invalid code leaves an empty team
    // open after the message.
    DocumentWindow* openTeamCode(const QString& text, const QString& name);
    DocumentWindow* newDocument(DocumentKind kind);

    void save();
    void saveAs(DocumentWindow* window);
    void exportDocument();
    void importFiles();
    void copyIntoTemplateFolder();
    void copyCode();
    void copyChatCode();
    void pasteAsNew();
    void rename();
    // "Copy to Team Build": the browser's preview into characters of a team
    // window, through the dialog.
    void copyToTeamBuild();
    // "Create screenshot" of the active team window: a picture of the team to
    // save, copy or upload, in a dialog that does not block the window.
    void showTeamScreenshot();
    // The tab rename field while it is open.
    QLineEdit* tabRenameField() const { return renameField_; }

    // Files dropped on the tool bar open one by one; on after start-up.
    void acceptToolBarDrops();

    // The commands on one character of a team window.
    CharacterCommands& characterCommands() const { return *characterCommands_; }

    // The file dialogs (tests give their own).
    void setFileDialog(FileDialog dialog) { fileDialog_ = std::move(dialog); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void wire();
    // The skill menu over the skill the widget named: the widgets leave the
    // mouse's skill before they ask for the menu, so the menu's commands read
    // this one.
    void showSkillMenu(int skill, const QPoint& at);
    EditorContext editorContext();
    DocumentWindow* addEditor(DocumentWindow* window, const QString& name, const QString& path);
    DocumentWindow* findOpen(const QString& path) const;
    void exportFromBrowser(const QString& target);
    void finishTabRename();
    void fileMoved(const QString& from, const QString& to);
    QString browserSelectedFile() const;
    QString nextName(DocumentKind kind, const QString& pattern);
    void message(const QString& text, const QString& caption = {});
    QStringList runFileDialog(const FileDialogRequest& request);

    MainWindow& form_;
    TemplateBrowser& browser_;
    Engines& engines_;
    MessageService& messages_;
    ParameterHandler& parameters_;
    FileDialog fileDialog_;
    CharacterCommands* characterCommands_ = nullptr;
    QLineEdit* renameField_ = nullptr;
    DocumentWindow* renamed_ = nullptr;
};

} // namespace tessel
