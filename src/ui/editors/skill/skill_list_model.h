#pragma once

#include "engine/skills/skill_search.h"
#include "ui/browser/preview_pictures.h"
#include "ui/widgets/skill_drag.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPixmap>
#include <QSortFilterProxyModel>
#include <vector>

namespace tessel {

struct Engines;
struct SkillRecord;

// The mime type of a dragged skill throughout the program: the skill id in
// ASCII decimal. A drag carries the skill's name as text/plain beside it.

// The skills of the loaded database for the skill editor's list: every skill
// 1 to 4,095 with a skill type other than 0, one row each in id order.
// Pictures are made when a row is shown (the view asks only for the rows on
// screen) and kept until the next reload.
class SkillListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column {
        IconColumn,
        NameColumn,
        TypeColumn,
        AttributeColumn,
        CampaignColumn,
        DescriptionColumn,
        CostColumn,   // "Sac./Deg.": sacrifice, upkeep or extra cost
        EnergyColumn, // "En./Adr.": adrenaline or energy
        CastColumn,
        RecastColumn,
        ColumnCount
    };
    enum Role {
        SkillIdRole = Qt::UserRole + 1, // the row's skill id, in every column
        SortKeyRole,                    // what SkillFilterProxy sorts the column by
    };

    explicit SkillListModel(const Engines& engines, QObject* parent = nullptr);

    // Lists the skills again after a change of the skill database or of the
    // display settings (a model reset); the pictures are made anew.
    void reload();

    // The skill of a row, or -1 (no skill) for a row out of range.
    int skillId(int row) const;
    // The row of a skill, or -1 when the list does not hold it.
    int rowOfSkill(int id) const;
    const SkillRecord* skill(int row) const;

    // Whether the left row comes before the right one in the column's sort order.
    bool lessThan(int column, int left, int right) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    // The skill of the first index's row: its id under SkillMimeType, its name as text.
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override;

private:
    // A column's sort key: a number, or for the text columns the text.
    struct SortKey {
        double number = 0;
        QString text;
    };
    SortKey sortKey(const SkillRecord& skill, int column) const;
    QString text(const SkillRecord& skill, int column) const;
    QPixmap picture(const SkillRecord& skill, int column) const;

    const Engines& engines_;
    std::vector<int> ids_;
    std::vector<int> rows_; // by skill id: the row, or -1
    mutable PreviewPictures pictures_;
};

// Which skills of a SkillListModel the editor's list shows, and their order.
// It shows nothing, the skills that match search criteria (skillMatches, the
// one rule of the skill lists), or the skills of a tab listing. Columns sort
// by the model's keys: the icon column by id (a tab listing by its own
// order), name to description by their text (case-sensitive), "Sac./Deg." and
// "En./Adr." grouped by their picture, then by value, the times by value.
class SkillFilterProxy : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit SkillFilterProxy(QObject* parent = nullptr);
    // The source must be a SkillListModel; any other model shows nothing.
    void setSourceModel(QAbstractItemModel* model) override;

    // The skills that match.
    void setCriteria(const SkillSearchCriteria& criteria);
    // Exactly these skills; sorted by the icon column, in the order given.
    void setSkillIds(const std::vector<int>& ids);
    void showNothing();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    enum class Mode { Nothing, Criteria, Ids };

    const SkillListModel* list_ = nullptr;
    Mode mode_ = Mode::Nothing;
    SkillSearchCriteria criteria_;
    QHash<int, int> positions_; // listed skill id → its place in the listing
};

} // namespace tessel
