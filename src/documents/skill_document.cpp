/*
 * Holds one skill template and changes it only through undo commands: each public edit copies the
 * template, alters the copy, and pushes a command carrying the whole new template unless it equals
 * the current one. Commands write back through putTemplate, which swaps the template in and
 * compares old with new to emit only the signals for what differs, or the single templateReplaced
 * for a replacement. Attribute rank changes use a mergeable command, so a run of them on one
 * attribute collapses into one undo step.
 */
#include "documents/skill_document.h"

#include "documents/change_value.h"
#include "engine/base/game_ids.h"

#include <QUndoStack>
#include <algorithm>

namespace tessel {

namespace {

// The widest fields a code has: skill ids of 8 + 15 bits, attribute ids of
// 4 + 15 bits, ranks of 4 bits.
constexpr int MaxSkillId = (1 << 23) - 1;
constexpr int MaxAttributeId = (1 << 19) - 1;
constexpr int MaxRank = 15;

// Merge id of the attribute rank steps.
constexpr int RankStepId = 1;

bool isSlot(int slot) {
    return slot >= 0 && slot < SkillTemplate::SlotCount;
}

bool isProfession(int profession) {
    return profession >= 0 && profession <= Profession::Last;
}

// Converts an index that has already been checked into the std::size_t that std::array's subscript
// takes.
std::size_t at(int index) {
    return static_cast<std::size_t>(index);
}

// Compares every array entry, not only the used ones, so it relies on unused entries staying zero,
// as setAttributeRank keeps them.
bool sameAttributes(const SkillTemplate& a, const SkillTemplate& b) {
    return a.attributeCount == b.attributeCount && a.attributes == b.attributes;
}

} // namespace

// Every edit of the template: the whole template before and after (a few
// hundred bytes), so undo gives back exactly what was there.
class SkillDocument::Edit : public ChangeValue<SkillTemplate> {
public:
    // replaced makes putTemplate emit the single templateReplaced signal instead of the per-part
    // signals.
    Edit(SkillDocument* document, const QString& text, const SkillTemplate& next, bool replaced)
        : ChangeValue(text, next), document_(document), replaced_(replaced) {}

protected:
    SkillTemplate currentValue() const override { return document_->template_; }
    // Every write of the template goes through putTemplate, so the signals fire for the command's
    // value whichever way it is applied.
    void setValue(const SkillTemplate& value) override { document_->putTemplate(value, replaced_); }

    SkillDocument* document_;

private:
    bool replaced_;
};

class SkillDocument::RankStep : public Edit {
public:
    RankStep(SkillDocument* document, const SkillTemplate& next, int attributeId)
        : Edit(document, QStringLiteral("Set Attribute Rank"), next, false), attributeId_(attributeId) {}

    int id() const override { return RankStepId; }

