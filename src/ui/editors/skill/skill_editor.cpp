/*
 * Edits a skill template held by a SkillDocument: the profession combos, the eight-slot bar, nine
 * attribute panels, a find bar and a skill list shown by attribute tab or by search. Each change
 * goes through the document, usually as an undo macro, and the document's signals redraw the view;
 * templateReplaced redraws all of it. Bonus boxes hold unsaved test values in bonuses_, which are
 * added to the ranks only for the popup and handed to a character in putIntoCharacter. Tabs and
 * the scope combo are rebuilt together whenever the professions change. A search shows its result
 * as an extra last tab, which goes away when another tab is chosen.
 */
#include "ui/editors/skill/skill_editor.h"

#include "documents/skill_document.h"
#include "documents/team_document.h"
#include "engine/base/picture_helpers.h"
#include "engine/engines.h"
#include "engine/skills/attribute_ranks.h"
#include "engine/skills/skill_pictures.h"
#include "engine/teams/character_commands.h"
#include "engine/teams/team_character.h"
#include "platform/message_service.h"
#include "ui/editors/editor_texts.h"
#include "ui/editors/skill/skill_bar_widget.h"
#include "ui/editors/skill/skill_list_model.h"
#include "ui/widgets/skill_hover.h"
#include "ui/widgets/skill_info_popup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QUndoStack>
#include <QVBoxLayout>

namespace tessel {

namespace {

// These tab markers are stored in tabAttributes_ beside attribute ids. Tabs are only made for
// attribute ids −10 to 50, so the markers cannot clash with them.
constexpr int NoAttributeTab = -1000;
constexpr int PvEOnlyTab = -1001;
constexpr int SearchTab = -1002;
const QString SearchResultsText = QStringLiteral("Search results");
// Panels 0 to 4 belong to the primary profession and have bonus boxes; panels 5 to 8 belong to the
// secondary and have none.
constexpr int PrimaryPanels = 5;
// Each edit in the find bar restarts the timer, so a search runs 250 ms after the last change.
constexpr int SearchDelayMs = 250;
const QString NoSearchText = QStringLiteral("No search parameters!");

// The profession table's entries 1 to 10 (and 0 for the secondary: none).
QStringList professionNames(const ProfessionTable& professions, int first) {
    // With first 1 the list has ten names and index i is profession i+1; with first 0 it has
    // eleven and the index equals the profession id.
    QStringList names;
    for (int id = first; id <= 10; ++id)
        names << professionName(professions, id);
    return names;
}

} // namespace

SkillEditor::SkillEditor(const EditorContext& context, const SkillTemplate& skillTemplate, QWidget* parent)
    : SkillEditor(context, new SkillDocument(skillTemplate), parent) {}

SkillEditor::SkillEditor(const EditorContext& context, SkillDocument* document, QWidget* parent)
    : TemplateEditor(DocumentKind::Skill, context, document, parent), document_(document) {
    // Accepting drops lets a skill dragged off the bar onto the rest of the editor be removed from
    // its slot; see dropEvent.
    setAcceptDrops(true);
    model_ = new SkillListModel(context.engines, this);
    proxy_ = new SkillFilterProxy(this);
    proxy_->setSourceModel(model_);
    searchDelay_ = new QTimer(this);
    // Single-shot, so several restarts within the delay end in one runSearch.
    searchDelay_->setSingleShot(true);
    searchDelay_->setInterval(SearchDelayMs);
    connect(searchDelay_, &QTimer::timeout, this, &SkillEditor::runSearch);

    auto* top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(makeProfessionBox());
    top->addWidget(makeSkillBox());
    top->addWidget(makeAttributeBox());
    top->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(makeFindBar());
    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("AttribTabControl"));
    tabs_->setAccessibleName(QStringLiteral("Skills by attribute"));
    tabs_->setExpanding(false);
    layout->addWidget(tabs_);
    layout->addWidget(makeList(), 1);
    connect(tabs_, &QTabBar::currentChanged, this, &SkillEditor::showTab);

    // A slot change redraws that slot and the used-campaigns and used-attributes lines, which
    // depend on every skill.
    connect(document_, &SkillDocument::slotChanged, this, [this](int slot) {
        showSlot(slot);
        showUsed();
    });
    connect(document_, &SkillDocument::attributesChanged, this, &SkillEditor::showRanks);
    // The attributes, and so the panels, tabs and scope entries, depend on the professions.
    connect(document_, &SkillDocument::professionsChanged, this, [this] {
        showProfessions();
        rebuildPanels();
        rebuildTabs();
    });
    connect(document_, &SkillDocument::templateReplaced, this, &SkillEditor::refresh);
    // Runs once all widgets exist, because refresh touches every one of them.
    refresh();
}

SkillEditor::~SkillEditor() {
    // Ends any hover, so the hover service gets its leave and the popup does not stay on screen
    // after the editor is gone.
    hidePopup();
}

QString SkillEditor::code() const {
    // The code's format follows the shared oldFormat setting.
    return skillTemplateCode(document_->skillTemplate(), context().engines.settings.oldFormat);
}

