/*
 * Builds the Display settings page from three groups: skill picture style with a border colour and
 * a live preview, progression formatting, and the save prompt options. load copies the running
 * settings into the controls and save copies them back, field for field, so a new setting needs a
 * line in both. Each control's edit signal ends in changed. Style, overlay and border colour edits
 * also redraw the preview from the current control state through drawPreview. load calls
 * saveOnCloseAllToggled and drawPreview last, so enablement and preview match the loaded values.
 */
#include "ui/dialogs/settings/display_page.h"

#include "engine/engines.h"
#include "engine/skills/skill_pictures.h"
#include "ui/dialogs/settings/color_button.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tessel {

namespace {

// The accessible name is the caption itself, so screen readers and lookups by name see the visible
// text.
QCheckBox* checkBox(const QString& caption, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setAccessibleName(caption);
    return box;
}

// Every reset button shows the same "Default" caption, so only the accessible name tells two of
// them apart.
QPushButton* defaultButton(const QString& accessibleName, QWidget* parent) {
    auto* button = new QPushButton(QStringLiteral("Default"), parent);
    button->setAccessibleName(accessibleName);
    return button;
}

} // namespace

// Only a reference to engines is kept, for drawPreview, so the Engines object must outlive the
// page. Every widget made here has this page or one of its group boxes as parent, so Qt's object
// tree deletes them.
DisplayPage::DisplayPage(const Engines& engines, QWidget* parent) : SettingsPage(parent), engines_(engines) {
    setAccessibleName(QStringLiteral("Display"));
    auto* skills = new QGroupBox(QStringLiteral("Skills"), this);
    // Both style buttons have the skills group box as parent, so Qt's auto-exclusive radio buttons
    // let only one of them be checked at a time.
    overlayStyle_ = new QRadioButton(QStringLiteral("Overlay image (similar to Guild Wars)"), skills);
    overlayStyle_->setAccessibleName(overlayStyle_->text());
    simpleStyle_ = new QRadioButton(QStringLiteral("Simple border (like in the wiki)"), skills);
    simpleStyle_->setAccessibleName(simpleStyle_->text());
    drawOverlays_ = checkBox(QStringLiteral("Draw skill type overlay icons"), skills);
    borderColor_ = new ColorButton(QStringLiteral("Simple border color"), skills);
    QPushButton* defaultBorder = defaultButton(QStringLiteral("Default simple border color"), skills);
    preview_ = new QLabel(skills);
    // A fixed square of SkillPictureSize keeps the layout from resizing whenever a new pixmap is
    // set.
    preview_->setFixedSize(SkillPictureSize, SkillPictureSize);
    preview_->setAccessibleName(QStringLiteral("Skill picture preview"));
    auto* skillsLayout = new QGridLayout(skills);
    // The style buttons span columns 0 to 2. The colour button and its reset sit in columns 1 and
    // 2 of row 2, leaving column 0 empty as an indent under the simple border option.
    skillsLayout->addWidget(overlayStyle_, 0, 0, 1, 3);
    skillsLayout->addWidget(simpleStyle_, 1, 0, 1, 3);
    skillsLayout->addWidget(borderColor_, 2, 1);
    skillsLayout->addWidget(defaultBorder, 2, 2);
    skillsLayout->addWidget(drawOverlays_, 3, 0, 1, 3);
    auto* hint = new QLabel(QStringLiteral("You may select any color for the simple border."), skills);
    skillsLayout->addWidget(hint, 4, 0, 1, 3);
    // The preview fills column 3 over rows 0 to 3, beside the style controls; the hint in row 4
    // spans only columns 0 to 2.
    skillsLayout->addWidget(preview_, 0, 3, 4, 1);

    auto* progression = new QGroupBox(QStringLiteral("Progression formating"), this);
    boldVars_ = checkBox(QStringLiteral("Bold"), progression);
    coloredVars_ = checkBox(QStringLiteral("Highlight by following color:"), progression);
    varColor_ = new ColorButton(QStringLiteral("Progression highlight color"), progression);
    QPushButton* defaultVar =
        defaultButton(QStringLiteral("Default progression highlight color"), progression);
    auto* progressionLayout = new QHBoxLayout(progression);
    progressionLayout->addWidget(boldVars_);
    progressionLayout->addWidget(coloredVars_);
    progressionLayout->addWidget(varColor_);
    progressionLayout->addWidget(defaultVar);

    auto* prompt = new QGroupBox(QStringLiteral("Save prompt"), this);
    saveOnCloseAll_ = checkBox(QStringLiteral("Save prompt when all windows are closed"), prompt);
    saveChannels_ = checkBox(QStringLiteral("Ask for connected channels"), prompt);
    askForSingleFiles_ = checkBox(QStringLiteral("Ask for single files"), prompt);
    auto* promptLayout = new QVBoxLayout(prompt);
    promptLayout->addWidget(saveOnCloseAll_);
    promptLayout->addWidget(saveChannels_);
    promptLayout->addWidget(askForSingleFiles_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(skills);
    layout->addWidget(progression);
    layout->addWidget(prompt);
    layout->addStretch();

    // Switching style emits toggled on both buttons, one unchecking and one checking, so the
    // preview is drawn and changed emitted twice for one switch.
    for (QRadioButton* button : {overlayStyle_, simpleStyle_})
        connect(button, &QRadioButton::toggled, this, [this] {
            drawPreview();
            Q_EMIT changed();
        });
    connect(drawOverlays_, &QCheckBox::toggled, this, [this] {
        drawPreview();
        Q_EMIT changed();
    });
    // Choosing a border colour chooses the simple border.
    connect(borderColor_, &ColorButton::colorChosen, this, [this] {
        // If simple style was not checked yet, this toggles the radios, which already redraws; the
        // explicit redraw covers the case where it was checked and only the colour is new.
        simpleStyle_->setChecked(true);
        drawPreview();
        Q_EMIT changed();
    });
    // Only colorChosen of borderColor_ is connected to the preview and to changed, so this reset
    // reaches them only through what pick emits.
    connect(defaultBorder, &QPushButton::clicked, this,
            [this] { borderColor_->pick(Settings::DefaultSimpleColor); });
    connect(varColor_, &ColorButton::colorChosen, this, [this] {
        // Choosing a highlight colour turns highlighting on, as a border colour turns on simple
        // style. If the box was off, its own toggled already emits changed as well.
        coloredVars_->setChecked(true);
        Q_EMIT changed();
    });
    connect(defaultVar, &QPushButton::clicked, this, [this] { varColor_->pick(Settings::DefaultVarColor); });
    // This box gets its own slot because it also enables or disables the two options below it.
    connect(saveOnCloseAll_, &QCheckBox::toggled, this, &DisplayPage::saveOnCloseAllToggled);
    // These boxes have no dependent controls or preview, so toggled goes straight to changed.
    for (QCheckBox* box : {boldVars_, coloredVars_, saveChannels_, askForSingleFiles_})
        connect(box, &QCheckBox::toggled, this, &SettingsPage::changed);
}

void DisplayPage::load(const Engines& engines) {
    const Settings& settings = engines.settings;
    (settings.eliteStyle ? simpleStyle_ : overlayStyle_)->setChecked(true);
    drawOverlays_->setChecked(settings.drawOverlays);
    borderColor_->setColor(settings.simpleColor);
    boldVars_->setChecked(settings.boldVars);
    coloredVars_->setChecked(settings.coloredVars);
    varColor_->setColor(settings.varColor);
    saveOnCloseAll_->setChecked(settings.saveOnCloseAll);
    saveChannels_->setChecked(settings.saveChannelsOnCloseAll);
    askForSingleFiles_->setChecked(settings.askForSingleFiles);
    // setChecked emits toggled only when the state changes, so this call keeps the sub-options'
    // enablement right even when the loaded value equals the current one.
    saveOnCloseAllToggled();
    // setColor is not connected to the preview, so the loaded colour shows only through this
    // explicit redraw.
    drawPreview();
}

void DisplayPage::save(Engines& engines) {
    Settings& settings = engines.settings;
    // Stored as whether simple border is checked; because the two buttons are exclusive, the
    // overlay style is the complement.
    settings.eliteStyle = simpleStyle_->isChecked();
    settings.drawOverlays = drawOverlays_->isChecked();
    settings.simpleColor = borderColor_->color();
    settings.boldVars = boldVars_->isChecked();
    settings.coloredVars = coloredVars_->isChecked();
    settings.varColor = varColor_->color();
    settings.saveOnCloseAll = saveOnCloseAll_->isChecked();
    settings.saveChannelsOnCloseAll = saveChannels_->isChecked();
    settings.askForSingleFiles = askForSingleFiles_->isChecked();
}

void DisplayPage::drawPreview() {
    // The style is built from the controls, not from the settings, so the preview shows choices
    // that are not applied yet.
    const SkillPictureStyle style{simpleStyle_->isChecked(), borderColor_->color(),
                                  drawOverlays_->isChecked()};
    // The preview draws the skill PreviewSkillId with the engine's skills and libraries and shows
    // the image as a pixmap.
    preview_->setPixmap(
        QPixmap::fromImage(skillPicturePreview(engines_.skills, engines_.libraries, PreviewSkillId, style)));
}

void DisplayPage::saveOnCloseAllToggled() {
    // When off, the two options are disabled but keep their checked state, and save still writes
    // that state.
    const bool on = saveOnCloseAll_->isChecked();
    saveChannels_->setEnabled(on);
    askForSingleFiles_->setEnabled(on);
    // This emits changed also when called from load, which is why the dialog resets Apply
    // afterwards.
    Q_EMIT changed();
}

} // namespace tessel
