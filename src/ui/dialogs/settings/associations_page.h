#pragma once

#include "settings/associations.h"
#include "ui/dialogs/settings/settings_page.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QLabel;

namespace tessel {

struct Engines;
class IniFile;

// What the desktop needs to start this program: the running executable and
// the team file pictures of design.dll (601 to 603 and 611 to 613).
Associations::Setup associationSetup(const Engines& engines);

inline const QString AssociationsFailedText =
    QStringLiteral("These file types and links could not be handed to the program:");

// Registers each of `wanted` that the desktop does not have yet; what failed,
// one line each ("<what the box says>: <reason>").
QStringList makeAssociations(Associations& associations, const QList<Association>& wanted);

// The settings dialog's "Associations" page: a box for each of the five
// associations (AssociateProtocol, AssociateAltTXT, AssociateTESL, AssociateGTB,
// AssociateMYT). load() ticks them as the desktop has them and records that
// state; save() registers or removes each association whose box differs from its
// recorded state, in that order, and records what was made. A failed
// association keeps its recorded state, its box goes back to it, and the reason
// is shown on the page.
class AssociationsPage : public SettingsPage {
    Q_OBJECT

public:
    // `settings` is settings.ini, where the previous handlers are kept.
    AssociationsPage(Associations::Setup setup, IniFile& settings, QWidget* parent = nullptr);

    void load();
    // True when every change was made; otherwise false with the reasons, one
    // line each, in `error` (when given).
    bool save(QString* error);

    // As a page of the settings dialog.
    void load(const Engines& engines) override;
    void save(Engines& engines) override;

private:
    Associations associations_;
    std::array<QCheckBox*, AllAssociations.size()> boxes_{};
    std::array<bool, AllAssociations.size()> recorded_{};
    QLabel* errors_ = nullptr;
};

} // namespace tessel
