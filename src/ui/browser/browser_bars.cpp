/*
 * Builds the browser's bars. Each is a framed band with a bold title and OK and Cancel buttons,
 * and each subclass places its own fields before those buttons. BrowserBar turns button clicks,
 * Enter and Escape into the accepted and cancelled signals. Subclass constructors create their
 * controls and call addControl in display order; addButton puts extra buttons between OK and
 * Cancel. Every bar is created hidden.
 */
#include "ui/browser/browser_bars.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace tessel {

namespace {

// The field gets no label of its own; where one is shown, the caller links it with setBuddy.
QLineEdit* makeField(QWidget* parent, const QString& objectName, const QString& accessibleName) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setAccessibleName(accessibleName);
    return field;
}

QCheckBox* makeCheck(QWidget* parent, const QString& objectName, const QString& caption, bool checked) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(objectName);
    // Any & mnemonic marker is removed from the accessible name, so "&Copy" is read as "Copy".
    box->setAccessibleName(QString(caption).remove(u'&'));
    box->setChecked(checked);
    return box;
}

} // namespace

BrowserBar::BrowserBar(const QString& objectName, const QString& title, QWidget* parent) : QFrame(parent) {
    setObjectName(objectName);
    setAccessibleName(title);
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    auto* caption = new QLabel(title, this);
    QFont font = caption->font();
    font.setBold(true);
    caption->setFont(font);
    layout->addWidget(caption);
    // The button object names are the same in every bar. Their accessible names carry the title,
    // such as "Save as: OK", to tell them apart.
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("OK"));
    ok_->setAccessibleName(title + QStringLiteral(": OK"));
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("Cancel"));
    cancel_->setAccessibleName(title + QStringLiteral(": Cancel"));
    layout->addWidget(ok_);
    layout->addWidget(cancel_);
    connect(ok_, &QPushButton::clicked, this, &BrowserBar::accepted);
    connect(cancel_, &QPushButton::clicked, this, &BrowserBar::cancelled);
    hide();
}

void BrowserBar::addControl(QWidget* control, int stretch) {
    auto* layout = static_cast<QHBoxLayout*>(this->layout());
    // Inserting at OK's index puts each control after the earlier ones and ahead of the buttons,
    // so controls appear in call order.
    layout->insertWidget(layout->indexOf(ok_), control, stretch);
}

QPushButton* BrowserBar::addButton(const QString& objectName, const QString& caption) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(objectName);
    button->setAccessibleName(accessibleName() + QStringLiteral(": ") + QString(caption).remove(u'&'));
    auto* layout = static_cast<QHBoxLayout*>(this->layout());
    // Inserting at Cancel's index puts an added button between OK and Cancel, giving OK,
    // Import..., Cancel.
    layout->insertWidget(layout->indexOf(cancel_), button);
    return button;
}

void BrowserBar::keyPressEvent(QKeyEvent* event) {
    // Enter in a field of the bar is OK, Escape is Cancel.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // While OK is hidden or disabled, as in MoveBar, Enter does nothing. Enter is consumed
        // either way and never passed on to the frame.
        if (ok_->isVisible() && ok_->isEnabled())
            Q_EMIT accepted();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        // Escape emits cancelled even when the Cancel button is disabled.
        Q_EMIT cancelled();
        return;
    }
    QFrame::keyPressEvent(event);
}

SaveBar::SaveBar(QWidget* parent) : BrowserBar(QStringLiteral("SaveBar"), QStringLiteral("Save as"), parent) {
    auto* nameLabel = new QLabel(QStringLiteral("File name:"), this);
    name_ = makeField(this, QStringLiteral("SaveName"), QStringLiteral("File name"));
    nameLabel->setBuddy(name_);
    content_ = makeField(this, QStringLiteral("SaveContent"), QStringLiteral("Template code"));
    // The template code is shown for reading only. Of the spare width, the name field takes
    // stretch 2 and the code field 3.
    content_->setReadOnly(true);
    copy_ = makeCheck(this, QStringLiteral("SaveCopy"), QStringLiteral("Create copy"), false);
    addControl(nameLabel);
    addControl(name_, 2);
    addControl(content_, 3);
    addControl(copy_);
}

FileNameBar::FileNameBar(QWidget* parent)
    : BrowserBar(QStringLiteral("FileNameBar"), QStringLiteral("Save team build as"), parent) {
    auto* nameLabel = new QLabel(QStringLiteral("File name:"), this);
    name_ = makeField(this, QStringLiteral("FileName"), QStringLiteral("File name"));
    nameLabel->setBuddy(name_);
    copy_ = makeCheck(this, QStringLiteral("FileNameCopy"), QStringLiteral("Create copy"), false);
    addControl(nameLabel);
    addControl(name_, 1);
    addControl(copy_);
}

