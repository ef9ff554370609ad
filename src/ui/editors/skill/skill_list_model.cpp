/*
 * Lists every skill of the engines' skill table as one table row each, with per-column text,
 * pictures, tooltips and sort keys, and lets a row be dragged out as skill mime data. `reload`
 * fills the rows from an unfiltered `searchSkills` and builds an id-to-row index beside them.
 * `SkillFilterProxy` sits on top of the model in one of three modes: it shows nothing, shows the
 * skills matching search criteria, or shows an explicit id list. In the id-list mode, the icon
 * column sorts by the order of that list. All other proxy sorting passes source rows to the
 * model's own `lessThan`, so both the filter and the sort need a `SkillListModel` as the source.
 */
#include "ui/editors/skill/skill_list_model.h"

#include "engine/engines.h"
#include "engine/skills/skill_activation.h"
#include "engine/skills/skill_description.h"
#include "engine/skills/skill_pictures.h"

#include <QMimeData>
#include <algorithm>

namespace tessel {

namespace {

namespace FigurePicture = SkillFigurePicture;

inline constexpr int IconSize = 24;

// The figure a cost column shows: its marker picture (0: none) and its value.
struct Figure {
    int picture = 0;
    int value = 0;
};

// Sacrifice wins over upkeep, and upkeep over extra cost. Upkeep carries the value −1, so its text
// column shows "-1". A skill with both a sacrifice of 10 and upkeep shows only "10%".
Figure costFigure(const SkillRecord& skill) {
    if (skill.sacrifice != 0)
        return {FigurePicture::Sacrifice, skill.sacrifice};
    if (skill.upkeep)
        return {FigurePicture::Upkeep, -1};
    if (skill.extraCost != 0)
        return {FigurePicture::ExtraCost, skill.extraCost};
    return {};
}

// Adrenaline wins over energy. A zero or negative value of both gives the empty figure, so the
// column shows neither text nor picture.
Figure energyFigure(const SkillRecord& skill) {
    if (skill.adrenaline >= 1)
        return {FigurePicture::Adrenaline, skill.adrenaline};
    if (skill.energy >= 1)
        return {FigurePicture::Energy, skill.energy};
    return {};
}

// Groups by picture, then by value. Values are kept within ±100,000 (the
// database's are far smaller) so that no value reaches into the next group.
double figureKey(const Figure& figure) {
    // Groups sit 4·Span = 400,000 apart, and a value stays within ±100,000 of its group's base.
    // For example, picture p with value 15 gives 400,000·p + 15, which always lies below every key
    // of picture p+1. An empty figure (picture 0) sorts around 0, so its keys fall below those of
    // any positive picture.
    constexpr int Span = 100000;
    return double(figure.picture) * 4 * Span + std::clamp(figure.value, -Span, Span);
}

// `headerData` reads this list by section for every section below `ColumnCount`, so its entries
// follow the model's column order; the first, empty entry heads the icon column.
const QStringList& columnHeaders() {
    static const QStringList headers = {
        QString(),
        QStringLiteral("Name"),
        QStringLiteral("Type"),
        QStringLiteral("Attribute"),
        QStringLiteral("Campaign"),
        QStringLiteral("Description"),
        QStringLiteral("Sac./Deg."),
        QStringLiteral("En./Adr."),
        QStringLiteral("Cast time"),
        QStringLiteral("Recast"),
    };
    return headers;
}

// Relies on the columns from Name to Description being contiguous. These columns sort by string,
// all others by number.
bool isTextColumn(int column) {
    return column >= SkillListModel::NameColumn && column <= SkillListModel::DescriptionColumn;
}

} // namespace

SkillListModel::SkillListModel(const Engines& engines, QObject* parent)
    : QAbstractTableModel(parent), engines_(engines), pictures_(engines) {
    reload();
}

// `rows_` maps a skill id to its row, or to −1 when the skill is not listed. It is sized to
// `SkillTable::SlotCount`, so every listed id must lie below that. The picture cache is cleared
// inside the reset, so views fetch fresh pictures.
void SkillListModel::reload() {
    beginResetModel();
    ids_ = searchSkills(engines_.skills.skills(), SkillSearchCriteria{});
    rows_.assign(SkillTable::SlotCount, -1);
    for (std::size_t row = 0; row < ids_.size(); ++row)
        rows_[static_cast<std::size_t>(ids_[row])] = static_cast<int>(row);
    pictures_.clear();
    endResetModel();
}

// Returns −1 for a row outside the list, which `skill()` turns into null.
int SkillListModel::skillId(int row) const {
    return row >= 0 && row < rowCount() ? ids_[static_cast<std::size_t>(row)] : -1;
}

// Returns −1 for an id outside the table or one that `reload` did not list.
int SkillListModel::rowOfSkill(int id) const {
    return id >= 0 && id < SkillTable::SlotCount ? rows_[static_cast<std::size_t>(id)] : -1;
}

const SkillRecord* SkillListModel::skill(int row) const {
    const int id = skillId(row);
    return id < 0 ? nullptr : engines_.skills.skills().find(id);
}

int SkillListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(ids_.size());
}

int SkillListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// Returns the empty string for an out-of-range type or campaign, for an activation of "0" and for
// a recharge below 1. The description has its CR and LF replaced by spaces, so it stays on one
// line.
QString SkillListModel::text(const SkillRecord& skill, int column) const {
    switch (column) {
    case NameColumn:
        return skill.name;
    case TypeColumn:
        return skill.skillType >= 0 && skill.skillType < SkillTypeSlotCount
                   ? engines_.skills.skillTypes()[static_cast<std::size_t>(skill.skillType)].name
                   : QString();
    case AttributeColumn: {
        const AttributeRecord* attribute = engines_.base.attributes.find(skill.attribute);
        return attribute ? attribute->name : QString();
    }
    case CampaignColumn:
        return skill.campaign >= Campaign::First && skill.campaign <= Campaign::Last
                   ? engines_.skills.campaigns()[static_cast<std::size_t>(skill.campaign)].name
                   : QString();
    case DescriptionColumn: {
        QString plain = skillDescriptionPlain(skill.description);
        plain.replace(u'\r', u' ').replace(u'\n', u' ');
        return plain;
    }
    case CostColumn: {
        const Figure figure = costFigure(skill);
        if (figure.picture == FigurePicture::Sacrifice)
            return QString::number(figure.value) + u'%';
        return figure.picture ? QString::number(figure.value) : QString();
    }
    case EnergyColumn: {
        const Figure figure = energyFigure(skill);
        return figure.picture ? QString::number(figure.value) : QString();
    }
    case CastColumn:
        return skill.activation == u"0" ? QString() : skill.activation;
    case RecastColumn:
        return skill.recharge >= 1 ? QString::number(skill.recharge) : QString();
    default:
        return {};
    }
}

// The cast column shows its picture only when its text is non-empty, so an activation of "0" shows
// neither text nor picture.
QPixmap SkillListModel::picture(const SkillRecord& skill, int column) const {
    switch (column) {
    case IconColumn:
        return pictures_.skill(skill.id, IconSize);
    case AttributeColumn:
        return pictures_.profession(skill.profession, false);
    case CostColumn: {
        const int picture = costFigure(skill).picture;
        return picture ? pictures_.design(picture) : QPixmap();
    }
    case EnergyColumn: {
        const int picture = energyFigure(skill).picture;
        return picture ? pictures_.design(picture) : QPixmap();
    }
    case CastColumn:
        return text(skill, column).isEmpty() ? QPixmap() : pictures_.design(FigurePicture::Activation);
    case RecastColumn:
        return skill.recharge >= 1 ? pictures_.design(FigurePicture::Recharge) : QPixmap();
    default:
        return {};
    }
}

// Text columns carry their string with the number 0. Cost and energy columns use `figureKey`, the
// cast column the activation's value, and the recast column the recharge. The icon column and any
// other column fall back to the skill id.
SkillListModel::SortKey SkillListModel::sortKey(const SkillRecord& skill, int column) const {
    if (isTextColumn(column))
        return {0, text(skill, column)};
    switch (column) {
    case CostColumn:
        return {figureKey(costFigure(skill)), {}};
    case EnergyColumn:
        return {figureKey(energyFigure(skill)), {}};
    case CastColumn:
        return {activationValue(skill.activation), {}};
    case RecastColumn:
        return {double(skill.recharge), {}};
    default:
        return {double(skill.id), {}};
    }
}

// A row without a record sorts before any row with one, and two such rows compare equal. Text
// compares case-sensitively.
bool SkillListModel::lessThan(int column, int left, int right) const {
    const SkillRecord* a = skill(left);
    const SkillRecord* b = skill(right);
    if (!a || !b)
        return a == nullptr && b != nullptr;
    if (isTextColumn(column))
        return QString::compare(text(*a, column), text(*b, column), Qt::CaseSensitive) < 0;
    return sortKey(*a, column).number < sortKey(*b, column).number;
}

