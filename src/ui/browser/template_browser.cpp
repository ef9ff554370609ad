/*
 * A document window for browsing template files: a folder tree holding only the template folder on
 * the left, and on the right either an introduction text or a file list with a preview below it.
 * The folder chosen in the tree sets root_, the kind of template (equipment, skill or team). root_
 * decides how the list decodes files, which preview page shows and which dropped files are taken.
 * The current file is decoded into previewSkill_, previewEquipment_ or previewTeam_, and the bars
 * act on that state. The save and file name bars write files for the target_ document, while the
 * import and template bars apply the preview to a team document through its undo stack. Requests
 * to other windows go through targets_ callbacks, each checked for being set before it is called.
 */
#include "ui/browser/template_browser.h"

#include "documents/team_document.h"
#include "engine/base/file_helpers.h"
#include "engine/base/picture_helpers.h"
#include "engine/base/template_file.h"
#include "engine/base/template_file_operations.h"
#include "engine/browse/template_root.h"
#include "engine/engines.h"
#include "engine/equipment/equipment_template_file.h"
#include "engine/equipment/item_texts.h"
#include "engine/skills/skill_pictures.h"
#include "engine/teams/team_character.h"
#include "engine/teams/team_file_format.h"
#include "platform/message_service.h"
#include "ui/browser/browser_bars.h"
#include "ui/browser/equipment_preview.h"
#include "ui/browser/skill_preview.h"
#include "ui/browser/team_preview.h"
#include "ui/browser/template_list_model.h"
#include "ui/shell/dropped_files.h"
#include "ui/widgets/skill_info_popup.h"

#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeView>
#include <QUndoStack>
#include <QVBoxLayout>

namespace tessel {

namespace {

// More selected files than this are opened only after a question.
constexpr int OpenWithoutAsking = 20;
// The preview's height by root: equipment, skills, teams.
constexpr int PreviewHeights[] = {120, 134, 119};

// Shown when the move bar, or a drop on the tree, targets a folder outside the current root.
const QString MoveBetweenKindsText =
    QStringLiteral("You cannot move files from to a directory that contains files from of a different type.");
const QString OverwriteSameNameText =
    QStringLiteral("Do you want to overwrite the existing file with the same name?");
const QString SaveErrorText = QStringLiteral("Error while saving file!");
const QString DropQuestionText =
    QStringLiteral("Do you want to move the files?\r\n\r\nYes: Move\r\nNo: Copy\r\nCancel: Do nothing");
const QString NotTeamFileText =
    QStringLiteral("You must select a team build to load it into a team build channel!");

// The folder model with the browser's own labels for the template folder and
// its three roots.
class TemplateFolderModel : public QFileSystemModel {
public:
    using QFileSystemModel::QFileSystemModel;
    // Set by setTemplateFolder; while it is empty, data gives the base model's names.
    QString templateFolder;

    // Column 0's display and accessible text use templateFolderLabel where it is non-empty, which
    // replaces the folder's own name.
    QVariant data(const QModelIndex& index, int role) const override {
        if ((role == Qt::DisplayRole || role == Qt::AccessibleTextRole) && index.column() == 0 &&
            !templateFolder.isEmpty()) {
            const QString label = templateFolderLabel(templateFolder, filePath(index));
            if (!label.isEmpty())
                return label;
        }
        return QFileSystemModel::data(index, role);
    }

    // Folders below the roots may be renamed in place; the template folder
    // and the three roots keep their names.
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        // The base model, made writable at construction, may offer every item for editing, so here
        // editing is granted only to a path that has a root but no label of its own.
        Qt::ItemFlags flags = QFileSystemModel::flags(index);
        const QString path = QDir::cleanPath(filePath(index));
        const bool below = templateRootOf(templateFolder, path) != TemplateRoot::None &&
                           templateFolderLabel(templateFolder, path).isEmpty();
        return below ? flags | Qt::ItemIsEditable : flags & ~Qt::ItemIsEditable;
    }
};

// TemplateRoot::None falls through to the skill height of 134.
int previewHeight(TemplateRoot root) {
    switch (root) {
    case TemplateRoot::Equipment:
        return PreviewHeights[0];
    case TemplateRoot::Skill:
        return PreviewHeights[1];
    case TemplateRoot::Team:
        return PreviewHeights[2];
    case TemplateRoot::None:
        break;
    }
    return PreviewHeights[1];
}

// The suffix is lowered first, so ".TXT" and ".Tesl" match as well.
bool hasTemplateExtension(const QString& path, TemplateRoot root) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (root == TemplateRoot::Team)
        return suffix == u"tesl" || suffix == u"gtb" || suffix == u"myt";
    return suffix == u"txt";
}

// An unreadable file gives an empty code rather than an error.
QString firstLineOf(const QString& path) {
    return readTemplateFile(path).value_or(QString());
}

} // namespace

