#include "ui/dialogs/settings/associations_page.h"

namespace tessel {

AssociationsPage::AssociationsPage(QWidget* parent) : SettingsPage(parent) {
    setAccessibleName(QStringLiteral("Associations"));
}

void AssociationsPage::load(const Engines&) {}

void AssociationsPage::save(Engines&) const {}

} // namespace tessel
