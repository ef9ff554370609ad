/*
 * Lists the files of one folder into rows at once, then decodes their summaries on a single worker
 * thread that hands batches back to this thread through queued calls, where applyBatch fills the
 * rows it finds by path. A shared atomic generation counter ties each worker and each batch to the
 * listing it was started for. setFolder, reload, pauseDecoding and the destructor move that
 * counter on, so older workers stop at their next file and their late batches are ignored. A
 * directory watcher restarts a single-shot timer, so each burst of changes ends in one reload,
 * which merges the new listing into the existing rows. TemplateSortProxy sorts through the model's
 * lessThan instead of comparing QVariants from data().
 */
#include "ui/browser/template_list_model.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLocale>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace tessel {

namespace {

// The first batch is small, so the first screen of rows fills soon.
constexpr int FirstBatchSize = 64;
// Every batch after the first holds up to this many files. Each batch costs one dataChanged on the
// model's thread.
constexpr int BatchSize = 256;
// Changes of the folder come in bursts (a copy of many files): one reload for them.
constexpr int ReloadDelayMsecs = 200;

// Returned by summary() for rows out of range. It is a static object so that a reference can be
// handed out.
const TemplateSummary NoSummary;

// The header texts of columns 1 to 4 for one root. headerData finds its entry by root_, so a root
// with no entry (such as None) gets no captions there.
struct Captions {
    TemplateRoot root;
    std::array<const char16_t*, 4> columns;
};
constexpr Captions ColumnCaptions[] = {
    {TemplateRoot::Equipment, {u"Profession", u"Headgear Attribute", u"Weapon", u"Offhand Item"}},
    {TemplateRoot::Skill,
     {u"Profession", u"Secondary Profession", u"Highest Secondary Attribute", u"Elite Skill"}},
    {TemplateRoot::Team,
     {u"File Format", u"Players/Professions", u"At Least Half of the Builds Have", u"Campaigns Used"}},
};

// The date in the system locale's short format plus a 24-hour time without seconds. Sorting uses
// modifiedMsecs, not this text.
QString modifiedText(const QDateTime& modified) {
    return QLocale::system().toString(modified.date(), QLocale::ShortFormat) + u' ' +
           modified.toString(QStringLiteral("hh:mm"));
}

} // namespace

// Also requires that the index belongs to this model, so an index of the proxy is rejected. The
// row is checked against the current count, so an index left over from removed rows yields
// nothing.
bool TemplateListModel::holds(const QModelIndex& index) const {
    return index.isValid() && index.model() == this && index.row() < rowCount() &&
           index.column() < ColumnCount;
}

// The counter lives in a shared_ptr because each worker lambda keeps its own reference to it
// (current) and reads it on its own thread.
TemplateListModel::TemplateListModel(const SummaryEngines& engines, QObject* parent)
    : QAbstractTableModel(parent), engines_(engines), generation_(std::make_shared<std::atomic<int>>(0)) {
    // Each directoryChanged restarts the timer. Changes that come less than 200 ms apart therefore
    // end in a single reload, 200 ms after the last one.
    reloadTimer_.setSingleShot(true);
    reloadTimer_.setInterval(ReloadDelayMsecs);
    connect(&reloadTimer_, &QTimer::timeout, this, &TemplateListModel::reload);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { reloadTimer_.start(); });
}

// The generation moves on first, so a running worker returns after the file it is on. The worker
// captures this, so the destructor blocks until it has returned.
TemplateListModel::~TemplateListModel() {
    ++*generation_;
    waitForWorkers();
}

// Returns an empty list when there is no folder or the root has no masks. Only plain files
// directly in the folder are taken, with no subfolders. Rows are sorted by lower-cased name, with
// the path breaking ties. For example, "b.txt" and "A.txt" come out A then b, and "Mage.txt" and
// "mage.TXT" both have the name "mage", so they are ordered by path.
std::vector<TemplateListModel::Row> TemplateListModel::listFolder() const {
    std::vector<Row> rows;
    const QStringList masks = templateFileMasks(root_);
    if (folder_.isEmpty() || masks.isEmpty())
        return rows;
    // Masks ignore case; each file's size and time come from the one stat
    // the iterator's file info makes.
    QDirIterator files(folder_, masks, QDir::Files);
    while (files.hasNext()) {
        const QFileInfo file = files.nextFileInfo();
        Row row;
        row.path = file.filePath();
        // completeBaseName drops only the last suffix, so "My.Build.txt" shows as "My.Build".
        row.name = file.completeBaseName();
        row.sortName = row.name.toLower();
        row.size = file.size();
        row.modified = file.lastModified();
        // Kept as a number so that reload's change test and the Modified sort compare integers to
        // the millisecond.
        row.modifiedMsecs = row.modified.toMSecsSinceEpoch();
        rows.push_back(std::move(row));
    }
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return a.sortName != b.sortName ? a.sortName < b.sortName : a.path < b.path;
    });
    return rows;
}

