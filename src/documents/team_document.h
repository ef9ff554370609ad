#pragma once

#include "documents/document.h"
#include "engine/teams/team.h"

#include <optional>

namespace tessel {

// An open team build. Characters are numbered 0 to count − 1.
//
// replaceCharacter is the one command that changes a character: every other
// character edit (name, description, assignee, skill template, equipment, swap,
// copy) is made of it. characterChanged fires for each character it puts in
// place, whether the edit is done, undone or redone, so whatever has to follow
// a character (the editor's row, a channel that shares the team) listens there
// and never needs to know which edit it was.
//
// A team read from a code may hold 1 to 12 characters; an edited team keeps at
// least 4 (removeCharacter) and at most 12 (insertCharacter). Every method
// pushes one undoable command and returns true, or returns false with nothing
// pushed when the edit is refused: an index outside the team, a limit, a value
// the team cannot hold. An edit that changes nothing returns true and pushes
// nothing.
class TeamDocument : public Document {
    Q_OBJECT

public:
    static constexpr int MinEditedCount = 4;

    // Characters after the team's count are not kept.
    explicit TeamDocument(const Team& team = {}, QObject* parent = nullptr);
    ~TeamDocument() override;

    const Team& team() const { return team_; }
    int count() const { return team_.count; }
    // Index 0 to count − 1.
    const TeamCharacter& character(int index) const {
        return team_.characters[static_cast<std::size_t>(index)];
    }

    bool canInsertCharacter() const { return team_.count < Team::MaxCharacters; }
    bool canRemoveCharacter() const { return team_.count > MinEditedCount; }

    // Puts the character in place of character index; text names the edit in
    // the undo history. Refused for a skill template with more than fifteen
    // attributes or an equipment template with more than seven items.
    //
    // A step (mergeKey above 0) that directly follows a step of the same
    // character with the same key joins it into one undo step, as the notches
    // of one turn of the mouse wheel over one attribute do; steps back to where
    // the first one started leave nothing to undo.
    bool replaceCharacter(int index, const TeamCharacter& character,
                          const QString& text = QStringLiteral("Change Character"), int mergeKey = 0);

    // Refused for a name with a line break (the line feed ends the name).
    bool setName(int index, const QString& name);
    bool setDescription(int index, const QString& description);
    // The first 20 characters are kept, after the bonus block.
    bool setAssignee(int index, const QString& assignee);
    bool setSkillTemplate(int index, const SkillTemplate& skillTemplate);
    // Set 1 is the main equipment, 2 to 4 the weapon sets; nothing removes it.
    bool setEquipmentSet(int index, int set, const std::optional<EquipmentTemplate>& equipment);
    bool swapCharacters(int first, int second);
    // Character from, all of it, over character to.
    bool copyCharacter(int from, int to);

    // Index 0 to count; a fresh character unless one is given.
    bool insertCharacter(int index, const TeamCharacter& character = {});
    bool appendCharacter(const TeamCharacter& character = {});
    bool removeCharacter(int index);
    // The others close up behind it and make room before it, as in a list.
    bool moveCharacter(int from, int to);

Q_SIGNALS:
    void characterChanged(int index);
    void characterInserted(int index);
    void characterRemoved(int index);
    void characterMoved(int from, int to);
    void countChanged(int count);

private:
    class ReplaceCharacter;
    class InsertCharacter;
    class RemoveCharacter;
    class MoveCharacter;

    bool isIndex(int index) const { return index >= 0 && index < team_.count; }
    TeamCharacter& at(int index) { return team_.characters[static_cast<std::size_t>(index)]; }

    void putCharacter(int index, const TeamCharacter& character);
    void insertAt(int index, const TeamCharacter& character);
    TeamCharacter takeAt(int index);
    void moveAt(int from, int to);

    Team team_;
};

} // namespace tessel
