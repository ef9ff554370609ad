#pragma once

#include "engine/equipment/equipment_template.h"
#include "ui/browser/preview_pictures.h"

#include <QWidget>
#include <array>

namespace tessel {

struct Engines;
class EquipmentPreviewSlot;

// The browser's preview of an equipment template: the profession's picture
// beside the weapon and off-hand item (32-pixel pictures) and the five armour
// pieces (16-pixel pictures), each with its description. Each position is a
// child widget named "Weapon: <description>" (or "Weapon: empty") whose
// tooltip adds the item's details for the template's profession.
class EquipmentPreview : public QWidget {
    Q_OBJECT

public:
    explicit EquipmentPreview(const Engines& engines, QWidget* parent = nullptr);
    ~EquipmentPreview() override;

    void showTemplate(const EquipmentTemplate& equipment);
    void clear();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    const Engines& engines_;
    PreviewPictures pictures_;
    // Program slots 1 to 7 at 0 to 6.
    std::array<EquipmentPreviewSlot*, ProgramSlot::Count> slots_{};
    QPixmap professionPicture_;
};

} // namespace tessel
