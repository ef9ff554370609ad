/*
 * Declares the Display page: load and save override SettingsPage, and getters hand out the page's
 * controls. engines_ is a const reference read only to draw the preview.
 */
#pragma once

#include "settings/settings_colors.h"
#include "ui/dialogs/settings/settings_page.h"

class QCheckBox;
class QLabel;
class QRadioButton;

namespace tessel {

class ColorButton;

// Page "Display": how elite skills are marked, how progressions are formatted
// and when the program asks to save.
class DisplayPage : public SettingsPage {
    Q_OBJECT

public:
    explicit DisplayPage(const Engines& engines, QWidget* parent = nullptr);

    void load(const Engines& engines) override;
    void save(Engines& engines) override;

    // Getters return widgets owned by the page through Qt's object tree; callers must not delete
    // them.
    QRadioButton* overlayStyle() const { return overlayStyle_; }
    QRadioButton* simpleBorderStyle() const { return simpleStyle_; }
    QCheckBox* drawOverlays() const { return drawOverlays_; }
    ColorButton* borderColor() const { return borderColor_; }
    ColorButton* varColor() const { return varColor_; }
    QCheckBox* coloredVars() const { return coloredVars_; }
    QCheckBox* saveOnCloseAll() const { return saveOnCloseAll_; }
    QCheckBox* saveChannels() const { return saveChannels_; }
    QCheckBox* askForSingleFiles() const { return askForSingleFiles_; }
    QLabel* preview() const { return preview_; }

private:
    void drawPreview();
    void saveOnCloseAllToggled();

    // Referenced, not owned: the Engines object must outlive the page.
    const Engines& engines_;
    QRadioButton* overlayStyle_;
    QRadioButton* simpleStyle_;
    QCheckBox* drawOverlays_;
    ColorButton* borderColor_;
    QLabel* preview_;
    QCheckBox* boldVars_;
    QCheckBox* coloredVars_;
    ColorButton* varColor_;
    QCheckBox* saveOnCloseAll_;
    QCheckBox* saveChannels_;
    QCheckBox* askForSingleFiles_;
};

} // namespace tessel