bool SkillEditor::putIntoCharacter(TeamCharacter& character, int /*set*/) {
    // Checked before the template is overwritten, since it compares against the character's old
    // primary.
    const bool samePrimary = character.skillTemplate.primary == document_->skillTemplate().primary;
    character.skillTemplate = document_->skillTemplate();
    // The bonuses belong to the primary profession's attributes.
    if (!samePrimary)
        deleteAttributeBonuses(character);
    // With the same primary, only bonuses that differ from those last given are written. For
    // example, bonuses_ {A:2, B:1} and givenBonuses_ {A:2} write only B. After a change of
    // primary, every bonus is written again.
    for (const auto& [attribute, bonus] : bonuses_) {
        const auto given = givenBonuses_.find(attribute);
        if (!samePrimary || given == givenBonuses_.end() || given->second != bonus)
            setCharacterBonus(context().engines.items, character, attribute, bonus);
    }
    // Records what the character now holds, for the comparison on the next call.
    givenBonuses_ = bonuses_;
    return true;
}

void SkillEditor::setBonuses(const std::map<int, int>& bonuses) {
    bonuses_ = bonuses;
    // Treats the given bonuses as already in the character, so the next putIntoCharacter with the
    // same primary writes only those that change.
    givenBonuses_ = bonuses;
    rebuildPanels();
}

// Building ---------------------------------------------------------------------