TemplateBrowser::TemplateBrowser(Engines& engines, MessageService& messages, SkillHover& hover,
                                 QWidget* parent)
    : DocumentWindow(DocumentKind::Browser, parent), engines_(engines), messages_(messages), hover_(hover) {
    setObjectName(QStringLiteral("MainMDI"));
    auto* folders = new TemplateFolderModel(this);
    folders_ = folders;
    // The tree shows folders only; files appear in the list model.
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    // Writable so that folders can be renamed in the tree; TemplateFolderModel::flags limits which
    // ones.
    folders_->setReadOnly(false);

    tree_ = new QTreeView(this);
    tree_->setObjectName(QStringLiteral("FolderTree"));
    tree_->setAccessibleName(QStringLiteral("Template folders"));
    tree_->setModel(folders_);
    tree_->setHeaderHidden(true);
    // Only the name column stays visible.
    for (int column = 1; column < folders_->columnCount(); ++column)
        tree_->hideColumn(column);
    // Files dropped on a folder of the tree are taken like files dropped on
    // the list of that folder.
    tree_->viewport()->installEventFilter(this);
    tree_->viewport()->setAcceptDrops(true);

    // The list, the previews and later the bars must exist before the splitter and layout take
    // them; eventFilter guards against events that arrive while these are still being built.
    buildList();
    buildPreviews();

    logo_ = new QLabel(this);
    logo_->setObjectName(QStringLiteral("Logo"));
    logo_->setAccessibleName(QStringLiteral("No template folder chosen"));
    logo_->setAlignment(Qt::AlignCenter);
    logo_->setText(
        QStringLiteral("<h2>Guild Wars Templates</h2><p>Choose a folder of skill templates, equipment "
                       "templates or team builds on the left.</p>"));
    logo_->setWordWrap(true);

    listSplitter_ = new QSplitter(Qt::Vertical, this);
    listSplitter_->setObjectName(QStringLiteral("PreviewSplitter"));
    listSplitter_->addWidget(views_);
    listSplitter_->addWidget(previews_);
    listSplitter_->setStretchFactor(0, 1);
    // The file list cannot be collapsed away, and the preview stays hidden until a file decodes.
    listSplitter_->setCollapsible(0, false);
    previews_->hide();

    // Page logo_ shows at the template folder or outside the roots; page listSplitter_ shows
    // inside a root, as onFolderChosen chooses.
    right_ = new QStackedWidget(this);
    right_->addWidget(logo_);
    right_->addWidget(listSplitter_);
    auto* splitter = new QSplitter(this);
    splitter->setObjectName(QStringLiteral("BrowserSplitter"));
    splitter->addWidget(tree_);
    splitter->addWidget(right_);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 760});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    buildBars();
    for (QWidget* bar : std::initializer_list<QWidget*>{saveBar_, fileNameBar_, importBar_, templateBar_,
                                                        newFolderBar_, moveBar_})
        layout->addWidget(bar);
    layout->addWidget(splitter, 1);

    // Each new current folder in the tree, whether clicked or set in code, goes to onFolderChosen.
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { onFolderChosen(folders_->filePath(current)); });
    tree_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    // The template folder's node stays open: it is the tree.
    connect(tree_, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        // Only the template folder's own node is opened again; other folders collapse as usual.
        if (!templateFolder_.isEmpty() && index == folders_->index(templateFolder_))
            tree_->expand(index);
    });
    // A folder renamed in the tree: the list follows when it showed that folder.
    connect(folders_, &QFileSystemModel::fileRenamed, this,
            [this](const QString& path, const QString& oldName, const QString& newName) {
                // Example: with currentFolder_ at /t/Skills/A/B and A renamed to C in /t/Skills,
                // from is /t/Skills/A and moved is /t/Skills/C/B; the trailing '/' keeps
                // /t/Skills/AB from matching.
                const QString from = QDir::cleanPath(path + u'/' + oldName);
                const QString to = QDir::cleanPath(path + u'/' + newName);
                if ((currentFolder_ + u'/').startsWith(from + u'/')) {
                    const QString moved = to + currentFolder_.mid(from.size());
                    // Clearing it keeps onFolderChosen from ignoring the new path, and the
                    // selection itself runs later from the event loop, after the rename signal has
                    // returned.
                    currentFolder_.clear();
                    QTimer::singleShot(1, this, [this, moved] { selectFolder(moved); });
                }
            });
    // The stored view mode is used, with Report when none is stored.
    setViewStyle(engines_.view.browserViewMode.isEmpty() ? QStringLiteral("Report")
                                                         : engines_.view.browserViewMode);
}

TemplateBrowser::~TemplateBrowser() = default;

void TemplateBrowser::buildList() {
    model_ = new TemplateListModel(SummaryEngines{engines_.skills, engines_.items, engines_.base.attributes},
                                   this);
    proxy_ = new TemplateSortProxy(this);
    proxy_->setSourceModel(model_);
    // Both views share one selection model, so switching view styles keeps the selection and the
    // current file.
    selection_ = new QItemSelectionModel(proxy_, this);

    views_ = new QStackedWidget(this);
    listView_ = new QListView(views_);
    listView_->setObjectName(QStringLiteral("FileIcons"));
    reportView_ = new QTreeView(views_);
    reportView_->setObjectName(QStringLiteral("FileList"));
    reportView_->setRootIsDecorated(false);
    reportView_->setUniformRowHeights(true);
    reportView_->setAllColumnsShowFocus(true);
    reportView_->header()->setSectionsClickable(true);
    reportView_->header()->setSortIndicatorShown(true);
    reportView_->header()->setStretchLastSection(false);
    for (QAbstractItemView* view : std::initializer_list<QAbstractItemView*>{listView_, reportView_}) {
        view->setAccessibleName(QStringLiteral("Template files"));
        view->setModel(proxy_);
        view->setSelectionModel(selection_);
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        view->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
        // Dragging out of the list is turned off while the fixDragDrop setting is on.
        view->setDragEnabled(!engines_.settings.fixDragDrop);
        view->setDragDropMode(QAbstractItemView::DragDrop);
        view->setDefaultDropAction(Qt::MoveAction);
        view->setAcceptDrops(true);
        view->viewport()->setAcceptDrops(true);
        // The viewport filter catches drags and drops, and the view filter catches keys.
        view->viewport()->installEventFilter(this);
        view->installEventFilter(this);
        views_->addWidget(view);
        // A double click loads into the import bar or the template bar while that bar is shown,
        // and opens the selection otherwise.
        connect(view, &QAbstractItemView::doubleClicked, this, [this] {
            if (!importBar_->isHidden())
                importBarAccepted();
            else if (!templateBar_->isHidden())
                templateBarAccepted();
            else
                openSelection();
        });
    }
    // The rows' pictures: professions 0 to 10 and "no valid template" (11) at
    // 16 and 32 pixels, then the three team file formats.
    const auto picture = [this](int id) {
        // A missing resource becomes a null image, which the loop below skips.
        return loadPictureResource(engines_.libraries, QStringLiteral("design.dll"), id).value_or(QImage());
    };
    QVector<QIcon> images;
    QVector<QIcon> stateImages;
    for (int image = 0; image < TemplateImageCount; ++image) {
        // Team images take ids 601 and 611 plus their offset from TeslImage; the others take 100 +
        // image and 300 + image, so image 3 uses 103 and 303.
        const bool team = image >= TeslImage;
        QIcon icon;
        for (const int id :
             {team ? 601 + image - TeslImage : 100 + image, team ? 611 + image - TeslImage : 300 + image})
            if (const QImage found = picture(id); !found.isNull())
                icon.addPixmap(QPixmap::fromImage(found));
        images << icon;
        // State icons exist for images 0 to 10 only, each from the first id alone.
        if (image <= 10)
            stateImages << QIcon(QPixmap::fromImage(picture(100 + image)));
    }
    model_->setIcons(images, stateImages);
    // Header clicks go through sortByColumn, which stores the order in the view settings.
    connect(reportView_->header(), &QHeaderView::sectionClicked, this, &TemplateBrowser::sortByColumn);
    connect(selection_, &QItemSelectionModel::currentChanged, this, [this] { onCurrentFileChanged(); });
    connect(selection_, &QItemSelectionModel::selectionChanged, this,
            [this] { Q_EMIT actionInputChanged(); });
    connect(model_, &TemplateListModel::renameRequested, this, &TemplateBrowser::onRenameRequested);
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { Q_EMIT actionInputChanged(); });
    // The stored sort order is applied before any folder is loaded.
    restoreSort();
}

