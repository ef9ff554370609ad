#pragma once

#include "ui/dialogs/settings/settings_page.h"

class QCheckBox;
class QLabel;
class QScrollBar;

namespace tessel {

// Page "Team Builds": copying, forum codes and screenshots of team builds.
class TeamBuildsPage : public SettingsPage {
    Q_OBJECT

public:
    explicit TeamBuildsPage(QWidget* parent = nullptr);

    void load(const Engines& engines) override;
    void save(Engines& engines) override;

    QScrollBar* fontSize() const { return fontSize_; }
    // The character height in pixels of the HTML preview for a font size.
    static int htmlPreviewHeight(int size);

private:
    void showPreviews();

    QCheckBox* alwaysCopyArmor_;
    QCheckBox* noTbAds_;
    QCheckBox* simpleBbc_;
    QCheckBox* darkScreenshot_;
    QCheckBox* overscroll_;
    QScrollBar* fontSize_;
    QLabel* htmlPreview_;
    QLabel* pointPreview_;
    QLabel* pixelPreview_;
    QCheckBox* boldOnly_;
};

} // namespace tessel