QWidget* SkillEditor::makeProfessionBox() {
    auto* box = new QGroupBox(QStringLiteral("Professions"), this);
    box->setObjectName(QStringLiteral("ProfBox"));
    auto* grid = new QGridLayout(box);
    const Engines& engines = context().engines;
    primary_ = new QComboBox(box);
    primary_->setObjectName(QStringLiteral("ProfCombo1"));
    primary_->setAccessibleName(QStringLiteral("Primary profession"));
    secondary_ = new QComboBox(box);
    secondary_->setObjectName(QStringLiteral("ProfCombo2"));
    secondary_->setAccessibleName(QStringLiteral("Secondary profession"));
    const QStringList primaries = professionNames(engines.items.professions, 1);
    for (int i = 0; i < primaries.size(); ++i) {
        // The icon's resource number is 100 plus the profession id: entry i is profession i+1
        // here, and profession i for the secondary combo.
        const QImage icon = loadPictureResource(engines.libraries, QStringLiteral("design.dll"), 100 + i + 1)
                                .value_or(QImage());
        primary_->addItem(QPixmap::fromImage(icon), primaries[i]);
    }
    const QStringList secondaries = professionNames(engines.items.professions, 0);
    for (int i = 0; i < secondaries.size(); ++i) {
        const QImage icon =
            loadPictureResource(engines.libraries, QStringLiteral("design.dll"), 100 + i).value_or(QImage());
        secondary_->addItem(QPixmap::fromImage(icon), secondaries[i]);
    }
    auto* swap = new QPushButton(QStringLiteral("Swap"), box);
    swap->setObjectName(QStringLiteral("Swap"));
    swap->setAccessibleName(QStringLiteral("Swap primary and secondary profession"));
    grid->addWidget(new QLabel(QStringLiteral("Primary:"), box), 0, 0);
    grid->addWidget(primary_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Secondary:"), box), 1, 0);
    grid->addWidget(secondary_, 1, 1);
    grid->addWidget(swap, 2, 1);
    // activated is sent only for a user's choice, so the setCurrentIndex calls in showProfessions
    // do not come back here. The primary's index is shifted by one to give its id; the secondary's
    // index is already its id.
    connect(primary_, &QComboBox::activated, this,
            [this](int index) { chooseProfessions(index + 1, document_->skillTemplate().secondary); });
    connect(secondary_, &QComboBox::activated, this,
            [this](int index) { chooseProfessions(document_->skillTemplate().primary, index); });
    connect(swap, &QPushButton::clicked, this, &SkillEditor::swapProfessions);
    return box;
}

QWidget* SkillEditor::makeSkillBox() {
    auto* box = new QGroupBox(QStringLiteral("Skills"), this);
    box->setObjectName(QStringLiteral("SkillBox"));
    auto* layout = new QVBoxLayout(box);
    bar_ = new SkillBarWidget(box);
    layout->addWidget(bar_);
    auto* used = new QGridLayout;
    campaigns_ = new QLabel(box);
    campaigns_->setObjectName(QStringLiteral("Campaigns"));
    attributesUsed_ = new QLabel(box);
    attributesUsed_->setObjectName(QStringLiteral("Attribs"));
    used->addWidget(new QLabel(QStringLiteral("Used campaigns:"), box), 0, 0);
    used->addWidget(campaigns_, 0, 1);
    used->addWidget(new QLabel(QStringLiteral("Used attributes:"), box), 1, 0);
    used->addWidget(attributesUsed_, 1, 1);
    used->setColumnStretch(1, 1);
    checkSkills_ = new QPushButton(QStringLiteral("Check skills"), box);
    checkSkills_->setObjectName(QStringLiteral("CheckSkills"));
    checkSkills_->setCheckable(true);
    // Starts from the shared view setting, and each toggle writes back to that setting.
    checkSkills_->setChecked(context().engines.view.skillListCheck);
    checkSkills_->setToolTip(
        QStringLiteral("Activate this button to limit the skills to: 1 elite skill, 3 PvE "
                       "skills, no duplicate skills (this includes K/L skills)"));
    used->addWidget(checkSkills_, 0, 2, 2, 1);
    layout->addLayout(used);
    connect(checkSkills_, &QPushButton::toggled, this,
            [this](bool on) { context().engines.view.skillListCheck = on; });

    connect(bar_, &SkillBarWidget::skillDropped, this,
            [this](int slot, int skill, int source) { placeSkill(slot, skill, source); });
    connect(bar_, &SkillBarWidget::clearRequested, this, &SkillEditor::clearSlot);
    connect(bar_, &SkillBarWidget::fillRequested, this, &SkillEditor::fillFromList);
    connect(bar_, &SkillBarWidget::dragStarted, this, [this] { hidePopup(); });
    // An empty slot passes id 0, and showPopupFor then hides the popup.
    connect(bar_, &SkillBarWidget::slotHovered, this, [this](int slot, const QPoint& at) {
        showPopupFor(document_->skillTemplate().skills[static_cast<std::size_t>(slot)], at);
    });
    connect(bar_, &SkillBarWidget::slotLeft, this, [this] { hidePopup(); });
    connect(bar_, &SkillBarWidget::menuRequested, this, [this](int slot, const QPoint& at) {
        hidePopup();
        const int skill = document_->skillTemplate().skills[static_cast<std::size_t>(slot)];
        // The menu opens only for a slot that holds a skill, and only if the context provides a
        // skillMenu.
        if (skill > 0 && context().skillMenu)
            context().skillMenu(skill, at);
    });
    return box;
}

QWidget* SkillEditor::makeAttributeBox() {
    auto* box = new QGroupBox(QStringLiteral("Attributes"), this);
    box->setObjectName(QStringLiteral("AttribBox"));
    box->setToolTip(QStringLiteral("Large edit boxes: These will be saved. Small edit boxes: These are for "
                                   "testing attribute bonuses like runes and so on."));
    auto* grid = new QGridLayout(box);
    points_ = new QLabel(box);
    points_->setObjectName(QStringLiteral("PointsLabel"));
    grid->addWidget(points_, 0, 0, 1, 4);
    // Nine panels. Ranks run from 0 to 12, and bonuses from 0 to 6 only on the five primary
    // panels.
    for (int i = 0; i < 9; ++i) {
        Panel& panel = panels_[static_cast<std::size_t>(i)];
        panel.name = new QLabel(box);
        panel.name->setObjectName(QStringLiteral("Attrib%1Name").arg(i + 1));
        panel.rank = new QSpinBox(box);
        panel.rank->setObjectName(QStringLiteral("Attrib%1SavedEdit").arg(i + 1));
        panel.rank->setRange(0, 12);
        panel.cost = new QLabel(QStringLiteral("(0)"), box);
        panel.cost->setObjectName(QStringLiteral("Attrib%1AttributePoints").arg(i + 1));
        const int row = i + 1;
        grid->addWidget(panel.name, row, 0);
        grid->addWidget(panel.rank, row, 1);
        if (i < PrimaryPanels) {
            panel.bonus = new QSpinBox(box);
            panel.bonus->setObjectName(QStringLiteral("Attrib%1UnsavedEdit").arg(i + 1));
            panel.bonus->setRange(0, 6);
            grid->addWidget(panel.bonus, row, 2);
            // The lambda reads the panel's attribute when the value changes, so it follows the
            // reassignments made in rebuildPanels. filling_ stops values set by code from being
            // written back.
            connect(panel.bonus, &QSpinBox::valueChanged, this, [this, i](int value) {
                if (!filling_)
                    setBonus(panels_[static_cast<std::size_t>(i)].attribute, value);
            });
        }
        grid->addWidget(panel.cost, row, 3);
        connect(panel.rank, &QSpinBox::valueChanged, this, [this, i](int value) {
            if (!filling_)
                setRank(panels_[static_cast<std::size_t>(i)].attribute, value);
        });
    }
    return box;
}

QWidget* SkillEditor::makeFindBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("FindBar"));
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto combo = [bar](const QString& name, const QString& accessible, const QStringList& items) {
        auto* box = new QComboBox(bar);
        box->setObjectName(name);
        box->setAccessibleName(accessible);
        box->addItems(items);
        return box;
    };
    const auto field = [bar](const QString& name, const QString& accessible, const QString& hint) {
        auto* edit = new QLineEdit(bar);
        edit->setObjectName(name);
        edit->setAccessibleName(accessible);
        edit->setPlaceholderText(hint);
        edit->setToolTip(hint);
        return edit;
    };
    const Engines& engines = context().engines;
    // findBarState casts the selected index to NameMode, so the order of these items must match
    // that enum.
    findNameMode_ =
        combo(QStringLiteral("FindNameMode"), QStringLiteral("Name rule"),
              {QStringLiteral("Contains"), QStringLiteral("Starts with"), QStringLiteral("Initials")});
    findName_ = field(QStringLiteral("FindName"), QStringLiteral("Skill name"),
                      QStringLiteral("At least 3 characters are required"));
    findName_->setMinimumWidth(140);
    QStringList types{QStringLiteral("(all)")};
    // Types are read from index 1 up to the first EmptySlotId, so a combo index equals the type
    // id. Index 0 is "(all)", which findBarState turns into −1.
    for (int id = 1; id < SkillTypeSlotCount; ++id) {
        const SkillTypeRecord& type = engines.skills.skillTypes()[static_cast<std::size_t>(id)];
        if (type.id == EmptySlotId)
            break;
        types << type.name;
    }
    findType_ = combo(QStringLiteral("FindType"), QStringLiteral("Skill type"), types);
    findScope_ = combo(QStringLiteral("FindAttribProf"), QStringLiteral("Profession or attribute"), {});
    QStringList campaigns{QStringLiteral("(all)")};
    // Campaigns 0 to 4 follow "(all)", so the index minus one is the campaign id, and −1 means
    // all.
    for (int id = 0; id <= 4; ++id)
        campaigns << engines.skills.campaigns()[static_cast<std::size_t>(id)].name;
    findCampaign_ = combo(QStringLiteral("FindCampaign"), QStringLiteral("Campaign"), campaigns);
    const QStringList modes{QStringLiteral("(any)"), QStringLiteral("min."), QStringLiteral("max.")};
    // The order Energy, Cast, Recast must match the modes and values arrays in findBarState.
    const char16_t* numberNames[] = {u"Energy", u"Cast", u"Recast"};
    for (int i = 0; i < 3; ++i) {
        const QString name = QString::fromUtf16(numberNames[i]);
        findNumberMode_[static_cast<std::size_t>(i)] =
            combo(QStringLiteral("Find%1Mode").arg(name), name + QStringLiteral(" bound"), modes);
        findNumber_[static_cast<std::size_t>(i)] = field(QStringLiteral("Find%1").arg(name), name, QString());
        findNumber_[static_cast<std::size_t>(i)]->setText(QStringLiteral("0"));
        findNumber_[static_cast<std::size_t>(i)]->setMaximumWidth(48);
    }
    findDescription_ = field(QStringLiteral("FindDesc"), QStringLiteral("Description text"),
                             QStringLiteral("At least 5 characters are required"));
    findDescription_->setMinimumWidth(120);
    const char16_t* flagNames[][2] = {{u"FindSac", u"Sacr."},
                                      {u"FindUpkeep", u"Upkeep"},
                                      {u"FindElite", u"Elite"},
                                      {u"FindPvE", u"PvE only"}};
    for (int i = 0; i < 4; ++i) {
        auto* box = new QCheckBox(QString::fromUtf16(flagNames[i][1]), bar);
        box->setObjectName(QString::fromUtf16(flagNames[i][0]));
        box->setAccessibleName(QString::fromUtf16(flagNames[i][1]));
        // Three states: checked means with, unchecked means without, and the starting partial
        // state means either; findBarState maps them.
        box->setTristate(true);
        box->setCheckState(Qt::PartiallyChecked);
        findFlags_[static_cast<std::size_t>(i)] = box;
        connect(box, &QCheckBox::stateChanged, this, &SkillEditor::scheduleSearch);
    }
    layout->addWidget(findNameMode_);
    layout->addWidget(findName_, 2);
    layout->addWidget(findType_);
    layout->addWidget(findScope_);
    layout->addWidget(findCampaign_);
    for (int i = 0; i < 3; ++i) {
        layout->addWidget(new QLabel(QString::fromUtf16(numberNames[i]) + u':', bar));
        layout->addWidget(findNumberMode_[static_cast<std::size_t>(i)]);
        layout->addWidget(findNumber_[static_cast<std::size_t>(i)]);
    }
    layout->addWidget(findDescription_, 2);
    for (QCheckBox* box : findFlags_)
        layout->addWidget(box);
    // activated and textEdited are sent only for user input, so rebuildTabs refilling findScope_
    // does not schedule a search.
    for (QComboBox* box : {findNameMode_, findType_, findScope_, findCampaign_})
        connect(box, &QComboBox::activated, this, &SkillEditor::scheduleSearch);
    for (QComboBox* box : findNumberMode_)
        connect(box, &QComboBox::activated, this, &SkillEditor::scheduleSearch);
    for (QLineEdit* edit : {findName_, findDescription_})
        connect(edit, &QLineEdit::textEdited, this, &SkillEditor::scheduleSearch);
    for (QLineEdit* edit : findNumber_)
        connect(edit, &QLineEdit::textEdited, this, &SkillEditor::scheduleSearch);
    return bar;
}