// Maps each path to its row number. It must be redone after any removal, because every later row
// moves up.
void TemplateListModel::rebuildIndex() {
    rowOfPath_.clear();
    rowOfPath_.reserve(static_cast<qsizetype>(rows_.size()));
    for (std::size_t i = 0; i < rows_.size(); ++i)
        rowOfPath_.insert(rows_[i].path, static_cast<int>(i));
}

// A worker of an earlier generation stops at its next file, and what it has
// made is dropped when it arrives.
void TemplateListModel::discardRunningDecoding() {
    // The bump makes the generation captured by the running worker and its queued batches stale.
    // decoding_ is cleared so that startDecoding can start a new worker at once, while the old one
    // is still kept in workers_ until it ends.
    ++*generation_;
    decoding_ = false;
}

// Recounted from scratch after every listing or reset of the summarized flags. applyBatch then
// keeps the count current.
void TemplateListModel::countUndecoded() {
    undecoded_ = static_cast<int>(
        std::count_if(rows_.begin(), rows_.end(), [](const Row& row) { return !row.summarized; }));
}

// Decoding is discarded before the reset, so no batch from the old folder lands on the new rows.
// The old folder is unwatched before the new one is listed.
void TemplateListModel::setFolder(const QString& folder, TemplateRoot root) {
    discardRunningDecoding();
    reloadTimer_.stop();
    if (!watcher_.directories().isEmpty())
        watcher_.removePaths(watcher_.directories());

    beginResetModel();
    // The folder is cleaned so that the row paths built from it are clean, which is what rowOfPath
    // looks up.
    folder_ = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
    root_ = root;
    rows_ = listFolder();
    rebuildIndex();
    countUndecoded();
    endResetModel();

    // Only an existing folder of a real root is watched. startDecoding runs even with no rows,
    // which makes it emit decodingFinished right away.
    if (!folder_.isEmpty() && root_ != TemplateRoot::None && QFileInfo(folder_).isDir())
        watcher_.addPath(folder_);
    startDecoding();
}

// Keeps the current row order. Unchanged rows keep their summary, so a view does not lose its
// state over an outside change.
void TemplateListModel::reload() {
    reloadTimer_.stop();
    discardRunningDecoding();
    std::vector<Row> listed = listFolder();
    QHash<QString, std::size_t> listedIndex;
    listedIndex.reserve(static_cast<qsizetype>(listed.size()));
    for (std::size_t i = 0; i < listed.size(); ++i)
        listedIndex.insert(listed[i].path, i);

    // Gone files: removed in runs from the end, so earlier rows keep their numbers.
    for (int last = static_cast<int>(rows_.size()) - 1; last >= 0;) {
        if (listedIndex.contains(rows_[static_cast<std::size_t>(last)].path)) {
            --last;
            continue;
        }
        int first = last;
        while (first > 0 && !listedIndex.contains(rows_[static_cast<std::size_t>(first - 1)].path))
            --first;
        beginRemoveRows({}, first, last);
        rows_.erase(rows_.begin() + first, rows_.begin() + last + 1);
        endRemoveRows();
        last = first - 1;
    }
    // Remaining rows have new numbers after the removals, so the index is rebuilt before any
    // dataChanged goes out.
    rebuildIndex(); // rowOfPath is right for whoever the signals below reach

    // Changed files: decoded again.
    std::vector<bool> present(listed.size(), false);
    // Every remaining row is in the listing, since gone ones were just removed, so value() finds
    // its entry. A changed row is replaced by the fresh listed row, whose summarized and filled
    // flags are false. Its summary columns and icon therefore read empty until it is decoded
    // again.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        Row& row = rows_[i];
        const std::size_t at = listedIndex.value(row.path);
        // Marks the listed file as matched to a row, so it is not appended again below.
        present[at] = true;
        Row& now = listed[at];
        if (now.size == row.size && now.modifiedMsecs == row.modifiedMsecs)
            continue;
        row = std::move(now);
        const int r = static_cast<int>(i);
        Q_EMIT dataChanged(index(r, 0), index(r, ColumnCount - 1));
    }

    // New files: at the end.
    std::vector<Row> added;
    // Unmatched files keep listFolder's sorted order but go after all existing rows. Only the
    // proxy sorts the whole list.
    for (std::size_t i = 0; i < listed.size(); ++i) {
        if (!present[i])
            added.push_back(std::move(listed[i]));
    }
    if (!added.empty()) {
        const int first = static_cast<int>(rows_.size());
        beginInsertRows({}, first, first + static_cast<int>(added.size()) - 1);
        std::move(added.begin(), added.end(), std::back_inserter(rows_));
        // Appending moves no existing row, so only the new rows need index entries.
        for (std::size_t i = static_cast<std::size_t>(first); i < rows_.size(); ++i)
            rowOfPath_.insert(rows_[i].path, static_cast<int>(i));
        endInsertRows();
    }

    countUndecoded();
    startDecoding();
}

