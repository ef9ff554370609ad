#pragma once

#include "engine/equipment/equipment_template.h"
#include "engine/skills/skill_template.h"
#include "engine/teams/team.h"
#include "ui/shell/document_window.h"

#include <QPointer>
#include <functional>
#include <optional>

class QAbstractItemView;
class QFileSystemModel;
class QItemSelectionModel;
class QLabel;
class QListView;
class QSplitter;
class QStackedWidget;
class QTreeView;

namespace tessel {

struct Engines;
class EquipmentPreview;
class FileNameBar;
class ImportBar;
class MessageService;
class MoveBar;
class NewFolderBar;
class SaveBar;
class SkillHover;
class SkillInfoPopup;
class SkillPreview;
class TeamPreview;
class TemplateBar;
class TemplateListModel;
class TemplateSortProxy;

// What the browser hands on to the rest of the program.
struct BrowserTargets {
    // A template of the list is to be opened: a decoded skill or equipment
    // code with the file it came from.
    std::function<void(DocumentKind kind, const QString& code, const QString& path)> openTemplate;
    // A team build file of the list is to be opened.
    std::function<void(const QString& path)> openTeamFile;
    // A bar saved its target document, or was closed without saving.
    std::function<void(DocumentWindow* target)> barSaved;
    std::function<void(DocumentWindow* target)> barsCancelled;
    // The right mouse button on a skill of the preview.
    std::function<void(int skillId, const QPoint& globalPos)> skillMenu;
    // "Import..." of the import bar: a team build file from anywhere.
    std::function<void()> importFile;
    // A file of the list was renamed or moved (open editors follow it).
    std::function<void(const QString& from, const QString& to)> fileMoved;
};

// The template browser: the first tab, never closed. A folder tree of the
// template folder on the left; for a folder inside one of the three template
// roots, the list of its template files with columns decoded from each file
// and, below, a preview of the selected file. The bars at the top give other
// documents their file names (Save As) and take files into team windows.
class TemplateBrowser : public DocumentWindow {
    Q_OBJECT

public:
    TemplateBrowser(Engines& engines, MessageService& messages, SkillHover& hover, QWidget* parent = nullptr);
    ~TemplateBrowser() override;

    void setTargets(BrowserTargets targets) { targets_ = std::move(targets); }
    // The popup the skill preview shows a skill in, at the preview template's ranks.
    void setSkillPopup(SkillInfoPopup* popup);

    // Roots the tree at the template folder (nothing when it does not exist).
    void setTemplateFolder(const QString& folder);
    const QString& templateFolder() const { return templateFolder_; }
    // Shows the folder (inside the template folder); false when it is not there.
    bool selectFolder(const QString& folder);
    // Shows the folder of a file or folder path as far as it exists below the
    // template folder; else the root of the kind given.
    void selectFolderOf(const QString& path, DocumentKind fallback = DocumentKind::Browser);
    const QString& currentFolder() const { return currentFolder_; }
    TemplateRoot root() const { return root_; }
    bool isListVisible() const { return listVisible_; }

    QString windowCaption() const override;
    QString tabCaption() const override;
    BrowserActionInput browserActionInput() const override;
    void refresh() override;

    // The list and what is selected in it, in list order.
    TemplateListModel& listModel() const { return *model_; }
    QAbstractItemView* fileView() const;
    QTreeView* folderTree() const { return tree_; }
    QStringList selectedFiles() const;
    // Selects the file's row (and makes it current); false when it is not listed.
    bool selectFile(const QString& path);

    // The preview of the selected file: valid only when the file decoded.
    bool hasValidPreview() const { return validPreview_; }
    const QString& previewPath() const { return previewPath_; }
    const std::optional<SkillTemplate>& previewSkill() const { return previewSkill_; }
    const std::optional<EquipmentTemplate>& previewEquipment() const { return previewEquipment_; }
    const std::optional<Team>& previewTeam() const { return previewTeam_; }
    // The first line of the selected skill or equipment file.
    QString previewCode() const { return previewCode_; }

