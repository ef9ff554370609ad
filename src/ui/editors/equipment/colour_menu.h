#pragma once

#include <QMenu>
#include <cstdint>
#include <vector>

namespace tessel {

// What a dye chosen in the colour menu colours in the equipment editor: the
// item the menu was opened on, every weapon, every armour piece, or all.
enum class DyeScope : std::uint8_t { OnlyThis = 0, Weapon = 1, Armour = 2, Everything = 3 };

// The colour menu the equipment editors open on a dye swatch: the eight dyes
// (2 blue to 9 gray), "done", and the scope of the next dye. The main window
// makes it (it is one of its menus, texts from the text table); the scope is
// the equipment editors' state and lives here, not in the window.
class ColourMenu : public QMenu {
    Q_OBJECT

public:
    explicit ColourMenu(QWidget* parent = nullptr);

    DyeScope scope() const { return scope_; }
    void setScope(DyeScope scope);
    // The weapon scope is offered for weapons only, the armour scope for armour.
    void setScopeVisible(DyeScope scope, bool visible);

    // The entries with their text-table keys as object names (C3100 to C3800
    // the dyes, C3999 done, C3910 to C3930 the scopes).
    std::vector<QAction*> keyedEntries() const;
    // The entry of a dye (2 to 9); null for another number.
    QAction* dyeEntry(int colour) const;

Q_SIGNALS:
    // A dye was chosen (2 blue to 9 gray), for the scope set at that moment.
    void dyeChosen(int colour, tessel::DyeScope scope);

private:
    DyeScope scope_ = DyeScope::OnlyThis;
    std::vector<QAction*> dyes_;
    std::vector<std::pair<DyeScope, QAction*>> scopes_;
    QAction* done_ = nullptr;
};

} // namespace tessel