void TemplateBrowser::buildPreviews() {
    previews_ = new QStackedWidget(this);
    previews_->setObjectName(QStringLiteral("Preview"));
    previews_->setAccessibleName(QStringLiteral("Preview"));
    equipmentPreview_ = new EquipmentPreview(engines_, previews_);
    skillPreview_ = new SkillPreview(engines_, hover_, previews_);
    teamPreview_ = new TeamPreview(engines_, hover_, previews_);
    previews_->addWidget(equipmentPreview_);
    previews_->addWidget(skillPreview_);
    previews_->addWidget(teamPreview_);
    connect(skillPreview_, &SkillPreview::skillMenuRequested, this, [this](int skill, const QPoint& at) {
        if (targets_.skillMenu)
            targets_.skillMenu(skill, at);
    });
    // With no popup set, hover signals are dropped; a skill is shown only while a skill template
    // is decoded, and any other case hides the popup.
    connect(skillPreview_, &SkillPreview::skillHovered, this, [this](int skill, const QPoint& at) {
        if (!skillPopup_)
            return;
        if (skill > 0 && previewSkill_)
            skillPopup_->showSkill(skillPopupRequest(engines_, *previewSkill_, skill), at);
        else
            skillPopup_->hidePopup();
    });
}

// The popup is not owned here; a null pointer turns skill popups off.
void TemplateBrowser::setSkillPopup(SkillInfoPopup* popup) {
    skillPopup_ = popup;
}

void TemplateBrowser::buildBars() {
    saveBar_ = new SaveBar(this);
    fileNameBar_ = new FileNameBar(this);
    importBar_ = new ImportBar(this);
    templateBar_ = new TemplateBar(this);
    newFolderBar_ = new NewFolderBar(this);
    moveBar_ = new MoveBar(this);
    connect(saveBar_, &BrowserBar::accepted, this, &TemplateBrowser::saveBarAccepted);
    connect(fileNameBar_, &BrowserBar::accepted, this, &TemplateBrowser::fileNameBarAccepted);
    connect(importBar_, &BrowserBar::accepted, this, &TemplateBrowser::importBarAccepted);
    connect(templateBar_, &BrowserBar::accepted, this, &TemplateBrowser::templateBarAccepted);
    connect(newFolderBar_, &BrowserBar::accepted, this, &TemplateBrowser::newFolderAccepted);
    for (BrowserBar* bar :
         std::initializer_list<BrowserBar*>{saveBar_, fileNameBar_, importBar_, templateBar_})
        connect(bar, &BrowserBar::cancelled, this, &TemplateBrowser::cancelBars);
    // Cancelling the new folder bar only hides it and involves no target; cancelling the move bar
    // also refreshes the actions.
    connect(newFolderBar_, &BrowserBar::cancelled, newFolderBar_, &QWidget::hide);
    connect(moveBar_, &BrowserBar::cancelled, this, [this] {
        moveBar_->hide();
        Q_EMIT actionInputChanged();
    });
    connect(importBar_, &ImportBar::importRequested, this, [this] {
        if (targets_.importFile)
            targets_.importFile();
    });
    // Changing the slot redraws the preview of that character's skills.
    connect(templateBar_->slotField(), &QSpinBox::valueChanged, this, [this](int slot) {
        templateSlot_ = slot;
        drawTemplateSlot();
    });
}

void TemplateBrowser::setTemplateFolder(const QString& folder) {
    // An empty or nonexistent folder is ignored, and the previous one stays.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    // Every later prefix comparison uses this cleaned absolute form.
    templateFolder_ = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    static_cast<TemplateFolderModel*>(folders_)->templateFolder = templateFolder_;
    // The tree shows the template folder itself as its top node.
    const QString parent = QFileInfo(templateFolder_).absolutePath();
    // The model watches the template folder, but the tree's root is its parent, so the template
    // folder appears as the single top node.
    folders_->setRootPath(templateFolder_);
    tree_->setRootIndex(folders_->index(parent));
    // Only the template folder is shown at the top level.
    for (const QFileInfo& sibling : QDir(parent).entryInfoList(QDir::AllDirs | QDir::NoDotAndDotDot))
        if (QDir::cleanPath(sibling.absoluteFilePath()) != templateFolder_)
            tree_->setRowHidden(folders_->index(sibling.absoluteFilePath()).row(), tree_->rootIndex(), true);
    tree_->expand(folders_->index(templateFolder_));
    // The template folder itself has no root, so this shows the introduction text.
    selectFolder(templateFolder_);
}

