#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tessel {

// What "Paste Equipment" pastes. Each part is unchecked (don't paste),
// partially checked (update the slots the pasted template fills) or checked
// (also clear the slots it leaves empty).
struct PasteEquipmentChoice {
    Qt::CheckState weapons = Qt::Checked;
    Qt::CheckState armor = Qt::Checked;
    bool removeForeignParts = true; // drop the parts the character's primary profession cannot use
};

// "Paste Equipment": which parts of the pasted template to take and whether to
// keep the armour of another profession. OK needs at least one part.
class PasteEquipmentDialog : public QDialog {
    Q_OBJECT

public:
    explicit PasteEquipmentDialog(const PasteEquipmentChoice& preset, QWidget* parent = nullptr);

    PasteEquipmentChoice choice() const;

    QCheckBox* weaponsBox() const { return weapons_; }
    QCheckBox* armorBox() const { return armor_; }
    QRadioButton* keepAllButton() const { return keepAll_; }
    QRadioButton* removeForeignButton() const { return removeForeign_; }
    QLabel* compatibilityText() const { return compatibilityText_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    void updateStates();

    QCheckBox* weapons_;
    QCheckBox* armor_;
    QLabel* compatibilityText_;
    QRadioButton* keepAll_;
    QRadioButton* removeForeign_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

} // namespace tessel
