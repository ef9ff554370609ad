#pragma once

#include "engine/equipment/equipment_template.h"
#include "engine/skills/skill_template.h"
#include "engine/teams/team.h"
#include "ui/browser/preview_pictures.h"
#include "ui/shell/document_window.h"

#include <QDialog>
#include <array>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace tessel {

struct Engines;
class DocumentHost;
class TemplateBrowser;
class CopyTeamPicture;

// What "Copy to Team Build" copies: the browser's previewed skill template,
// equipment template or team build. Which one it is sets the dialog's mode.
using CopySource = std::variant<SkillTemplate, EquipmentTemplate, Team>;

// The browser's preview as a source, by the root its folder lies in; none when
// nothing valid is previewed.
std::optional<CopySource> copySourceOf(const TemplateBrowser& browser);

// One ticked box: a character (0-based) and what goes into it: 0 the skill
// template, 1 the equipment (armour and weapon set 1), 2 to 4 a weapon set.
struct CopyTarget {
    int character = 0;
    int set = 0;

    bool operator==(const CopyTarget&) const = default;
};

// What OK copies into the chosen team window.
struct CopySelection {
    CopySource source;
    // Skill and equipment sources only; a team source goes in whole.
    std::vector<CopyTarget> targets;
};

// How a template goes into a character; each returns true when the character
// changed. They may ask the user questions, so they run before anything is
// written.
struct CopyMerges {
    std::function<bool(TeamCharacter&, const SkillTemplate&)> putSkills;
    std::function<bool(TeamCharacter&, int set, const EquipmentTemplate&)> putEquipment;
};

// Writes the selection into the team window as one undo step, every character
// through applyCharacterChange. A team source first asks for its character
// count (kept within 4 to 12, as the import bar does), then writes each
// character that differs, never beyond the count the window has afterwards (a
// team that cannot grow keeps its count). A skill or equipment source puts the
// template into each target with the merges and writes the characters they
// changed. Returns how many characters were written.
int applyCopyToTeam(DocumentWindow& team, const CopySelection& selection, const CopyMerges& merges);

// "Copy to Team Build": the open team windows on the left, the chosen one's
// characters in the middle and, in skill and equipment mode, a column of
// boxes per set beside them. In equipment mode a box whose set the character
// already has starts grey (partially checked) and goes between grey and
// ticked; only a ticked box overwrites the set. OK writes through
// applyCopyToTeam.
class CopyToTeamDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int RowHeight = 28;
    static constexpr int SkillSize = 24;
    static constexpr int SkillStep = 26;

    CopyToTeamDialog(const Engines& engines, DocumentHost& host, CopySource source, CopyMerges merges,
                     QWidget* parent = nullptr);
    ~CopyToTeamDialog() override;

    // The columns of boxes: one in skill mode, four in equipment mode, none in
    // team mode.
    int columnCount() const { return columns_; }
    // The box of a character (0-based) in a column; null outside the columns.
    QCheckBox* box(int character, int column) const;
    // The caption over a column ("S", "A", "S2", ...); its hint names the set.
    QLabel* columnHeader(int column) const;
    QListWidget* windowList() const { return windows_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* refreshButton() const { return refresh_; }
    CopyTeamPicture* picture() const { return picture_; }

    // The chosen team window; none while nothing is chosen or after it closed.
    DocumentWindow* chosenWindow() const;
    // The source with the ticked boxes (fully ticked ones only).
    CopySelection selection() const;

    void accept() override;

private:
    void choose();
    void showChosen(bool resetBoxes);

    DocumentHost& host_;
    CopySource source_;
    CopyMerges merges_;
    int columns_ = 0;
    QListWidget* windows_ = nullptr;
    QLabel* contentLabel_ = nullptr;
    CopyTeamPicture* picture_ = nullptr;
    QPushButton* refresh_ = nullptr;
    QPushButton* ok_ = nullptr;
    std::array<QLabel*, 4> headers_{};
    std::array<std::array<QCheckBox*, 4>, Team::MaxCharacters> boxes_{};
};

// The chosen window's characters, one row each, their skills at 24 × 24.
class CopyTeamPicture : public QWidget {
    Q_OBJECT

public:
    CopyTeamPicture(const Engines& engines, QWidget* parent = nullptr);

    void showTeam(const std::optional<Team>& team);
    // Draws the team again with fresh pictures.
    void refresh();
    const std::optional<Team>& shownTeam() const { return team_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PreviewPictures pictures_;
    std::optional<Team> team_;
};

} // namespace tessel
