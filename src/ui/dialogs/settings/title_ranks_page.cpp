/*
 * Builds one slider-and-three-radio-button row per title track, grouped into three boxes, and
 * moves ranks and display modes between those controls and the program's settings. The constructor
 * fills each Track in tracks_ (indexed like TitleTrack) with its widgets and, when the data
 * library has them, its rank names. load() fills the controls from the running title objects or
 * the stored settings, titles() reads them back, and save() writes them to both. Dragging a bar
 * and applyImportedRanks() both move a track out of the whole-range mode, by different rules, and
 * showName() keeps the label under each bar in step with its value.
 */
#include "ui/dialogs/settings/title_ranks_page.h"

#include "engine/engines.h"
#include "platform/ansi_text.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace tessel {

namespace {

// How one track appears on the page, with one entry per TitleTrack value; group picks both the box
// and the grid layout the track goes into.
struct TrackLook {
    int resource; // the rank names in design.dll
    QStringView name;
    int group; // 0 Factions, 1 Nightfall, 2 Eye of the North
};

// In the order of TitleTrack.
constexpr TrackLook TrackLooks[TitleTrackCount] = {
    {201, u"Luxon", 0}, {202, u"Kurzick", 0},   {301, u"Sunspear", 1},      {302, u"Lightbringer", 1},
    {401, u"Asura", 2}, {402, u"Deldrimor", 2}, {403, u"Ebon Vanguard", 2}, {404, u"Norn", 2},
};

} // namespace

TitleRanksPage::TitleRanksPage(const DataLibraries& libraries, QWidget* parent) : SettingsPage(parent) {
    setAccessibleName(QStringLiteral("Title Ranks"));
    QGroupBox* groups[] = {new QGroupBox(QStringLiteral("Factions"), this),
                           new QGroupBox(QStringLiteral("Nightfall"), this),
                           new QGroupBox(QStringLiteral("Eye of the North"), this)};
    QGridLayout* layouts[3];
    for (int i = 0; i < 3; ++i)
        layouts[i] = new QGridLayout(groups[i]);
    int rows[3] = {0, 0, 0};

    for (int i = 0; i < TitleTrackCount; ++i) {
        const TrackLook& look = TrackLooks[i];
        // The bar runs from 0 to the track's maxRank in steps of one, and the whole-range button's
        // text shows the same maximum.
        const int maxRank = titleTracks()[static_cast<std::size_t>(i)].maxRank;
        const QString name = look.name.toString();
        QGroupBox* group = groups[look.group];
        Track& track = tracks_[static_cast<std::size_t>(i)];
        // Without the resource, rankNames stays empty and showName() falls back to showing the
        // number.
        if (const std::optional<QByteArray> list =
                libraries.resource(QStringLiteral("design.dll"), QStringLiteral("CSV"), look.resource))
            track.rankNames = splitTextLines(ansiToText(*list));
        track.bar = new QSlider(Qt::Horizontal, group);
        track.bar->setRange(0, maxRank);
        track.bar->setPageStep(1);
        track.bar->setAccessibleName(QStringLiteral("%1 rank").arg(name));
        track.name = new QLabel(group);
        track.name->setAccessibleName(QStringLiteral("%1 rank name").arg(name));
        track.name->setAlignment(Qt::AlignCenter);
        QFont bold = track.name->font();
        bold.setBold(true);
        track.name->setFont(bold);
        track.wholeRange = new QRadioButton(QStringLiteral("0..%1").arg(maxRank), group);
        track.wholeRange->setAccessibleName(QStringLiteral("%1: 0..max").arg(name));
        track.rankInRange = new QRadioButton(group);
        track.rankInRange->setAccessibleName(QStringLiteral("%1: mixed").arg(name));
        track.rankOnly = new QRadioButton(group);
        track.rankOnly->setAccessibleName(QStringLiteral("%1: custom rank").arg(name));
        auto* modes = new QButtonGroup(group);
        for (QRadioButton* button : {track.wholeRange, track.rankInRange, track.rankOnly})
            modes->addButton(button);

        QGridLayout* layout = layouts[look.group];
        // Each group counts its own rows, and every track takes two grid rows: first the controls,
        // then the name centred under the bar in column 1. For example, the first Eye of the North
        // track uses rows 0 and 1 of its box and the second uses rows 2 and 3.
        const int row = rows[look.group]++;
        layout->addWidget(track.wholeRange, row * 2, 0);
        layout->addWidget(track.bar, row * 2, 1);
        layout->addWidget(track.rankInRange, row * 2, 2);
        layout->addWidget(track.rankOnly, row * 2, 3);
        layout->addWidget(track.name, row * 2 + 1, 1);

        // The lambda finds the track again by its index i; tracks_ is a fixed array member, so the
        // index stays valid for the page's life. Every value change reaches here, drags included,
        // unless the bar's signals are blocked, as load() and applyImportedRanks() do.
        connect(track.bar, &QSlider::valueChanged, this, [this, i] {
            Track& changedTrack = tracks_[static_cast<std::size_t>(i)];
            // A rank of one's own does not go with the plain range.
            if (changedTrack.wholeRange->isChecked())
                changedTrack.rankInRange->setChecked(true);
            showName(changedTrack);
            Q_EMIT changed();
        });
        // Only the newly checked button counts; the button losing its check also toggles, with on
        // false, and is ignored here.
        connect(modes, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool on) {
            if (on)
                Q_EMIT changed();
        });
    }

    auto* layout = new QVBoxLayout(this);
    for (QGroupBox* group : groups)
        layout->addWidget(group);
    layout->addWidget(new QLabel(QStringLiteral("Left: 0..max \u00B7 Right: Custom rank \u00B7 Middle: Mixed "
                                                "\u2013 Drag a bar to change your custom rank."),
                                 this));
    layout->addStretch();
}