QWidget* SkillEditor::makeList() {
    listStack_ = new QStackedWidget(this);
    // The list asks popupRequestFor for its popups, so hovering in the list shows the same ranks,
    // bonuses included, as hovering on the bar.
    list_ = new SkillListView(
        context(), *proxy_, context().engines.view.skillListSort,
        [this](int skillId) { return popupRequestFor(skillId); }, listStack_);
    list_->setObjectName(QStringLiteral("SkillList"));
    list_->setAccessibleName(QStringLiteral("Skills"));
    connect(list_, &SkillListView::skillActivated, this,
            [this](int skillId) { placeSkill(bar_->currentSlot(), skillId); });
    // The second page of the stack, shown by runSearch when a search tab has no criteria left.
    noSearch_ = new QLabel(NoSearchText, listStack_);
    noSearch_->setObjectName(QStringLiteral("NoSearchParameters"));
    noSearch_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    listStack_->addWidget(list_);
    listStack_->addWidget(noSearch_);
    return listStack_;
}

// Showing ----------------------------------------------------------------------

void SkillEditor::refresh() {
    // The model is reloaded first. rebuildPanels runs before the slots and calls showRanks itself.
    model_->reload();
    showProfessions();
    rebuildPanels();
    rebuildTabs();
    for (int slot = 0; slot < SkillTemplate::SlotCount; ++slot)
        showSlot(slot);
    showUsed();
}

void SkillEditor::showProfessions() {
    const SkillTemplate& shown = document_->skillTemplate();
    // The clamps keep a selection for ids out of range: a primary of 0 shows the first entry, and
    // a secondary of 11 shows the last.
    primary_->setCurrentIndex(std::clamp(shown.primary, 1, 10) - 1);
    secondary_->setCurrentIndex(std::clamp(shown.secondary, 0, 10));
}

