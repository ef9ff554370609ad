#pragma once

#include "settings/title_settings.h"
#include "ui/dialogs/settings/settings_page.h"

#include <QStringList>
#include <array>

class QLabel;
class QRadioButton;
class QSlider;

namespace tessel {

class DataLibraries;

// Page "Title Ranks": the player's rank in each of the eight PvE title tracks
// and how skill descriptions show it.
class TitleRanksPage : public SettingsPage {
    Q_OBJECT

public:
    explicit TitleRanksPage(const DataLibraries& libraries, QWidget* parent = nullptr);

    void load(const Engines& engines) override;
    void save(Engines& engines) override;

    // The ranks and modes the controls show.
    TitleSettings titles() const;

    // Ranks imported from the character database (indexed by TitleTrack, each
    // within its track's range): the bars take them, and a track showing the
    // whole range switches to the mixed mode when its rank lies strictly between
    // 0 and the maximum. Counts as a change of the page.
    void applyImportedRanks(const std::array<int, TitleTrackCount>& ranks);

    struct Track {
        QSlider* bar = nullptr;
        QLabel* name = nullptr;
        QRadioButton* wholeRange = nullptr;  // left: 0..max
        QRadioButton* rankInRange = nullptr; // middle: mixed
        QRadioButton* rankOnly = nullptr;    // right: the custom rank
        QStringList rankNames;               // line r names rank r
    };
    const Track& track(TitleTrack title) const { return tracks_[static_cast<std::size_t>(title)]; }

private:
    void showName(Track& track);

    std::array<Track, TitleTrackCount> tracks_;
};

} // namespace tessel
