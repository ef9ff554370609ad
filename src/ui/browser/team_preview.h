#pragma once

#include "engine/teams/team.h"
#include "ui/browser/preview_pictures.h"

#include <QWidget>
#include <array>
#include <optional>

namespace tessel {

struct Engines;
class SkillHover;
class TeamPreviewCharacter;

// The browser's preview of a team build: one row a character, in columns of
// four, each row the small pictures of the two professions and the eight skill
// pictures at 24 × 24. The preview is as wide as its columns. Each character is
// a child widget named "Character 2: Monk/Elementalist, <skill names>" (a named
// one "Character 2: <name> (Monk/Elementalist), ..."); the skill under the mouse
// goes to the SkillHover.
class TeamPreview : public QWidget {
    Q_OBJECT

public:
    static constexpr int ColumnWidth = 234;
    static constexpr int RowHeight = 28;
    static constexpr int CharactersPerColumn = 4;

    TeamPreview(const Engines& engines, SkillHover& hover, QWidget* parent = nullptr);
    ~TeamPreview() override;

    void showTeam(const Team& team);
    void clear();
    // Draws the shown team again with fresh pictures and names, after the
    // skill database or the display settings changed.
    void refresh();

    // The width of a preview of this many characters (at least one column).
    static int widthFor(int characters);

Q_SIGNALS:
    // The right button went down on a skill: the browser opens the skill link menu.
    void skillMenuRequested(int skillId, const QPoint& globalPos);
    // The mouse entered a skill (skillId and where), or left it (0): the place
    // for a skill information popup.
    void skillHovered(int skillId, const QPoint& globalPos);

private:
    friend class TeamPreviewCharacter;

    void setWidthFor(int characters);

    const Engines& engines_;
    PreviewPictures pictures_;
    std::optional<Team> shown_;
    std::array<TeamPreviewCharacter*, Team::MaxCharacters> characters_{};
};

} // namespace tessel
