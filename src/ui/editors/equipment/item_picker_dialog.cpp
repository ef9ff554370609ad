/*
 * Shows a modal list of picker entries and returns the chosen id together with the state of the
 * second option. PickerEntryModel turns each entry into a name plus at most four text lines and
 * loads each row's picture the first time the view asks for it. PickerEntryDelegate paints every
 * row at one fixed height, so the list can use uniform item sizes. The dialog connects OK,
 * double-click and the no-item button to choose(), which stores the result and accepts. Cancel
 * leaves result_ at its default EmptySlotId, and pickFromList returns that.
 */
#include "ui/editors/equipment/item_picker_dialog.h"

#include "engine/base/game_ids.h"
#include "engine/base/picture_helpers.h"
#include "engine/engines.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QListView>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace tessel {

namespace {

constexpr int PictureSize = 64;
// Counts only the text lines. The bold name takes one more line, which is why the delegate's
// height uses TextLines + 1.
constexpr int TextLines = 4; // lines of an entry's text below its name
constexpr int Margin = 4;

const QString ItemLibrary = QStringLiteral("img3.dll");
const QString UpgradeLibrary = QStringLiteral("img4.dll");

// Custom roles start above Qt::UserRole so they cannot clash with Qt's own roles.
enum Role {
    LinesRole = Qt::UserRole + 1, // the text lines shown, at most TextLines
    IdRole,
};

// The entries as the picker shows them. Pictures are loaded when the view
// first asks for a row (only rows on screen) and kept for the dialog's life.
class PickerEntryModel : public QAbstractListModel {
public:
    PickerEntryModel(const Engines& engines, PickerMode mode, const std::vector<PickerEntry>& entries,
                     QObject* parent)
        : QAbstractListModel(parent), engines_(engines), mode_(mode) {
        rows_.reserve(entries.size());
        // A line break in any of its three forms, or a '|', starts a new line. The regex is static
        // so it is compiled once, not once per entry.
        static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r|\\|"));
        for (const PickerEntry& entry : entries) {
            // Empty pieces are dropped, so "a||b" or a trailing "\n" still gives only real lines.
            // The result is then cut to the first TextLines, for example six pieces become four.
            QStringList lines = entry.text.split(lineBreak, Qt::SkipEmptyParts);
            if (lines.size() > TextLines)
                lines.resize(TextLines);
            rows_.push_back({entry.id, entry.name, lines});
        }
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        // The model is a flat list, so only the invalid root has children.
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        // Rejects any index outside rows_ or with a parent before rows_ is indexed.
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        const Row& row = rows_[static_cast<std::size_t>(index.row())];
        switch (role) {
        case Qt::DisplayRole:
            return row.name;
        case Qt::AccessibleTextRole:
            // Screen readers hear the name and only the first text line, for example "Sword:
            // Damage 15-22".
            return row.lines.isEmpty() ? row.name : row.name + QStringLiteral(": ") + row.lines.first();
        case Qt::DecorationRole:
            return picture(row.id);
        case LinesRole:
            return row.lines;
        case IdRole:
            return row.id;
        default:
            return {};
        }
    }

    // Linear search that returns the first row holding the id, or -1 when none does. The dialog
    // uses it to preselect the request's current id.
    int rowOfId(int id) const {
        for (std::size_t row = 0; row < rows_.size(); ++row)
            if (rows_[row].id == id)
                return static_cast<int>(row);
        return -1;
    }

private:
    struct Row {
        int id;
        QString name;
        QStringList lines;
    };