bool TemplateBrowser::selectFolder(const QString& folder) {
    if (templateFolder_.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // Both sides end in '/', so /t/Templates2 is not taken as inside /t/Templates; the comparison
    // ignores case.
    if (!(clean + u'/').startsWith(templateFolder_ + u'/', Qt::CaseInsensitive))
        return false;
    const QModelIndex index = folders_->index(clean);
    if (!index.isValid())
        return false;
    tree_->scrollTo(index);
    // The tree emits no currentChanged for an index that is already current, so the folder is
    // shown directly.
    if (tree_->currentIndex() == index)
        onFolderChosen(clean);
    else
        tree_->setCurrentIndex(index); // the tree's signal shows the folder
    return true;
}

void TemplateBrowser::selectFolderOf(const QString& path, DocumentKind fallback) {
    if (!templateFolder_.isEmpty() && !path.isEmpty()) {
        // The deepest existing folder of the path below the template folder.
        QString folder = QFileInfo(path).isDir() ? path : QFileInfo(path).absolutePath();
        // Example: for /t/Skills/A/x.txt it tries /t/Skills/A, then /t/Skills, and stops once it
        // climbs past the template folder, which is never selected here.
        while (!folder.isEmpty() && (folder + u'/').startsWith(templateFolder_ + u'/', Qt::CaseInsensitive)) {
            if (folder.compare(templateFolder_, Qt::CaseInsensitive) != 0 && selectFolder(folder))
                return;
            const QString up = QFileInfo(folder).absolutePath();
            if (up == folder)
                break;
            folder = up;
        }
    }
    // Kinds other than equipment, skill and team have no fallback, so nothing more is selected.
    TemplateRoot root = TemplateRoot::None;
    if (fallback == DocumentKind::Equipment)
        root = TemplateRoot::Equipment;
    else if (fallback == DocumentKind::Skill)
        root = TemplateRoot::Skill;
    else if (fallback == DocumentKind::Team)
        root = TemplateRoot::Team;
    if (root != TemplateRoot::None) {
        const QString rootFolder = templateRootFolder(templateFolder_, root);
        if (!QFileInfo(rootFolder).isDir())
            QDir().mkpath(rootFolder);
        selectFolder(rootFolder);
    }
}

void TemplateBrowser::onFolderChosen(const QString& folder) {
    if (folder.isEmpty())
        return;
    const QString clean = QDir::cleanPath(folder);
    const TemplateRoot previousRoot = root_;
    // The move bar takes the selected files into the folder chosen next.
    if (!moveBar_->isHidden() && !selectedFiles().isEmpty() && clean != currentFolder_) {
        moveSelectionInto(clean, previousRoot);
        return;
    }
    if (clean == currentFolder_)
        return;
    currentFolder_ = clean;
    // The template folder itself, like any path outside the roots, hides the list; root_ then
    // keeps its previous value.
    const TemplateRoot root = clean.compare(templateFolder_, Qt::CaseInsensitive) == 0
                                  ? TemplateRoot::None
                                  : templateRootOf(templateFolder_, clean);
    listVisible_ = root != TemplateRoot::None;
    // Any change of folder drops the preview of the previous file.
    hidePreview();
    if (listVisible_) {
        root_ = root;
        model_->setFolder(currentFolder_, root_);
        applyColumnCaptions();
        // The page indices follow the order of addWidget in buildPreviews.
        previews_->setCurrentIndex(root_ == TemplateRoot::Equipment ? 0
                                   : root_ == TemplateRoot::Skill   ? 1
                                                                    : 2);
        // Equipment sets are offered only for equipment templates.
        templateBar_->setSetsEnabled(root_ == TemplateRoot::Equipment);
    }
    right_->setCurrentWidget(listVisible_ ? static_cast<QWidget*>(listSplitter_) : logo_);
    Q_EMIT documentChanged();
    Q_EMIT actionInputChanged();
}

void TemplateBrowser::moveSelectionInto(const QString& folder, TemplateRoot previousRoot) {
    const QStringList files = selectedFiles();
    const TemplateRoot root = templateRootOf(templateFolder_, folder);
    // The transfer is refused when the target lies outside every root or in another root; the tree
    // goes back under a signal blocker, so onFolderChosen is not entered again.
    if (root == TemplateRoot::None || root != previousRoot) {
        message(MoveBetweenKindsText);
        // The tree goes back to the folder the files are in.
        const QSignalBlocker block(tree_->selectionModel());
        tree_->setCurrentIndex(folders_->index(currentFolder_));
        return;
    }
    TransferOptions options;
    options.mode = moveBar_->copyFiles()->isChecked() ? TransferMode::Copy : TransferMode::Move;
    options.failureText = HandleFileFailedText;
    const TransferReport report = transferFiles(files, folder, options, messages_);
    // Only moves are reported, and only files that actually transferred, so open documents can
    // follow their new paths.
    if (options.mode == TransferMode::Move && targets_.fileMoved)
        for (const QString& moved : report.transferred)
            targets_.fileMoved(moved, QDir(folder).filePath(QFileInfo(moved).fileName()));
    moveBar_->hide();
    // The tree shows the target folder now.
    currentFolder_.clear();
    onFolderChosen(folder);
}

void TemplateBrowser::applyColumnCaptions() {
    // The sort indicator shows the stored order; the name column gets 220 pixels and columns 1 to
    // 4 get 150 each.
    reportView_->header()->setSortIndicator(engines_.view.browserSort.column,
                                            engines_.view.browserSort.descending ? Qt::DescendingOrder
                                                                                 : Qt::AscendingOrder);
    reportView_->header()->setSectionResizeMode(QHeaderView::Interactive);
    reportView_->setColumnWidth(0, 220);
    for (int column = 1; column < 5; ++column)
        reportView_->setColumnWidth(column, 150);
}

void TemplateBrowser::restoreSort() {
    ListSortState& sort = engines_.view.browserSort;
    // Columns 0 to 5 are valid; any other stored column resets the whole sort state to its
    // defaults.
    if (sort.column < 0 || sort.column > 5)
        sort = {};
    proxy_->sort(sort.column, sort.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    reportView_->header()->setSortIndicator(sort.column,
                                            sort.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TemplateBrowser::sortByColumn(int column) {
    if (column < 0 || column > 5)
        return;
    ListSortState& sort = engines_.view.browserSort;
    // The sorted column again reverses the order; another starts ascending.
    sort.descending = sort.column == column ? !sort.descending : false;
    sort.column = column;
    restoreSort();
}

QAbstractItemView* TemplateBrowser::fileView() const {
    // The current page of views_ is always listView_ or reportView_.
    return static_cast<QAbstractItemView*>(views_->currentWidget());
}

// Report, Icon and SmallIcon are kept as given, and any other style becomes List; that normalized
// name is what is stored in the view settings.
void TemplateBrowser::setViewStyle(const QString& style) {
    QString chosen = style;
    if (chosen == u"Report") {
        views_->setCurrentWidget(reportView_);
    } else {
        views_->setCurrentWidget(listView_);
        if (chosen == u"Icon") {
            listView_->setViewMode(QListView::IconMode);
            // Skill rows show two professions side by side.
            listView_->setIconSize(QSize(64, 32));
            listView_->setGridSize(QSize(120, 64));
            listView_->setMovement(QListView::Static);
            listView_->setFlow(QListView::LeftToRight);
        } else {
            listView_->setViewMode(QListView::ListMode);
            listView_->setIconSize(QSize(32, 16));
            // SmallIcon lays out fixed 180 × 20 cells from left to right, while List uses the
            // default cells from top to bottom.
            listView_->setGridSize(chosen == u"SmallIcon" ? QSize(180, 20) : QSize());
            listView_->setFlow(chosen == u"SmallIcon" ? QListView::LeftToRight : QListView::TopToBottom);
            if (chosen != u"SmallIcon")
                chosen = QStringLiteral("List");
        }
        listView_->setWrapping(true);
        listView_->setResizeMode(QListView::Adjust);
        listView_->setDragDropMode(QAbstractItemView::DragDrop);
        listView_->setDefaultDropAction(Qt::MoveAction);
    }
    viewStyle_ = chosen;
    engines_.view.browserViewMode = chosen;
    // The current file is scrolled into view in the newly shown view.
    if (const QModelIndex current = selection_->currentIndex(); current.isValid())
        fileView()->scrollTo(current);
}

QStringList TemplateBrowser::selectedFiles() const {
    // With the list hidden there is no selection to report.
    if (!listVisible_)
        return {};
    // The icon views select the name alone, the report view whole rows: a row
    // counts once, whatever of it is selected.
    std::vector<int> rows;
    for (const QModelIndex& index : selection_->selectedIndexes())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QStringList files;
    for (const int row : rows)
        files << model_->filePath(proxy_->mapToSource(proxy_->index(row, 0)).row());
    return files;
}

bool TemplateBrowser::selectFile(const QString& path) {
    // The path is cleaned before lookup; a file not in the list returns false and leaves the
    // selection unchanged.
    const int row = model_->rowOfPath(QDir::cleanPath(path));
    if (row < 0)
        return false;
    const QModelIndex index = proxy_->mapFromSource(model_->index(row, 0));
    // The current file becomes the only selected row.
    selection_->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    fileView()->scrollTo(index);
    return true;
}

void TemplateBrowser::onCurrentFileChanged() {
    const QModelIndex current = selection_->currentIndex();
    // With no current file the preview is hidden and the actions are updated.
    if (!current.isValid()) {
        hidePreview();
        Q_EMIT actionInputChanged();
        return;
    }
    const QModelIndex source = proxy_->mapToSource(current);
    const QString path = model_->filePath(source.row());
    showPreviewOf(path);
    const QString caption = QFileInfo(path).completeBaseName();
    // The name field of whichever bar is open follows the current file; for the import bar, the
    // earlier imported path is forgotten, so the list file now counts.
    if (!saveBar_->isHidden()) {
        saveBar_->nameField()->setText(caption);
    } else if (!fileNameBar_->isHidden()) {
        fileNameBar_->nameField()->setText(caption);
    } else if (!importBar_->isHidden()) {
        importBar_->fileField()->setText(caption);
        importedPath_.clear();
    }
    Q_EMIT actionInputChanged();
}

void TemplateBrowser::showPreviewOf(const QString& path) {
    // All preview state is reset first, so a file that fails to decode leaves nothing from the
    // previous one.
    validPreview_ = false;
    previewPath_ = path;
    previewCode_.clear();
    previewSkill_.reset();
    previewEquipment_.reset();
    previewTeam_.reset();
    bool shown = false;
    if (root_ == TemplateRoot::Equipment) {
        previewCode_ = firstLineOf(path);
        EquipmentTemplate equipment;
        // Equipment codes of three characters or fewer are rejected before decoding.
        if (previewCode_.size() > 3 && decodeEquipTemplate(previewCode_, equipment)) {
            previewEquipment_ = equipment;
            equipmentPreview_->showTemplate(equipment);
            shown = true;
        }
    } else if (root_ == TemplateRoot::Skill) {
        previewCode_ = firstLineOf(path);
        SkillTemplate skill;
        if (decodeSkillTemplate(previewCode_, engines_.skills.skills(), skill)) {
            previewSkill_ = skill;
            skillPreview_->showTemplate(skill);
            shown = true;
        }
    } else if (root_ == TemplateRoot::Team) {
        // The team is loaded with a ScriptedMessageService instead of messages_, so the load
        // reports there rather than to messages_.
        ScriptedMessageService quiet;
        const TeamEngines teamEngines{engines_.skills, engines_.items, engines_.base.attributes, quiet,
                                      engines_.settings.oldFormat};
        Team team;
        if (loadTeamFile(path, teamEngines, team)) {
            previewTeam_ = team;
            teamPreview_->showTeam(team);
            shown = true;
        }
    }
    validPreview_ = shown;
    // With nothing decoded, validPreview_ stays false, which makes the import and template bars
    // refuse.
    if (!shown) {
        previews_->hide();
        return;
    }
    // The minimum height depends on the root, for example 119 for teams.
    previews_->setMinimumHeight(previewHeight(root_));
    previews_->show();
}

void TemplateBrowser::hidePreview() {
    // Clearing previewPath_ keeps resumeDecoding from showing this file again.
    validPreview_ = false;
    previewPath_.clear();
    previewCode_.clear();
    previewSkill_.reset();
    previewEquipment_.reset();
    previewTeam_.reset();
    previews_->hide();
}

QString TemplateBrowser::tabCaption() const {
    // Outside the roots the caption is "Browser"; a root shows its label, and a deeper folder
    // shows its own name.
    if (!listVisible_)
        return QStringLiteral("Browser");
    const QString label = templateFolderLabel(templateFolder_, currentFolder_);
    return label.isEmpty() ? QFileInfo(currentFolder_).fileName() : label;
}

QString TemplateBrowser::windowCaption() const {
    return listVisible_ ? documentCaption(DocumentKind::Browser, tabCaption()) : QStringLiteral("Browser");
}

BrowserActionInput TemplateBrowser::browserActionInput() const {
    BrowserActionInput input;
    input.root = root_;
    input.insideRoot = listVisible_;
    input.fileListVisible = listVisible_;
    // No folder chosen yet counts as being at the template folder.
    input.atTemplateFolder =
        currentFolder_.isEmpty() || currentFolder_.compare(templateFolder_, Qt::CaseInsensitive) == 0;
    const QStringList files = selectedFiles();
    input.selectedFiles = int(files.size());
    input.hasSelection = !files.isEmpty();
    input.validPreview = validPreview_;
    if (files.size() == 1)
        input.selectedIsTeamFile = files.first().endsWith(QStringLiteral(".tesl"), Qt::CaseInsensitive);
    return input;
}

void TemplateBrowser::refresh() {
    reloadList();
}

void TemplateBrowser::reloadList() {
    // The list is reloaded only while visible, but the actions are always updated.
    if (listVisible_)
        model_->reload();
    Q_EMIT actionInputChanged();
}

void TemplateBrowser::pauseDecoding() {
    model_->pauseDecoding();
}

void TemplateBrowser::resumeDecoding() {
    // A previewed path, even one that failed to decode, is decoded again once decoding resumes.
    model_->resumeDecoding(true);
    if (!previewPath_.isEmpty())
        showPreviewOf(previewPath_);
}

void TemplateBrowser::message(const QString& text) {
    messages_.showMessageBox(text, productDisplayName(), MessageButtons::Ok);
}

// Opening -------------------------------------------------------------------

void TemplateBrowser::openSelection() {
    const QStringList files = selectedFiles();
    // Beyond 20 files the user must confirm; any answer but Yes opens nothing.
    if (files.size() > OpenWithoutAsking &&
        messages_.showMessageBox(
            QStringLiteral("You are going to open %1 elements. Continue?").arg(files.size()),
            productDisplayName(), MessageButtons::YesNo) != MessageResult::Yes)
        return;
    for (const QString& file : files) {
        const QString caption = QFileInfo(file).completeBaseName();
        // Team files are passed on by path without being read here.
        if (root_ == TemplateRoot::Team) {
            if (targets_.openTeamFile)
                targets_.openTeamFile(file);
            continue;
        }
        const QString code = firstLineOf(file);
        if (root_ == TemplateRoot::Equipment) {
            EquipmentTemplate equipment;
            // Each equipment file must decode and belong to a single profession; a failure shows a
            // message and moves on to the next file.
            if (code.size() <= 3 || !decodeEquipTemplate(code, equipment)) {
                message(QStringLiteral("\u201c%1\u201d is not a valid Equipment Template.").arg(caption));
                continue;
            }
            if (templateProfession(engines_.items, equipment) == ProfessionErrorText) {
                message(
                    QStringLiteral("Could not determine the profession of the file \u201c%1\u201d.\r\n\r\n"
                                   "Templates that use parts from more than one profession cannot be "
                                   "opened.")
                        .arg(caption));
                continue;
            }
            if (targets_.openTemplate)
                targets_.openTemplate(DocumentKind::Equipment, code, file);
        } else if (root_ == TemplateRoot::Skill) {
            SkillTemplate skill;
            // An invalid skill file is reported, and the remaining files are still opened.
            if (!decodeSkillTemplate(code, engines_.skills.skills(), skill)) {
                message(QStringLiteral("\u201c%1\u201d is not a valid Skills Template.").arg(caption));
                continue;
            }
            if (targets_.openTemplate)
                targets_.openTemplate(DocumentKind::Skill, code, file);
        }
    }
}

// Renaming, deleting, dropping ------------------------------------------------

void TemplateBrowser::renameSelection() {
    const QModelIndex current = selection_->currentIndex();
    if (!current.isValid())
        return;
    // The edit goes through the model, which sends renameRequested when the name is committed.
    fileView()->edit(current.siblingAtColumn(0));
}

void TemplateBrowser::onRenameRequested(int row, const QString& text) {
    const QString path = model_->filePath(row);
    const QString oldName = QFileInfo(path).completeBaseName();
    // What the name field ends with is made a usable file name; nothing, or
    // only blanks, keeps the old name.
    if (text.trimmed().isEmpty() || text == oldName)
        return;
    // On success the new path is reported to open documents, the list is reloaded and the renamed
    // file is selected again.
    const Result<QString> renamed = renameTemplateFile(path, safeFileName(text.trimmed()));
    if (!renamed) {
        message(renamed.error());
        return;
    }
    if (targets_.fileMoved)
        targets_.fileMoved(path, *renamed);
    model_->reload();
    selectFile(*renamed);
}

void TemplateBrowser::deleteSelection(bool toTrash) {
    const QStringList files = selectedFiles();
    if (files.isEmpty())
        return;
    // Only a Yes answer deletes anything.
    if (messages_.showMessageBox(deleteQuestion(files, toTrash), productDisplayName(),
                                 MessageButtons::YesNo) != MessageResult::Yes)
        return;
    // Failures are reported by the deletion itself.
    deleteTemplateFiles(files, toTrash, messages_);
    model_->reload();
    // Focus goes back to the list after the dialog.
    fileView()->setFocus();
}

void TemplateBrowser::dropFiles(const QStringList& dropped) {
    dropFilesInto(dropped, currentFolder_);
}

void TemplateBrowser::dropFilesInto(const QStringList& dropped, const QString& folder) {
    // Nothing is taken unless a file list is shown.
    if (!listVisible_)
        return;
    // Only template files of this root are taken, and only from elsewhere.
    QStringList files;
    for (const QString& file : dropped) {
        const QFileInfo info(file);
        // Example: dropping a .tesl file onto a skill folder, or a .txt file from the target
        // folder itself, is skipped.
        if (info.isFile() && hasTemplateExtension(file, root_) &&
            QDir::cleanPath(info.absolutePath()) != folder)
            files << info.absoluteFilePath();
    }
    if (files.isEmpty())
        return;
    const MessageResult answer =
        messages_.showMessageBox(DropQuestionText, productDisplayName(), MessageButtons::YesNoCancel);
    // Yes moves, No copies, and Cancel or a closed box does nothing.
    if (answer != MessageResult::Yes && answer != MessageResult::No)
        return;
    TransferOptions options;
    options.mode = answer == MessageResult::Yes ? TransferMode::Move : TransferMode::Copy;
    options.failureText = HandleFileFailedText;
    const TransferReport report = transferFiles(files, folder, options, messages_);
    if (options.mode == TransferMode::Move && targets_.fileMoved)
        for (const QString& moved : report.transferred)
            targets_.fileMoved(moved, QDir(folder).filePath(QFileInfo(moved).fileName()));
    model_->reload();
}

bool TemplateBrowser::eventFilter(QObject* watched, QEvent* event) {
    // The filters are installed while the window is still being built, before all three views
    // exist.
    if (!listView_ || !reportView_ || !tree_)
        return DocumentWindow::eventFilter(watched, event); // still being built
    const bool listViewport = watched == listView_->viewport() || watched == reportView_->viewport();
    const bool treeViewport = watched == tree_->viewport();
    if (listViewport || treeViewport) {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto* drag = static_cast<QDropEvent*>(event);
            // The list accepts only files dragged in from outside its own views, while the tree
            // accepts the list's own files as well; only drags that carry URLs count.
            const bool fromOutside = drag->source() != listView_ && drag->source() != reportView_;
            if (drag->mimeData()->hasUrls() && (fromOutside || treeViewport)) {
                drag->setDropAction(Qt::MoveAction);
                drag->accept();
            } else {
                drag->ignore();
            }
            // Returning true keeps the views' own drag handling from running.
            return true;
        }
        if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            const QStringList files = droppedFiles(drop->mimeData());
            if (treeViewport) {
                // Onto a folder of the tree: the same as the list of that folder.
                const QModelIndex folder = tree_->indexAt(drop->position().toPoint());
                if (folder.isValid() && !files.isEmpty()) {
                    const QString target = QDir::cleanPath(folders_->filePath(folder));
                    if (templateRootOf(templateFolder_, target) == root_ && listVisible_) {
                        dropFilesInto(files, target);
                    } else {
                        message(MoveBetweenKindsText);
                    }
                }
            } else {
                // Delivered after the drag has ended, so the question never
                // runs inside the drag's own loop.
                QTimer::singleShot(0, this, [this, files] { dropFiles(files); });
            }
            // Reporting a copy keeps a source item view, which removes its rows after a MoveAction
            // drag, from changing its list; the files themselves are moved by transferFiles.
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            return true;
        }
    }
    // Return or Enter opens the selection; other keys go on to DocumentWindow.
    if ((watched == listView_ || watched == reportView_) && event->type() == QEvent::KeyPress) {
        // While a name is edited the keys go to the name field, not here.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            openSelection();
            return true;
        }
        // Del in the list is the trash, as in a file manager (Shift+Del deletes
        // for good through its command).
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            deleteSelection(true);
            return true;
        }
    }
    return DocumentWindow::eventFilter(watched, event);
}

