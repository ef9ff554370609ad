#pragma once

#include "engine/teams/team.h"

#include <QDialog>
#include <QPointer>
#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace tessel {

struct Engines;
class DocumentWindow;
class EquipmentPreview;
class MessageService;
class TeamDocument;

// The name and the description of a character together hold at most this
// many characters, each line break of the description counting one.
inline constexpr int MaxCharacterTextLength = 250;

// The length of the text with each line break (CR LF, a lone LF or CR) counted
// as one character.
int characterTextLength(const QString& text);

// What the name and description fields may hold: each field's maximum in its
// own characters (a line break counting one) and the total the counter shows.
// A field never gets a maximum below what it already holds, so a character
// over the limit (from a file) opens whole and can only shrink.
struct CharacterTextLimits {
    int nameMax = 0;
    int descriptionMax = 0;
    int together = 0;
};
CharacterTextLimits characterTextLimits(const QString& name, const QString& description);

inline const QString CharacterRemovedText = QStringLiteral("This character has been removed from the team.");
inline const QString ClosedTeamText = QStringLiteral("The team of this character has been closed.");
inline const QString NoEquipmentCodeText = QStringLiteral("The clipboard holds no equipment code.");

// The properties of one character of a team window: name and description, the
// main equipment and weapon sets 2 to 4, and the assignee, on six pages.
//
// The dialog keeps what the user changed apart from the character: Apply puts
// only those fields onto the character as the team holds it at that moment and
// hands it to the window's applyCharacterChange (one undo step, or one change
// sent to a channel). Meanwhile the dialog follows its character: fields the
// user has not touched show what the team holds, the index follows moves, and
// when the character is removed (or its window closes) the dialog closes
// without applying anything.
class CharacterPropertiesDialog : public QDialog {
    Q_OBJECT

public:
    enum class Page { NameComment, Equipment, WeaponSet2, WeaponSet3, WeaponSet4, Assignment };

    // Merges a pasted equipment template into set 1 to 4 of the character (the
    // program asks the "Paste Equipment" question); true when it changed it.
    using PasteEquipment =
        std::function<bool(TeamCharacter& character, int set, const EquipmentTemplate& pasted)>;

    // index: the character, 0 to the team's count − 1.
    CharacterPropertiesDialog(const Engines& engines, MessageService& messages, DocumentWindow& team,
                              int index, Page page, PasteEquipment paste, QWidget* parent = nullptr);
    ~CharacterPropertiesDialog() override;

    // The character's index in the team now.
    int index() const { return index_; }
    // The character as the dialog shows it: the team's, with the user's changes.
    TeamCharacter shownCharacter() const;

    // Applies the user's changes, if any; false when there is no character to
    // apply them to or the team window refused them.
    bool apply();

    QTabWidget* tabs() const { return tabs_; }
    QLineEdit* nameField() const { return name_; }
    QPlainTextEdit* descriptionField() const { return description_; }
    QLabel* counterLabel() const { return counter_; }
    QLineEdit* assigneeField() const { return assignee_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* applyButton() const { return apply_; }
    // Set 1 (main equipment) to 4.
    EquipmentPreview* preview(int set) const;
    QLabel* absentLabel(int set) const;
    QLabel* pasteMessage(int set) const;
    QPushButton* copyButton(int set) const;
    QPushButton* pasteButton(int set) const;
    QPushButton* deleteButton(int set) const;

private:
    // The widgets of one equipment page.
    struct SetPage {
        EquipmentPreview* preview = nullptr;
        QLabel* absent = nullptr;
        QLabel* message = nullptr;
        QPushButton* copy = nullptr;
        QPushButton* paste = nullptr;
        QPushButton* remove = nullptr;
    };

    QWidget* makeNamePage();
    QWidget* makeSetPage(int set);
    QWidget* makeAssignmentPage();

    // The character with the user's changes put onto it.
    TeamCharacter withChanges(TeamCharacter character) const;
    // The team changed the character: fields the user has not touched follow.
    void followCharacter();
    void showFields();
    void showSet(int set);
    void updateCaption();
    void updateLimits();
    void markChanged();

    void copySet(int set);
    void pasteSet(int set);
    void deleteSet(int set);

    void characterInserted(int index);
    void characterRemoved(int index);
    void characterMoved(int from, int to);
    // The character or its window is gone: say so and close, applying nothing.
    void closeBecause(const QString& message);

    const Engines& engines_;
    MessageService& messages_;
    QPointer<DocumentWindow> window_;
    QPointer<TeamDocument> document_;
    int index_;
    PasteEquipment paste_;

    // The character as the team held it when last seen, with the equipment
    // sets the user pasted or deleted.
    TeamCharacter character_;
    bool nameChanged_ = false;
    bool descriptionChanged_ = false;
    bool assigneeChanged_ = false;
    std::array<bool, 4> setChanged_{};
    // While the dialog fills its own fields, their change is not the user's.
    bool filling_ = false;
    bool gone_ = false;

    QTabWidget* tabs_ = nullptr;
    QLineEdit* name_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
    QLabel* counter_ = nullptr;
    std::array<SetPage, 4> sets_{};
    QLineEdit* assignee_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* apply_ = nullptr;
};

} // namespace tessel
