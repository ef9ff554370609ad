#pragma once

#include "documents/document.h"
#include "engine/skills/skill_template.h"

namespace tessel {

// An open skill template. Slots are numbered 0 to 7 as in the template's skill
// array. Every method pushes one undoable command and returns true, or returns
// false with nothing pushed when the edit is refused: a slot outside 0 to 7, or
// a value no code can carry. An edit that changes nothing returns true and
// pushes nothing, so it does not make the document modified.
//
// The rules of a template (attribute points, which attributes a profession may
// raise, duplicate or elite skills) are the engine's; the editor asks them first
// and the document applies what it is given.
class SkillDocument : public Document {
    Q_OBJECT

public:
    explicit SkillDocument(const SkillTemplate& skillTemplate = {}, QObject* parent = nullptr);
    ~SkillDocument() override;

    const SkillTemplate& skillTemplate() const { return template_; }

    // Puts a skill id (0 for none) into the slot.
    bool setSkill(int slot, int skillId);
    bool clearSlot(int slot);
    bool swapSlots(int first, int second);
    // The skill goes to the target slot, replacing what was there, and its
    // former slot becomes empty.
    bool moveSkill(int from, int to);

    // The rank (0 to 15) of an attribute: an attribute not yet in the template
    // is added after the others, rank 0 removes it (every entry of that id), a
    // rank of one already present is changed where it stands. Refused when a
    // sixteenth attribute would be needed. Consecutive calls for the same
    // attribute are one undo step (a spin box's clicks undo at once); a save in
    // between starts a new step.
    bool setAttributeRank(int attributeId, int rank);

    // Professions 0 (none) to 10. Attributes stay as they are.
    bool setProfessions(int primary, int secondary);
    // Refused when there is no secondary profession to become the primary.
    bool swapProfessions();

    // Paste, or a template loaded into the open document. Refused when its
    // attribute count lies outside 0 to 15.
    bool replaceTemplate(const SkillTemplate& skillTemplate);

Q_SIGNALS:
    void slotChanged(int slot);
    void attributesChanged();
    void professionsChanged();
    // Anything may have changed (replaceTemplate, done or undone).
    void templateReplaced();

private:
    class Edit;
    class RankStep;

    bool pushEdit(const QString& text, const SkillTemplate& next);
    void putTemplate(const SkillTemplate& next, bool replaced);

    SkillTemplate template_;
};

} // namespace tessel