void TemplateBrowser::resizeEvent(QResizeEvent* event) {
    DocumentWindow::resizeEvent(event);
    // Icon mode is laid out again so that the cells wrap to the new width.
    if (listView_->viewMode() == QListView::IconMode)
        listView_->doItemsLayout();
}

// The bars -----------------------------------------------------------------------

void TemplateBrowser::showSaveBar(const QString& content, const QString& path, DocumentWindow* target) {
    // The save, file name and import bars replace one another.
    fileNameBar_->hide();
    importBar_->hide();
    target_ = target;
    saveBar_->contentField()->setText(content);
    saveBar_->nameField()->setText(safeFileName(QFileInfo(path).completeBaseName()));
    // Saving for the browser itself, or for no window, has no document to relink, so "create copy"
    // is forced on and locked.
    const bool self = target == this || target == nullptr;
    saveBar_->createCopy()->setChecked(self);
    saveBar_->createCopy()->setEnabled(!self);
    // The list moves to the folder of the path, or to the root folder of the target's kind.
    selectFolderOf(path, target ? target->kind() : DocumentKind::Browser);
    saveBar_->show();
    saveBar_->nameField()->setFocus();
    saveBar_->nameField()->selectAll();
}

void TemplateBrowser::showFileNameBar(const QString& path, DocumentWindow* target) {
    saveBar_->hide();
    importBar_->hide();
    target_ = target;
    fileNameBar_->nameField()->setText(safeFileName(QFileInfo(path).completeBaseName()));
    fileNameBar_->createCopy()->setChecked(false);
    fileNameBar_->createCopy()->setEnabled(true);
    // The team root is used when the path gives no usable folder.
    selectFolderOf(path, DocumentKind::Team);
    fileNameBar_->show();
    fileNameBar_->nameField()->setFocus();
    fileNameBar_->nameField()->selectAll();
}

