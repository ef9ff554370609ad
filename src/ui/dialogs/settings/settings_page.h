#pragma once

#include <QWidget>

namespace tessel {

struct Engines;

// One page of the settings dialog. load fills the controls from the running
// program's settings, save writes them back; any change a user makes emits
// changed (which enables "Apply"). Filling the controls in load emits nothing
// that counts: the dialog disables "Apply" after loading.
class SettingsPage : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    virtual void load(const Engines& engines) = 0;
    virtual void save(Engines& engines) = 0;

Q_SIGNALS:
    void changed();
};

} // namespace tessel
