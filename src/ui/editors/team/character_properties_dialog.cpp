/*
 * Edits one character of a team document: its name and description, four equipment sets and its
 * assignee. User edits are kept as per-field flags (nameChanged_, setChanged_ and so on) beside a
 * working copy in character_. withChanges lays only the flagged parts over a given character, so
 * Apply writes onto the document's current character and leaves the untouched fields alone.
 * Document signals keep index_ pointing at the same character and refresh the fields. Removing the
 * character or destroying the window closes the dialog with a message. Name and description share
 * one character budget, which characterTextLimits and DescriptionEdit enforce.
 */
#include "ui/editors/team/character_properties_dialog.h"

#include "documents/team_document.h"
#include "engine/base/file_helpers.h"
#include "engine/engines.h"
#include "engine/teams/team_character.h"
#include "ui/browser/equipment_preview.h"
#include "ui/shell/document_window.h"

#include <QClipboard>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace tessel {

namespace {

// Set 1 is the armour/weapon set and sets 2 to 4 are weapon sets. sets_ and setChanged_ are
// indexed by set - 1.
constexpr int SetCount = 4;

const QString ApplyText = QStringLiteral("Character Properties");

// Returns a copy, so pasteSet can compare sets from before and after a paste by value.
std::optional<EquipmentTemplate> equipmentSet(const TeamCharacter& character, int set) {
    const EquipmentTemplate* present = characterEquipmentSet(character, set);
    return present ? std::optional(*present) : std::nullopt;
}

QString setName(int set) {
    return set == 1 ? QStringLiteral("armor/weapon set 1") : QStringLiteral("weapon set %1").arg(set);
}

// Line breaks as the field holds them: one line feed each.
QString withLineFeeds(QString text) {
    // CRLF must go first: "a\r\nb\rc" becomes "a\nb\nc". Doing the lone CR first would turn "\r\n"
    // into two line feeds.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// A multi-line field that holds at most maxLength characters (a line break
// counting one): typing beyond it is refused, a paste or drop is cut.
class DescriptionEdit : public QPlainTextEdit {
public:
    explicit DescriptionEdit(QWidget* parent) : QPlainTextEdit(parent) {}

    void setMaxLength(int maxLength) { maxLength_ = maxLength; }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        const QString text = event->text();
        // Only keys that add text are checked: Return and Enter count as 1, printable text without
        // Ctrl counts its length. Backspace, arrows and shortcuts always pass.
        const bool inserts = lineBreak || (!text.isEmpty() && text.at(0).isPrint() &&
                                           !(event->modifiers() & Qt::ControlModifier));
        // With a budget of 10, 10 characters and nothing selected, room is 0 and typing "x" is
        // dropped. With 3 characters selected, room is 3.
        if (inserts && room() < (lineBreak ? 1 : text.size())) {
            event->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }

    void inputMethodEvent(QInputMethodEvent* event) override {
        // An input-method commit longer than the room is cut to it, and its preedit and attributes
        // are kept.
        if (event->commitString().size() > room()) {
            QInputMethodEvent cut(event->preeditString(), event->attributes());
            cut.setCommitString(event->commitString().left(room()), event->replacementStart(),
                                event->replacementLength());
            QPlainTextEdit::inputMethodEvent(&cut);
            return;
        }
        QPlainTextEdit::inputMethodEvent(event);
    }

    void insertFromMimeData(const QMimeData* source) override {
        // Non-text sources are ignored. Text has its line breaks made single line feeds before it
        // is cut to the room.
        if (!source || !source->hasText())
            return;
        textCursor().insertText(withLineFeeds(source->text()).left(room()));
        ensureCursorVisible();
    }

private:
    // What may still be inserted in place of the selection.
    int room() const {
        const int length = characterTextLength(toPlainText());
        const int selected = static_cast<int>(textCursor().selectedText().size());
        // The selection is subtracted because the insertion replaces it. The max keeps text that
        // is already over the budget at 0 room instead of going negative.
        return std::max(0, maxLength_ - (length - selected));
    }

    // Holds until updateLimits sets the share the name leaves.
    int maxLength_ = MaxCharacterTextLength;
};

QPushButton* makeButton(const QString& text, const QString& accessibleName, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setAccessibleName(accessibleName);
    // Not auto-default, so Return inside the dialog goes to OK, the one default button.
    button->setAutoDefault(false);
    return button;
}

} // namespace

int characterTextLength(const QString& text) {
    // A CRLF pair counts as one character: "ab\r\nc" has size 5 and length 4.
    return static_cast<int>(text.size() - text.count(QStringLiteral("\r\n")));
}

CharacterTextLimits characterTextLimits(const QString& name, const QString& description) {
    const int n = characterTextLength(name);
    const int d = characterTextLength(description);
    // Each field may grow into what the other leaves, but its limit never drops below its own
    // length, so setMaxLength never cuts existing text. Were the limit 100, with name 30 and
    // description 50: name max 50, description max 70, together 80.
    return {std::max(n, MaxCharacterTextLength - d), std::max(d, MaxCharacterTextLength - n), n + d};
}

CharacterPropertiesDialog::CharacterPropertiesDialog(const Engines& engines, MessageService& messages,
                                                     DocumentWindow& team, int index, Page page,
                                                     PasteEquipment paste, QWidget* parent)
    : QDialog(parent), engines_(engines), messages_(messages), window_(&team), document_(team.teamDocument()),
      index_(index), paste_(std::move(paste)) {
    setObjectName(QStringLiteral("CharEditForm"));
    setAccessibleName(QStringLiteral("Character Properties"));

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("Tabs"));
    tabs_->setAccessibleName(QStringLiteral("Character pages"));
    tabs_->addTab(makeNamePage(), QStringLiteral("Name/Comment"));
    tabs_->addTab(makeSetPage(1), QStringLiteral("Armor/Weapon Set 1"));
    for (int set = 2; set <= SetCount; ++set)
        tabs_->addTab(makeSetPage(set), QStringLiteral("Weapon Set %1").arg(set));
    tabs_->addTab(makeAssignmentPage(), QStringLiteral("Assignment"));

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("OKButton"));
    ok_->setAccessibleName(QStringLiteral("OK"));
    ok_->setDefault(true);
    cancel_ = makeButton(QStringLiteral("Cancel"), QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("CancelButton"));
    apply_ = makeButton(QStringLiteral("Apply"), QStringLiteral("Apply"), this);
    apply_->setObjectName(QStringLiteral("ApplyButton"));
    connect(ok_, &QPushButton::clicked, this, [this] {
        // OK applies only pending changes. If Apply fails, the dialog stays open.
        if (apply_->isEnabled() && !apply())
            return;
        accept();
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(apply_, &QPushButton::clicked, this, [this] { apply(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addWidget(apply_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(buttons);

    // An absent document or an index out of range leaves a disabled dialog: gone_ stops apply and
    // markChanged, and no document signal is connected.
    if (!document_ || index_ < 0 || index_ >= document_->count()) {
        // Nothing to edit: the caller asked for a character the team lacks.
        gone_ = true;
        setEnabled(false);
        apply_->setEnabled(false);
        return;
    }
    // The working copy that the pages show and that set edits change.
    character_ = document_->character(index_);
    connect(document_, &TeamDocument::characterChanged, this, [this](int changed) {
        if (changed == index_)
            followCharacter();
    });
    connect(document_, &TeamDocument::characterInserted, this, &CharacterPropertiesDialog::characterInserted);
    connect(document_, &TeamDocument::characterRemoved, this, &CharacterPropertiesDialog::characterRemoved);
    connect(document_, &TeamDocument::characterMoved, this, &CharacterPropertiesDialog::characterMoved);
    // Losing the window closes the dialog with a message instead of keeping a dangling window_.
    connect(&team, &QObject::destroyed, this, [this] { closeBecause(ClosedTeamText); });

    showFields();
    for (int set = 1; set <= SetCount; ++set)
        showSet(set);
    updateCaption();
    // The Page value is the tab index: name page 0, sets 1 to 4, assignment 5.
    tabs_->setCurrentIndex(static_cast<int>(page));
    // A Team Builder window edits one page only: the one the dialog opened on.
    if (team.channelState() == ChannelState::TeamBuilder) {
        for (int i = 0; i < tabs_->count(); ++i)
            tabs_->setTabEnabled(i, i == static_cast<int>(page));
    }
    // Filling raised no change flags, so there is nothing to apply yet.
    apply_->setEnabled(false);
}

CharacterPropertiesDialog::~CharacterPropertiesDialog() = default;

QWidget* CharacterPropertiesDialog::makeNamePage() {
    auto* page = new QWidget(tabs_);
    name_ = new QLineEdit(page);
    name_->setObjectName(QStringLiteral("NameEdit"));
    name_->setAccessibleName(QStringLiteral("Name"));
    // The name ends at the first line break, so it can hold none.
    name_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\\r\\n]*")), name_));
    auto* description = new DescriptionEdit(page);
    description_ = description;
    description_->setObjectName(QStringLiteral("CommentMemo"));
    description_->setAccessibleName(QStringLiteral("Description"));
    description_->setTabChangesFocus(true);
    description_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    counter_ = new QLabel(page);
    counter_->setObjectName(QStringLiteral("Counter"));
    counter_->setAccessibleName(QStringLiteral("Characters used"));

    auto* form = new QFormLayout(page);
    form->addRow(QStringLiteral("&Name:"), name_);
    form->addRow(QStringLiteral("&Description:"), description_);
    form->addRow(QString(), counter_);

    // Limits follow every text change, even while filling, so the budgets match loaded text. Only
    // user edits (filling_ false) set the field's flag and enable Apply.
    const auto edited = [this](bool& changed) {
        updateLimits();
        if (filling_)
            return;
        changed = true;
        markChanged();
    };
    connect(name_, &QLineEdit::textChanged, this, [this, edited] { edited(nameChanged_); });
    connect(description_, &QPlainTextEdit::textChanged, this,
            [this, edited] { edited(descriptionChanged_); });
    return page;
}

QWidget* CharacterPropertiesDialog::makeSetPage(int set) {
    auto* page = new QWidget(tabs_);
    // Each set page owns slot set - 1, which showSet, pasteSet and the accessors look up.
    SetPage& widgets = sets_[static_cast<std::size_t>(set - 1)];
    const QString name = setName(set);
    widgets.preview = new EquipmentPreview(engines_, page);
    widgets.absent = new QLabel(QStringLiteral("There is no equipment assigned here."), page);
    widgets.absent->setAccessibleName(QStringLiteral("No equipment in %1").arg(name));
    widgets.absent->setAlignment(Qt::AlignCenter);
    widgets.message = new QLabel(page);
    widgets.message->setAccessibleName(QStringLiteral("Paste message"));
    widgets.message->hide();
    auto* note =
        new QLabel(QStringLiteral("You will find more feature in the character's context menu."), page);
    note->setAccessibleName(QStringLiteral("Note"));
    widgets.copy = makeButton(QStringLiteral("Copy"), QStringLiteral("Copy %1").arg(name), page);
    widgets.paste = makeButton(QStringLiteral("Paste"), QStringLiteral("Paste %1").arg(name), page);
    widgets.remove = makeButton(QStringLiteral("Delete"), QStringLiteral("Delete %1").arg(name), page);
    connect(widgets.copy, &QPushButton::clicked, this, [this, set] { copySet(set); });
    connect(widgets.paste, &QPushButton::clicked, this, [this, set] { pasteSet(set); });
    connect(widgets.remove, &QPushButton::clicked, this, [this, set] { deleteSet(set); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(note, 1);
    buttons->addWidget(widgets.copy);
    buttons->addWidget(widgets.paste);
    buttons->addWidget(widgets.remove);
    auto* layout = new QVBoxLayout(page);
    // One of the two shows, filling the page above the buttons.
    layout->addWidget(widgets.preview, 1, Qt::AlignTop);
    layout->addWidget(widgets.absent, 1);
    layout->addWidget(widgets.message);
    layout->addLayout(buttons);
    return page;
}

QWidget* CharacterPropertiesDialog::makeAssignmentPage() {
    auto* page = new QWidget(tabs_);
    assignee_ = new QLineEdit(page);
    assignee_->setObjectName(QStringLiteral("UserName"));
    assignee_->setAccessibleName(QStringLiteral("Assignee"));
    assignee_->setMaxLength(MaxAssigneeLength);
    connect(assignee_, &QLineEdit::textChanged, this, [this] {
        if (filling_)
            return;
        assigneeChanged_ = true;
        markChanged();
    });
    // The users of the window's channel will join the field here.
    auto* form = new QFormLayout(page);
    form->addRow(QStringLiteral("Name (&max. 20 characters):"), assignee_);
    return page;
}

EquipmentPreview* CharacterPropertiesDialog::preview(int set) const {
    // These accessors return nullptr for a set outside 1 to SetCount.
    return set >= 1 && set <= SetCount ? sets_[static_cast<std::size_t>(set - 1)].preview : nullptr;
}
QLabel* CharacterPropertiesDialog::absentLabel(int set) const {
    return set >= 1 && set <= SetCount ? sets_[static_cast<std::size_t>(set - 1)].absent : nullptr;
}
QLabel* CharacterPropertiesDialog::pasteMessage(int set) const {
    return set >= 1 && set <= SetCount ? sets_[static_cast<std::size_t>(set - 1)].message : nullptr;
}
QPushButton* CharacterPropertiesDialog::copyButton(int set) const {
    return set >= 1 && set <= SetCount ? sets_[static_cast<std::size_t>(set - 1)].copy : nullptr;
}
QPushButton* CharacterPropertiesDialog::pasteButton(int set) const {
    return set >= 1 && set <= SetCount ? sets_[static_cast<std::size_t>(set - 1)].paste : nullptr;
}
QPushButton* CharacterPropertiesDialog::deleteButton(int set) const {
    return set >= 1 && set <= SetCount ? sets_[static_cast<std::size_t>(set - 1)].remove : nullptr;
}

TeamCharacter CharacterPropertiesDialog::withChanges(TeamCharacter character) const {
    // Name and description go through one setCharacterText call, so a change to one keeps the
    // other from the given character.
    if (nameChanged_ || descriptionChanged_)
        setCharacterText(character, nameChanged_ ? name_->text() : characterName(character),
                         descriptionChanged_ ? description_->toPlainText() : characterDescription(character));
    for (int set = 1; set <= SetCount; ++set) {
        // Changed sets come from the working copy, not from the character passed in.
        if (setChanged_[static_cast<std::size_t>(set - 1)])
            setCharacterEquipmentSet(character, set, equipmentSet(character_, set));
    }
    if (assigneeChanged_)
        setCharacterAssignee(character, assignee_->text());
    return character;
}

TeamCharacter CharacterPropertiesDialog::shownCharacter() const {
    // What the pages show, unapplied edits included.
    return withChanges(character_);
}

bool CharacterPropertiesDialog::apply() {
    // Refuses after closing, or when the index no longer fits the document.
    if (gone_ || !window_ || !document_ || index_ < 0 || index_ >= document_->count())
        return false;
    // Built on the document's current character, so changes others made to unflagged fields
    // survive.
    const TeamCharacter next = withChanges(document_->character(index_));
    // If the window refuses, the flags and Apply stay as they were, so the user can try again.
    if (!window_->applyCharacterChange(index_, next, ApplyText))
        return false;
    nameChanged_ = descriptionChanged_ = assigneeChanged_ = false;
    setChanged_.fill(false);
    apply_->setEnabled(false);
    // In a channel the team may show the change only when the channel answers;
    // until then the dialog shows what it sent.
    character_ = next;
    return true;
}

void CharacterPropertiesDialog::followCharacter() {
    if (gone_ || !document_)
        return;
    // Called for changes to this character. Pending edits are laid over the new document state, so
    // unapplied set edits remain.
    character_ = withChanges(document_->character(index_));
    showFields();
    for (int set = 1; set <= SetCount; ++set)
        showSet(set);
    updateCaption();
}

void CharacterPropertiesDialog::showFields() {
    // filling_ keeps the textChanged handlers from flagging these changes as the user's.
    filling_ = true;
    // Only a field that differs is set again, so the cursor stays put.
    const QString name = characterName(character_);
    const QString description = withLineFeeds(characterDescription(character_));
    // A field the user changed keeps the user's text.
    if (!nameChanged_ && name_->text() != name)
        name_->setText(name);
    if (!descriptionChanged_ && description_->toPlainText() != description)
        description_->setPlainText(description);
    if (!assigneeChanged_ && assignee_->text() != characterAssignee(character_))
        assignee_->setText(characterAssignee(character_));
    filling_ = false;
    updateLimits();
}

void CharacterPropertiesDialog::showSet(int set) {
    SetPage& widgets = sets_[static_cast<std::size_t>(set - 1)];
    const std::optional<EquipmentTemplate> equipment = equipmentSet(character_, set);
    if (equipment) {
        // A weapon set is seen with the armour of the main equipment, when there is one.
        widgets.preview->showTemplate(set > 1 && character_.hasEquipment
                                          ? mergeWeaponSet(engines_.items, character_.equipment, *equipment)
                                          : *equipment);
    } else {
        widgets.preview->clear();
    }
    // Paste stays enabled. Copy and Delete need equipment.
    widgets.preview->setVisible(equipment.has_value());
    widgets.absent->setVisible(!equipment);
    widgets.copy->setEnabled(equipment.has_value());
    widgets.remove->setEnabled(equipment.has_value());
}

void CharacterPropertiesDialog::updateCaption() {
    if (!document_)
        return;
    setWindowTitle(QStringLiteral("Character Properties - ") +
                   characterTitle(engines_.items, document_->team(), index_ + 1, true));
}

void CharacterPropertiesDialog::updateLimits() {
    const QString description = description_->toPlainText();
    const CharacterTextLimits limits = characterTextLimits(name_->text(), description);
    name_->setMaxLength(limits.nameMax);
    // description_ is only ever assigned the DescriptionEdit made in makeNamePage.
    static_cast<DescriptionEdit*>(description_)->setMaxLength(limits.descriptionMax);
    counter_->setText(
        QStringLiteral("Together: %1/%2 characters").arg(limits.together).arg(MaxCharacterTextLength));
}

void CharacterPropertiesDialog::markChanged() {
    if (!gone_)
        apply_->setEnabled(true);
}

void CharacterPropertiesDialog::copySet(int set) {
    const std::optional<QString> code =
        characterEquipmentCode(engines_.items, shownCharacter(), set, engines_.settings.alwaysCopyArmor,
                               messages_, engines_.settings.oldFormat);
    if (code)
        QGuiApplication::clipboard()->setText(*code);
}

void CharacterPropertiesDialog::pasteSet(int set) {
    QLabel* message = sets_[static_cast<std::size_t>(set - 1)].message;
    EquipmentTemplate pasted;
    // The clipboard text is trimmed and its link name stripped before decoding. A failure shows
    // the message on this set's page.
    if (!decodeEquipTemplate(stripLinkName(QGuiApplication::clipboard()->text().trimmed()), pasted)) {
        message->setText(NoEquipmentCodeText);
        message->show();
        return;
    }
    message->hide();
    // With no paste callback, a valid code does nothing.
    if (!paste_)
        return;
    // Kept to find every set the callback changed.
    const TeamCharacter before = character_;
    if (!paste_(character_, set, pasted))
        return;
    // The paste may fill other sets too (armour into the main equipment):
    // each set it changed counts as the user's change.
    for (int other = 1; other <= SetCount; ++other) {
        if (equipmentSet(before, other) != equipmentSet(character_, other)) {
            setChanged_[static_cast<std::size_t>(other - 1)] = true;
            showSet(other);
        }
    }
    markChanged();
}

void CharacterPropertiesDialog::deleteSet(int set) {
    // The deletion changes only the working copy. It reaches the document on Apply.
    setCharacterEquipmentSet(character_, set, std::nullopt);
    setChanged_[static_cast<std::size_t>(set - 1)] = true;
    sets_[static_cast<std::size_t>(set - 1)].message->hide();
    showSet(set);
    markChanged();
}

void CharacterPropertiesDialog::characterInserted(int index) {
    // An insertion at or before this character pushes it down: editing 2, an insert at 2 makes it
    // 3.
    if (index <= index_) {
        ++index_;
        updateCaption();
    }
}

void CharacterPropertiesDialog::characterRemoved(int index) {
    // Removing this character closes the dialog. A removal before it moves it up one.
    if (index == index_) {
        closeBecause(CharacterRemovedText);
    } else if (index < index_) {
        --index_;
        updateCaption();
    }
}

void CharacterPropertiesDialog::characterMoved(int from, int to) {
    // The others close up behind the moved character and make room before it.
    if (from == index_)
        index_ = to;
    else if (from < index_ && to >= index_)
        --index_;
    else if (from > index_ && to <= index_)
        ++index_;
    else
        return;
    updateCaption();
}

void CharacterPropertiesDialog::closeBecause(const QString& message) {
    // Runs once: gone_ blocks a second close, for example window destruction after a removal.
    if (gone_)
        return;
    gone_ = true;
    apply_->setEnabled(false);
    // No more document signals can reach the dialog while the message box waits.
    if (document_)
        disconnect(document_, nullptr, this, nullptr);
    messages_.showMessageBox(message, windowTitle());
    reject();
}

} // namespace tessel