void TemplateBrowser::showImportBar(DocumentWindow* target) {
    saveBar_->hide();
    fileNameBar_->hide();
    target_ = target;
    importedPath_.clear();
    importBar_->fileField()->clear();
    importBar_->show();
    // Unless the last root shown was the team root, the list moves to the team root.
    if (root_ != TemplateRoot::Team)
        selectFolderOf(QString(), DocumentKind::Team);
}

void TemplateBrowser::showTemplateBar(DocumentWindow* target, int slot) {
    target_ = target;
    TeamDocument* team = target ? target->teamDocument() : nullptr;
    // The range is 1 to the team's count, at least 1; the spin box clamps the value, so
    // templateSlot_ reads back the value it actually kept.
    templateBar_->slotField()->setRange(1, team ? std::max(1, team->count()) : 1);
    templateBar_->slotField()->setValue(slot);
    templateSlot_ = templateBar_->slotField()->value();
    templateBar_->setSetsEnabled(root_ == TemplateRoot::Equipment);
    templateBar_->show();
    drawTemplateSlot();
}

void TemplateBrowser::showNewFolderBar() {
    newFolderBar_->nameField()->clear();
    newFolderBar_->show();
    newFolderBar_->nameField()->setFocus();
}

void TemplateBrowser::showMoveBar() {
    moveBar_->show();
    Q_EMIT actionInputChanged();
}