void SkillEditor::rebuildPanels() {
    const SkillTemplate& shown = document_->skillTemplate();
    const Engines& engines = context().engines;
    const Result<AttributePanels> panels =
        attributePanels(engines.base.attributes, engines.items, shown.primary, shown.secondary);
    // When the attributes cannot be laid out, layout_ stays empty, so every panel is hidden below.
    if (!panels) {
        // A database whose attributes do not fit the panels: said once, the
        // panels stay empty, nothing is lost.
        context().messages.showMessageBox(panels.error(), productDisplayName(), MessageButtons::Ok);
        layout_ = {};
    } else {
        layout_ = *panels;
    }
    // This blocks the editor's own signals, not the spin boxes'. filling_ is what keeps their
    // valueChanged from writing back.
    const QSignalBlocker block(this);
    filling_ = true;
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        Panel& panel = panels_[i];
        const bool primaryPanel = i < PrimaryPanels;
        // Panel i shows layout_.primary[i] for i below 5, otherwise layout_.secondary[i−5]; panel
        // 6, for example, shows secondary[1]. A panel past the end of its list is hidden and gets
        // −100.
        const std::size_t index = primaryPanel ? i : i - PrimaryPanels;
        const std::vector<int>& ids = primaryPanel ? layout_.primary : layout_.secondary;
        const bool shownPanel = index < ids.size();
        panel.attribute = shownPanel ? ids[index] : -100;
        // Secondary panels have a null bonus box, so they are skipped here.
        for (QWidget* part : std::initializer_list<QWidget*>{panel.name, panel.rank, panel.bonus, panel.cost})
            if (part)
                part->setVisible(shownPanel);
        if (!shownPanel)
            continue;
        const QString name = attributeName(engines.base.attributes, panel.attribute);
        panel.name->setText(name);
        panel.rank->setAccessibleName(name);
        if (panel.bonus) {
            panel.bonus->setAccessibleName(name + QStringLiteral(" bonus"));
            // The bonus box shows bonuses_, or 0 when the attribute has none.
            panel.bonus->setValue(bonuses_.count(panel.attribute) ? bonuses_[panel.attribute] : 0);
        }
    }
    filling_ = false;
    showRanks();
}

// Returns null for an attribute without a shown panel. isVisibleTo answers even while the editor
// itself is hidden.
QSpinBox* SkillEditor::rankBox(int attribute) const {
    for (const Panel& panel : panels_)
        if (panel.attribute == attribute && panel.rank->isVisibleTo(this))
            return panel.rank;
    return nullptr;
}

QSpinBox* SkillEditor::bonusBox(int attribute) const {
    for (const Panel& panel : panels_)
        if (panel.attribute == attribute && panel.bonus && panel.bonus->isVisibleTo(this))
            return panel.bonus;
    return nullptr;
}

void SkillEditor::showRanks() {
    const SkillTemplate& shown = document_->skillTemplate();
    filling_ = true;
    for (Panel& panel : panels_) {
        if (panel.attribute == -100)
            continue;
        int rank = 0;
        // The rank comes from the template's attribute list and is 0 when the attribute is
        // missing. If an attribute is listed twice, the last entry wins. The result is clamped to
        // the box's range of 0 to 12.
        for (int i = 0; i < shown.attributeCount && i < SkillTemplate::MaxAttributes; ++i)
            if (shown.attributes[static_cast<std::size_t>(i)].attributeId == panel.attribute)
                rank = shown.attributes[static_cast<std::size_t>(i)].rank;
        panel.rank->setValue(std::clamp(rank, 0, 12));
        // The cost counts only the saved rank, not the bonus.
        panel.cost->setText(QStringLiteral("(%1)").arg(attributePointCost(panel.rank->value())));
        panel.rank->setAccessibleName(
            QStringLiteral("%1: rank %2").arg(panel.name->text()).arg(panel.rank->value()));
        if (panel.bonus)
            panel.bonus->setAccessibleName(
                QStringLiteral("%1 bonus: %2").arg(panel.name->text()).arg(panel.bonus->value()));
    }
    filling_ = false;
    // The points total also comes from the template alone, so bonuses never push it over the
    // budget.
    const PointsSpent spent = attributePointsSpent(shown);
    points_->setText(spent.text());
    points_->setAccessibleName(points_->text());
    // Over the budget the text turns maroon and bold.
    QFont font = points_->font();
    font.setBold(spent.overBudget());
    points_->setFont(font);
    QPalette colours = points_->palette();
    colours.setColor(QPalette::WindowText,
                     spent.overBudget() ? QColor(0x80, 0, 0) : palette().color(QPalette::WindowText));
    points_->setPalette(colours);
}

void SkillEditor::showSlot(int slot) {
    if (slot < 0 || slot >= SkillTemplate::SlotCount)
        return;
    const Engines& engines = context().engines;
    const int id = document_->skillTemplate().skills[static_cast<std::size_t>(slot)];
    // An empty slot gets no picture, so the slot draws its dashed outline.
    const QImage picture = id > 0 ? skillPicture(engines.skills, engines.libraries, id) : QImage();
    bar_->slotWidget(slot)->setSkill(id, skillName(engines.skills.skills(), id), picture);
}

void SkillEditor::showUsed() {
    const Engines& engines = context().engines;
    const SkillTemplate& shown = document_->skillTemplate();
    campaigns_->setText(usedCampaignsText(shown, engines.skills.skills(), engines.skills.campaigns()));
    QString used = usedAttributesText(shown, engines.skills.skills(), engines.base.attributes, false);
    // When the text is wider than 398 pixels, the other form is used, asked for with the last
    // argument true.
    if (attributesUsed_->fontMetrics().horizontalAdvance(used) > 398)
        used = usedAttributesText(shown, engines.skills.skills(), engines.base.attributes, true);
    attributesUsed_->setText(used);
    campaigns_->setAccessibleName(QStringLiteral("Used campaigns: ") + campaigns_->text());
    attributesUsed_->setAccessibleName(QStringLiteral("Used attributes: ") + attributesUsed_->text());
}

