/*
 * Builds the shared dye menu. It holds one action per dye from FirstDye to LastDye, a "done"
 * entry, and an exclusive, checkable group of scope entries, each named by its text-table key. A
 * dye action emits dyeChosen with whatever scope is stored when it fires. A scope action only
 * stores the scope and reopens the menu where it was, so the user can change scope before picking
 * a dye.
 */
#include "ui/editors/equipment/colour_menu.h"

#include <QActionGroup>
#include <QTimer>

namespace tessel {

namespace {

// dyes_ holds the dyes in this order, so dyeEntry finds a dye at index colour - FirstDye.
constexpr int FirstDye = 2;
constexpr int LastDye = 9;

QString dyeKey(int colour) {
    // Example: colour 2 gives (2 - 1) * 100 + 3000 = 3100, so the key is C3100; colour 9 gives
    // C3800.
    return QStringLiteral("C%1").arg((colour - 1) * 100 + 3000);
}

} // namespace

ColourMenu::ColourMenu(QWidget* parent) : QMenu(parent) {
    setObjectName(QStringLiteral("ColorPopup"));
    for (int colour = FirstDye; colour <= LastDye; ++colour) {
        const QString key = dyeKey(colour);
        QAction* dye = addAction(key);
        dye->setObjectName(key);
        dye->setData(colour);
        dyes_.push_back(dye);
        // The colour is captured per action, but scope_ is read only when the action fires, so a
        // scope chosen afterwards still applies.
        connect(dye, &QAction::triggered, this, [this, colour] { Q_EMIT dyeChosen(colour, scope_); });
    }
    addSeparator();
    done_ = addAction(QStringLiteral("C3999"));
    done_->setObjectName(QStringLiteral("C3999"));
    // A new QActionGroup is exclusive, so checking one scope entry unchecks the others.
    auto* scopes = new QActionGroup(this);
    const std::pair<const char16_t*, DyeScope> scopeItems[] = {{u"C3910", DyeScope::OnlyThis},
                                                               {u"C3921", DyeScope::Weapon},
                                                               {u"C3922", DyeScope::Armour},
                                                               {u"C3930", DyeScope::Everything}};
    for (const auto& [name, scope] : scopeItems) {
        const QString key = QString::fromUtf16(name);
        QAction* item = addAction(key);
        item->setObjectName(key);
        item->setCheckable(true);
        // At construction only the OnlyThis entry is checked, because scope_ starts as OnlyThis.
        item->setChecked(scope == scope_);
        scopes->addAction(item);
        scopes_.emplace_back(scope, item);
        // Choosing the scope keeps the menu open where it was.
        connect(item, &QAction::triggered, this, [this, scope = scope] {
            scope_ = scope;
            const QPoint at = pos();
            // The menu closes after any triggered action. Popping up again on the next turn of the
            // event loop, at the position saved before it closed, makes the menu appear to stay
            // open.
            QTimer::singleShot(0, this, [this, at] { popup(at); });
        });
    }
}

void ColourMenu::setScope(DyeScope scope) {
    scope_ = scope;
    // Setting scope_ alone would leave the old check mark in place, so each entry is checked only
    // when its scope matches.
    for (const auto& [itemScope, item] : scopes_)
        item->setChecked(itemScope == scope);
}

void ColourMenu::setScopeVisible(DyeScope scope, bool visible) {
    for (const auto& [itemScope, item] : scopes_)
        if (itemScope == scope)
            item->setVisible(visible);
}

std::vector<QAction*> ColourMenu::keyedEntries() const {
    // The order is the eight dyes, then done, then the scopes in the order they were built.
    std::vector<QAction*> entries = dyes_;
    entries.push_back(done_);
    for (const auto& [scope, item] : scopes_)
        entries.push_back(item);
    return entries;
}

QAction* ColourMenu::dyeEntry(int colour) const {
    // Numbers outside 2..9, such as 0 or 10, return null instead of indexing past dyes_.
    if (colour < FirstDye || colour > LastDye)
        return nullptr;
    return dyes_[static_cast<std::size_t>(colour - FirstDye)];
}

} // namespace tessel