void TitleRanksPage::load(const Engines& engines) {
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        Track& track = tracks_[i];
        // The running title objects hold what the program uses (and saves).
        const TitleRank* running = engines.titleRanks[i].get();
        // A running title object wins over the stored setting; a null entry in engines.titleRanks
        // falls back to engines.titles[i].
        const TitleRankSetting setting =
            running ? TitleRankSetting{running->rank, running->mode} : engines.titles[i];
        // A rank out of the track's range is brought into it before it names anything.
        const QSignalBlocker blocker(track.bar);
        // The bar's signals are blocked for this loop pass, so a loaded whole-range track keeps
        // its mode even with a rank between the ends.
        track.bar->setValue(std::clamp(setting.rank, 0, track.bar->maximum()));
        // A mode outside these three cases leaves the buttons as they were.
        switch (setting.mode) {
        case TitleMode::WholeRange:
            track.wholeRange->setChecked(true);
            break;
        case TitleMode::RankInRange:
            track.rankInRange->setChecked(true);
            break;
        case TitleMode::RankOnly:
            track.rankOnly->setChecked(true);
            break;
        }
        showName(track);
    }
}

TitleSettings TitleRanksPage::titles() const {
    TitleSettings titles{};
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        const Track& track = tracks_[i];
        titles[i].rank = track.bar->value();
        // With no button checked, as before the first load(), the mode reads as WholeRange.
        titles[i].mode = track.rankInRange->isChecked() ? TitleMode::RankInRange
                         : track.rankOnly->isChecked()  ? TitleMode::RankOnly
                                                        : TitleMode::WholeRange;
    }
    return titles;
}

// engines.titles takes the whole set first. Each running title object that exists then copies its
// rank and mode from it, so both hold the same values after saving.
void TitleRanksPage::save(Engines& engines) {
    engines.titles = titles();
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        if (TitleRank* running = engines.titleRanks[i].get()) {
            running->rank = engines.titles[i].rank;
            running->mode = engines.titles[i].mode;
        }
    }
}

void TitleRanksPage::applyImportedRanks(const std::array<int, TitleTrackCount>& ranks) {
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        Track& track = tracks_[i];
        const int maximum = track.bar->maximum();
        // Ranks are clamped as in load(): for a track whose maximum is 10, an imported 12 becomes
        // 10 and -1 becomes 0.
        const int rank = std::clamp(ranks[i], 0, maximum);
        {
            // Not the switch of a dragged bar: a rank of 0 or the maximum keeps
            // the whole range.
            const QSignalBlocker blocker(track.bar);
            track.bar->setValue(rank);
        }
        // With a maximum of 10, an imported 0 or 10 leaves a whole-range track as it is and 5
        // switches it to mixed. Tracks in the mixed or custom-rank mode keep their mode whatever
        // the rank.
        if (track.wholeRange->isChecked() && rank > 0 && rank < maximum)
            track.rankInRange->setChecked(true);
        showName(track);
    }
    // The bar's blocked signals did not announce the new ranks, so the change is announced here,
    // once for all tracks.
    Q_EMIT changed();
}

void TitleRanksPage::showName(Track& track) {
    // Rank r shows line r of the list: with five names, ranks 0 to 4 show names and rank 5 shows
    // "5".
    const int rank = track.bar->value();
    // A list with fewer lines than ranks shows the number.
    track.name->setText(rank < track.rankNames.size() ? track.rankNames[rank] : QString::number(rank));
}

} // namespace tessel