void SkillEditor::rebuildTabs() {
    const Engines& engines = context().engines;
    const SkillTemplate& shown = document_->skillTemplate();
    const int current = tabs_->currentIndex();
    // The first build shows the first attribute's skills.
    const bool first = tabAttributes_.empty();
    // Remembers the attribute of the current tab, not its index, so the same attribute can be
    // found again after the rebuild.
    const int remembered = current >= 0 && current < int(tabAttributes_.size())
                               ? tabAttributes_[static_cast<std::size_t>(current)]
                               : NoAttributeTab;
    // Remembers the scope by its text, so the same entry can be chosen again after the combo is
    // refilled.
    const QString scope = findScope_->currentText();
    // Blocked so removing and adding tabs does not call showTab midway; showTab is called once at
    // the end.
    const QSignalBlocker blockTabs(tabs_);
    while (tabs_->count() > 0)
        tabs_->removeTab(0);
    tabAttributes_.clear();
    findScope_->clear();
    // Each entry carries a QPoint: x is the scope kind and y its id. findBarState reads it back as
    // FindBarState::Scope and scopeId.
    findScope_->addItem(QStringLiteral("(all)"), QVariant::fromValue(QPoint(0, 0)));
    findScope_->addItem(QStringLiteral("(character professions)"), QVariant::fromValue(QPoint(1, 0)));
    // Professions are taken in order: the primary, the secondary if there is one, then profession
    // 0.
    std::vector<int> professions{shown.primary};
    if (shown.secondary > 0)
        professions.push_back(shown.secondary);
    professions.push_back(0);
    for (const int profession : professions) {
        const ProfessionRecord* record = engines.items.professions.find(profession);
        const QString key = record ? record->key : QString();
        findScope_->addItem(professionName(engines.items.professions, profession),
                            QVariant::fromValue(QPoint(2, profession)));
        // Attribute ids −10 to 50 are scanned. Each attribute of this profession gets a tab and a
        // scope entry. A profession without a record, or with an empty key, gets only its own
        // scope entry.
        for (int id = -10; id <= 50; ++id) {
            const AttributeRecord* attribute = engines.base.attributes.find(id);
            if (!attribute || attribute->professionKey != key || key.isEmpty())
                continue;
            tabs_->addTab(attribute->name);
            tabAttributes_.push_back(id);
            findScope_->addItem(QStringLiteral("\u00b7 ") + attribute->name,
                                QVariant::fromValue(QPoint(3, id)));
        }
    }
    // These two tabs always close the list; showSearchTab can add only the search tab after them.
    tabs_->addTab(QStringLiteral("No Attribute"));
    tabAttributes_.push_back(NoAttributeTab);
    tabs_->addTab(QStringLiteral("PvE only"));
    tabAttributes_.push_back(PvEOnlyTab);
    const int again = findScope_->findText(scope);
    // A previous entry is chosen again only above index 1. A vanished entry, or "(all)", falls
    // back to "(character professions)".
    findScope_->setCurrentIndex(again > 1 ? again : 1);
    // While a search shows, the search tab is put back and the search runs again for the new
    // professions.
    if (searchShown_) {
        showSearchTab();
        runSearch();
        return;
    }
    int index = 0;
    // The first build always shows the first tab.
    for (std::size_t i = 0; i < tabAttributes_.size() && !first; ++i)
        if (tabAttributes_[i] == remembered)
            index = int(i);
    // Example: with tabs A, B, C, "No Attribute", "PvE only", and a remembered attribute that is
    // no longer listed, index is 5 − 2 = 3.
    if (!first && remembered != NoAttributeTab && index == 0 && tabAttributes_.front() != remembered)
        index = int(tabAttributes_.size()) - 2; // its attribute is gone: "No Attribute"
    tabs_->setCurrentIndex(index);
    // Called directly because the blocked tab bar did not send currentChanged.
    showTab(index);
}

void SkillEditor::showSearchTab() {
    // A search's result is a list of its own: the last tab while it shows.
    const QSignalBlocker block(tabs_);
    // The search tab is added only once and is always last.
    if (tabAttributes_.empty() || tabAttributes_.back() != SearchTab) {
        tabs_->addTab(SearchResultsText);
        tabAttributes_.push_back(SearchTab);
    }
    tabs_->setCurrentIndex(tabs_->count() - 1);
}

void SkillEditor::showTab(int index) {
    // Choosing the search tab itself changes nothing; its list is set by runSearch.
    if (index < 0 || index >= int(tabAttributes_.size()) ||
        tabAttributes_[static_cast<std::size_t>(index)] == SearchTab)
        return;
    // Any other tab ends the search. The search tab is last, so removing it leaves index valid.
    searchShown_ = false;
    if (tabAttributes_.back() == SearchTab) {
        const QSignalBlocker block(tabs_);
        tabs_->removeTab(tabs_->count() - 1);
        tabAttributes_.pop_back();
    }
    listStack_->setCurrentWidget(list_);
    const SkillTemplate& shown = document_->skillTemplate();
    const SkillTable& skills = context().engines.skills.skills();
    const int tab = tabAttributes_[static_cast<std::size_t>(index)];
    if (tab == NoAttributeTab)
        proxy_->setSkillIds(noAttributeTabSkills(skills, shown.primary, shown.secondary));
    else if (tab == PvEOnlyTab)
        proxy_->setSkillIds(pveOnlyTabSkills(skills, shown.primary, shown.secondary));
    else
        proxy_->setSkillIds(attributeTabSkills(skills, tab));
}

