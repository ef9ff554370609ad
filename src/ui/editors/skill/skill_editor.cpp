#include "ui/editors/skill/skill_editor.h"

#include "documents/skill_document.h"
#include "documents/team_document.h"
#include "engine/engines.h"
#include "ui/editors/editor_texts.h"
#include "ui/editors/view_labels.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tessel {

SkillEditor::SkillEditor(const EditorContext& context, const SkillTemplate& skillTemplate, QWidget* parent)
    : SkillEditor(context, new SkillDocument(skillTemplate), parent) {}

SkillEditor::SkillEditor(const EditorContext& context, SkillDocument* document, QWidget* parent)
    : TemplateEditor(DocumentKind::Skill, context, document, parent), document_(document),
      professions_(valueLabel(this, QStringLiteral("Professions"))),
      attributes_(valueLabel(this, QStringLiteral("Attributes"))), code_(new QLineEdit(this)) {
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Professions:"), professions_);
    form->addRow(QStringLiteral("Attributes:"), attributes_);

    auto* bar = new QGroupBox(QStringLiteral("Skills"), this);
    auto* barLayout = new QFormLayout(bar);
    for (int slot = 0; slot < SkillTemplate::SlotCount; ++slot) {
        QLabel*& label = slots_[static_cast<std::size_t>(slot)];
        label = valueLabel(bar, QStringLiteral("Skill%1").arg(slot + 1));
        barLayout->addRow(QStringLiteral("%1.").arg(slot + 1), label);
    }

    code_->setObjectName(QStringLiteral("Code"));
    code_->setAccessibleName(QStringLiteral("Template code"));
    code_->setReadOnly(true);
    form->addRow(QStringLiteral("Template code:"), code_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(readOnlyNote(this));
    layout->addLayout(form);
    layout->addWidget(bar);
    layout->addStretch();

    connect(document_, &SkillDocument::slotChanged, this, [this](int slot) {
        showSlot(slot);
        showCode();
    });
    connect(document_, &SkillDocument::attributesChanged, this, [this] {
        showAttributes();
        showCode();
    });
    connect(document_, &SkillDocument::professionsChanged, this, [this] {
        showProfessions();
        showCode();
    });
    connect(document_, &SkillDocument::templateReplaced, this, &SkillEditor::refresh);
    refresh();
}

SkillEditor::~SkillEditor() = default;

QString SkillEditor::code() const {
    return skillTemplateCode(document_->skillTemplate(), context().engines.settings.oldFormat);
}

void SkillEditor::refresh() {
    showProfessions();
    showAttributes();
    for (int slot = 0; slot < SkillTemplate::SlotCount; ++slot)
        showSlot(slot);
    showCode();
}

bool SkillEditor::saveIntoCharacter(TeamDocument& team, int index, int /*set*/) {
    return team.setSkillTemplate(index, document_->skillTemplate());
}

void SkillEditor::showProfessions() {
    const SkillTemplate& shown = document_->skillTemplate();
    showValue(professions_, QStringLiteral("Professions"),
              professionsText(context().engines.items.professions, shown.primary, shown.secondary));
}

void SkillEditor::showAttributes() {
    const SkillTemplate& shown = document_->skillTemplate();
    QStringList ranks;
    for (int i = 0; i < shown.attributeCount && i < SkillTemplate::MaxAttributes; ++i) {
        const AttributeRank& entry = shown.attributes[static_cast<std::size_t>(i)];
        ranks << QStringLiteral("%1 %2")
                     .arg(attributeName(context().engines.base.attributes, entry.attributeId))
                     .arg(entry.rank);
    }
    showValue(attributes_, QStringLiteral("Attributes"),
              ranks.isEmpty() ? QStringLiteral("none") : ranks.join(QStringLiteral(", ")));
}

void SkillEditor::showSlot(int slot) {
    if (slot < 0 || slot >= SkillTemplate::SlotCount)
        return;
    const int id = document_->skillTemplate().skills[static_cast<std::size_t>(slot)];
    const QString name = skillName(context().engines.skills.skills(), id);
    showValue(slots_[static_cast<std::size_t>(slot)], QStringLiteral("Skill %1").arg(slot + 1),
              name.isEmpty() ? QStringLiteral("empty") : name);
}

void SkillEditor::showCode() {
    code_->setText(code());
}

} // namespace tessel
