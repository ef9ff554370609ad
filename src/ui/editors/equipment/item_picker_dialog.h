#pragma once

#include "engine/base/game_ids.h"
#include "engine/equipment/equipment_edit_rules.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <vector>

class QListView;
class QPushButton;
class QRadioButton;

namespace tessel {

struct Engines;

// What the picker gives back: the chosen id, 0 for "Any Item" / "No Upgrade",
// or EmptySlotId (31337) when the user cancelled and nothing is to change;
// and whether the second option of the group was checked.
struct PickerResult {
    int id = EmptySlotId;
    bool secondOption = false;
};

// The modal choice of an item or an upgrade for one slot: the entries in the
// order given, each with its 64 px picture (made only when its row is shown),
// its name in bold and up to four lines of its text; the request's two options;
// "OK", "Cancel" and "Any Item" (items) or "No Upgrade" (upgrades).
class ItemPickerDialog : public QDialog {
    Q_OBJECT

public:
    ItemPickerDialog(const Engines& engines, const PickerRequest& request,
                     const std::vector<PickerEntry>& entries, QWidget* parent = nullptr);

    PickerResult result() const { return result_; }

    QListView* list() const { return list_; }
    QRadioButton* firstOption() const { return first_; }
    QRadioButton* secondOption() const { return second_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* noItemButton() const { return noItem_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose(int id);
    void scrollToCurrent();

    QListView* list_;
    QRadioButton* first_;
    QRadioButton* second_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QPushButton* noItem_;
    PickerResult result_;
};

// Runs the dialog modally (tests replace this through a hook in the editor).
PickerResult pickFromList(const Engines& engines, const PickerRequest& request,
                          const std::vector<PickerEntry>& entries, QWidget* parent);

} // namespace tessel
