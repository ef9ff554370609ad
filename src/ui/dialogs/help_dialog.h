#pragma once

#include <QDialog>

class QTabWidget;

namespace tessel {

class DataLibraries;

// The help window: one page for the browser and one for each kind of editor,
// from the design library's HTML resources 1 to 4.
class HelpDialog : public QDialog {
    Q_OBJECT

public:
    // Opens on the page of the given document kind (0 browser to 3 team).
    HelpDialog(const DataLibraries& libraries, int page, QWidget* parent = nullptr);

    QTabWidget* pages() const { return pages_; }

private:
    QTabWidget* pages_;
};

} // namespace tessel
