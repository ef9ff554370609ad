/*
 * Builds and drives the equipment template editor. It shows a column with one row per program
 * slot, a panel for the selected slot, and a status strip with health, energy, attribute bonuses
 * and the profession chooser. Every edit builds a complete new copy of the slots, and applySlots
 * pushes only the slots that differ, as one undo macro; the document's slotChanged and
 * slotsReplaced signals then redraw the rows, panel and status. current_ is the selected slot.
 * profession_ filters armour choices and the stats, and it is read from the template's parts when
 * a template is opened. Items and upgrades are chosen through picker_; dyes come through the
 * shared colour menu, which acts only for the editor that opened it last.
 */
#include "ui/editors/equipment/equipment_editor.h"

#include "documents/equipment_document.h"
#include "documents/team_document.h"
#include "engine/base/base_tables.h"
#include "engine/base/picture_helpers.h"
#include "engine/engines.h"
#include "engine/equipment/item_texts.h"
#include "engine/teams/character_commands.h"
#include "engine/teams/team_character.h"
#include "platform/message_service.h"
#include "ui/editors/editor_texts.h"
#include "ui/editors/equipment/paste_equipment_dialog.h"
#include "ui/editors/equipment/vitals_bar.h"
#include "ui/shell/web_address.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

namespace tessel {

namespace {

const QString ArmorNeedsProfessionText =
    QStringLiteral("The armor arts you can choose depend on the template's intended profession.");
// openWikiPage appends the encoded skin name to this base.
const QString WikiPageBase = QStringLiteral("https://wiki.guildwars.com/wiki/");

// Armour slots run from FirstArmor up to Count, the last slot; every slot below FirstArmor counts
// as a non-armour slot here.
bool isArmor(int programSlot) {
    return programSlot >= ProgramSlot::FirstArmor && programSlot <= ProgramSlot::Count;
}

} // namespace

EquipmentEditor::EquipmentEditor(const EditorContext& context, const EquipmentTemplate& equipment,
                                 QWidget* parent)
    : EquipmentEditor(context, new EquipmentDocument(templateToSlots(context.engines.items, equipment)),
                      parent) {
    // The profession the template's parts name, when they name one; opening
    // changes nothing of the template.
    bool isNumber = false;
    // templateProfession gives text. Text that is not a number, or an id outside 0..highest, falls
    // back to 0, which the combo shows as "None".
    const int id = templateProfession(context.engines.items, equipment).toInt(&isNumber);
    profession_ = isNumber && id >= 0 && id <= context.engines.items.professions.highest() ? id : 0;
    // makeStatus adds one combo item per id from 0 upward, so the combo index equals the
    // profession id.
    professionCombo_->setCurrentIndex(profession_);
    // The delegated constructor has already refreshed with profession 0. This second refresh
    // redraws the stats, which depend on the profession.
    refresh();
}

EquipmentEditor::EquipmentEditor(const EditorContext& context, EquipmentDocument* document, QWidget* parent)
    : TemplateEditor(DocumentKind::Equipment, context, document, parent), document_(document) {
    // chooseItem and chooseUpgrade go only through picker_. Its result id EmptySlotId means the
    // choice was cancelled.
    picker_ = [this](const PickerRequest& request, const std::vector<PickerEntry>& entries) {
        return pickFromList(this->context().engines, request, entries, this);
    };
    auto* top = new QHBoxLayout;
    // The stretches on both sides keep the rows and panel centred as the window widens.
    top->addStretch();
    top->addWidget(makeRows());
    top->addWidget(makePanel());
    top->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    // The status strip is added without a stretch factor, so all extra height goes to the top
    // part.
    layout->addWidget(makeStatus());

    // A change to one slot redraws that slot's row, redraws the panel when that slot is selected,
    // and always redraws the status, because the totals depend on every slot.
    connect(document_, &EquipmentDocument::slotChanged, this, [this](int slot) {
        showRow(slot);
        if (slot == current_)
            showPanel();
        showStatus();
    });
    connect(document_, &EquipmentDocument::slotsReplaced, this, &EquipmentEditor::refresh);
    // Every editor receives every dyeChosen from the shared menu. The owner property set in
    // openDyeMenu lets only the editor that opened the menu apply the dye.
    if (ColourMenu* menu = context.colourMenu)
        connect(menu, &ColourMenu::dyeChosen, this, [this, menu](int dye, DyeScope scope) {
            if (menu->property("owner").value<QObject*>() == this)
                dyeSlots(dye, scope);
        });
    refresh();
}

EquipmentEditor::~EquipmentEditor() = default;

QString EquipmentEditor::code() const {
    const Engines& engines = context().engines;
    // The code is rebuilt from the current slots on every call, in the format that
    // settings.oldFormat chooses.
    return equipTemplateCode(slotsToTemplate(engines.items, document_->equipSlots()),
                             engines.settings.oldFormat);
}

bool EquipmentEditor::putIntoCharacter(TeamCharacter& character, int set) {
    // Merged as a paste: the armour of a weapon set's template goes to the
    // main equipment, and equipment already there may bring the question.
    bool stopped = false;
    // stopped is overwritten on each question asked, so false is returned when the last question
    // asked was cancelled.
    pasteEquipmentIntoCharacter(context().engines.items, character, set,
                                slotsToTemplate(context().engines.items, document_->equipSlots()),
                                tabCaption(), [this, &stopped](const PasteEquipmentOffer& offer) {
                                    std::optional<PasteEquipmentChoice> choice =
                                        askPasteEquipment(offer, this);
                                    stopped = !choice;
                                    return choice;
                                });
    return !stopped;
}

// Building ---------------------------------------------------------------------

QWidget* EquipmentEditor::makeRows() {
    // Rows are indexed by program slot from 1, so rows_[0] is never filled here.
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    for (int slot = 1; slot <= ProgramSlot::Count; ++slot) {
        Row& row = rows_[static_cast<std::size_t>(slot)];
        row.frame = new QFrame(box);
        // Each part is named Item<slot>Group, Item<slot>Icon, Item<slot>Info or Item<slot>InUse,
        // so it can be found by object name.
        row.frame->setObjectName(QStringLiteral("Item%1Group").arg(slot));
        static_cast<QFrame*>(row.frame)->setFrameShape(QFrame::StyledPanel);
        auto* line = new QHBoxLayout(row.frame);
        line->setContentsMargins(4, 2, 4, 2);
        row.icon = new QToolButton(row.frame);
        row.icon->setObjectName(QStringLiteral("Item%1Icon").arg(slot));
        row.icon->setIconSize(QSize(32, 32));
        row.icon->setAutoRaise(true);
        row.info = new QLabel(row.frame);
        row.info->setObjectName(QStringLiteral("Item%1Info").arg(slot));
        row.info->setMinimumWidth(300);
        row.inUse = new QCheckBox(row.frame);
        row.inUse->setObjectName(QStringLiteral("Item%1InUse").arg(slot));
        row.inUse->setToolTip(QStringLiteral("Check this box if you want the template to include this item. "
                                             "Unchecked items will not be saved."));
        row.inUse->setAccessibleName(programSlotName(slot) + QStringLiteral(": save item"));
        line->addWidget(row.icon);
        line->addWidget(row.info, 1);
        line->addWidget(row.inUse);
        layout->addWidget(row.frame);
        // Clicking the icon only selects the slot. Clicking the box changes whether the slot is
        // saved, through the undo stack.
        connect(row.icon, &QToolButton::clicked, this, [this, slot] { selectSlot(slot); });
        connect(row.inUse, &QCheckBox::clicked, this, [this, slot](bool on) { setInUse(slot, on); });
        // The label and the frame both report to this editor's eventFilter, so a press anywhere on
        // the row selects it.
        row.info->installEventFilter(this);
        row.frame->setCursor(Qt::PointingHandCursor);
        row.frame->installEventFilter(this);
    }
    layout->addStretch();
    return box;
}

QWidget* EquipmentEditor::makePanel() {
    auto* box = new QGroupBox(this);
    box->setObjectName(QStringLiteral("SelItemGroup"));
    panel_ = box;
    auto* grid = new QGridLayout(box);
    panelTitle_ = new QLabel(box);
    QFont bold = panelTitle_->font();
    bold.setBold(true);
    panelTitle_->setFont(bold);
    itemButton_ = new QToolButton(box);
    itemButton_->setObjectName(QStringLiteral("SelItemIcon"));
    itemButton_->setIconSize(QSize(64, 64));
    itemButton_->setToolTip(QStringLiteral("Choose the item"));
    dyeButton_ = new QToolButton(box);
    dyeButton_->setObjectName(QStringLiteral("SelItemColor"));
    dyeButton_->setToolTip(QStringLiteral("Choose the dye"));
    dyeButton_->setMinimumSize(40, 24);
    stats_ = new QLabel(box);
    stats_->setObjectName(QStringLiteral("SelItemStats"));
    stats_->setTextFormat(Qt::PlainText);
    stats_->setWordWrap(true);
    stats_->setMinimumWidth(260);
    stats_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    wiki_ = new QToolButton(box);
    wiki_->setObjectName(QStringLiteral("SelItemWiki"));
    wiki_->setText(QStringLiteral("Wiki"));
    panelInUse_ = new QCheckBox(QStringLiteral("Save item"), box);
    panelInUse_->setObjectName(QStringLiteral("SelItemInuse"));
    // Layout: the title spans row 0; the item button and the stats fill rows 1 to 2; the dye, wiki
    // and save controls stack in column 2; the three upgrade buttons take rows 3 to 5.
    grid->addWidget(panelTitle_, 0, 0, 1, 3);
    grid->addWidget(itemButton_, 1, 0, 2, 1);
    grid->addWidget(stats_, 1, 1, 2, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(dyeButton_);
    side->addWidget(wiki_);
    side->addWidget(panelInUse_);
    side->addStretch();
    grid->addLayout(side, 1, 2, 2, 1);
    // The loop index serves both as the index into upgrades_ and as the UpgradeLine value the
    // button passes on.
    for (int line = 0; line < 3; ++line) {
        QToolButton*& button = upgrades_[static_cast<std::size_t>(line)];
        button = new QToolButton(box);
        button->setObjectName(QStringLiteral("SelItemUpgrade%1Name").arg(line + 1));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIconSize(QSize(16, 16));
        button->setAutoRaise(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        grid->addWidget(button, 3 + line, 0, 1, 3);
        connect(button, &QToolButton::clicked, this,
                [this, line] { chooseUpgrade(static_cast<UpgradeLine>(line)); });
    }
    // The panel keeps its lines together at the top.
    grid->setRowStretch(6, 1);
    connect(itemButton_, &QToolButton::clicked, this, &EquipmentEditor::chooseItem);
    // The menu opens at the dye button's bottom-left corner, mapped to screen coordinates.
    connect(dyeButton_, &QToolButton::clicked, this,
            [this] { openDyeMenu(dyeButton_->mapToGlobal(dyeButton_->rect().bottomLeft())); });
    connect(wiki_, &QToolButton::clicked, this, &EquipmentEditor::openWikiPage);
    // The panel's box always acts on whichever slot is selected when it is clicked.
    connect(panelInUse_, &QCheckBox::clicked, this, [this](bool on) { setInUse(current_, on); });
    return box;
}

QWidget* EquipmentEditor::makeStatus() {
    auto* box = new QGroupBox(this);
    box->setObjectName(QStringLiteral("StatusGroup"));
    auto* grid = new QGridLayout(box);
    health_ = new VitalsBar(QStringLiteral("Health"), QColor(0xb0, 0x20, 0x20), box);
    health_->setObjectName(QStringLiteral("HPNormal"));
    energy_ = new VitalsBar(QStringLiteral("Energy"), QColor(0x20, 0x50, 0xc0), box);
    energy_->setObjectName(QStringLiteral("ENNormal"));
    auto* bonusCaption = new QLabel(QStringLiteral("Attribute bonuses:"), box);
    bonusCaption->setObjectName(QStringLiteral("AttribBuffsLabel"));
    bonuses_ = new QLabel(box);
    bonuses_->setObjectName(QStringLiteral("AttribBuffs"));
    professionCombo_ = new QComboBox(box);
    professionCombo_->setObjectName(QStringLiteral("ProfCombo"));
    professionCombo_->setAccessibleName(QStringLiteral("Profession"));
    professionCombo_->setToolTip(
        QStringLiteral("Select a profession to select armor art and special runes and insignia"));
    professionCombo_->setMaxVisibleItems(11);
    const Engines& engines = context().engines;
    // There is one item per profession id from 0 to highest. A missing picture gives a null image,
    // so that item has no icon.
    for (int id = 0; id <= engines.items.professions.highest(); ++id) {
        const QImage picture =
            loadPictureResource(engines.libraries, QStringLiteral("design.dll"), 100 + id).value_or(QImage());
        professionCombo_->addItem(QPixmap::fromImage(picture), professionName(engines.items.professions, id));
    }
    grid->addWidget(health_, 0, 0);
    grid->addWidget(energy_, 1, 0);
    grid->addWidget(bonusCaption, 0, 1);
    grid->addWidget(bonuses_, 0, 2);
    grid->addWidget(professionCombo_, 1, 2, Qt::AlignRight);
    grid->setColumnStretch(2, 1);
    // activated fires only on the user's choice and not on setCurrentIndex, so setting the index
    // from code does not call setProfession again.
    connect(professionCombo_, &QComboBox::activated, this, [this](int index) { setProfession(index); });
    return box;
}

// Showing ----------------------------------------------------------------------

QWidget* EquipmentEditor::rowWidget(int programSlot) const {
    // Slots outside 1..Count give null instead of indexing rows_.
    return programSlot >= 1 && programSlot <= ProgramSlot::Count
               ? rows_[static_cast<std::size_t>(programSlot)].frame
               : nullptr;
}

QCheckBox* EquipmentEditor::inUseBox(int programSlot) const {
    return programSlot >= 1 && programSlot <= ProgramSlot::Count
               ? rows_[static_cast<std::size_t>(programSlot)].inUse
               : nullptr;
}

QToolButton* EquipmentEditor::upgradeButton(UpgradeLine line) const {
    // There is no range check here, so line must be one of the three upgrade lines.
    return upgrades_[static_cast<std::size_t>(line)];
}

QPixmap EquipmentEditor::itemPicture(int itemId, int size) const {
    const Engines& engines = context().engines;
    // An id the item table lacks, or a picture that is missing or null, gives a null pixmap, which
    // callers show as no icon.
    if (!engines.items.items.find(itemId))
        return {};
    std::optional<QImage> picture =
        loadPictureResource(engines.libraries, QStringLiteral("img3.dll"), itemId);
    if (!picture || picture->isNull())
        return {};
    // The picture is scaled to fit a size-by-size square, keeping its proportions.
    return QPixmap::fromImage(picture->scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

QPixmap EquipmentEditor::upgradePicture(int upgradeId) const {
    const Engines& engines = context().engines;
    const UpgradeRecord* upgrade = engines.items.upgrades.find(upgradeId);
    if (!upgrade)
        return {};
    std::optional<QImage> picture =
        loadPictureResource(engines.libraries, QStringLiteral("img4.dll"), upgrade->iconIndex);
    if (!picture || picture->isNull())
        return {};
    return QPixmap::fromImage(picture->scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void EquipmentEditor::refresh() {
    for (int slot = 1; slot <= ProgramSlot::Count; ++slot)
        showRow(slot);
    showPanel();
    showStatus();
}

void EquipmentEditor::showRow(int programSlot) {
    if (programSlot < 1 || programSlot > ProgramSlot::Count)
        return;
    const ItemDatabase& items = context().engines.items;
    const EquipSlot& slot = document_->equipSlot(programSlot);
    Row& row = rows_[static_cast<std::size_t>(programSlot)];
    QString caption = programSlotName(programSlot);
    // The caption gains the inscription's name only when the slot's inscription id is found in the
    // table.
    if (const UpgradeRecord* inscription = items.upgrades.find(slot.inscriptionId))
        caption += QStringLiteral(": ") + inscription->name;
    const std::optional<EquipmentItem> item = slotTemplateItem(document_->equipSlots(), programSlot);
    const bool hasItem = slot.itemId != EmptySlotId;
    // Three cases: an item that slotTemplateItem can turn into a template item shows its full
    // name; an item id it cannot turn shows UnknownItemText; an empty slot shows "Unused".
    const QString name = hasItem && item ? itemFullName(items, *item)
                         : hasItem       ? UnknownItemText
                                         : QStringLiteral("Unused");
    // The label renders rich text, so both names taken from the data are HTML-escaped.
    row.info->setText(
        QStringLiteral("<small>%1</small><br>%2").arg(caption.toHtmlEscaped(), name.toHtmlEscaped()));
    QFont font = row.info->font();
    // Bold marks a slot that holds an item and will be saved.
    font.setBold(hasItem && slot.inUse);
    row.info->setFont(font);
    QPixmap picture = hasItem ? itemPicture(slot.itemId, 32) : QPixmap();
    // An item that will not be saved is drawn in grey.
    if (!picture.isNull() && !slot.inUse)
        picture = QPixmap::fromImage(picture.toImage().convertToFormat(QImage::Format_Grayscale8));
    row.icon->setIcon(picture.isNull() ? QIcon() : QIcon(picture));
    row.inUse->setChecked(slot.inUse);
    const QString shown = hasItem ? name : QStringLiteral("empty");
    row.frame->setAccessibleName(programSlotName(programSlot) + QStringLiteral(": ") + shown);
    row.icon->setAccessibleName(row.frame->accessibleName());
    // Only the selected row gets the highlight border. The selector names the frame's object, so
    // child widgets do not inherit the border.
    row.frame->setProperty("selected", programSlot == current_);
    row.frame->setStyleSheet(programSlot == current_
                                 ? QStringLiteral("QFrame#%1 { border: 2px solid palette(highlight); }")
                                       .arg(row.frame->objectName())
                                 : QString());
}

void EquipmentEditor::selectSlot(int programSlot) {
    if (programSlot < 1 || programSlot > ProgramSlot::Count)
        return;
    const int before = current_;
    current_ = programSlot;
    // Redrawing the previous row removes its highlight; for example, moving from slot 2 to slot 5
    // redraws both.
    showRow(before);
    showRow(current_);
    showPanel();
}

void EquipmentEditor::showPanel() {
    const Engines& engines = context().engines;
    const ItemDatabase& items = engines.items;
    const EquipSlot& slot = document_->equipSlot(current_);
    const bool hasItem = slot.itemId != EmptySlotId;
    const ItemRecord* record = items.items.find(slot.itemId);
    panelTitle_->setText(programSlotName(current_));
    panel_->setAccessibleName(QStringLiteral("Selected slot: ") + programSlotName(current_));
    const QPixmap picture = hasItem ? itemPicture(slot.itemId, 64) : QPixmap();
    itemButton_->setIcon(picture.isNull() ? QIcon() : QIcon(picture));
    // Without a picture the button shows "Choose..." as text, so it stays visible and clickable.
    itemButton_->setText(picture.isNull() ? QStringLiteral("Choose...") : QString());
    itemButton_->setToolButtonStyle(picture.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    const std::optional<EquipmentItem> item = slotTemplateItem(document_->equipSlots(), current_);
    itemButton_->setAccessibleName(QStringLiteral("Item: ") + (!hasItem ? QStringLiteral("empty")
                                                               : item   ? itemFullName(items, *item)
                                                                        : UnknownItemText));
    // The stats depend on profession_, which is why setProfession ends with a full refresh.
    stats_->setText(hasItem && item ? itemStatsText(items, *item, profession_) : QString());
    stats_->setAccessibleName(QStringLiteral("Stats: ") + stats_->text());

    // The dye: a headgear of the Elementalist or Mesmer kind takes none.
    const bool undyeable = current_ == ProgramSlot::Headgear && record &&
                           (record->professionCode == u"E" || record->professionCode == u"P");
    dyeButton_->setVisible(!undyeable);
    // A slot colour outside 2..9, such as 0, is shown as the gray swatch and name.
    const int colour = slot.color >= 2 && slot.color <= 9 ? slot.color : DyeColor::Gray;
    QPixmap swatch(32, 16);
    const QImage dye =
        loadPictureResource(engines.libraries, QStringLiteral("img4.dll"), colour).value_or(QImage());
    // When the dye picture is missing, the transparent 32 by 16 pixmap stays as the icon.
    swatch.fill(Qt::transparent);
    if (!dye.isNull())
        swatch = QPixmap::fromImage(dye.scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    dyeButton_->setIcon(QIcon(swatch));
    dyeButton_->setText(DyeColor::name(colour));
    dyeButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    dyeButton_->setAccessibleName(QStringLiteral("Dye: ") + DyeColor::name(colour));

    // The three upgrade lines.
    const auto line = [&](UpgradeLine which, int upgradeId, const QString& none, const QString& refused,
                          bool allowed) {
        // The text is chosen in order: the refused text when the line is not allowed, none for an
        // empty id, the upgrade's name, and finally UnknownUpgradeText for an id the table lacks.
        // The button is enabled only when the line is allowed and the slot holds an item.
        QToolButton* button = upgrades_[static_cast<std::size_t>(which)];
        const UpgradeRecord* upgrade = items.upgrades.find(upgradeId);
        QString text = !allowed                   ? refused
                       : upgradeId == EmptySlotId ? none
                       : upgrade                  ? upgrade->name
                                                  : UnknownUpgradeText;
        QPixmap icon = allowed ? upgradePicture(upgradeId) : QPixmap();
        if (!icon.isNull() && !slot.inUse)
            icon = QPixmap::fromImage(icon.toImage().convertToFormat(QImage::Format_Grayscale8));
        button->setIcon(icon.isNull() ? QIcon() : QIcon(icon));
        button->setText(text);
        button->setEnabled(allowed && hasItem);
        button->setAccessibleName(text);
    };
    const bool armor = isArmor(current_);
    // Only the Weapon slot takes a prefix, and not when its record has kindName "Zauberstab" or
    // category 2. Armour slots always use this line for their insignia.
    const bool takesPrefix = current_ == ProgramSlot::Weapon &&
                             !(record && (record->kindName == u"Zauberstab" || record->category == 2));
    line(UpgradeLine::Prefix, slot.prefixId,
         armor ? QStringLiteral("No insignia selected") : QStringLiteral("No prefix selected"),
         QStringLiteral("Cannot be upgraded with a prefix"), armor || takesPrefix);
    // The suffix line is always allowed, so its refused text is never shown.
    line(UpgradeLine::Suffix, slot.suffixId,
         armor ? QStringLiteral("No rune selected") : QStringLiteral("No suffix selected"), QString(), true);
    // Inscriptions are offered on every slot that is not armour.
    line(UpgradeLine::Inscription, slot.inscriptionId, QStringLiteral("No inscription selected"),
         QStringLiteral("Cannot be upgraded with an inscription"), !armor);

    // The wiki page of the item's skin.
    const bool wiki = record && slot.itemId != 0 && !record->skinName.isEmpty();
    wiki_->setEnabled(wiki);
    wiki_->setToolTip(wiki ? QStringLiteral("Skin: %1\nShow the PvE counterpart of this item in the wiki")
                                 .arg(record->skinName)
                           : QString());
    wiki_->setAccessibleName(wiki ? QStringLiteral("Wiki page of %1").arg(record->skinName)
                                  : QStringLiteral("Wiki page"));
    panelInUse_->setChecked(slot.inUse);
}

void EquipmentEditor::showStatus() {
    const Engines& engines = context().engines;
    status_ = statusStrip(engines.items, engines.base.attributes, document_->equipSlots(), profession_);
    health_->setValues(status_.health, status_.healthRegeneration);
    energy_->setValues(status_.energy, status_.energyRegeneration);
    QString bonuses = status_.attributeBonuses;
    bonuses_->setToolTip(bonuses);
    // Names are shortened only when the full text would be wider than 340 pixels. The tooltip and
    // the accessible name keep the full text.
    if (bonuses_->fontMetrics().horizontalAdvance(bonuses) > 340)
        bonuses = shortenAttributeNames(engines.base.attributes, bonuses);
    bonuses_->setText(bonuses);
    bonuses_->setAccessibleName(QStringLiteral("Attribute bonuses: ") + status_.attributeBonuses);
}

// Editing ------------------------------------------------------------------------

void EquipmentEditor::applySlots(const EquipSlots& next, const QString& text) {
    // Only slots that differ are pushed, inside one macro, so a single action undoes in one step.
    // A result equal to the current slots pushes nothing at all.
    std::vector<int> changed;
    for (int slot = 1; slot <= ProgramSlot::Count; ++slot)
        if (!(next[static_cast<std::size_t>(slot)] == document_->equipSlot(slot)))
            changed.push_back(slot);
    if (changed.empty())
        return;
    QUndoStack* stack = document_->undoStack();
    stack->beginMacro(text);
    for (const int slot : changed)
        document_->setSlot(slot, next[static_cast<std::size_t>(slot)]);
    stack->endMacro();
}

void EquipmentEditor::setInUse(int programSlot, bool inUse) {
    EquipSlots next = document_->equipSlots();
    // next is indexed directly, so programSlot must be within 1..Count.
    EquipSlot& slot = next[static_cast<std::size_t>(programSlot)];
    slot.inUse = inUse;
    // A slot put in use without an item holds "[Previous Item]".
    if (inUse && slot.itemId == EmptySlotId)
        slot.itemId = 0;
    applySlots(next, QStringLiteral("Save Item"));
    // This is redrawn here as well because a result with no change pushes no edit and so emits no
    // slotChanged. The redraw puts the box back to the stored state.
    showRow(programSlot);
    if (programSlot == current_)
        showPanel();
}

void EquipmentEditor::chooseItem() {
    const int slot = current_;
    // Armour cannot be picked while the profession is "None"; the message is shown instead of the
    // picker.
    if (isArmor(slot) && profession_ == 0) {
        context().messages.showMessageBox(ArmorNeedsProfessionText, productDisplayName(), MessageButtons::Ok);
        return;
    }
    const ItemDatabase& items = context().engines.items;
    const std::optional<PickerRequest> request =
        itemPickerRequest(items, document_->equipSlots(), slot, profession_);
    // Without a request there is nothing to pick for this slot, and nothing changes.
    if (!request)
        return;
    const PickerResult chosen = picker_(*request, pickerEntries(items, *request));
    if (chosen.id == EmptySlotId)
        return; // cancelled: nothing changes
    EquipSlots next = applyItemChoice(items, document_->equipSlots(), slot, chosen.id, chosen.secondOption);
    // A slot without an item is put in use by the choice.
    EquipSlot& target = next[static_cast<std::size_t>(slot)];
    // The test looks at the stored slot's inUse, not at its item. Any slot not yet saved that now
    // holds an item becomes saved, and a slot already saved stays saved.
    if (!document_->equipSlot(slot).inUse && target.itemId != EmptySlotId)
        target.inUse = true;
    applySlots(next, QStringLiteral("Choose Item"));
}

void EquipmentEditor::chooseUpgrade(UpgradeLine line) {
    const ItemDatabase& items = context().engines.items;
    const std::optional<PickerRequest> request =
        upgradePickerRequest(items, document_->equipSlots(), current_, line, profession_);
    if (!request)
        return;
    const PickerResult chosen = picker_(*request, pickerEntries(items, *request));
    if (chosen.id == EmptySlotId)
        return;
    applySlots(
        applyUpgradeChoice(items, document_->equipSlots(), current_, line, chosen.id, chosen.secondOption),
        QStringLiteral("Choose Upgrade"));
}

void EquipmentEditor::dyeSlots(int colour, DyeScope scope) {
    QList<int> slots;
    switch (scope) {
    case DyeScope::OnlyThis:
        slots << current_;
        break;
    case DyeScope::Weapon:
        // The weapon scope dyes both the weapon and the offhand.
        slots << ProgramSlot::Weapon << ProgramSlot::Offhand;
        break;
    case DyeScope::Armour:
        for (int slot = ProgramSlot::FirstArmor; slot <= ProgramSlot::Count; ++slot)
            slots << slot;
        break;
    case DyeScope::Everything:
        for (int slot = 1; slot <= ProgramSlot::Count; ++slot)
            slots << slot;
        break;
    }
    // All the chosen slots go to the document in one call, and the panel is then redrawn to show
    // the new swatch of the selected slot.
    document_->dyeSlots(slots, colour);
    showPanel();
}

void EquipmentEditor::openDyeMenu(const QPoint& globalPos) {
    ColourMenu* menu = context().colourMenu;
    if (!menu)
        return;
    // The menu is the main window's; the editor that opened it last takes its dye.
    menu->setProperty("owner", QVariant::fromValue(static_cast<QObject*>(this)));
    // Slots up to Offhand count as weapons and get the weapon scope; the remaining slots get the
    // armour scope.
    const bool weapon = current_ <= ProgramSlot::Offhand;
    menu->setScopeVisible(DyeScope::Weapon, weapon);
    menu->setScopeVisible(DyeScope::Armour, !weapon);
    // The scope goes back to OnlyThis each time the menu opens.
    menu->setScope(DyeScope::OnlyThis);
    const int colour = document_->equipSlot(current_).color;
    // The slot's dye, or gray for a colour outside 2..9, is marked as the menu's default entry.
    if (QAction* current = menu->dyeEntry(colour >= 2 && colour <= 9 ? colour : DyeColor::Gray))
        menu->setDefaultAction(current);
    menu->popup(globalPos);
}

void EquipmentEditor::openWikiPage() {
    const ItemRecord* record = context().engines.items.items.find(document_->equipSlot(current_).itemId);
    if (!record || record->skinName.isEmpty())
        return;
    // The page name from the data is percent-encoded, never pasted in raw.
    QString page = record->skinName;
    // Example: a skin name "Foo Bar" becomes Foo_Bar before it is percent-encoded.
    page.replace(u' ', u'_');
    openWebAddress(WikiPageBase + QString::fromLatin1(QUrl::toPercentEncoding(page)));
}

void EquipmentEditor::setProfession(int profession) {
    const int highest = context().engines.items.professions.highest();
    // An index outside 0..highest, such as -1, falls back to 0.
    profession_ = profession >= 0 && profession <= highest ? profession : 0;
    {
        // The blocker keeps the combo silent while its index is set from code.
        const QSignalBlocker block(professionCombo_);
        professionCombo_->setCurrentIndex(profession_);
    }
    // Armour arts and runes of other professions go.
    applySlots(stripForeignArmor(context().engines.items, document_->equipSlots(), profession_),
               QStringLiteral("Change Profession"));
    // A full refresh is needed because stripping can change several slots, and the stats of the
    // panel depend on the profession.
    refresh();
}

bool EquipmentEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress)
        for (int slot = 1; slot <= ProgramSlot::Count; ++slot) {
            const Row& row = rows_[static_cast<std::size_t>(slot)];
            if (watched == row.frame || watched == row.info) {
                selectSlot(slot);
                // Returning false lets the press still reach the frame or label after the slot has
                // been selected.
                return false;
            }
        }
    return TemplateEditor::eventFilter(watched, event);
}

} // namespace tessel
