/*
 * Keeps a team of characters in a fixed array with a count, and changes it only through undo
 * commands pushed on the document's stack. Character edits build a full new character from the
 * current one and funnel into replaceCharacter, whose command writes it back through putCharacter.
 * Insert, remove and move have their own commands, which call insertAt, takeAt and moveAt. Those
 * four private helpers are the only writers of the array here and emit the matching signals.
 * Places past the count are kept as fresh characters, which the constructor sets up and takeAt
 * restores.
 */
#include "documents/team_document.h"

#include "documents/change_value.h"
#include "engine/teams/team_character.h"

#include <QUndoStack>
#include <algorithm>

namespace tessel {

namespace {

// Rejects a character whose skill template attribute count lies outside 0 to MaxAttributes, or
// whose main equipment or any of the three weapon sets lists more than MaxItems items.
bool fitsTemplates(const TeamCharacter& character) {
    const int attributes = character.skillTemplate.attributeCount;
    if (attributes < 0 || attributes > SkillTemplate::MaxAttributes)
        return false;
    for (const EquipmentTemplate* equipment :
         {&character.equipment, &character.weaponSet2, &character.weaponSet3, &character.weaponSet4})
        if (equipment->itemCount > EquipmentTemplate::MaxItems)
            return false;
    return true;
}

} // namespace

class TeamDocument::ReplaceCharacter : public ChangeValue<TeamCharacter> {
public:
    ReplaceCharacter(TeamDocument* document, int index, const TeamCharacter& character, const QString& text,
                     QUndoCommand* parent = nullptr, int mergeKey = 0)
        : ChangeValue(text, character, parent), document_(document), index_(index), mergeKey_(mergeKey) {}

    // An id of -1 tells QUndoStack never to merge; every keyed step shares StepId, and mergeWith
    // then tells them apart by index and key.
    int id() const override { return mergeKey_ > 0 ? StepId : -1; }

    bool mergeWith(const QUndoCommand* other) override {
        const auto* step = static_cast<const ReplaceCharacter*>(other);
        if (step->index_ != index_ || step->mergeKey_ != mergeKey_)
            return false;
        // When the merged steps end where the first one began, the command is marked obsolete and
        // QUndoStack drops it.
        setObsolete(currentValue() == storedValue());
        return true;
    }

protected:
    // The index is fixed at construction; because undo runs in reverse order, the team has the
    // same layout again whenever this command runs.
    TeamCharacter currentValue() const override { return document_->at(index_); }
    void setValue(const TeamCharacter& value) override { document_->putCharacter(index_, value); }

private:
    static constexpr int StepId = 0x7e55;

    TeamDocument* document_;
    int index_;
    int mergeKey_;
};

class TeamDocument::InsertCharacter : public QUndoCommand {
public:
    InsertCharacter(TeamDocument* document, int index, const TeamCharacter& character)
        : QUndoCommand(QStringLiteral("Add Character")), document_(document), index_(index),
          character_(character) {}

    // Inserts a copy each time, so a redo after an undo puts back the same character.
    void redo() override { document_->insertAt(index_, character_); }
    void undo() override { document_->takeAt(index_); }

private:
    TeamDocument* document_;
    int index_;
    TeamCharacter character_;
};

class TeamDocument::RemoveCharacter : public QUndoCommand {
public:
    RemoveCharacter(TeamDocument* document, int index)
        : QUndoCommand(QStringLiteral("Remove Character")), document_(document), index_(index) {}

    // QUndoStack runs redo on push, so character_ holds the removed character before any undo
    // needs it.
    void redo() override { character_ = document_->takeAt(index_); }
    void undo() override { document_->insertAt(index_, character_); }

private:
    TeamDocument* document_;
    int index_;
    TeamCharacter character_;
};

class TeamDocument::MoveCharacter : public QUndoCommand {
public:
    MoveCharacter(TeamDocument* document, int from, int to)
        : QUndoCommand(QStringLiteral("Move Character")), document_(document), from_(from), to_(to) {}

