#pragma once

#include "engine/teams/character_commands.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tessel {

// "Paste Equipment": which parts of the pasted template to take and whether to
// keep the armour of another profession. OK needs at least one part; the
// choice between keeping and removing that armour counts only when armour is
// pasted and the offer says the professions differ.
class PasteEquipmentDialog : public QDialog {
    Q_OBJECT

public:
    explicit PasteEquipmentDialog(const PasteEquipmentOffer& offer, QWidget* parent = nullptr);
    // Both boxes enabled with three states, the two choices open, no title.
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
    bool professionsDiffer_;
};

// Shows "Paste Equipment" for the offer and waits for it; nothing on Cancel.
std::optional<PasteEquipmentChoice> askPasteEquipment(const PasteEquipmentOffer& offer, QWidget* parent);

} // namespace tessel