    // The picture of an item (img3.dll by item id) or an upgrade (img4.dll by
    // its icon index); null for an id the tables do not hold.
    QPixmap picture(int id) const {
        // Ids already looked up are served from the cache, including ones that gave a null pixmap,
        // so a missing picture is not loaded again on every repaint.
        auto found = pictures_.constFind(id);
        if (found != pictures_.constEnd())
            return *found;
        std::optional<QImage> image;
        // Items are looked up in the item library by their own id. Upgrades use their record's
        // iconIndex, so an upgrade unknown to the table gets no picture.
        if (mode_ == PickerMode::Items) {
            if (engines_.items.items.find(id))
                image = loadPictureResource(engines_.libraries, ItemLibrary, id);
        } else if (const UpgradeRecord* upgrade = engines_.items.upgrades.find(id)) {
            image = loadPictureResource(engines_.libraries, UpgradeLibrary, upgrade->iconIndex);
        }
        QPixmap pixmap;
        if (image) {
            // Only pictures that are not already 64×64 are scaled. KeepAspectRatio means a 128×64
            // image becomes 64×32, not a stretched square.
            if (image->size() != QSize(PictureSize, PictureSize))
                *image =
                    image->scaled(PictureSize, PictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            pixmap = QPixmap::fromImage(*image);
        }
        // The result is cached even when it is null, so the cache holds one entry per id ever
        // shown.
        pictures_.insert(id, pixmap);
        return pixmap;
    }

    const Engines& engines_;
    PickerMode mode_;
    std::vector<Row> rows_;
    // mutable lets the const data() fill the cache.
    mutable QHash<int, QPixmap> pictures_;
};

// An entry: the picture at the left, the name in bold, then "· " and a line of
// the text for each line. Every row has the height of a full entry, so the
// view lays out any number of entries without measuring them.
class PickerEntryDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        // Room for the bold name plus TextLines lines. With a line spacing of 16 px this is 5 × 16
        // = 80, above the 64 px picture, so the row is 80 + 8 = 88 px high.
        const int textHeight = (TextLines + 1) * option.fontMetrics.lineSpacing();
        return {PictureSize * 5, std::max(PictureSize, textHeight) + 2 * Margin};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Lets the style draw only the row's background, hover and selection by clearing its text
        // and icon, because the rest is painted by hand below.
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        background.text.clear();
        background.icon = QIcon();
        background.features &= ~QStyleOptionViewItem::HasDecoration;
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