// Returns when paused or when a worker of the current generation is running. If no row needs
// decoding, it emits decodingFinished at once. Paths are collected in row order, so rows fill from
// the top.
void TemplateListModel::startDecoding() {
    if (paused_ || decoding_)
        return;
    QVector<QString> paths;
    for (const Row& row : rows_) {
        if (!row.summarized)
            paths.append(row.path);
    }
    if (paths.isEmpty()) {
        Q_EMIT decodingFinished();
        return;
    }

    // One worker decodes them all in row order and hands over batches as it
    // goes, so it never waits for this thread.
    workers_.removeIf([](const QFuture<void>& worker) { return worker.isFinished(); });
    decoding_ = true;
    const int generation = generation_->load();
    // The worker gets the paths, root, engines and generation by value. It only shares the counter
    // (current) and this, which it uses only to post batches.
    workers_.append(QtConcurrent::run([this, generation, paths, root = root_, engines = engines_,
                                       current = generation_] {
        QVector<DecodedFile> batch;
        // Example: with 300 paths, the first batch goes out after 64 files. The second holds the
        // other 236 and carries last = true, because the last file ends a batch even when it is
        // not full.
        qsizetype batchSize = FirstBatchSize;
        for (qsizetype i = 0; i < paths.size(); ++i) {
            // Checked before each file, so a discarded worker does at most one more file.
            if (current->load() != generation)
                return; // nobody waits for these any more
            batch.append({paths[i], summarizeTemplateFile(paths[i], root, engines)});
            const bool last = i + 1 == paths.size();
            if (batch.size() < batchSize && !last)
                continue;
            // Delivered on the model's thread; dropped with the model if it is gone.
            QMetaObject::invokeMethod(
                this,
                [this, generation, last, files = std::move(batch)] { applyBatch(generation, files, last); },
                Qt::QueuedConnection);
            batch = {};
            batchSize = BatchSize;
        }
    }));
}

// Drops any batch from an earlier generation. A row whose path is no longer listed is skipped. The
// touched rows are spanned by one dataChanged over columns 0 to 4; the Modified column is left out
// because decoding does not change it.
void TemplateListModel::applyBatch(int generation, const QVector<DecodedFile>& files, bool last) {
    if (generation != generation_->load())
        return;
    int first = -1;
    int end = -1;
    for (const DecodedFile& file : files) {
        const int row = rowOfPath(file.path);
        if (row < 0)
            continue;
        Row& target = rows_[static_cast<std::size_t>(row)];
        target.summary = file.summary;
        target.filled = true;
        // undecoded_ falls only for rows that were not yet current, so a file delivered twice is
        // not counted twice.
        if (!target.summarized) {
            target.summarized = true;
            --undecoded_;
        }
        first = first < 0 ? row : std::min(first, row);
        end = std::max(end, row);
    }
    if (first >= 0)
        Q_EMIT dataChanged(index(first, 0), index(end, ColumnCount - 2));
    // Clearing decoding_ lets startDecoding run again. It either emits decodingFinished or starts
    // a worker for rows that became undecoded meanwhile.
    if (last) {
        decoding_ = false;
        startDecoding(); // announces the end, or takes what is still undecoded
    }
}

