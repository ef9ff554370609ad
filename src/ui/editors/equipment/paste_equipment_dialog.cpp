/*
 * Asks which parts of a pasted equipment template to apply and returns the answer as a
 * PasteEquipmentChoice. The constructor builds two check boxes, for weapons and armour, from the
 * offer's per-box settings. It also builds the compatibility radio buttons, preset from
 * removeForeignParts. updateStates runs once at the end of the constructor and again whenever
 * either box changes. It decides which controls are enabled and whether Enter presses OK or
 * Cancel. askPasteEquipment runs the dialog modally and returns a choice only when the dialog was
 * accepted.
 */
#include "ui/editors/equipment/paste_equipment_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tessel {

namespace {

// Each box takes its tristate mode, its starting state and whether it is enabled from the offer,
// so a disabled box still shows its preset.
QCheckBox* makeBox(const QString& text, const PasteEquipmentBox& offer, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setTristate(offer.tristate);
    box->setCheckState(offer.preset);
    box->setEnabled(offer.enabled);
    box->setAccessibleName(text);
    return box;
}

// Only the two presets and the removal flag come from the choice. Title, professionsDiffer and
// each box's enabled and tristate settings keep PasteEquipmentOffer's defaults.
PasteEquipmentOffer offerOf(const PasteEquipmentChoice& preset) {
    PasteEquipmentOffer offer;
    offer.weapons.preset = preset.weapons;
    offer.armor.preset = preset.armor;
    offer.removeForeignParts = preset.removeForeignParts;
    return offer;
}

QLabel* makeText(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

PasteEquipmentDialog::PasteEquipmentDialog(const PasteEquipmentChoice& preset, QWidget* parent)
    : PasteEquipmentDialog(offerOf(preset), parent) {}

PasteEquipmentDialog::PasteEquipmentDialog(const PasteEquipmentOffer& offer, QWidget* parent)
    : QDialog(parent), professionsDiffer_(offer.professionsDiffer) {
    setObjectName(QStringLiteral("PasteEquipmentDialog"));
    QString caption = QStringLiteral("Paste Equipment");
    // A non-empty title is appended in brackets, for example "Paste Equipment (Warrior)".
    if (!offer.title.isEmpty())
        caption += QStringLiteral(" (") + offer.title + u')';
    setWindowTitle(caption);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeText(QStringLiteral("You are going to paste equipment from your clipboard. In most "
                                              "cases, you will only want to click enter."),
                               this));

    auto* what = new QGroupBox(QStringLiteral("What do you want to paste"), this);
    auto* whatLayout = new QVBoxLayout(what);
    weapons_ = makeBox(QStringLiteral("Weapons for this set"), offer.weapons, what);
    weapons_->setObjectName(QStringLiteral("WeaponsBox"));
    armor_ = makeBox(QStringLiteral("Armor for all sets"), offer.armor, what);
    armor_->setObjectName(QStringLiteral("ArmorBox"));
    whatLayout->addWidget(weapons_);
    whatLayout->addWidget(armor_);
    whatLayout->addWidget(
        makeText(QStringLiteral("Following options exists (the two last ones refer to empty "
                                "slots in the pasted template)"),
                 what));
    // The legend: one disabled box in each state.
    auto* legend = new QHBoxLayout;
    const std::pair<Qt::CheckState, QString> states[] = {
        {Qt::Unchecked, QStringLiteral("= don't paste")},
        {Qt::PartiallyChecked, QStringLiteral("= update if included")},
        {Qt::Checked, QStringLiteral("= clear unupdated items")},
    };
    for (const auto& [state, text] : states) {
        QCheckBox* box = makeBox(text, {false, true, state}, what);
        legend->addWidget(box);
    }
    whatLayout->addLayout(legend);
    layout->addWidget(what);

    auto* compatibility = new QGroupBox(QStringLiteral("Armor compatbility"), this);
    auto* compatibilityLayout = new QVBoxLayout(compatibility);
    compatibilityText_ = makeText(
        QStringLiteral(
            "If the profession of the template you are pasting is different from the target "
            "character's, you may select if you want to remove the parts of the template that are not "
            "available for the character's primary profession. If you don't delete them, a character "
            "of that profession will not be able to use the template."),
        compatibility);
    keepAll_ = new QRadioButton(QStringLiteral("Keep all parts"), compatibility);
    keepAll_->setObjectName(QStringLiteral("KeepAllButton"));
    keepAll_->setAccessibleName(keepAll_->text());
    removeForeign_ = new QRadioButton(QStringLiteral("Remove profession-specific parts"), compatibility);
    removeForeign_->setObjectName(QStringLiteral("RemoveForeignButton"));
    removeForeign_->setAccessibleName(removeForeign_->text());
    (offer.removeForeignParts ? removeForeign_ : keepAll_)->setChecked(true);
    compatibilityLayout->addWidget(compatibilityText_);
    compatibilityLayout->addWidget(keepAll_);
    compatibilityLayout->addWidget(removeForeign_);
    layout->addWidget(compatibility);

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("OkButton"));
    ok_->setAccessibleName(ok_->text());
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("CancelButton"));
    cancel_->setAccessibleName(cancel_->text());
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);

    connect(weapons_, &QCheckBox::stateChanged, this, &PasteEquipmentDialog::updateStates);
    connect(armor_, &QCheckBox::stateChanged, this, &PasteEquipmentDialog::updateStates);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    updateStates();
}

void PasteEquipmentDialog::updateStates() {
    // Partially checked counts as pasting, just like fully checked.
    const bool anything = weapons_->checkState() != Qt::Unchecked || armor_->checkState() != Qt::Unchecked;
    ok_->setEnabled(anything);
    // With nothing to paste, OK is disabled and Cancel becomes the default button, so Enter closes
    // the dialog without accepting.
    ok_->setDefault(anything);
    cancel_->setDefault(!anything);
    // The compatibility section is used only when the professions differ and some armour is
    // pasted. Weapons alone never enable it.
    const bool compatibility = professionsDiffer_ && armor_->checkState() != Qt::Unchecked;
    compatibilityText_->setEnabled(compatibility);
    keepAll_->setEnabled(compatibility);
    removeForeign_->setEnabled(compatibility);
}

PasteEquipmentChoice PasteEquipmentDialog::choice() const {
    // The removal flag is read even while its radio buttons are disabled. It then still holds the
    // preset, or the user's last pick before the buttons were disabled.
    return {weapons_->checkState(), armor_->checkState(), removeForeign_->isChecked()};
}

std::optional<PasteEquipmentChoice> askPasteEquipment(const PasteEquipmentOffer& offer, QWidget* parent) {
    PasteEquipmentDialog dialog(offer, parent);
    // Cancel, Escape or closing the window all give nullopt. Only OK, which needs at least one box
    // not unchecked, returns a choice.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

} // namespace tessel