    // The bars. The target receives the result; with the browser itself as
    // target the save bar makes a copy of the selected file.
    void showSaveBar(const QString& content, const QString& path, DocumentWindow* target);
    void showFileNameBar(const QString& path, DocumentWindow* target);
    void showImportBar(DocumentWindow* target);
    void showTemplateBar(DocumentWindow* target, int slot);
    void showNewFolderBar();
    void showMoveBar();
    void closeBars();
    SaveBar& saveBar() const { return *saveBar_; }
    FileNameBar& fileNameBar() const { return *fileNameBar_; }
    ImportBar& importBar() const { return *importBar_; }
    NewFolderBar& newFolderBar() const { return *newFolderBar_; }
    MoveBar& moveBar() const { return *moveBar_; }
    TemplateBar& templateBar() const { return *templateBar_; }
    DocumentWindow* barTarget() const { return target_.data(); }
    // The import bar's file read from anywhere ("Import..."); false when it is
    // no team build.
    bool loadImportFile(const QString& path);

    // The commands that act on the list.
    void openSelection();
    void renameSelection();
    void deleteSelection(bool toTrash);
    // "Icon", "SmallIcon", "List" or "Report".
    void setViewStyle(const QString& style);
    QString viewStyle() const { return viewStyle_; }
    void sortByColumn(int column);

    // The files dropped on the list: moved or copied into the current folder
    // after the question.
    void dropFiles(const QStringList& files);
    // The same into another folder of the same root (a folder of the tree).
    void dropFilesInto(const QStringList& files, const QString& folder);

    // While the skill database changes, no file is decoded.
    void pauseDecoding();
    void resumeDecoding();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildList();
    void buildPreviews();
    void buildBars();
    void onFolderChosen(const QString& folder);
    void moveSelectionInto(const QString& folder, TemplateRoot previousRoot);
    void onCurrentFileChanged();
    void showPreviewOf(const QString& path);
    void hidePreview();
    void applyColumnCaptions();
    void restoreSort();
    void saveBarAccepted();
    void fileNameBarAccepted();
    void importBarAccepted();
    void templateBarAccepted();
    void newFolderAccepted();
    void finishBarSave(DocumentWindow* target);
    void cancelBars();
    void onRenameRequested(int row, const QString& text);
    void drawTemplateSlot();
    bool askOverwriteSameName(const QString& file);
    void message(const QString& text);
    void reloadList();

    Engines& engines_;
    MessageService& messages_;
    SkillHover& hover_;
    BrowserTargets targets_;
    QString templateFolder_;
    QString currentFolder_;
    TemplateRoot root_ = TemplateRoot::None;
    bool listVisible_ = false;
    QString viewStyle_ = QStringLiteral("Report");

    QFileSystemModel* folders_ = nullptr;
    TemplateListModel* model_ = nullptr;
    TemplateSortProxy* proxy_ = nullptr;
    QItemSelectionModel* selection_ = nullptr;
    QTreeView* tree_ = nullptr;
    QStackedWidget* right_ = nullptr;
    QStackedWidget* views_ = nullptr;
    QListView* listView_ = nullptr;
    QTreeView* reportView_ = nullptr;
    QLabel* logo_ = nullptr;
    QSplitter* listSplitter_ = nullptr;
    QStackedWidget* previews_ = nullptr;
    SkillPreview* skillPreview_ = nullptr;
    EquipmentPreview* equipmentPreview_ = nullptr;
    TeamPreview* teamPreview_ = nullptr;

    SaveBar* saveBar_ = nullptr;
    FileNameBar* fileNameBar_ = nullptr;
    ImportBar* importBar_ = nullptr;
    NewFolderBar* newFolderBar_ = nullptr;
    MoveBar* moveBar_ = nullptr;
    TemplateBar* templateBar_ = nullptr;
    QPointer<DocumentWindow> target_;
    QPointer<SkillInfoPopup> skillPopup_;
    int templateSlot_ = 1;

    bool validPreview_ = false;
    QString previewPath_;
    QString previewCode_;
    std::optional<SkillTemplate> previewSkill_;
    std::optional<EquipmentTemplate> previewEquipment_;
    std::optional<Team> previewTeam_;
    // The import bar's file when it came from outside the team root.
    QString importedPath_;
};

} // namespace tessel
