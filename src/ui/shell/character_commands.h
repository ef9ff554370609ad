#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <functional>
#include <optional>

class QMenu;

namespace tessel {

struct Engines;
struct TeamCharacter;
class DocumentWindow;
class MainWindow;
class MessageService;
enum class MessageResult;
class TeamEditor;
class TemplateBrowser;

// The character menu and the profession menu of a team window: every command
// on one character (properties, assignments, swapping, moving, copying,
// deleting, opening its templates in linked editors, copying, pasting, saving
// and deleting its codes and parts) and on its professions. A team window asks
// for a menu on one of its characters; that character stays the current one
// until the next menu. Each change is computed on a copy of the character and
// goes through the window's applyCharacterChange.
class CharacterCommands : public QObject {
    Q_OBJECT

public:
    CharacterCommands(MainWindow& form, TemplateBrowser& browser, Engines& engines, MessageService& messages);
    ~CharacterCommands() override;

    // The menus at the global position for character index (0-based) of the
    // team window; the profession menu edits the primary (which 0) or the
    // secondary (1) profession.
    void showCharacterMenu(TeamEditor& team, int index, const QPoint& globalPos);
    void showProfessionMenu(TeamEditor& team, int index, int which, const QPoint& globalPos);

    // The character the commands act on, and for the profession menu which
    // profession; the menus set it, tests too. The commands' items follow it.
    void setCurrent(TeamEditor* team, int index, int which = 0);
    TeamEditor* currentTeam() const { return team_.data(); }
    int currentIndex() const { return index_; }

private:
    void wire();
    void updateCharacterItems();
    void updateProfessionItems();
    // The current character, when the window and the character are still there.
    std::optional<TeamCharacter> character() const;
    void apply(const TeamCharacter& character, const QString& text);
    void changeCharacter(const QString& text, const std::function<void(TeamCharacter&)>& change);

    void clearAllAssignments();
    void selectAnother(int mode);
    void copyCode(int set, bool chatLink);
    std::optional<QString> codeOf(int set);
    void pasteSkillCode();
    void pasteEquipmentCode(int set);
    void openFromFile();
    void saveCodeToFile(int set);
    void chooseProfession(int profession);
    void swapProfessions();
    void status(const QString& text);
    // The question before a change of the primary profession breaks the equipment.
    std::function<MessageResult(const QString&)> professionQuestion();

    MainWindow& form_;
    TemplateBrowser& browser_;
    Engines& engines_;
    MessageService& messages_;
    QPointer<TeamEditor> team_;
    int index_ = -1;
    int which_ = 0;
};

} // namespace tessel