// Blocks the calling thread until each worker ends. Callers move the generation on first, so each
// worker stops after its current file.
void TemplateListModel::waitForWorkers() {
    for (QFuture<void>& worker : workers_)
        worker.waitForFinished();
    workers_.clear();
}

// The flag is set before the wait, so nothing started after this returns begins a worker until
// resumeDecoding.
void TemplateListModel::pauseDecoding() {
    paused_ = true;
    // What a running worker still makes would come from the engines as they
    // were; its files are decoded again on resuming.
    discardRunningDecoding();
    waitForWorkers();
}

// With redecodeAll, only the flags are cleared. Old summaries and icons stay shown (filled stays
// true) until the new batches replace them.
void TemplateListModel::resumeDecoding(bool redecodeAll) {
    paused_ = false;
    if (redecodeAll) {
        for (Row& row : rows_)
            row.summarized = false;
    }
    countUndecoded();
    startDecoding();
}

bool TemplateListModel::isFullyDecoded() const {
    return undecoded_ == 0;
}

QString TemplateListModel::filePath(int row) const {
    return row >= 0 && row < rowCount() ? rows_[static_cast<std::size_t>(row)].path : QString();
}

// The exact path is tried first. The cleaned path is tried only when that fails and the path is
// not empty, so a path such as "C:/T//a.txt" finds the row of "C:/T/a.txt".
int TemplateListModel::rowOfPath(const QString& path) const {
    const int row = rowOfPath_.value(path, -1);
    return row >= 0 || path.isEmpty() ? row : rowOfPath_.value(QDir::cleanPath(path), -1);
}

const TemplateSummary& TemplateListModel::summary(int row) const {
    return row >= 0 && row < rowCount() ? rows_[static_cast<std::size_t>(row)].summary : NoSummary;
}

bool TemplateListModel::isSummarized(int row) const {
    return row >= 0 && row < rowCount() && rows_[static_cast<std::size_t>(row)].summarized;
}

// The composed-icon cache is cleared because its entries were drawn from the old icons. Only the
// decoration of column 0 is announced as changed.
void TemplateListModel::setIcons(QVector<QIcon> images, QVector<QIcon> stateImages) {
    images_ = std::move(images);
    stateImages_ = std::move(stateImages);
    composedIcons_.clear();
    if (!rows_.empty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DecorationRole});
}

// Returns no icon when the image index is out of range, and the plain image when the state index
// is out of range. Composed pairs are cached by a key built from both indexes. For example, image
// 3 with state 2 uses 3 * TemplateImageCount + 2.
QIcon TemplateListModel::decoration(const TemplateSummary& summary) const {
    if (summary.image < 0 || summary.image >= images_.size())
        return {};
    const QIcon& image = images_[summary.image];
    if (summary.stateImage < 0 || summary.stateImage >= stateImages_.size())
        return image;
    const int key = summary.image * TemplateImageCount + summary.stateImage;
    if (const auto known = composedIcons_.constFind(key); known != composedIcons_.constEnd())
        return *known;
    // The state image left of the image, as one picture twice as wide, at
    // every size the image comes in (small and large icons).
    QList<QSize> sizes = image.availableSizes();
    // An icon that reports no fixed sizes is composed at 16 by 16.
    if (sizes.isEmpty())
        sizes << QSize(16, 16);
    QIcon composed;
    for (const QSize& size : sizes) {
        // Example: a 16 by 16 size gives a 32 by 16 pixmap, with the state image at x 0 and the
        // image at x 16.
        QPixmap pixmap(size.width() * 2, size.height());
        pixmap.fill(Qt::transparent);
        {
            QPainter painter(&pixmap);
            stateImages_[summary.stateImage].paint(&painter, QRect(QPoint(0, 0), size));
            image.paint(&painter, QRect(QPoint(size.width(), 0), size));
        }
        composed.addPixmap(pixmap);
    }
    composedIcons_.insert(key, composed);
    return composed;
}