        painter->save();
        const QRect area = option.rect.adjusted(Margin, Margin, -Margin, -Margin);
        const QPixmap picture = index.data(Qt::DecorationRole).value<QPixmap>();
        // Pictures are drawn at their own size at the top left. A picture scaled down to a
        // non-square shape leaves empty space below or beside it.
        if (!picture.isNull())
            painter->drawPixmap(area.left(), area.top(), picture);
        // On a selected row the text uses the highlighted text colour, so it stays readable on the
        // selection background.
        const bool selected = option.state & QStyle::State_Selected;
        painter->setPen(
            option.palette.color(QPalette::Normal, selected ? QPalette::HighlightedText : QPalette::Text));
        // The text starts past the 64 px picture and a double margin, even when the row has no
        // picture.
        QRect text = area.adjusted(PictureSize + 2 * Margin, 0, 0, 0);
        const int line = option.fontMetrics.lineSpacing();
        QFont bold = option.font;
        bold.setBold(true);
        painter->setFont(bold);
        painter->drawText(QRect(text.left(), text.top(), text.width(), line),
                          Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
        painter->setFont(option.font);
        // The text lines begin one line below the name, each prefixed with "· ".
        int top = text.top() + line;
        for (const QString& entry : index.data(LinesRole).toStringList()) {
            painter->drawText(QRect(text.left(), top, text.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
                              QStringLiteral("· ") + entry);
            top += line;
        }
        painter->restore();
    }
};

QPushButton* makeButton(const QString& text, const QString& objectName, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    return button;
}

} // namespace

ItemPickerDialog::ItemPickerDialog(const Engines& engines, const PickerRequest& request,
                                   const std::vector<PickerEntry>& entries, QWidget* parent)
    : QDialog(parent), list_(new QListView(this)) {
    setObjectName(QStringLiteral("ItemPickerDialog"));
    // An empty form caption falls back to "Items".
    setWindowTitle(request.formCaption.isEmpty() ? QStringLiteral("Items") : request.formCaption);
    setModal(true);
    resize(460, 560);

    auto* model = new PickerEntryModel(engines, request.mode, entries, this);
    list_->setObjectName(QStringLiteral("PickerList"));
    list_->setAccessibleName(windowTitle());
    list_->setModel(model);
    list_->setItemDelegate(new PickerEntryDelegate(list_));
    // Safe only because sizeHint ignores the index and gives every row the same size. The view can
    // then lay out long lists without asking for each row.
    list_->setUniformItemSizes(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);

    auto* group = new QGroupBox(request.groupCaption, this);
    group->setObjectName(QStringLiteral("PickerOptions"));
    first_ = new QRadioButton(request.firstOption, group);
    first_->setObjectName(QStringLiteral("FirstOption"));
    first_->setAccessibleName(first_->text());
    first_->setChecked(true);
    // The second option is offered only when the request enables it and gives it a label.
    // Otherwise it shows as a disabled "not available" and can never be checked, so the result's
    // secondOption stays false.
    const bool secondAvailable = request.secondEnabled && !request.secondOption.isEmpty();
    second_ =
        new QRadioButton(secondAvailable ? request.secondOption : QStringLiteral("not available"), group);
    second_->setObjectName(QStringLiteral("SecondOption"));
    second_->setAccessibleName(second_->text());
    second_->setEnabled(secondAvailable);
    auto* options = new QVBoxLayout(group);
    options->addWidget(first_);
    options->addWidget(second_);

    ok_ = makeButton(QStringLiteral("OK"), QStringLiteral("OkButton"), this);
    cancel_ = makeButton(QStringLiteral("Cancel"), QStringLiteral("CancelButton"), this);
    noItem_ = makeButton(request.mode == PickerMode::Items ? QStringLiteral("Any Item")
                                                           : QStringLiteral("No Upgrade"),
                         QStringLiteral("NoItemButton"), this);
    // Enter presses OK, which does nothing while no row is selected because OK is then disabled.
    ok_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(noItem_);
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addWidget(group);
    layout->addLayout(buttons);

    // Returns -1 when nothing is selected. Single selection means at most one row can be selected.
    const auto selectedId = [this]() -> int {
        const QModelIndexList rows = list_->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.first().data(IdRole).toInt();
    };
    const auto updateOk = [this, selectedId] { ok_->setEnabled(selectedId() >= 0); };
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, updateOk);
    connect(ok_, &QPushButton::clicked, this, [this, selectedId] {
        if (const int id = selectedId(); id >= 0)
            choose(id);
    });
    // A double-click chooses the clicked row at once, without OK.
    connect(list_, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            choose(index.data(IdRole).toInt());
    });
    // "Any Item" and "No Upgrade" both return id 0.
    connect(noItem_, &QPushButton::clicked, this, [this] { choose(0); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    const int current = model->rowOfId(request.currentId);
    // In single-selection mode, setting the current index also selects the row. The updateOk call
    // below then enables OK whenever the current id is in the list.
    if (current >= 0)
        list_->setCurrentIndex(model->index(current));
    updateOk();
    list_->setFocus();
    // Up and Down move between the entries wherever the focus is.
    for (QWidget* widget :
         {static_cast<QWidget*>(first_), static_cast<QWidget*>(second_), static_cast<QWidget*>(ok_),
          static_cast<QWidget*>(cancel_), static_cast<QWidget*>(noItem_)})
        widget->installEventFilter(this);
}

bool ItemPickerDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            // Only the key and its modifiers are forwarded to the list, which moves its current
            // row. Returning true keeps the buttons and radio buttons from also handling Up and
            // Down.
            QKeyEvent forwarded(QEvent::KeyPress, key, static_cast<QKeyEvent*>(event)->modifiers());
            QCoreApplication::sendEvent(list_, &forwarded);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ItemPickerDialog::choose(int id) {
    // Stores the id together with the second option's state at that moment, then closes the dialog
    // as accepted.
    result_ = {id, second_->isChecked()};
    accept();
}

void ItemPickerDialog::scrollToCurrent() {
    if (list_->currentIndex().isValid())
        list_->scrollTo(list_->currentIndex(), QAbstractItemView::PositionAtCenter);
}

void ItemPickerDialog::showEvent(QShowEvent* event) {
    // Scrolling waits until the dialog is shown, when the list has its size on screen, so the
    // preselected row can be centred.
    QDialog::showEvent(event);
    scrollToCurrent();
}

PickerResult pickFromList(const Engines& engines, const PickerRequest& request,
                          const std::vector<PickerEntry>& entries, QWidget* parent) {
    ItemPickerDialog dialog(engines, request, entries, parent);
    // The return value of exec() is not checked. A cancel is seen through result() still holding
    // its default EmptySlotId.
    dialog.exec();
    return dialog.result();
}

} // namespace tessel