QVariant SkillListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SkillRecord* record = skill(index.row());
    if (!record)
        return {};
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return column == IconColumn ? QVariant() : QVariant(text(*record, column));
    case Qt::DecorationRole: {
        const QPixmap pixmap = picture(*record, column);
        return pixmap.isNull() ? QVariant() : QVariant(pixmap);
    }
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole:
        return column == IconColumn || column == NameColumn ? QVariant(record->name) : QVariant();
    case Qt::TextAlignmentRole:
        // Right-aligns the figure columns, that is, every column from Cost onwards.
        return column >= CostColumn ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    case SkillIdRole:
        return record->id;
    // Gives a string for text columns and a double for the others, the same split that `lessThan`
    // uses.
    case SortKeyRole: {
        const SortKey key = sortKey(*record, column);
        return isTextColumn(column) ? QVariant(key.text) : QVariant(key.number);
    }
    default:
        return {};
    }
}

QVariant SkillListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return {};
    return columnHeaders().at(section);
}

Qt::ItemFlags SkillListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
}

QStringList SkillListModel::mimeTypes() const {
    return {SkillMimeType, QStringLiteral("text/plain")};
}

// Only the first index belonging to this model counts, so a multi-row selection drags a single
// skill. Returns null when no such index names a skill.
QMimeData* SkillListModel::mimeData(const QModelIndexList& indexes) const {
    const auto first = std::find_if(indexes.begin(), indexes.end(),
                                    [this](const QModelIndex& index) { return index.model() == this; });
    const SkillRecord* record = first == indexes.end() ? nullptr : skill(first->row());
    if (!record)
        return nullptr;
    return skillMimeData(record->id, record->name);
}

// Copy only: dragging a skill out never removes it from the list.
Qt::DropActions SkillListModel::supportedDragActions() const {
    return Qt::CopyAction;
}

SkillFilterProxy::SkillFilterProxy(QObject* parent) : QSortFilterProxyModel(parent) {}

// `qobject_cast` yields null for any other model. In that case `filterAcceptsRow` rejects every
// row and `lessThan` falls back to the base comparison.
void SkillFilterProxy::setSourceModel(QAbstractItemModel* model) {
    list_ = qobject_cast<const SkillListModel*>(model);
    QSortFilterProxyModel::setSourceModel(model);
}

// Re-filters the rows without re-sorting, since the criteria do not affect the order.
void SkillFilterProxy::setCriteria(const SkillSearchCriteria& criteria) {
    mode_ = Mode::Criteria;
    criteria_ = criteria;
    positions_.clear();
    invalidateRowsFilter();
}

// `positions_` records each id's index in the given list. Unlike the other modes, this calls
// `invalidate()`, because the icon column's sort depends on `positions_`.
void SkillFilterProxy::setSkillIds(const std::vector<int>& ids) {
    mode_ = Mode::Ids;
    positions_.clear();
    for (std::size_t i = 0; i < ids.size(); ++i)
        positions_.insert(ids[i], static_cast<int>(i));
    // The listing's order is the icon column's: sort again.
    invalidate();
}

void SkillFilterProxy::showNothing() {
    mode_ = Mode::Nothing;
    positions_.clear();
    invalidateRowsFilter();
}

// Nothing mode hides every row, criteria mode keeps a row only if `skillMatches` accepts its
// skill, and id mode keeps the rows whose id appears in `positions_`.
bool SkillFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    if (!list_ || sourceParent.isValid())
        return false;
    switch (mode_) {
    case Mode::Nothing:
        return false;
    case Mode::Criteria: {
        const SkillRecord* skill = list_->skill(sourceRow);
        return skill && skillMatches(*skill, criteria_);
    }
    case Mode::Ids:
        return positions_.contains(list_->skillId(sourceRow));
    }
    return false;
}

// The indexes passed in here are source indexes, so their rows are the model's rows. In id mode
// the icon column orders by position in the given list, and an unlisted id counts as −1.
bool SkillFilterProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    if (!list_)
        return QSortFilterProxyModel::lessThan(left, right);
    if (mode_ == Mode::Ids && left.column() == SkillListModel::IconColumn)
        return positions_.value(list_->skillId(left.row()), -1) <
               positions_.value(list_->skillId(right.row()), -1);
    return list_->lessThan(left.column(), left.row(), right.row());
}

} // namespace tessel
