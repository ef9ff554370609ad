#include "ui/editors/team/team_editor.h"

#include "documents/team_document.h"
#include "engine/engines.h"
#include "engine/teams/team_character.h"
#include "engine/teams/team_file_format.h"
#include "engine/teams/tesl_code.h"
#include "engine/teams/text_exports.h"
#include "ui/editors/document_save.h"
#include "ui/editors/editor_texts.h"
#include "ui/editors/view_labels.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tessel {

namespace {

enum Column { NameColumn, ProfessionsColumn, AttributesColumn, SkillsColumn, AssigneeColumn, ColumnCount };

QPushButton* checkableButton(const QString& text, const QString& objectName, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    button->setCheckable(true);
    return button;
}

} // namespace

TeamEditor::TeamEditor(const EditorContext& context, const Team& team, QWidget* parent)
    : DocumentWindow(DocumentKind::Team, parent), context_(context), document_(new TeamDocument(team, this)),
      table_(new QTableWidget(this)),
      saveAssignments_(
          checkableButton(QStringLiteral("Save assignments"), QStringLiteral("SaveAssignments"), this)),
      showAttributes_(
          checkableButton(QStringLiteral("Show attributes"), QStringLiteral("ShowAttributes"), this)) {
    saveAssignments_->setChecked(true);

    table_->setObjectName(QStringLiteral("Characters"));
    table_->setAccessibleName(QStringLiteral("Characters"));
    table_->setColumnCount(ColumnCount);
    table_->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Professions"),
                                       QStringLiteral("Attributes"), QStringLiteral("Skills"),
                                       QStringLiteral("Assignee")});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setWordWrap(true);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->setColumnHidden(AttributesColumn, true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(saveAssignments_);
    buttons->addWidget(showAttributes_);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(readOnlyNote(this));
    layout->addLayout(buttons);
    layout->addWidget(table_, 1);

    connect(showAttributes_, &QAbstractButton::toggled, this,
            [this](bool show) { table_->setColumnHidden(AttributesColumn, !show); });
    connect(document_, &Document::modifiedChanged, this, &DocumentWindow::setModified);
    // Every change of a character or of the order comes through these.
    connect(document_, &TeamDocument::characterChanged, this, &TeamEditor::fillTable);
    connect(document_, &TeamDocument::countChanged, this, &TeamEditor::fillTable);
    connect(document_, &TeamDocument::characterMoved, this, &TeamEditor::fillTable);
    fillTable();
}

TeamEditor::~TeamEditor() = default;

bool TeamEditor::saveAssignments() const {
    return saveAssignments_->isChecked();
}

void TeamEditor::setSaveAssignments(bool save) {
    saveAssignments_->setChecked(save);
}

bool TeamEditor::showAttributes() const {
    return showAttributes_->isChecked();
}

void TeamEditor::setShowAttributes(bool show) {
    showAttributes_->setChecked(show);
}

Result<QString> TeamEditor::teslCodeText() const {
    const std::optional<QStringList> lines =
        encodeTeslCode(document_->team(), context_.messages, context_.engines.settings.oldFormat);
    if (!lines)
        return Failure(QStringLiteral("The team holds a field that a TESL code cannot carry."));
    return lines->join(QStringLiteral("\r\n"));
}

SaveOutcome TeamEditor::save() {
    return saveDocumentFile(*this, *document_, context_.messages,
                            [this](const QString& path) { return exportTo(path); });
}

Result<void> TeamEditor::exportTo(const QString& path) const {
    return saveTeamFile(path, document_->team(), saveAssignments(), teamEngines());
}

void TeamEditor::markSaved() {
    document_->markSaved();
}

QUndoStack* TeamEditor::undoStack() {
    return document_->undoStack();
}

void TeamEditor::refresh() {
    fillTable();
}

TeamEngines TeamEditor::teamEngines() const {
    Engines& engines = context_.engines;
    return TeamEngines{engines.skills, engines.items, engines.base.attributes, context_.messages,
                       engines.settings.oldFormat};
}

void TeamEditor::fillTable() {
    const Engines& engines = context_.engines;
    const int count = document_->count();
    table_->setRowCount(count);
    for (int row = 0; row < count; ++row) {
        const TeamCharacter& character = document_->character(row);
        const SkillTemplate& skills = character.skillTemplate;
        QStringList skillNames;
        for (const int id : skills.skills) {
            const QString name = skillName(engines.skills.skills(), id);
            skillNames << (name.isEmpty() ? QStringLiteral("(empty)") : name);
        }
        const QString name = characterName(character);
        const QString texts[ColumnCount] = {
            name.isEmpty() ? UnnamedCharacterName : name,
            professionsText(engines.items.professions, skills.primary, skills.secondary),
            attributeListText(skills, engines.base.attributes),
            skillNames.join(QStringLiteral(", ")),
            characterAssignee(character),
        };
        for (int column = 0; column < ColumnCount; ++column) {
            auto* item = new QTableWidgetItem(texts[column]);
            item->setData(Qt::AccessibleTextRole, texts[column]);
            table_->setItem(row, column, item);
        }
    }
}

} // namespace tessel