void TemplateBrowser::closeBars() {
    saveBar_->hide();
    fileNameBar_->hide();
    importBar_->hide();
    // The new folder and move bars are not closed here.
    templateBar_->hide();
}

void TemplateBrowser::cancelBars() {
    // The target is read before being cleared; the browser itself is reported as nullptr.
    DocumentWindow* target = target_.data();
    closeBars();
    target_.clear();
    if (targets_.barsCancelled)
        targets_.barsCancelled(target == this ? nullptr : target);
}

bool TemplateBrowser::askOverwriteSameName(const QString& file) {
    // A name that does not exist needs no question.
    if (!QFileInfo::exists(file))
        return true;
    return messages_.showMessageBox(OverwriteSameNameText, productDisplayName(), MessageButtons::YesNo) ==
           MessageResult::Yes;
}

void TemplateBrowser::saveBarAccepted() {
    const QString name = saveBar_->nameField()->text().trimmed();
    if (const Result<void> valid = checkTemplateName(name); !valid) {
        message(valid.error());
        saveBar_->nameField()->setFocus();
        return;
    }
    // Saving needs a visible skill or equipment folder, since team builds go through the file name
    // bar.
    if (!listVisible_ || root_ == TemplateRoot::Team) {
        message(QStringLiteral("Choose a folder of skill or equipment templates to save the template in."));
        return;
    }
    const QString file = QDir(currentFolder_).filePath(name + QStringLiteral(".txt"));
    if (!askOverwriteSameName(file))
        return;
    if (const Result<void> written = writeTemplateFile(file, saveBar_->contentField()->text()); !written) {
        // The bar stays, so the user can pick another name or folder.
        message(SaveErrorText + QStringLiteral("\r\n") + written.error());
        return;
    }
    model_->reload();
    selectFile(file);
    DocumentWindow* target = target_.data();
    // Unless a copy was asked for, the target now belongs to the written file and is marked saved;
    // its team link is cleared.
    if (target && target != this && !saveBar_->createCopy()->isChecked()) {
        target->setFilePath(file);
        target->setDocumentName(name);
        target->setTeamLink({});
        target->markSaved();
    }
    finishBarSave(target);
}

