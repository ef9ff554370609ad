#pragma once

#include "engine/browse/template_root.h"
#include "engine/browse/template_summary.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QFileSystemWatcher>
#include <QFuture>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <QVector>
#include <atomic>
#include <memory>
#include <vector>

namespace tessel {

// The files of one folder of a template root, one row a file: column 0 the
// name without extension, 1 to 4 the summary decoded from the file, 5 the
// modification time. Listing is synchronous, so rows appear at once with their
// names and dates; decoding follows on a worker thread, which hands over its
// results in batches, each filling its rows with one dataChanged. Changes made to the folder outside
// the program are picked up by a watcher.
class TemplateListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { NameColumn = 0, ModifiedColumn = 5, ColumnCount = 6 };
    enum Role {
        FilePathRole = Qt::UserRole + 1,
        ImageRole,      // int: the summary's image, -1 while not decoded
        StateImageRole, // int: the secondary profession of skill rows, else -1
        DecodedRole,    // bool: the file was read and decoded
        ModifiedRole,   // QDateTime
        SortKeyRole,    // what TemplateSortProxy compares: lower-cased name, column text, msecs
    };

    // The engines are only read, partly on worker threads; whoever changes
    // them pauses the decoding first (pauseDecoding).
    explicit TemplateListModel(const SummaryEngines& engines, QObject* parent = nullptr);
    // Waits for a running worker.
    ~TemplateListModel() override;

    // Lists the files of the folder that the root's masks take (names in any
    // Unicode) and starts decoding them. Results of the folder shown before
    // are discarded, also those of a worker still running.
    void setFolder(const QString& folder, TemplateRoot root);
    const QString& folder() const { return folder_; }
    TemplateRoot root() const { return root_; }

    QString filePath(int row) const;
    // The row of a file (its path need not be clean), or -1. Rows hold clean paths.
    int rowOfPath(const QString& path) const;
    // The summary of a row (empty while it is not decoded, and for a row out of range).
    const TemplateSummary& summary(int row) const;
    bool isSummarized(int row) const;

    // Lists the folder again: rows whose file is unchanged (same size and
    // modification time) keep their summary, new files are added at the end,
    // gone ones removed, changed ones decoded again.
    void reload();

    // The pictures of column 0: images by summary image (0 to 14), state images
    // by secondary profession (0 to 10), drawn left of the image.
    void setIcons(QVector<QIcon> images, QVector<QIcon> stateImages);

    // Blocks until no worker reads the engines and starts none until resumed:
    // call it before the skill database changes.
    void pauseDecoding();
    // After such a change: decoding goes on, with every row decoded again when asked.
    void resumeDecoding(bool redecodeAll);
    bool isFullyDecoded() const;

    // Whether row left comes before row right when sorted by the column.
    bool lessThan(int column, int left, int right) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Renames nothing: column 0's new name goes out as renameRequested, and
    // the browser renames the file and reloads.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QStringList mimeTypes() const override;
    // The files of the rows as file URLs.
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override;

Q_SIGNALS:
    // Every row is decoded (also right away for a folder without files).
    void decodingFinished();
    void renameRequested(int row, const QString& newName);

private:
    struct Row {
        QString path;
        QString name;
        QString sortName; // lower-cased
        qint64 size = 0;
        QDateTime modified;
        qint64 modifiedMsecs = 0;
        TemplateSummary summary;
        bool summarized = false; // the summary is of the file as it is
        bool filled = false;     // the summary was ever set
    };
    struct DecodedFile {
        QString path;
        TemplateSummary summary;
    };

    bool holds(const QModelIndex& index) const;
    std::vector<Row> listFolder() const;
    void rebuildIndex();
    void countUndecoded();
    void discardRunningDecoding();
    void startDecoding();
    void applyBatch(int generation, const QVector<DecodedFile>& files, bool last);
    void waitForWorkers();
    QIcon decoration(const TemplateSummary& summary) const;

    const SummaryEngines engines_;
    QString folder_;
    TemplateRoot root_ = TemplateRoot::None;
    std::vector<Row> rows_;
    QHash<QString, int> rowOfPath_;

    std::shared_ptr<std::atomic<int>> generation_; // workers stop when it moves on
    bool decoding_ = false;                        // a worker of this generation runs
    int undecoded_ = 0;                            // rows without a current summary
    QList<QFuture<void>> workers_;
    bool paused_ = false;

    QFileSystemWatcher watcher_;
    QTimer reloadTimer_;

    QVector<QIcon> images_;
    QVector<QIcon> stateImages_;
    mutable QHash<int, QIcon> composedIcons_;
};

// Sorts the list: column 0 by lower-cased name, 1 to 4 by the column text in
// code-unit order, 5 by modification time to the millisecond. The keys come
// straight from the model, not through QVariant.
class TemplateSortProxy : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit TemplateSortProxy(QObject* parent = nullptr);
    void setSourceModel(QAbstractItemModel* model) override;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    const TemplateListModel* list_ = nullptr;
};

} // namespace tessel
