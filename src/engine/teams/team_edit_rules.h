#pragma once

// The rules of the team build editor: which skill cell a point of a bar picture
// hits, what dragging a skill does to the rows, what the mouse wheel does to an
// attribute, the attribute ribbon of a row, and copying the build of another
// team. The editor only calls them and applies what they return.

#include "engine/teams/team.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tessel {

class AttributeTable;
class SkillEngine;
class SkillTable;
struct ItemDatabase;
struct SkillDescriptionLists;

// Drops entries of rank 0, of attributes the character cannot raise (the
// professions given by their keys, empty for none), and all but one entry of an
// attribute listed twice (the first place, the last rank).
void cleanAttributes(SkillTemplate& bar, const AttributeTable& attributes, const QString& primaryKey,
                     const QString& secondaryKey);
// The same for the bar's own professions.
void cleanAttributes(const ItemDatabase& items, SkillTemplate& bar);

// A skill cell of the team's bar pictures: 0-based row (character) and position.
struct SkillCell {
    int row;
    int position;

    bool operator==(const SkillCell&) const = default;
};

// 64 × 64 icons, 2 px apart across and 4 px apart down.
inline constexpr int CellWidth = 66, CellHeight = 68;

// The cell at a point of the bar picture, or none between cells (x mod 66 ==
// 65, y mod 68 > 64) or outside rows 0..rowCount − 1 and positions 0..7.
std::optional<SkillCell> skillCellAt(QPoint point, int rowCount);
// The icon's rectangle: x 66·p to 66·p + 63, y 68·r to 68·r + 63.
QRect skillCellRect(SkillCell cell);

// Where a dragged skill comes from: a cell of a row, or (row −1) the skill list.
struct DragSource {
    int row = -1;
    int position = -1;
    int skillId = 0;
};

// A character to put in place of the one in that row (0-based).
struct CharacterChange {
    int row;
    TeamCharacter character;
};

// A drop on a cell. From a row without Ctrl, or from the same row, the skills
// of the two cells swap; with Ctrl from another row the target takes a copy and
// the source keeps its skill; from the list the cell takes the skill. Nothing
// for a cell or source outside the team, or a drop on its own cell.
std::vector<CharacterChange> dropSkill(const Team& team, DragSource source, SkillCell target, bool ctrl);
// A drop off the bar: a skill dragged from a row without Ctrl leaves its cell;
// with Ctrl or from the list nothing happens.
std::vector<CharacterChange> dropSkillOffBar(const Team& team, DragSource source, bool ctrl);

// The modifier keys held while turning the mouse wheel over a skill cell.
enum class WheelModifier { None, Ctrl, Shift, ShiftCtrl, Alt };

struct WheelEngines {
    const SkillEngine& skills;
    const SkillDescriptionLists& lists;
    const AttributeTable& attributes;
    const ItemDatabase& items;
};

// One wheel notch (step +1 up, −1 down) over a skill of the character's bar.
// None: the rank of the skill's attribute; Ctrl: the rank of the primary
// profession's primary attribute; Shift (with or without Ctrl): the bonus of
// that attribute, 0 to 7. A rank moves within 0 to 12; with overscroll a notch
// down at rank 0 lowers the bonus and a notch up at rank 12 raises it. Alt: the
// rank of the skill's attribute jumps to the next rank, up or down, at which the
// skill's description reads differently (down: the lowest rank giving that
// text). The attribute must be one the character can raise. The character
// after the step, or none when nothing changes.
std::optional<TeamCharacter> wheelAttribute(const WheelEngines& engines, const TeamCharacter& character,
                                            int skillId, WheelModifier modifier, int step, bool overscroll);

// The attribute ribbon of a row: "Name: rank+bonus, ... [points/200]".
struct AttributeRibbon {
    QString text;
    QStringList entries; // "Name: rank+bonus", in the text's order
    int points = 0;
    bool overBudget = false;
};

// The attributes (ids 0 to 50) the row's character can raise with a rank or
// bonus above 0, at most 9: the primary attribute first, then the primary
// profession's others, then the secondary's, each by rank, highest first (equal
// ones in id order). points is the sum of the ranks' point costs. An empty
// ribbon for a row outside the team.
AttributeRibbon attributeRibbon(const ItemDatabase& items, const AttributeTable& attributes, const Team& team,
                                int row);

// Whether the skill belongs to a profession (above 0) that is neither of the
// bar's professions: the game refuses such a bar.
bool isForeignSkill(const SkillTable& skills, const SkillTemplate& bar, int skillId);
bool hasForeignSkills(const SkillTable& skills, const SkillTemplate& bar);
// The bar with its foreign skills' slots emptied.
SkillTemplate withoutForeignSkills(const SkillTable& skills, SkillTemplate bar);

// The target after copying the source's characters: the source's count (4 to
// 12) and characters, fresh characters beyond the source's own count. With
// keepAssignments a character within the target's old count keeps its assignee
// behind the source character's bonus block.
Team copyBuild(const Team& target, const Team& source, bool keepAssignments);

} // namespace tessel
