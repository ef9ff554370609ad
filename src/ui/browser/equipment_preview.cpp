/*
 * Shows an equipment template as a fixed-height strip. The preview paints the profession picture
 * at the left itself, and each program slot gets its own child widget. The weapon and off-hand sit
 * in a column of 38-pixel rows, and the armour sits in a column of 20-pixel rows to its right.
 * showTemplate finds each slot's item and gives its child the name, a stats tooltip and the
 * picture; it then repaints only the profession strip, because the children repaint themselves.
 * Pictures come from a PreviewPictures cache that lives as long as the preview.
 */
#include "ui/browser/equipment_preview.h"

#include "engine/engines.h"
#include "engine/equipment/item_texts.h"

#include <QPainter>
#include <algorithm>

namespace tessel {

namespace {

constexpr int Margin = 10;
constexpr int PreviewHeight = 120;
constexpr int ProfessionSize = 32;
constexpr int WeaponColumnWidth = 280;
constexpr int ArmorColumnWidth = 360;
// With these values the weapon column starts at 10 + 32 + 10 = 52 and the armour column at 52 +
// 280 + 12 = 344, so the size hint is 344 + 360 + 10 = 714 pixels wide.
constexpr int WeaponsLeft = Margin + ProfessionSize + 10;
constexpr int ArmorLeft = WeaponsLeft + WeaponColumnWidth + 12;
constexpr int WeaponIconSize = 32;
constexpr int WeaponRowHeight = 38;
constexpr int ArmorIconSize = 16;
constexpr int ArmorRowHeight = 20;
constexpr int IconTextGap = 6;

// The positions in program slot order.
const std::array<QString, ProgramSlot::Count> PositionNames = {
    QStringLiteral("Weapon"), QStringLiteral("Offhand"), QStringLiteral("Headpiece"),
    QStringLiteral("Chest"),  QStringLiteral("Gloves"),  QStringLiteral("Leggings"),
    QStringLiteral("Boots"),
};

// Between an item's description and its details in the tooltip.
const QString DetailsRule = QStringLiteral("\u2014\u2014\u2014\u2014\u2014");

} // namespace

// One position: the item's picture and description, or nothing.
class EquipmentPreviewSlot : public QWidget {
public:
    EquipmentPreviewSlot(QWidget* parent, const QString& position, int iconSize)
        : QWidget(parent), position_(position), iconSize_(iconSize) {
        // The child is named after its position, such as "WeaponSlot", so it can be found by name;
        // the empty item set next gives it the "Weapon: empty" accessible name from the start.
        setObjectName(position + QStringLiteral("Slot"));
        setItem(QString(), QString(), QPixmap());
    }

    void setItem(const QString& description, const QString& details, const QPixmap& picture) {
        description_ = description;
        picture_ = picture;
        // An empty description stands for an empty position: it gets no tooltip, and paintEvent
        // draws nothing.
        const bool empty = description.isEmpty();
        setAccessibleName(position_ + QStringLiteral(": ") + (empty ? QStringLiteral("empty") : description));
        setToolTip(empty ? QString() : description + u'\n' + DetailsRule + u'\n' + details);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (description_.isEmpty())
            return;
        QPainter painter(this);
        // The picture is centred vertically in the row: a 16-pixel armour picture in a 20-pixel
        // row starts at 2, and a 32-pixel weapon picture in a 38-pixel row starts at 3.
        const int iconTop = (height() - iconSize_) / 2;
        if (!picture_.isNull())
            painter.drawPixmap(QRect(0, iconTop, iconSize_, iconSize_), picture_);
        // The text takes the rest of the row to the right of the picture and is cut with an
        // ellipsis where it does not fit.
        const QRect textRect = rect().adjusted(iconSize_ + IconTextGap, 0, 0, 0);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(description_, Qt::ElideRight, textRect.width()));
    }

private:
    const QString position_;
    const int iconSize_;
    QString description_;
    QPixmap picture_;
};

