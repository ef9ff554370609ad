#pragma once

#include "ui/dialogs/settings/settings_page.h"

namespace tessel {

// The file and link associations of the desktop. A placeholder: it shows and
// changes nothing yet.
class AssociationsPage : public SettingsPage {
    Q_OBJECT

public:
    explicit AssociationsPage(QWidget* parent = nullptr);

    void load(const Engines& engines) override;
    void save(Engines& engines) const override;
};

} // namespace tessel
