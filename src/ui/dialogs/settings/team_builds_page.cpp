/*
 * Builds the Team Builds page: general switches, then a font size scroll bar with three previews
 * of one size as HTML, point and pixel sizes, plus two preset buttons. load and save copy fields
 * between the settings and the controls. A scroll bar change refreshes the previews and emits
 * changed, and the presets only set the scroll bar value, so they take the same path. showPreviews
 * reads nothing but the scroll bar.
 */
#include "ui/dialogs/settings/team_builds_page.h"

#include "engine/engines.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace tessel {

namespace {

// The caption doubles as accessible name.
QCheckBox* checkBox(const QString& caption, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setAccessibleName(caption);
    return box;
}

// A fixed height keeps the preview row from growing or shrinking as the font size changes.
QLabel* preview(const QString& accessibleName, QWidget* parent) {
    auto* label = new QLabel(QStringLiteral("W/Mo"), parent);
    label->setAccessibleName(accessibleName);
    label->setFixedHeight(56);
    return label;
}

} // namespace

TeamBuildsPage::TeamBuildsPage(QWidget* parent) : SettingsPage(parent) {
    setAccessibleName(QStringLiteral("Team Builds"));
    auto* general = new QGroupBox(QStringLiteral("General"), this);
    alwaysCopyArmor_ = checkBox(QStringLiteral("Copy armor when copying weapon sets"), general);
    noTbAds_ = checkBox(QStringLiteral("Don't send tessel\u00B2 ads when in TB mode"), general);
    simpleBbc_ = checkBox(QStringLiteral("Use standard BBCode (not GWBBCode)"), general);
    darkScreenshot_ = checkBox(QStringLiteral("Use dark screenshot design"), general);
    overscroll_ = checkBox(QStringLiteral("Set attribute bonusses if out of bounds"), general);
    auto* generalLayout = new QGridLayout(general);
    generalLayout->addWidget(alwaysCopyArmor_, 0, 0);
    generalLayout->addWidget(noTbAds_, 0, 1);
    generalLayout->addWidget(simpleBbc_, 1, 0);
    generalLayout->addWidget(darkScreenshot_, 1, 1);
    generalLayout->addWidget(overscroll_, 2, 0);

    auto* size = new QGroupBox(QStringLiteral("GWBBcode font size"), this);
    fontSize_ = new QScrollBar(Qt::Horizontal, size);
    // QScrollBar clamps any value set outside 1 to 32, including a loaded setting.
    fontSize_->setRange(1, 32);
    fontSize_->setAccessibleName(QStringLiteral("GWBBcode font size"));
    htmlPreview_ = preview(QStringLiteral("HTML preview"), size);
    pointPreview_ = preview(QStringLiteral("Point preview"), size);
    pixelPreview_ = preview(QStringLiteral("Pixel preview"), size);
    // "&&" shows a literal ampersand instead of marking a shortcut letter; the accessible name has
    // the single "&".
    auto* guru = new QPushButton(QStringLiteral("Guru && GWO"), size);
    guru->setAccessibleName(QStringLiteral("Guru & GWO"));
    auto* others = new QPushButton(QStringLiteral("Some others"), size);
    others->setAccessibleName(others->text());
    boldOnly_ = checkBox(QStringLiteral("Don't change size (only bold text)"), size);
    auto* sizeLayout = new QGridLayout(size);
    sizeLayout->addWidget(
        new QLabel(QStringLiteral("The interpretation of font size does unfortunately vary from one board "
                                  "system to another."),
                   size),
        0, 0, 1, 3);
    sizeLayout->addWidget(fontSize_, 1, 0, 1, 3);
    // Column i holds caption i, preview i and description i, in rows 2, 3 and 4.
    const std::pair<QString, QString> captions[] = {
        {QStringLiteral("HTML:"), QStringLiteral("Guru, GWOnline")},
        {QStringLiteral("Point:"), QStringLiteral("Woltlab boards")},
        {QStringLiteral("Pixel:"), QStringLiteral("Some clan scripts")}};
    QLabel* previews[] = {htmlPreview_, pointPreview_, pixelPreview_};
    for (int column = 0; column < 3; ++column) {
        sizeLayout->addWidget(new QLabel(captions[column].first, size), 2, column);
        sizeLayout->addWidget(previews[column], 3, column);
        sizeLayout->addWidget(new QLabel(captions[column].second, size), 4, column);
    }
    auto* quick = new QHBoxLayout;
    quick->addWidget(new QLabel(QStringLiteral("Quick settings:  Load recommended setting for..."), size));
    quick->addWidget(guru);
    quick->addWidget(others);
    sizeLayout->addLayout(quick, 5, 0, 1, 3);
    sizeLayout->addWidget(boldOnly_, 6, 0, 1, 3);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(general);
    layout->addWidget(size);
    layout->addStretch();

    // boldOnly_ affects no preview; the previews are always bold.
    for (QCheckBox* box : {alwaysCopyArmor_, noTbAds_, simpleBbc_, darkScreenshot_, overscroll_, boldOnly_})
        connect(box, &QCheckBox::toggled, this, &SettingsPage::changed);
    // valueChanged fires only on a real change, so load refreshes the previews itself.
    connect(fontSize_, &QScrollBar::valueChanged, this, [this] {
        showPreviews();
        Q_EMIT changed();
    });
    // Presets set 3 or 15; pressing one at the current value changes nothing and emits nothing.
    connect(guru, &QPushButton::clicked, this, [this] { fontSize_->setValue(3); });
    connect(others, &QPushButton::clicked, this, [this] { fontSize_->setValue(15); });
}