ImportBar::ImportBar(QWidget* parent)
    : BrowserBar(QStringLiteral("ImportBar"), QStringLiteral("Load team build"), parent) {
    file_ = makeField(this, QStringLiteral("ImportFile"), QStringLiteral("Team build file"));
    // The user cannot type here. The Import... button's click is passed on as importRequested.
    file_->setReadOnly(true);
    assignments_ =
        makeCheck(this, QStringLiteral("ImportAssignments"), QStringLiteral("Save assignments"), false);
    addControl(file_, 1);
    addControl(assignments_);
    import_ = addButton(QStringLiteral("ImportFromFile"), QStringLiteral("Import..."));
    connect(import_, &QPushButton::clicked, this, &ImportBar::importRequested);
}

NewFolderBar::NewFolderBar(QWidget* parent)
    : BrowserBar(QStringLiteral("NewFolderBar"), QStringLiteral("New folder"), parent) {
    auto* nameLabel = new QLabel(QStringLiteral("Folder name:"), this);
    name_ = makeField(this, QStringLiteral("FolderName"), QStringLiteral("Folder name"));
    nameLabel->setBuddy(name_);
    closeAfter_ = makeCheck(this, QStringLiteral("CloseAfterCreating"),
                            QStringLiteral("Close bar after creating"), true);
    addControl(nameLabel);
    addControl(name_, 1);
    addControl(closeAfter_);
}

MoveBar::MoveBar(QWidget* parent) : BrowserBar(QStringLiteral("MoveBar"), QStringLiteral("Move"), parent) {
    auto* text = new QLabel(
        QStringLiteral("The selected files are moved/copied to the next folder you select in the tree view."),
        this);
    text->setWordWrap(true);
    copy_ = makeCheck(this, QStringLiteral("MoveCopy"), QStringLiteral("Copy"), false);
    addControl(text, 1);
    addControl(copy_);
    // With OK hidden, this bar has no accept action: Enter in it does nothing.
    okButton()->hide();
}

TemplateBar::TemplateBar(QWidget* parent)
    : BrowserBar(QStringLiteral("TemplateBar"), QStringLiteral("Copy to team"), parent) {
    auto* slotLabel = new QLabel(QStringLiteral("Character:"), this);
    slot_ = new QSpinBox(this);
    slot_->setObjectName(QStringLiteral("TemplateSlot"));
    slot_->setAccessibleName(QStringLiteral("Character"));
    // The spin box keeps typed values within 1 to 12.
    slot_->setRange(1, 12);
    slotLabel->setBuddy(slot_);
    preview_ = new QLabel(this);
    preview_->setObjectName(QStringLiteral("TemplateSlotPreview"));
    preview_->setAccessibleName(QStringLiteral("Character's skills"));
    preview_->setFixedSize(248, 24);
    addControl(slotLabel);
    addControl(slot_);
    addControl(preview_);
    const char16_t* captions[] = {u"Equipment", u"Set 2", u"Set 3", u"Set 4"};
    for (int i = 0; i < 4; ++i) {
        sets_[i] = new QRadioButton(QString::fromUtf16(captions[i]), this);
        // Object names run TemplateSet1 to TemplateSet4, the same values that equipmentSet
        // returns.
        sets_[i]->setObjectName(QStringLiteral("TemplateSet%1").arg(i + 1));
        sets_[i]->setAccessibleName(QString::fromUtf16(captions[i]));
        addControl(sets_[i]);
    }
    // With Equipment ticked from the start, equipmentSet returns 1 until the user picks another
    // set.
    sets_[0]->setChecked(true);
    // Only the texts change; the buttons still emit accepted and cancelled.
    okButton()->setText(QStringLiteral("Save"));
    okButton()->setAccessibleName(QStringLiteral("Copy to team: Save"));
    cancelButton()->setText(QStringLiteral("Back"));
    cancelButton()->setAccessibleName(QStringLiteral("Copy to team: Back"));
}

int TemplateBar::equipmentSet() const {
    for (int i = 0; i < 4; ++i)
        if (sets_[i]->isChecked())
            return i + 1;
    // This is reached only if no radio button is checked, and it falls back to set 1.
    return 1;
}

void TemplateBar::setSetsEnabled(bool enabled) {
    // Disabling keeps the current tick, so equipmentSet still reports the last chosen set.
    for (QRadioButton* set : sets_)
        set->setEnabled(enabled);
}

} // namespace tessel
