#pragma once

#include "engine/equipment/equipment_edit_rules.h"
#include "ui/editors/equipment/colour_menu.h"
#include "ui/editors/equipment/item_picker_dialog.h"
#include "ui/editors/template_editor.h"

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QToolButton;

namespace tessel {

class EquipmentDocument;
class VitalsBar;
struct EquipmentTemplate;

// The equipment template editor: seven rows (weapon, off-hand, five armour
// pieces) with their "in use" boxes, the panel of the selected slot (picture,
// dye, stats, the three upgrade lines, the wiki page of its skin), and the
// status strip with health, energy, their regeneration and the attribute
// bonuses, and the profession whose armour arts and runes the pickers offer.
// Items and upgrades are chosen in the picker; every change is an edit of the
// EquipmentDocument, and the rules are engine functions
// (equipment_edit_rules.h).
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

    // The selected slot, 1 to 7.
    int currentSlot() const { return current_; }
    void selectSlot(int programSlot);
    // The profession whose armour the pickers offer (0 none).
    int profession() const { return profession_; }
    void setProfession(int profession);

    // What the rows, the panel and the strip show, for tests and screen readers.
    QWidget* rowWidget(int programSlot) const;
    QCheckBox* inUseBox(int programSlot) const;
    QToolButton* itemButton() const { return itemButton_; }
    QToolButton* upgradeButton(UpgradeLine line) const;
    QToolButton* dyeButton() const { return dyeButton_; }
    QLabel* statsLabel() const { return stats_; }
    QLabel* bonusesLabel() const { return bonuses_; }
    const StatusStrip& status() const { return status_; }
    VitalsBar* healthBar() const { return health_; }
    VitalsBar* energyBar() const { return energy_; }

    // The pickers: choosing an item or an upgrade for the current slot. The
    // picker itself can be replaced (tests).
    using Picker = std::function<PickerResult(const PickerRequest&, const std::vector<PickerEntry>&)>;
    void setPicker(Picker picker) { picker_ = std::move(picker); }
    void chooseItem();
    void chooseUpgrade(UpgradeLine line);
    // A dye of the colour menu (2 to 9) for the scope: this slot, the
    // weapons, the armour, everything.
    void dyeSlots(int colour, DyeScope scope);

protected:
    bool putIntoCharacter(TeamCharacter& character, int set) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        QWidget* frame = nullptr;
        QToolButton* icon = nullptr;
        QLabel* info = nullptr;
        QCheckBox* inUse = nullptr;
    };

    EquipmentEditor(const EditorContext& context, EquipmentDocument* document, QWidget* parent);

    QWidget* makeRows();
    QWidget* makePanel();
    QWidget* makeStatus();
    void showRow(int programSlot);
    void showPanel();
    void showStatus();
    void setInUse(int programSlot, bool inUse);
    // Puts the changed slots into the document as one undo step.
    void applySlots(const EquipSlots& next, const QString& text);
    void openDyeMenu(const QPoint& globalPos);
    void openWikiPage();
    QPixmap itemPicture(int itemId, int size) const;
    QPixmap upgradePicture(int upgradeId) const;

    EquipmentDocument* document_;
    int current_ = 1;
    int profession_ = 0;
    std::array<Row, 8> rows_{}; // 1 to 7
    QWidget* panel_ = nullptr;
    QLabel* panelTitle_ = nullptr;
    QToolButton* itemButton_ = nullptr;
    QToolButton* dyeButton_ = nullptr;
    QLabel* stats_ = nullptr;
    QToolButton* wiki_ = nullptr;
    QCheckBox* panelInUse_ = nullptr;
    std::array<QToolButton*, 3> upgrades_{};
    QComboBox* professionCombo_ = nullptr;
    VitalsBar* health_ = nullptr;
    VitalsBar* energy_ = nullptr;
    QLabel* bonuses_ = nullptr;
    StatusStrip status_;
    Picker picker_;
};

} // namespace tessel