// Restarts the timer, pushing the search back by a full delay.
void SkillEditor::scheduleSearch() {
    searchDelay_->start();
}

FindBarState SkillEditor::findBarState() const {
    FindBarState state;
    state.nameMode = static_cast<NameMode>(findNameMode_->currentIndex());
    state.name = findName_->text();
    // "(all)" at index 0 becomes −1; otherwise the index is the type id, as built in makeFindBar.
    state.skillType = findType_->currentIndex() <= 0 ? -1 : findType_->currentIndex();
    const QPoint scope = findScope_->currentData().toPoint();
    state.scope = static_cast<FindBarState::Scope>(scope.x());
    state.scopeId = scope.y();
    // "(all)" at index 0 gives −1; otherwise the result is the campaign id.
    state.campaign = findCampaign_->currentIndex() - 1;
    NumberMode* modes[] = {&state.energyMode, &state.castMode, &state.recastMode};
    QString* values[] = {&state.energy, &state.cast, &state.recast};
    for (int i = 0; i < 3; ++i) {
        *modes[i] = static_cast<NumberMode>(findNumberMode_[static_cast<std::size_t>(i)]->currentIndex());
        *values[i] = findNumber_[static_cast<std::size_t>(i)]->text();
    }
    state.description = findDescription_->text();
    Requirement* flags[] = {&state.sacrifice, &state.upkeep, &state.elite, &state.pveOnly};
    for (int i = 0; i < 4; ++i) {
        const Qt::CheckState check = findFlags_[static_cast<std::size_t>(i)]->checkState();
        *flags[i] = check == Qt::Checked     ? Requirement::With
                    : check == Qt::Unchecked ? Requirement::Without
                                             : Requirement::Either;
    }
    return state;
}

void SkillEditor::runSearch() {
    // Stops a pending run, since this is also called directly by rebuildTabs and
    // chooseProfessions.
    searchDelay_->stop();
    const SkillTemplate& shown = document_->skillTemplate();
    const std::optional<SkillSearchCriteria> criteria =
        criteriaFromFindBar(findBarState(), shown.primary, shown.secondary);
    if (!criteria) {
        // Nothing restricts the search: a tab's list stays; without a tab the
        // list says so.
        if (searchShown_) {
            proxy_->showNothing();
            listStack_->setCurrentWidget(noSearch_);
        }
        return;
    }
    searchShown_ = true;
    showSearchTab();
    listStack_->setCurrentWidget(list_);
    proxy_->setCriteria(*criteria);
}

// Editing ------------------------------------------------------------------------

void SkillEditor::chooseProfessions(int primary, int secondary) {
    const SkillTemplate& shown = document_->skillTemplate();
    // This also covers a combo set to the profession already held by the other one.
    if (primary == secondary) {
        // A profession cannot be both; the combo goes back.
        showProfessions();
        return;
    }
    // Choosing the current pair changes nothing and adds no undo step.
    if (primary == shown.primary && secondary == shown.secondary)
        return;
    SkillTemplate next = shown;
    next.primary = primary;
    next.secondary = secondary;
    const Engines& engines = context().engines;
    const Result<AttributePanels> panels =
        attributePanels(engines.base.attributes, engines.items, primary, secondary);
    // Ranks of the old template by attribute id, used to fill the new professions' panels.
    std::map<int, int> ranks;
    for (int i = 0; i < next.attributeCount && i < SkillTemplate::MaxAttributes; ++i)
        ranks[next.attributes[static_cast<std::size_t>(i)].attributeId] =
            next.attributes[static_cast<std::size_t>(i)].rank;
    // When the new professions cannot be laid out, the old attribute list stays in next.
    if (panels)
        next = withPanelRanks(next, *panels, ranks);
    enforceSkillRules(engines.skills.skills(), next, 0, checkSkills_->isChecked());
    QUndoStack* stack = document_->undoStack();
    // One macro, so a single undo restores the professions, the bar and the ranks together.
    stack->beginMacro(QStringLiteral("Change Professions"));
    document_->setProfessions(primary, secondary);
    applyBar(next, QStringLiteral("Change Professions"));
    // Each attribute of the old template missing from next is set to rank 0 through the document.
    for (int i = 0; i < shown.attributeCount && i < SkillTemplate::MaxAttributes; ++i) {
        const int id = shown.attributes[static_cast<std::size_t>(i)].attributeId;
        bool kept = false;
        for (int k = 0; k < next.attributeCount && k < SkillTemplate::MaxAttributes; ++k)
            kept = kept || next.attributes[static_cast<std::size_t>(k)].attributeId == id;
        if (!kept)
            document_->setAttributeRank(id, 0);
    }
    stack->endMacro();
    // Search criteria depend on the primary and secondary, so a search on show is run again.
    if (searchShown_)
        runSearch();
}

void SkillEditor::swapProfessions() {
    // Without a secondary there is nothing to swap; the primary would become 0.
    if (document_->skillTemplate().secondary <= 0)
        return;
    // Bonuses belong to the old primary's attributes, so they are dropped before the swap.
    bonuses_.clear();
    const SkillTemplate& shown = document_->skillTemplate();
    chooseProfessions(shown.secondary, shown.primary);
}

void SkillEditor::setRank(int attribute, int rank) {
    if (attribute == -100)
        return;
    document_->setAttributeRank(attribute, rank);
}