// HTML sizes 1 to 6 map to pixel heights, so size 3 gives Heights[2], 16 px. Any other size,
// including every slider value from 7 to 32, gives 48 px.
int TeamBuildsPage::htmlPreviewHeight(int size) {
    static constexpr int Heights[] = {10, 13, 16, 18, 24, 32};
    return size >= 1 && size <= 6 ? Heights[size - 1] : 48;
}

void TeamBuildsPage::load(const Engines& engines) {
    const Settings& settings = engines.settings;
    alwaysCopyArmor_->setChecked(settings.alwaysCopyArmor);
    noTbAds_->setChecked(settings.noTbAds);
    simpleBbc_->setChecked(settings.simpleBbc);
    darkScreenshot_->setChecked(settings.darkScreenshotDesign);
    overscroll_->setChecked(settings.overscroll);
    // A stored size outside 1 to 32 is clamped here, and save then writes the clamped value.
    fontSize_->setValue(settings.gwBbcodeSize);
    boldOnly_->setChecked(settings.gwBbcodeBoldOnly);
    showPreviews();
}

void TeamBuildsPage::save(Engines& engines) {
    Settings& settings = engines.settings;
    settings.alwaysCopyArmor = alwaysCopyArmor_->isChecked();
    settings.noTbAds = noTbAds_->isChecked();
    settings.simpleBbc = simpleBbc_->isChecked();
    settings.darkScreenshotDesign = darkScreenshot_->isChecked();
    settings.overscroll = overscroll_->isChecked();
    // The stored value always lies in the scroll bar's range 1 to 32.
    settings.gwBbcodeSize = fontSize_->value();
    settings.gwBbcodeBoldOnly = boldOnly_->isChecked();
}

void TeamBuildsPage::showPreviews() {
    const int size = fontSize_->value();
    // Each preview starts from the label's current font, made bold; the callable then sets the
    // size in its own unit.
    const auto show = [](QLabel* label, auto setSize) {
        QFont font = label->font();
        font.setBold(true);
        setSize(font);
        label->setFont(font);
    };
    // With size 15 the HTML preview is 48 px high, the point preview 15 pt and the pixel preview
    // 15 px.
    show(htmlPreview_, [size](QFont& font) { font.setPixelSize(htmlPreviewHeight(size)); });
    show(pointPreview_, [size](QFont& font) { font.setPointSize(size); });
    show(pixelPreview_, [size](QFont& font) { font.setPixelSize(size); });
}

} // namespace tessel