EquipmentPreview::EquipmentPreview(const Engines& engines, QWidget* parent)
    : QWidget(parent), engines_(engines), pictures_(engines) {
    setObjectName(QStringLiteral("EquipmentPreview"));
    setAccessibleName(QStringLiteral("Equipment template preview"));
    setFixedHeight(PreviewHeight);
    // Slots run from Weapon to Count inclusive and are stored at slot − 1. Those from FirstArmor
    // on stack in the armour column, each row at Margin plus its index times the row height, so
    // the fifth armour piece spans 90 to 110 within the 120-pixel height.
    for (int slot = ProgramSlot::Weapon; slot <= ProgramSlot::Count; ++slot) {
        const bool armor = slot >= ProgramSlot::FirstArmor;
        auto* view = new EquipmentPreviewSlot(this, PositionNames[std::size_t(slot - 1)],
                                              armor ? ArmorIconSize : WeaponIconSize);
        if (armor)
            view->setGeometry(ArmorLeft, Margin + (slot - ProgramSlot::FirstArmor) * ArmorRowHeight,
                              ArmorColumnWidth, ArmorRowHeight);
        else
            view->setGeometry(WeaponsLeft, Margin + (slot - ProgramSlot::Weapon) * WeaponRowHeight,
                              WeaponColumnWidth, WeaponRowHeight);
        slots_[std::size_t(slot - 1)] = view;
    }
}

EquipmentPreview::~EquipmentPreview() = default;

QSize EquipmentPreview::sizeHint() const {
    return {ArmorLeft + ArmorColumnWidth + Margin, PreviewHeight};
}

void EquipmentPreview::showTemplate(const EquipmentTemplate& equipment) {
    const ItemDatabase& items = engines_.items;
    // "0" for no profession, the id, or an error text for parts of several professions.
    bool isNumber = false;
    int profession = templateProfession(items, equipment).toInt(&isNumber);
    // A text that is not a number, or a number outside None to Last, falls back to no profession,
    // so the pictures and tooltips still show.
    if (!isNumber || profession < Profession::None || profession > Profession::Last)
        profession = Profession::None;
    for (int slot = ProgramSlot::Weapon; slot <= ProgramSlot::Count; ++slot) {
        EquipmentPreviewSlot* view = slots_[std::size_t(slot - 1)];
        // The program slot is turned into the template's slot code before the lookup. A slot
        // without an item is emptied so nothing of the previous template stays.
        const std::optional<EquipmentItem> item = findTemplateItem(equipment, codeSlotOfProgramSlot(slot));
        if (!item) {
            view->setItem(QString(), QString(), QPixmap());
            continue;
        }
        QString details = itemStatsText(items, *item, profession);
        // Line breaks become single newlines for the tooltip text.
        details.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        view->setItem(itemFullName(items, *item), details,
                      pictures_.item(item->itemId, slot >= ProgramSlot::FirstArmor));
    }
    professionPicture_ = pictures_.profession(profession, true);
    // Only the strip left of the weapon column holds the profession picture; the children repaint
    // through their own setItem.
    update(0, 0, WeaponsLeft, height());
}

void EquipmentPreview::clear() {
    for (EquipmentPreviewSlot* view : slots_)
        view->setItem(QString(), QString(), QPixmap());
    professionPicture_ = QPixmap();
    update();
}

void EquipmentPreview::resizeEvent(QResizeEvent* event) {
    // The armour descriptions also take the room beyond the usual width; what
    // does not fit is shortened with an ellipsis.
    const int armorWidth = std::max(ArmorColumnWidth, width() - ArmorLeft - Margin);
    // Only the armour rows grow; the weapon rows keep their 280-pixel width.
    for (int slot = ProgramSlot::FirstArmor; slot <= ProgramSlot::Count; ++slot)
        slots_[std::size_t(slot - 1)]->resize(armorWidth, ArmorRowHeight);
    QWidget::resizeEvent(event);
}

void EquipmentPreview::paintEvent(QPaintEvent*) {
    // Nothing is drawn after clear, or when the profession picture could not be loaded.
    if (professionPicture_.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(QRect(Margin, Margin, ProfessionSize, ProfessionSize), professionPicture_);
}

} // namespace tessel