void SkillEditor::setBonus(int attribute, int bonus) {
    if (attribute == -100)
        return;
    bonuses_[attribute] = bonus;
    showRanks();
}

void SkillEditor::placeSkill(int slot, int skillId, int sourceSlot) {
    if (slot < 0 || slot >= SkillTemplate::SlotCount || skillId <= 0)
        return;
    SkillTemplate next = document_->skillTemplate();
    // A slot dropped on itself changes nothing.
    if (sourceSlot == slot)
        return;
    // A swap: the source takes the target's old skill, and a target of 0 empties the source. For
    // example, dragging slot 2 (skill 10) onto slot 5 (skill 20) leaves slot 5 with 10 and slot 2
    // with 20.
    if (sourceSlot >= 0 && sourceSlot < SkillTemplate::SlotCount)
        next.skills[static_cast<std::size_t>(sourceSlot)] = next.skills[static_cast<std::size_t>(slot)];
    next.skills[static_cast<std::size_t>(slot)] = skillId;
    // The rules are given the slot just filled.
    enforceSkillRules(context().engines.skills.skills(), next, slot, checkSkills_->isChecked());
    applyBar(next, QStringLiteral("Place Skill"));
}

void SkillEditor::applyBar(const SkillTemplate& next, const QString& text) {
    const SkillTemplate& shown = document_->skillTemplate();
    std::vector<int> changed;
    // Only changed slots are written, and when none changed no empty undo step is made.
    for (int slot = 0; slot < SkillTemplate::SlotCount; ++slot)
        if (shown.skills[static_cast<std::size_t>(slot)] != next.skills[static_cast<std::size_t>(slot)])
            changed.push_back(slot);
    if (changed.empty())
        return;
    QUndoStack* stack = document_->undoStack();
    stack->beginMacro(text);
    for (const int slot : changed)
        document_->setSkill(slot, next.skills[static_cast<std::size_t>(slot)]);
    stack->endMacro();
}

void SkillEditor::clearSlot(int slot) {
    document_->clearSlot(slot);
}

void SkillEditor::fillFromList(int slot) {
    // When the list has no skill to give, placeSkill drops ids of 0 or less and nothing happens.
    placeSkill(slot, list_->currentSkill());
}

// Drops off the bar, hovering, the popup ----------------------------------------------

void SkillEditor::dragEnterEvent(QDragEnterEvent* event) {
    // A skill dragged from the bar may be dropped anywhere else: it leaves the bar.
    if (droppedSkill(event->mimeData()) > 0 && qobject_cast<SkillSlotWidget*>(event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void SkillEditor::dragMoveEvent(QDragMoveEvent* event) {
    // Same test as dragEnterEvent: only skills dragged from a bar slot are taken.
    if (droppedSkill(event->mimeData()) > 0 && qobject_cast<SkillSlotWidget*>(event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void SkillEditor::dropEvent(QDropEvent* event) {
    const auto* source = qobject_cast<const SkillSlotWidget*>(event->source());
    // Only slots inside this editor count, so a slot from another editor's bar is ignored.
    if (!source || !isAncestorOf(source)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    clearSlot(source->slot());
}

// The effective rank is the saved rank plus the bonus for every shown panel; secondary panels add
// no bonus.
std::map<int, int> SkillEditor::effectiveRanks() const {
    std::map<int, int> ranks;
    for (const Panel& panel : panels_)
        if (panel.attribute != -100)
            ranks[panel.attribute] = panel.rank->value() + (panel.bonus ? panel.bonus->value() : 0);
    return ranks;
}

SkillPopupRequest SkillEditor::popupRequestFor(int skillId) const {
    SkillPopupRequest request;
    request.skillId = skillId;
    const SkillRecord* skill = context().engines.skills.skills().find(skillId);
    if (!skill)
        return request;
    const std::map<int, int> ranks = effectiveRanks();
    request.rankText = attributeRankText(skill->attribute, ranks);
    request.primaryProfession = document_->skillTemplate().primary;
    // The primary rank is that of the first primary attribute in layout_, and 0 when there is none
    // or it has no panel.
    request.primaryRank = layout_.primary.empty() || !ranks.count(layout_.primary.front())
                              ? 0
                              : ranks.at(layout_.primary.front());
    return request;
}

void SkillEditor::showPopupFor(int skillId, const QPoint& globalPos) {
    if (context().skillHover) {
        // The old skill gets its leave before the new one gets its enter; hovering the same skill
        // again sends no leave.
        if (hoveredSkill_ > 0 && hoveredSkill_ != skillId)
            context().skillHover->leave(hoveredSkill_);
        if (skillId > 0)
            context().skillHover->enter(skillId);
    }
    // The hovered skill is recorded even when there is no popup, so hidePopup can still send the
    // leave.
    hoveredSkill_ = skillId;
    SkillInfoPopup* popup = context().skillPopup;
    if (!popup)
        return;
    if (skillId <= 0) {
        popup->hidePopup();
        return;
    }
    // An id the skill table does not know leaves the popup as it is.
    if (!context().engines.skills.skills().find(skillId))
        return;
    popup->showSkill(popupRequestFor(skillId), globalPos);
}

void SkillEditor::hidePopup() {
    if (context().skillHover && hoveredSkill_ > 0)
        context().skillHover->leave(hoveredSkill_);
    // Reset so a second call sends no second leave.
    hoveredSkill_ = 0;
    if (context().skillPopup)
        context().skillPopup->hidePopup();
}

} // namespace tessel
