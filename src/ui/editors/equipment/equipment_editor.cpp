#include "ui/editors/equipment/equipment_editor.h"

#include "documents/equipment_document.h"
#include "documents/team_document.h"
#include "engine/engines.h"
#include "engine/equipment/item_texts.h"
#include "ui/editors/editor_texts.h"
#include "ui/editors/view_labels.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tessel {

namespace {

QString upgradeName(const ItemDatabase& items, int id) {
    const UpgradeRecord* upgrade = items.upgrades.find(id);
    return upgrade ? upgrade->name : UnknownUpgradeText;
}

} // namespace

EquipmentEditor::EquipmentEditor(const EditorContext& context, const EquipmentTemplate& equipment,
                                 QWidget* parent)
    : EquipmentEditor(context, new EquipmentDocument(templateToSlots(context.engines.items, equipment)),
                      parent) {}

EquipmentEditor::EquipmentEditor(const EditorContext& context, EquipmentDocument* document, QWidget* parent)
    : TemplateEditor(DocumentKind::Equipment, context, document, parent), document_(document),
      profession_(valueLabel(this, QStringLiteral("Profession"))), code_(new QLineEdit(this)) {
    code_->setObjectName(QStringLiteral("Code"));
    code_->setAccessibleName(QStringLiteral("Template code"));
    code_->setReadOnly(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Profession:"), profession_);
    form->addRow(QStringLiteral("Template code:"), code_);

    auto* items = new QGroupBox(QStringLiteral("Equipment"), this);
    auto* grid = new QGridLayout(items);
    for (int slot = 1; slot <= ProgramSlot::Count; ++slot) {
        SlotLabels& labels = slots_[static_cast<std::size_t>(slot)];
        const int row = slot - 1;
        grid->addWidget(new QLabel(programSlotName(slot) + u':', items), row, 0, Qt::AlignTop);
        labels.item = valueLabel(items, QStringLiteral("Slot%1").arg(slot));
        labels.upgrades = valueLabel(items);
        labels.dye = valueLabel(items);
        grid->addWidget(labels.item, row, 1, Qt::AlignTop);
        grid->addWidget(labels.upgrades, row, 2, Qt::AlignTop);
        grid->addWidget(labels.dye, row, 3, Qt::AlignTop);
    }
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(readOnlyNote(this));
    layout->addLayout(form);
    layout->addWidget(items);
    layout->addStretch();

    connect(document_, &EquipmentDocument::slotChanged, this, [this](int slot) {
        showSlot(slot);
        showTemplate();
    });
    connect(document_, &EquipmentDocument::slotsReplaced, this, &EquipmentEditor::refresh);
    refresh();
}

EquipmentEditor::~EquipmentEditor() = default;

QString EquipmentEditor::code() const {
    const Engines& engines = context().engines;
    return equipTemplateCode(slotsToTemplate(engines.items, document_->equipSlots()),
                             engines.settings.oldFormat);
}

void EquipmentEditor::refresh() {
    for (int slot = 1; slot <= ProgramSlot::Count; ++slot)
        showSlot(slot);
    showTemplate();
}

bool EquipmentEditor::saveIntoCharacter(TeamDocument& team, int index, int set) {
    return team.setEquipmentSet(index, set,
                                slotsToTemplate(context().engines.items, document_->equipSlots()));
}

void EquipmentEditor::showSlot(int programSlot) {
    if (programSlot < 1 || programSlot > ProgramSlot::Count)
        return;
    const ItemDatabase& items = context().engines.items;
    const SlotLabels& labels = slots_[static_cast<std::size_t>(programSlot)];
    const QString name = programSlotName(programSlot);
    const std::optional<EquipmentItem> item = slotTemplateItem(document_->equipSlots(), programSlot);
    if (!item) {
        showValue(labels.item, name, QStringLiteral("empty"));
        labels.upgrades->clear();
        labels.upgrades->setAccessibleName(QString());
        labels.dye->clear();
        labels.dye->setAccessibleName(QString());
        return;
    }
    QStringList upgrades;
    for (int i = 0; i < item->modifierCount; ++i)
        upgrades << upgradeName(items, item->modifiers[static_cast<std::size_t>(i)]);
    showValue(labels.item, name, itemFullName(items, *item));
    showValue(labels.upgrades, name + QStringLiteral(" upgrades"),
              upgrades.isEmpty() ? QStringLiteral("none") : upgrades.join(QStringLiteral(", ")));
    showValue(labels.dye, name + QStringLiteral(" dye"),
              DyeColor::name(document_->equipSlot(programSlot).color));
}

void EquipmentEditor::showTemplate() {
    const ItemDatabase& items = context().engines.items;
    const QString profession = templateProfession(items, slotsToTemplate(items, document_->equipSlots()));
    bool isNumber = false;
    const int id = profession.toInt(&isNumber);
    showValue(profession_, QStringLiteral("Profession"),
              isNumber ? professionName(items.professions, id) : QStringLiteral("Mixed professions"));
    code_->setText(code());
}

} // namespace tessel
