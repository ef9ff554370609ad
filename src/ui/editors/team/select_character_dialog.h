#pragma once

#include <QDialog>
#include <vector>

class QListWidget;
class QPushButton;
class QRadioButton;

namespace tessel {

struct Engines;
struct Team;

// "Select another character": swaps, moves or copies one character of a team
// to other places. Every other character is listed with its number, title and
// professions; only Copy takes several.
class SelectCharacterDialog : public QDialog {
    Q_OBJECT

public:
    enum class Mode { Swap, Move, Copy };

    // source: 0-based.
    SelectCharacterDialog(const Engines& engines, const Team& team, int source, Mode mode,
                          QWidget* parent = nullptr);

    Mode mode() const;
    // The chosen characters, 0-based, in team order.
    std::vector<int> targets() const;

    QListWidget* list() const { return list_; }
    QRadioButton* modeButton(Mode mode) const;
    QPushButton* okButton() const { return ok_; }

private:
    void modeChanged();

    QListWidget* list_;
    QRadioButton* swap_;
    QRadioButton* move_;
    QRadioButton* copy_;
    QPushButton* ok_;
};

} // namespace tessel
