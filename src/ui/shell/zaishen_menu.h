#pragma once

#include "engine/skills/zaishen_rotation.h"

#include <QString>
#include <functional>

class QMenu;

namespace tessel {

// Called with the web address of a chosen head or entry. The main window
// passes a function that opens http and https addresses only.
using OpenAddressFunction = std::function<void(const QString& address)>;

// Fills the "Zaishen quests" menu with the rotations of the next days, laid out
// in columns as one grid inside the menu: the date column (a blank and a line
// above the ten disabled dates), a vertical bar, then per kind of quest a head,
// a line and the ten entries. Heads and entries are flat buttons; choosing one
// closes the menu and hands its hint address to openAddress. Whatever the menu
// held before is removed.
void fillZaishenMenu(QMenu& menu, const ZaishenUtils::MenuModel& model, OpenAddressFunction openAddress);

} // namespace tessel
