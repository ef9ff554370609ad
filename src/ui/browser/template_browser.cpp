#include "ui/browser/template_browser.h"

#include "engine/browse/template_root.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QSplitter>
#include <QStackedWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace tessel {

namespace {

// The folder model with the browser's own labels for the template folder and
// its three roots.
class TemplateFolderModel : public QFileSystemModel {
public:
    using QFileSystemModel::QFileSystemModel;
    QString templateFolder;

    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole && index.column() == 0 && !templateFolder.isEmpty()) {
            const QString label = TemplateBrowser::folderLabel(templateFolder, filePath(index));
            if (!label.isEmpty())
                return label;
        }
        return QFileSystemModel::data(index, role);
    }
};

} // namespace

TemplateBrowser::TemplateBrowser(QWidget* parent)
    : DocumentWindow(DocumentKind::Browser, parent), folders_(new TemplateFolderModel(this)),
      files_(new QFileSystemModel(this)), tree_(new QTreeView(this)), list_(new QListView(this)),
      logo_(new QLabel(this)) {
    setObjectName(QStringLiteral("MainMDI"));
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    folders_->setReadOnly(true);
    files_->setFilter(QDir::Files);
    files_->setNameFilterDisables(false);
    files_->setReadOnly(true);

    tree_->setObjectName(QStringLiteral("FolderTree"));
    tree_->setModel(folders_);
    tree_->setHeaderHidden(true);
    for (int column = 1; column < folders_->columnCount(); ++column)
        tree_->hideColumn(column);
    list_->setObjectName(QStringLiteral("FileList"));
    list_->setModel(files_);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    logo_->setObjectName(QStringLiteral("Logo"));
    logo_->setAlignment(Qt::AlignCenter);
    logo_->setText(
        QStringLiteral("<h2>Guild Wars Templates</h2><p>Choose a folder of skill templates, equipment "
                       "templates or team builds on the left.</p>"));
    logo_->setWordWrap(true);

    auto* right = new QStackedWidget(this);
    right->addWidget(logo_);
    right->addWidget(list_);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(tree_);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 760});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { onFolderChosen(folders_->filePath(current)); });
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { Q_EMIT actionInputChanged(); });
    connect(this, &DocumentWindow::actionInputChanged, this,
            [right, this] { right->setCurrentWidget(listVisible_ ? static_cast<QWidget*>(list_) : logo_); });
}

TemplateRoot TemplateBrowser::rootOf(const QString& templateFolder, const QString& folder) {
    return templateRootOf(templateFolder, folder);
}

QString TemplateBrowser::folderLabel(const QString& templateFolder, const QString& folder) {
    return templateFolderLabel(templateFolder, folder);
}

void TemplateBrowser::setTemplateFolder(const QString& folder) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    templateFolder_ = QDir::cleanPath(folder);
    static_cast<TemplateFolderModel*>(folders_)->templateFolder = templateFolder_;
    // The tree shows the template folder itself as its top node.
    const QString parent = QFileInfo(templateFolder_).absolutePath();
    folders_->setRootPath(parent);
    tree_->setRootIndex(folders_->index(parent));
    // Only the template folder is shown at the top level.
    for (const QFileInfo& sibling : QDir(parent).entryInfoList(QDir::AllDirs | QDir::NoDotAndDotDot))
        if (QDir::cleanPath(sibling.absoluteFilePath()) != templateFolder_)
            tree_->setRowHidden(folders_->index(sibling.absoluteFilePath()).row(), tree_->rootIndex(), true);
    tree_->expand(folders_->index(templateFolder_));
    selectFolder(templateFolder_);
}

bool TemplateBrowser::selectFolder(const QString& folder) {
    if (templateFolder_.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (!(clean + u'/').startsWith(templateFolder_ + u'/', Qt::CaseInsensitive))
        return false;
    const QModelIndex index = folders_->index(clean);
    if (!index.isValid())
        return false;
    tree_->setCurrentIndex(index);
    tree_->scrollTo(index);
    onFolderChosen(clean);
    return true;
}

void TemplateBrowser::onFolderChosen(const QString& folder) {
    if (folder.isEmpty() || folder == currentFolder_)
        return;
    currentFolder_ = QDir::cleanPath(folder);
    const TemplateRoot root = rootOf(templateFolder_, currentFolder_);
    listVisible_ = root != TemplateRoot::None;
    if (listVisible_) {
        root_ = root;
        files_->setNameFilters(templateFileMasks(root));
        list_->setRootIndex(files_->setRootPath(currentFolder_));
    }
    Q_EMIT documentChanged();
    Q_EMIT actionInputChanged();
}

QString TemplateBrowser::tabCaption() const {
    if (!listVisible_)
        return QStringLiteral("Browser");
    const QString label = folderLabel(templateFolder_, currentFolder_);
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
    input.atTemplateFolder =
        currentFolder_.isEmpty() || currentFolder_.compare(templateFolder_, Qt::CaseInsensitive) == 0;
    const int selected = listVisible_ ? int(list_->selectionModel()->selectedIndexes().size()) : 0;
    input.selectedFiles = selected;
    input.hasSelection = selected > 0;
    if (selected == 1) {
        const QString file = files_->filePath(list_->selectionModel()->selectedIndexes().first());
        input.selectedIsTeamFile = file.endsWith(QStringLiteral(".tesl"), Qt::CaseInsensitive);
    }
    return input;
}

void TemplateBrowser::refresh() {
    const QString folder = currentFolder_;
    currentFolder_.clear();
    if (!folder.isEmpty())
        onFolderChosen(folder);
}

} // namespace tessel