    void redo() override { document_->moveAt(from_, to_); }
    // Undo swaps the arguments: moving the character from to back to from restores the order.
    void undo() override { document_->moveAt(to_, from_); }

private:
    TeamDocument* document_;
    int from_;
    int to_;
};

TeamDocument::TeamDocument(const Team& team, QObject* parent) : Document(parent), team_(team) {
    // The count is clamped so that every index below it lies inside the array.
    team_.count = std::clamp(team_.count, 0, Team::MaxCharacters);
    // Unused places hold fresh characters, so that removing and inserting
    // again gives back the same team.
    std::fill(team_.characters.begin() + team_.count, team_.characters.end(), TeamCharacter{});
}

TeamDocument::~TeamDocument() = default;

bool TeamDocument::replaceCharacter(int index, const TeamCharacter& character, const QString& text,
                                    int mergeKey) {
    if (!isIndex(index) || !fitsTemplates(character))
        return false;
    // An equal character pushes nothing, so the edit leaves the document unmodified.
    if (character != at(index))
        undoStack()->push(new ReplaceCharacter(this, index, character, text, nullptr, mergeKey));
    return true;
}

bool TeamDocument::setName(int index, const QString& name) {
    // Both line feed and carriage return are refused.
    if (!isIndex(index) || name.contains(u'\n') || name.contains(u'\r'))
        return false;
    TeamCharacter next = at(index);
    // setCharacterText writes name and description together, so the current description is read
    // back and passed along unchanged.
    setCharacterText(next, name, characterDescription(next));
    return replaceCharacter(index, next, QStringLiteral("Rename Character"));
}

bool TeamDocument::setDescription(int index, const QString& description) {
    if (!isIndex(index))
        return false;
    TeamCharacter next = at(index);
    // The current name is read back and passed along, so only the description changes.
    setCharacterText(next, characterName(next), description);
    return replaceCharacter(index, next, QStringLiteral("Change Description"));
}

bool TeamDocument::setAssignee(int index, const QString& assignee) {
    if (!isIndex(index))
        return false;
    TeamCharacter next = at(index);
    setCharacterAssignee(next, assignee);
    return replaceCharacter(index, next, QStringLiteral("Assign Character"));
}

bool TeamDocument::setSkillTemplate(int index, const SkillTemplate& skillTemplate) {
    if (!isIndex(index))
        return false;
    TeamCharacter next = at(index);
    next.skillTemplate = skillTemplate;
    return replaceCharacter(index, next, QStringLiteral("Change Skill Template"));
}

bool TeamDocument::setEquipmentSet(int index, int set, const std::optional<EquipmentTemplate>& equipment) {
    if (!isIndex(index))
        return false;
    TeamCharacter next = at(index);
    // When setCharacterEquipmentSet refuses the set or the equipment, nothing is pushed.
    if (!setCharacterEquipmentSet(next, set, equipment))
        return false;
    return replaceCharacter(index, next, QStringLiteral("Change Equipment"));
}

bool TeamDocument::swapCharacters(int first, int second) {
    if (!isIndex(first) || !isIndex(second))
        return false;
    // Equal characters would swap to the same team, so nothing is pushed.
    if (at(first) == at(second))
        return true;
    // Two replacements as one undo step.
    auto* swap = new QUndoCommand(QStringLiteral("Swap Characters"));
    // Both children copy their character now, before either runs, so the second still gets the
    // first character's original value. The children have mergeKey 0 and are done in order and
    // undone in reverse as one step.
    new ReplaceCharacter(this, first, at(second), swap->text(), swap);
    new ReplaceCharacter(this, second, at(first), swap->text(), swap);
    undoStack()->push(swap);
    return true;
}

bool TeamDocument::copyCharacter(int from, int to) {
    if (!isIndex(from))
        return false;
    // Index to is checked by replaceCharacter; copying a character onto itself gives an equal
    // character and pushes nothing.
    return replaceCharacter(to, at(from), QStringLiteral("Copy Character"));
}

bool TeamDocument::insertCharacter(int index, const TeamCharacter& character) {
    // index may equal count, which appends.
    if (index < 0 || index > team_.count || !canInsertCharacter() || !fitsTemplates(character))
        return false;
    undoStack()->push(new InsertCharacter(this, index, character));
    return true;
}

bool TeamDocument::appendCharacter(const TeamCharacter& character) {
    return insertCharacter(team_.count, character);
}

bool TeamDocument::removeCharacter(int index) {
    // canRemoveCharacter keeps at least MinEditedCount characters, so a team read with that many
    // or fewer cannot shrink.
    if (!isIndex(index) || !canRemoveCharacter())
        return false;
    undoStack()->push(new RemoveCharacter(this, index));
    return true;
}

bool TeamDocument::moveCharacter(int from, int to) {
    if (!isIndex(from) || !isIndex(to))
        return false;
    if (from != to)
        undoStack()->push(new MoveCharacter(this, from, to));
    return true;
}

void TeamDocument::putCharacter(int index, const TeamCharacter& character) {
    // The single place where a character is replaced, so characterChanged fires on each do, undo
    // and redo of ReplaceCharacter.
    at(index) = character;
    Q_EMIT characterChanged(index);
}

void TeamDocument::insertAt(int index, const TeamCharacter& character) {
    const auto begin = team_.characters.begin();
    // Shifts the characters from index onward up by one place. There is room because
    // insertCharacter checks canInsertCharacter, and undoing a removal refills a place that the
    // removal freed. Example: with count 5, inserting at 1 moves places 1 to 4 into 2 to 5.
    std::move_backward(begin + index, begin + team_.count, begin + team_.count + 1);
    at(index) = character;
    ++team_.count;
    Q_EMIT characterInserted(index);
    Q_EMIT countChanged(team_.count);
}

TeamCharacter TeamDocument::takeAt(int index) {
    const auto begin = team_.characters.begin();
    TeamCharacter taken = std::move(at(index));
    std::move(begin + index + 1, begin + team_.count, begin + index);
    --team_.count;
    // The freed last place is reset to a fresh character, so places past the count stay fresh as
    // the constructor left them.
    at(team_.count) = TeamCharacter{};
    Q_EMIT characterRemoved(index);
    Q_EMIT countChanged(team_.count);
    return taken;
}

void TeamDocument::moveAt(int from, int to) {
    const auto begin = team_.characters.begin();
    // Example with [A, B, C, D]: from 0 to 2 rotates A to the end of places 0 to 2, giving [B, C,
    // A, D]; from 2 to 0 rotates C to the front, giving [C, A, B, D].
    if (from < to)
        std::rotate(begin + from, begin + from + 1, begin + to + 1);
    else
        std::rotate(begin + to, begin + from, begin + from + 1);
    Q_EMIT characterMoved(from, to);
}

} // namespace tessel
