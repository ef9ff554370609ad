#pragma once

#include "ui/editors/template_editor.h"

#include <array>

class QLabel;
class QLineEdit;

namespace tessel {

class EquipmentDocument;
struct EquipmentTemplate;

// An equipment template shown read-only: the profession its parts belong to
// and the seven slots with their items, upgrades and dyes, over an
// EquipmentDocument, which holds the decoded template in editing form
// (templateToSlots). The code is made from the slots (slotsToTemplate).
class EquipmentEditor : public TemplateEditor {
    Q_OBJECT

public:
    EquipmentEditor(const EditorContext& context, const EquipmentTemplate& equipment,
                    QWidget* parent = nullptr);
    ~EquipmentEditor() override;

    EquipmentDocument& document() { return *document_; }
    const EquipmentDocument& document() const { return *document_; }

    QString code() const override;
    void refresh() override;

protected:
    // The slots, in code form, become set link.set of the character
    // (TeamDocument::setEquipmentSet).
    bool saveIntoCharacter(TeamDocument& team, int index, int set) override;

private:
    struct SlotLabels {
        QLabel* item = nullptr;
        QLabel* upgrades = nullptr;
        QLabel* dye = nullptr;
    };

    EquipmentEditor(const EditorContext& context, EquipmentDocument* document, QWidget* parent);

    void showSlot(int programSlot);
    void showTemplate(); // the profession and the code

    EquipmentDocument* document_;
    QLabel* profession_;
    std::array<SlotLabels, 8> slots_{}; // 1 to 7
    QLineEdit* code_;
};

} // namespace tessel