// The column must be 0 to 5 and both rows in range. Columns 1 to 4 map to summary columns 0 to 3,
// compared as strings.
bool TemplateListModel::lessThan(int column, int left, int right) const {
    const Row& a = rows_[static_cast<std::size_t>(left)];
    const Row& b = rows_[static_cast<std::size_t>(right)];
    if (column == NameColumn)
        return a.sortName < b.sortName;
    if (column == ModifiedColumn)
        return a.modifiedMsecs < b.modifiedMsecs;
    const auto c = static_cast<std::size_t>(column - 1);
    return a.summary.columns[c] < b.summary.columns[c];
}

int TemplateListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TemplateListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// Columns 1 to 4 read summary.columns[column - 1], which stay empty until the row is decoded.
QVariant TemplateListModel::data(const QModelIndex& index, int role) const {
    if (!holds(index))
        return {};
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (column == NameColumn)
            return row.name;
        if (column == ModifiedColumn)
            return modifiedText(row.modified);
        return row.summary.columns[static_cast<std::size_t>(column - 1)];
    case Qt::DecorationRole:
        // The icon appears only once a summary has ever been set, so rows still being listed show
        // no picture.
        return column == NameColumn && row.filled ? QVariant(decoration(row.summary)) : QVariant();
    case FilePathRole:
        return row.path;
    case ImageRole:
        return row.filled ? row.summary.image : -1;
    case StateImageRole:
        return row.summary.stateImage;
    case DecodedRole:
        return row.summary.decoded;
    case ModifiedRole:
        return row.modified;
    // Returns the same keys that lessThan compares.
    case SortKeyRole:
        if (column == NameColumn)
            return row.sortName;
        if (column == ModifiedColumn)
            return row.modifiedMsecs;
        return row.summary.columns[static_cast<std::size_t>(column - 1)];
    default:
        return {};
    }
}

// Only horizontal display captions are given. Columns 1 to 4 are named by the current root, and no
// root entry means no caption.
QVariant TemplateListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return {};
    if (section == NameColumn)
        return QStringLiteral("Name");
    if (section == ModifiedColumn)
        return QStringLiteral("Modified");
    for (const Captions& captions : ColumnCaptions) {
        if (captions.root == root_)
            return QString::fromUtf16(captions.columns[static_cast<std::size_t>(section - 1)]);
    }
    return {};
}

// Only the name column is editable, which is the one that setData turns into a rename request.
Qt::ItemFlags TemplateListModel::flags(const QModelIndex& index) const {
    if (!holds(index))
        return Qt::NoItemFlags;
    Qt::ItemFlags flags =
        Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
    if (index.column() == NameColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}

// Always returns false, so the view keeps the old name until the browser renames the file and
// reloads.
bool TemplateListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role == Qt::EditRole && holds(index) && index.column() == NameColumn)
        Q_EMIT renameRequested(index.row(), value.toString());
    return false;
}

QStringList TemplateListModel::mimeTypes() const {
    return {QStringLiteral("text/uri-list")};
}

// A selected row gives one index per column, so each row is taken only once. With no valid row, no
// mime data is made.
QMimeData* TemplateListModel::mimeData(const QModelIndexList& indexes) const {
    QList<QUrl> urls;
    QSet<int> rows;
    for (const QModelIndex& index : indexes) {
        if (!holds(index) || rows.contains(index.row()))
            continue;
        rows.insert(index.row());
        urls.append(QUrl::fromLocalFile(rows_[static_cast<std::size_t>(index.row())].path));
    }
    if (urls.isEmpty())
        return nullptr;
    auto* mime = new QMimeData;
    mime->setUrls(urls);
    return mime;
}

Qt::DropActions TemplateListModel::supportedDragActions() const {
    return Qt::MoveAction | Qt::CopyAction;
}

TemplateSortProxy::TemplateSortProxy(QObject* parent) : QSortFilterProxyModel(parent) {}

// list_ is null when the source is not a TemplateListModel, and lessThan then falls back to the
// base comparison.
void TemplateSortProxy::setSourceModel(QAbstractItemModel* model) {
    list_ = qobject_cast<const TemplateListModel*>(model);
    QSortFilterProxyModel::setSourceModel(model);
}

// Qt passes source-model indexes here, so their rows address the model's rows_ directly.
bool TemplateSortProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    if (!list_)
        return QSortFilterProxyModel::lessThan(left, right);
    return list_->lessThan(left.column(), left.row(), right.row());
}

} // namespace tessel
