/*
 * Builds the team editor's skill browser: a profession list, an attribute list that is refilled
 * for the selected profession, a delayed name search, and a SkillListView over a SkillFilterProxy
 * whose source is a SkillListModel. Each way of choosing what to list (an attribute row, a
 * double-clicked profession, a search, a skill dropped on the search box) builds a Listing and
 * passes it to showListing. showListing stores it in listing_ and gives the proxy a set of skill
 * ids, search criteria or nothing. reload reads the model again and replays listing_. A
 * profession's number is its list row plus one, so no selection (row -1) reads as 0.
 */
#include "ui/editors/team/team_skill_browser.h"

#include "engine/base/base_tables.h"
#include "engine/engines.h"
#include "engine/skills/skill_bar_rules.h"
#include "engine/skills/skill_find.h"
#include "ui/browser/preview_pictures.h"
#include "ui/editors/editor_texts.h"
#include "ui/editors/skill/skill_list_model.h"
#include "ui/editors/skill/skill_list_view.h"
#include "ui/widgets/skill_drag.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

namespace tessel {

namespace {

constexpr int BrowserWidth = 360;
constexpr int SearchDelayMs = 250;
constexpr int ProfessionIconSize = 16;

// What a row of the attribute list lists: its kind and its attribute or campaign.
constexpr int EntryKindRole = Qt::UserRole;
// Attribute rows hold the attribute and campaign rows hold the campaign. "No Attribute" holds 0
// here, because showAttributeRow takes the selected profession instead.
constexpr int EntryIdRole = Qt::UserRole + 1;

// The entries below the profession's attributes.
struct FixedEntry {
    const char16_t* text;
    int kind; // a TeamSkillBrowser listing kind
    int campaign;
};

// The criteria of a search by name: the find bar's rule for a name alone,
// none for a text too short to search.
std::optional<SkillSearchCriteria> nameSearch(const QString& text) {
    FindBarState state;
    state.scope = FindBarState::Scope::All;
    state.name = text;
    // Both runSearch and showListing call this, so the length rule lives in one place. A short
    // text leaves the listing alone in runSearch and shows nothing in showListing.
    return criteriaFromFindBar(state, Profession::None, Profession::None);
}

// A search box that takes a skill dropped on it as the name to search for,
// instead of inserting the dragged text; other drops stay a text field's.
class SkillSearchBox : public QLineEdit {
public:
    SkillSearchBox(std::function<void(int skillId)> skillDropped, QWidget* parent)
        : QLineEdit(parent), skillDropped_(std::move(skillDropped)) {}

protected:
    void dragEnterEvent(QDragEnterEvent* event) override {
        // Accepting a skill drag here is what lets the drop arrive. Any other data goes to
        // QLineEdit, so dragging plain text in still works.
        if (droppedSkill(event->mimeData()) > 0)
            event->acceptProposedAction();
        else
            QLineEdit::dragEnterEvent(event);
    }
    void dragMoveEvent(QDragMoveEvent* event) override {
        if (droppedSkill(event->mimeData()) > 0)
            event->acceptProposedAction();
        else
            QLineEdit::dragMoveEvent(event);
    }
    // The callback replaces the whole text instead of inserting at the drop point. In this file it
    // is searchForSkill, which searches at once.
    void dropEvent(QDropEvent* event) override {
        const int skill = droppedSkill(event->mimeData());
        if (skill <= 0) {
            QLineEdit::dropEvent(event);
            return;
        }
        event->acceptProposedAction();
        skillDropped_(skill);
    }

private:
    std::function<void(int skillId)> skillDropped_;
};

} // namespace

TeamSkillBrowser::TeamSkillBrowser(const EditorContext& context, QWidget* parent)
    : QWidget(parent), context_(context), model_(new SkillListModel(context.engines, this)),
      proxy_(new SkillFilterProxy(this)), sort_{SkillListModel::NameColumn, false} {
    proxy_->setSourceModel(model_);
    setFixedWidth(BrowserWidth);

    professions_ = new QListWidget(this);
    professions_->setObjectName(QStringLiteral("ProfList"));
    professions_->setAccessibleName(QStringLiteral("Professions"));
    professions_->setIconSize(QSize(ProfessionIconSize, ProfessionIconSize));
    professions_->setToolTip(QStringLiteral("Double-click a profession to list all its skills"));
    attributes_ = new QListWidget(this);
    attributes_->setObjectName(QStringLiteral("AttribList"));
    attributes_->setAccessibleName(QStringLiteral("Attributes"));
    // The box is a child of the browser, so the captured this outlives every call.
    search_ = new SkillSearchBox([this](int skillId) { searchForSkill(skillId); }, this);
    search_->setObjectName(QStringLiteral("SearchEdit"));
    search_->setAccessibleName(QStringLiteral("Search skills by name"));
    search_->setPlaceholderText(QStringLiteral("Search"));
    search_->setToolTip(QStringLiteral("At least 3 characters are required"));
    searchDelay_ = new QTimer(this);
    searchDelay_->setSingleShot(true);
    searchDelay_->setInterval(SearchDelayMs);

    // Without a character, a skill's popup shows its whole range of ranks.
    list_ = new SkillListView(
        context_, *proxy_, sort_,
        [](int skillId) {
            SkillPopupRequest request;
            request.skillId = skillId;
            request.rankText = QStringLiteral("0");
            return request;
        },
        this);
    list_->setObjectName(QStringLiteral("SkillList"));
    list_->setAccessibleName(QStringLiteral("Skills"));
    list_->showOnlyColumns({SkillListModel::IconColumn, SkillListModel::NameColumn,
                            SkillListModel::CostColumn, SkillListModel::EnergyColumn,
                            SkillListModel::CastColumn, SkillListModel::RecastColumn});
    list_->setColumnWidth(SkillListModel::NameColumn, 130);
    for (const int column : {SkillListModel::CostColumn, SkillListModel::EnergyColumn,
                             SkillListModel::CastColumn, SkillListModel::RecastColumn})
        list_->setColumnWidth(column, 44);

    // The professions must be filled before listHeight is computed, since an empty list has no row
    // 0 to measure. Profession 0 lists only the fixed entries.
    fillProfessions();
    fillAttributes(0);
    // Both lists are as tall as ten professions.
    const int listHeight = professions_->sizeHintForRow(0) * 10 + 2 * professions_->frameWidth() + 2;
    professions_->setFixedHeight(listHeight);
    attributes_->setFixedHeight(listHeight);

    auto* lists = new QHBoxLayout;
    // The stretch factors split the width 2 : 3 between professions and attributes.
    lists->addWidget(professions_, 2);
    lists->addWidget(attributes_, 3);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(lists);
    layout->addWidget(search_);
    layout->addWidget(list_, 1);

    // Selecting a profession only refills the attributes, with their signals blocked, so the skill
    // list keeps its listing. A cleared selection (row -1) refills with profession 0, which gives
    // just the fixed entries.
    connect(professions_, &QListWidget::currentRowChanged, this,
            [this](int row) { fillAttributes(row + 1); });
    connect(professions_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { showProfessionSkills(professions_->row(item) + 1); });
    // A row of -1 (after a clear) finds no item and lists nothing new.
    connect(attributes_, &QListWidget::currentRowChanged, this, &TeamSkillBrowser::showAttributeRow);
    // textEdited fires only for the user's typing, not for setText. Each keystroke restarts the
    // single-shot timer, so the search runs 250 ms after the last one.
    connect(search_, &QLineEdit::textEdited, searchDelay_, qOverload<>(&QTimer::start));
    connect(searchDelay_, &QTimer::timeout, this, &TeamSkillBrowser::runSearch);
}

TeamSkillBrowser::~TeamSkillBrowser() = default;

void TeamSkillBrowser::fillProfessions() {
    PreviewPictures pictures(context_.engines);
    // Items are added in profession order, so row = profession − 1, as selectProfession and
    // selectedProfession assume.
    for (int profession = Profession::First; profession <= Profession::Last; ++profession) {
        auto* item = new QListWidgetItem(pictures.profession(profession, false),
                                         professionName(context_.engines.items.professions, profession));
        professions_->addItem(item);
    }
}

void TeamSkillBrowser::fillAttributes(int profession) {
    static const FixedEntry fixed[] = {
        {u"No Attribute", int(Listing::Kind::NoAttribute), 0},
        {u"Factions PvE only (all professions)", int(Listing::Kind::CampaignPveOnly), 2},
        {u"Nightfall PvE only (all professions)", int(Listing::Kind::CampaignPveOnly), 3},
        {u"Eye of the North PvE only", int(Listing::Kind::CampaignPveOnly), 4},
    };
    // Clearing and refilling would otherwise emit currentRowChanged and reach showAttributeRow.
    const QSignalBlocker block(attributes_);
    attributes_->clear();
    const Engines& engines = context_.engines;
    if (profession >= Profession::First && profession <= Profession::Last) {
        // The primary attribute first, then the others in table order, as a
        // primary profession's panels have them; a table that gives the
        // profession no primary attribute leaves just the fixed entries.
        const Result<AttributePanels> panels =
            attributePanels(engines.base.attributes, engines.items, profession, 0);
        // A failed lookup yields an empty temporary vector, which the range-for keeps alive for
        // the loop, so only the fixed entries follow.
        for (const int attribute : panels ? panels->primary : std::vector<int>{}) {
            auto* item = new QListWidgetItem(attributeName(engines.base.attributes, attribute), attributes_);
            item->setData(EntryKindRole, int(Listing::Kind::Attribute));
            item->setData(EntryIdRole, attribute);
        }
    }
    // The fixed entries are always appended, with or without a profession.
    for (const FixedEntry& entry : fixed) {
        auto* item = new QListWidgetItem(QString::fromUtf16(entry.text), attributes_);
        item->setData(EntryKindRole, entry.kind);
        item->setData(EntryIdRole, entry.campaign);
    }
}

void TeamSkillBrowser::selectProfession(int profession) {
    const bool known = profession >= Profession::First && profession <= Profession::Last;
    // Setting the row emits currentRowChanged, which refills the attributes. Row -1 leaves only
    // the fixed entries.
    professions_->setCurrentRow(known ? profession - 1 : -1);
}

int TeamSkillBrowser::selectedProfession() const {
    return professions_->currentRow() + 1;
}

void TeamSkillBrowser::clearAttributeSelection() {
    const QSignalBlocker block(attributes_);
    // Blocked so that deselecting lists nothing. It is called before a profession or search
    // listing, so that no attribute stays highlighted while the list shows something else.
    attributes_->setCurrentRow(-1);
    attributes_->clearSelection();
}

void TeamSkillBrowser::showAttributeRow(int row) {
    const QListWidgetItem* item = attributes_->item(row);
    if (!item)
        return;
    // This is reached when the method is called directly. The blocker keeps setCurrentRow from
    // calling this method again.
    if (attributes_->currentRow() != row) {
        const QSignalBlocker block(attributes_);
        attributes_->setCurrentRow(row);
    }
    Listing listing;
    listing.kind = static_cast<Listing::Kind>(item->data(EntryKindRole).toInt());
    // The profession is read at click time and then kept in the Listing, so reload uses it even if
    // the selection changed since. For example, with profession 3 selected, id is 3 and the
    // caption gains " (" plus that profession's name plus ")". With none selected, id is 0 and
    // there is no suffix.
    listing.id =
        listing.kind == Listing::Kind::NoAttribute ? selectedProfession() : item->data(EntryIdRole).toInt();
    listing.caption = item->text();
    if (listing.kind == Listing::Kind::NoAttribute && listing.id > 0)
        listing.caption +=
            QStringLiteral(" (%1)").arg(professionName(context_.engines.items.professions, listing.id));
    showListing(listing);
}

void TeamSkillBrowser::showProfessionSkills(int profession) {
    // Numbers outside 1 to 10 change nothing.
    if (profession < Profession::First || profession > Profession::Last)
        return;
    clearAttributeSelection();
    Listing listing;
    listing.kind = Listing::Kind::Profession;
    listing.id = profession;
    listing.caption = professionName(context_.engines.items.professions, profession);
    showListing(listing);
}

void TeamSkillBrowser::runSearch() {
    // Stopped so that a direct call doesn't leave a pending timeout that would search again.
    searchDelay_->stop();
    // A short text leaves the previous listing showing.
    if (!nameSearch(search_->text()))
        return; // too short to search
    clearAttributeSelection();
    Listing listing;
    listing.kind = Listing::Kind::Search;
    listing.search = search_->text();
    listing.caption = QStringLiteral("names with \u201c%1\u201d").arg(listing.search);
    showListing(listing);
}

void TeamSkillBrowser::searchForSkill(int skillId) {
    const SkillRecord* skill = context_.engines.skills.skills().find(skillId);
    if (!skill)
        return;
    // setText doesn't emit textEdited, so the timer stays idle and runSearch runs at once on the
    // skill's full name.
    search_->setText(skill->name);
    runSearch();
}

void TeamSkillBrowser::reload() {
    // The stored listing is recomputed from the reloaded table, so its ids reflect the new
    // database.
    model_->reload();
    showListing(listing_);
}

void TeamSkillBrowser::showListing(const Listing& listing) {
    listing_ = listing;
    // Each case reads the skill table afresh, which is why replaying a Listing is enough for
    // reload.
    const SkillTable& skills = context_.engines.skills.skills();
    switch (listing.kind) {
    case Listing::Kind::Nothing:
        proxy_->showNothing();
        break;
    case Listing::Kind::Attribute:
        proxy_->setSkillIds(attributeTabSkills(skills, listing.id));
        break;
    case Listing::Kind::NoAttribute:
        proxy_->setSkillIds(noAttributeTabSkills(skills, listing.id, Profession::None));
        break;
    case Listing::Kind::CampaignPveOnly:
        proxy_->setSkillIds(campaignPveOnlySkills(skills, listing.id));
        break;
    case Listing::Kind::Profession:
        proxy_->setSkillIds(professionSkills(skills, listing.id));
        break;
    case Listing::Kind::Search: {
        // Criteria are rebuilt from the stored text. A listing whose text fails the length rule
        // shows nothing.
        if (const std::optional<SkillSearchCriteria> criteria = nameSearch(listing.search))
            proxy_->setCriteria(*criteria);
        else
            proxy_->showNothing();
        break;
    }
    }
    // The caption only names the listing for accessibility. An empty caption, as for Nothing,
    // keeps the plain name.
    list_->setAccessibleName(listing.caption.isEmpty() ? QStringLiteral("Skills")
                                                       : QStringLiteral("Skills: ") + listing.caption);
}

} // namespace tessel