    bool mergeWith(const QUndoCommand* other) override {
        // The cast holds because QUndoStack only calls mergeWith for a command with the same id,
        // and RankStep is the class here that returns RankStepId.
        const auto* step = static_cast<const RankStep*>(other);
        // A step on a different attribute starts its own undo step.
        if (step->attributeId_ != attributeId_)
            return false;
        // Steps back to where the first one started leave nothing to undo.
        setObsolete(currentValue() == storedValue());
        return true;
    }

private:
    int attributeId_;
};

SkillDocument::SkillDocument(const SkillTemplate& skillTemplate, QObject* parent)
    : Document(parent), template_(skillTemplate) {}

SkillDocument::~SkillDocument() = default;

bool SkillDocument::setSkill(int slot, int skillId) {
    // skillId 0 empties the slot; the upper bound is the widest id a code can carry.
    if (!isSlot(slot) || skillId < 0 || skillId > MaxSkillId)
        return false;
    SkillTemplate next = template_;
    next.skills[at(slot)] = skillId;
    return pushEdit(skillId == 0 ? QStringLiteral("Clear Skill") : QStringLiteral("Set Skill"), next);
}

bool SkillDocument::clearSlot(int slot) {
    return setSkill(slot, 0);
}

bool SkillDocument::swapSlots(int first, int second) {
    if (!isSlot(first) || !isSlot(second))
        return false;
    SkillTemplate next = template_;
    // Swapping a slot with itself leaves next equal to the template, so pushEdit pushes nothing.
    std::swap(next.skills[at(first)], next.skills[at(second)]);
    return pushEdit(QStringLiteral("Swap Skills"), next);
}

bool SkillDocument::moveSkill(int from, int to) {
    if (!isSlot(from) || !isSlot(to))
        return false;
    // Without this early return, the two assignments below would copy the skill onto itself and
    // then empty the slot, losing it.
    if (from == to)
        return true;
    SkillTemplate next = template_;
    next.skills[at(to)] = next.skills[at(from)];
    next.skills[at(from)] = 0;
    return pushEdit(QStringLiteral("Move Skill"), next);
}

bool SkillDocument::setAttributeRank(int attributeId, int rank) {
    if (attributeId < 0 || attributeId > MaxAttributeId || rank < 0 || rank > MaxRank)
        return false;
    SkillTemplate next = template_;
    // The count is clamped so that a template with an out-of-range count cannot make the range
    // below run past the array.
    const int count = std::clamp(next.attributeCount, 0, SkillTemplate::MaxAttributes);
    const auto begin = next.attributes.begin();
    const auto end = begin + count;
    const auto hasId = [attributeId](const AttributeRank& entry) { return entry.attributeId == attributeId; };
    // Example: entries [A 3, B 5, C 2] with count 3 and rank 0 for B; remove_if closes them up to
    // [A 3, C 2], the freed place is zeroed, and the count becomes 2. An id that is not present
    // leaves next unchanged, so nothing is pushed.
    if (rank == 0) {
        // Entries after the used ones stay zero, as a decoded template has them.
        const auto kept = std::remove_if(begin, end, hasId);
        std::fill(kept, end, AttributeRank{});
        next.attributeCount = static_cast<int>(kept - begin);
    } else if (std::any_of(begin, end, hasId)) {
        // Every entry with that id gets the new rank, in case the id appears more than once.
        for (auto entry = begin; entry != end; ++entry)
            if (hasId(*entry))
                entry->rank = rank;
    } else {
        // A new attribute goes after the used entries; when all places are used, the edit is
        // refused.
        if (count >= SkillTemplate::MaxAttributes)
            return false;
        next.attributes[at(count)] = {attributeId, rank};
        next.attributeCount = count + 1;
    }
    // Checked here because this path pushes RankStep directly instead of going through pushEdit.
    if (next == template_)
        return true;
    // RankStep rather than Edit, so that consecutive calls for the same attribute merge.
    undoStack()->push(new RankStep(this, next, attributeId));
    return true;
}

bool SkillDocument::setProfessions(int primary, int secondary) {
    if (!isProfession(primary) || !isProfession(secondary))
        return false;
    SkillTemplate next = template_;
    next.primary = primary;
    next.secondary = secondary;
    return pushEdit(QStringLiteral("Set Professions"), next);
}

bool SkillDocument::swapProfessions() {
    // With secondary 0 (none), the swap would make the primary none.
    if (template_.secondary == 0)
        return false;
    SkillTemplate next = template_;
    std::swap(next.primary, next.secondary);
    return pushEdit(QStringLiteral("Swap Professions"), next);
}

bool SkillDocument::replaceTemplate(const SkillTemplate& skillTemplate) {
    // Only the attribute count is checked; every other field is taken as given.
    if (skillTemplate.attributeCount < 0 || skillTemplate.attributeCount > SkillTemplate::MaxAttributes)
        return false;
    if (skillTemplate == template_)
        return true;
    // replaced is true, so doing or undoing this emits only templateReplaced.
    undoStack()->push(new Edit(this, QStringLiteral("Replace Template"), skillTemplate, true));
    return true;
}

bool SkillDocument::pushEdit(const QString& text, const SkillTemplate& next) {
    // An unchanged template pushes nothing, which keeps the document from turning modified; the
    // result is true either way because nothing here refuses.
    if (next != template_)
        undoStack()->push(new Edit(this, text, next, false));
    return true;
}

void SkillDocument::putTemplate(const SkillTemplate& next, bool replaced) {
    // std::exchange keeps the old template for the comparisons below.
    const SkillTemplate previous = std::exchange(template_, next);
    if (replaced) {
        Q_EMIT templateReplaced();
        return;
    }
    if (previous.primary != next.primary || previous.secondary != next.secondary)
        Q_EMIT professionsChanged();
    if (!sameAttributes(previous, next))
        Q_EMIT attributesChanged();
    // One slotChanged for each differing slot, in slot order; a swap emits two.
    for (int slot = 0; slot < SkillTemplate::SlotCount; ++slot)
        if (previous.skills[at(slot)] != next.skills[at(slot)])
            Q_EMIT slotChanged(slot);
}

} // namespace tessel