void TemplateBrowser::fileNameBarAccepted() {
    const QString name = fileNameBar_->nameField()->text().trimmed();
    if (const Result<void> valid = checkTemplateName(name); !valid) {
        message(valid.error());
        fileNameBar_->nameField()->setFocus();
        return;
    }
    DocumentWindow* target = target_.data();
    // When the target window has gone away, the bars are cancelled instead.
    if (!target) {
        cancelBars();
        return;
    }
    if (!listVisible_ || root_ != TemplateRoot::Team) {
        message(QStringLiteral("Choose a folder of team builds to save the team build in."));
        return;
    }
    const QString file = QDir(currentFolder_).filePath(name + QStringLiteral(".tesl"));
    if (!askOverwriteSameName(file))
        return;
    // The target writes itself to the file; on failure the bar stays open.
    if (const Result<void> written = target->exportTo(file); !written) {
        message(SaveErrorText + QStringLiteral("\r\n") + written.error());
        return;
    }
    model_->reload();
    selectFile(file);
    // Without "create copy" the document switches to the new file.
    if (!fileNameBar_->createCopy()->isChecked()) {
        target->setFilePath(file);
        target->setDocumentName(name);
        target->markSaved();
    }
    finishBarSave(target);
}

void TemplateBrowser::finishBarSave(DocumentWindow* target) {
    // The bars close and barSaved is told, with nullptr standing for the browser itself.
    closeBars();
    target_.clear();
    if (targets_.barSaved)
        targets_.barSaved(target == this ? nullptr : target);
}

bool TemplateBrowser::loadImportFile(const QString& path) {
    // Reads a team file from outside the list; on failure nothing changes, and on success
    // importedPath_ equals previewPath_, which importBarAccepted checks.
    ScriptedMessageService quiet;
    const TeamEngines teamEngines{engines_.skills, engines_.items, engines_.base.attributes, quiet,
                                  engines_.settings.oldFormat};
    Team team;
    if (!loadTeamFile(path, teamEngines, team))
        return false;
    importedPath_ = path;
    previewPath_ = path;
    previewTeam_ = team;
    validPreview_ = true;
    importBar_->fileField()->setText(path);
    teamPreview_->showTeam(team);
    return true;
}

void TemplateBrowser::importBarAccepted() {
    DocumentWindow* target = target_.data();
    TeamDocument* team = target ? target->teamDocument() : nullptr;
    // Only a team read successfully from the very file the bar names goes in.
    const bool fromList = importedPath_.isEmpty() && root_ == TemplateRoot::Team && listVisible_ &&
                          QFileInfo(previewPath_).completeBaseName() == importBar_->fileField()->text();
    const bool fromImport = !importedPath_.isEmpty() && importedPath_ == previewPath_;
    if (!team || !validPreview_ || !previewTeam_ || !(fromList || fromImport)) {
        message(NotTeamFileText);
        return;
    }
    const Team& source = *previewTeam_;
    const int oldCount = team->count();
    const bool keepAssignments = importBar_->saveAssignments()->isChecked();
    // Through the team window, which sends every change into its channel.
    team->undoStack()->beginMacro(QStringLiteral("Load Team Build"));
    // The count is clamped between MinEditedCount and MaxCharacters; the loop is bounded by both
    // counts because of that clamp.
    target->setCharacterCount(std::clamp(source.count, TeamDocument::MinEditedCount, Team::MaxCharacters));
    for (int i = 0; i < source.count && i < team->count(); ++i) {
        TeamCharacter character = source.characters[static_cast<std::size_t>(i)];
        // Keeping assignments takes the first BonusBlockLength characters from the loaded
        // character and the rest from the old one, but only for characters that existed before.
        if (keepAssignments && i < oldCount)
            character.assignmentField = character.assignmentField.left(BonusBlockLength) +
                                        team->character(i).assignmentField.mid(BonusBlockLength);
        target->applyCharacterChange(i, character, QStringLiteral("Load Team Build"));
    }
    team->undoStack()->endMacro();
    // After a load the bars close and barsCancelled is reported, not barSaved.
    cancelBars();
}

void TemplateBrowser::templateBarAccepted() {
    DocumentWindow* target = target_.data();
    TeamDocument* team = target ? target->teamDocument() : nullptr;
    // Only a decoded skill or equipment template applies; in any other case the click does
    // nothing.
    if (!team || root_ == TemplateRoot::Team || !validPreview_)
        return;
    // The slot field counts from 1.
    const int index = templateSlot_ - 1;
    if (index < 0 || index >= team->count())
        return;
    TeamCharacter character = team->character(index);
    if (root_ == TemplateRoot::Skill && previewSkill_) {
        character.skillTemplate = *previewSkill_;
        target->applyCharacterChange(index, character, QStringLiteral("Change Skill Template"));
    } else if (root_ == TemplateRoot::Equipment && previewEquipment_ &&
               setCharacterEquipmentSet(character, templateBar_->equipmentSet(), *previewEquipment_)) {
        target->applyCharacterChange(index, character, QStringLiteral("Change Equipment"));
    }
    // The slot picture is redrawn so it shows the applied change.
    drawTemplateSlot();
}

void TemplateBrowser::drawTemplateSlot() {
    // Each of the eight skills is drawn 23 × 23 at x = i × 24, one pixel from the top; the rest of
    // the 248-pixel width stays transparent.
    QImage picture(248, 24, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    DocumentWindow* target = target_.data();
    TeamDocument* team = target ? target->teamDocument() : nullptr;
    const int index = templateSlot_ - 1;
    QStringList names;
    if (team && index >= 0 && index < team->count()) {
        const TeamCharacter& character = team->character(index);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        for (int i = 0; i < 8; ++i) {
            const int skill = character.skillTemplate.skills[static_cast<std::size_t>(i)];
            // Empty slots are skipped, and a skill the table lacks is drawn without adding a name.
            if (skill <= 0)
                continue;
            drawSkillPicture(engines_.skills, engines_.libraries, skill, painter, QRect(i * 24, 1, 23, 23));
            if (const SkillRecord* record = engines_.skills.skills().find(skill))
                names << record->name;
        }
    }
    templateBar_->slotPreview()->setPixmap(QPixmap::fromImage(picture));
    // For example, "Character 3: Heal, Smite", or "Character 3: no skills" when no name was found.
    templateBar_->slotPreview()->setAccessibleName(
        QStringLiteral("Character %1: %2")
            .arg(templateSlot_)
            .arg(names.isEmpty() ? QStringLiteral("no skills") : names.join(QStringLiteral(", "))));
}

void TemplateBrowser::newFolderAccepted() {
    const QString name = newFolderBar_->nameField()->text().trimmed();
    // The folder is created inside the current folder; an invalid name shows the error and keeps
    // the bar open.
    if (const Result<void> created = createTemplateFolder(currentFolder_, name); !created) {
        message(created.error());
        return;
    }
    if (newFolderBar_->closeAfterCreating()->isChecked())
        newFolderBar_->hide();
    // The current folder is expanded so the new folder shows in the tree.
    tree_->expand(folders_->index(currentFolder_));
    reloadList();
}

} // namespace tessel
