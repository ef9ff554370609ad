#pragma once

#include "ui/dialogs/settings/settings_page.h"

#include <QStringList>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tessel {

class WinePrefix;

// The Wine prefixes the game is usually installed in, those that exist: the
// one named by WINEPREFIX, ~/.wine, Lutris's prefixes (~/Games/*) and Steam's
// Proton prefixes (steamapps/compatdata/*/pfx).
QStringList usualWinePrefixes(const QString& home, const QString& winePrefixVariable);
// The game's executable in the first of those prefixes that has it: where the
// prefix's registry says, else in the usual install folders. Empty when none has it.
QString findGuildWarsInPrefixes(const QStringList& prefixes);
// The Linux path of a game path as the user types it: a Windows path
// ("C:\...", "Z:\...") through the prefix, anything else as it is.
QString gamePathOnDisk(const QString& text, const WinePrefix& wine);

// Page "Guild Wars": the game, its launch switches, the template folder and the
// template code format.
class GuildWarsPage : public SettingsPage {
    Q_OBJECT

public:
    explicit GuildWarsPage(const Engines& engines, QWidget* parent = nullptr);

    void load(const Engines& engines) override;
    void save(Engines& engines) override;

    // Where Find looks for the game; the usual prefixes unless set.
    void setGameSearchPrefixes(QStringList prefixes) { searchPrefixes_ = std::move(prefixes); }

    void findGamePath();
    void findTemplatePath();

    QLineEdit* gamePath() const { return gamePath_; }
    QLineEdit* templatePath() const { return templatePath_; }
    QPushButton* findGameButton() const { return findGame_; }
    QCheckBox* windowed() const { return windowed_; }
    QRadioButton* oldFormat() const { return oldFormat_; }
    QRadioButton* newFormat() const { return newFormat_; }

private:
    const Engines& engines_;
    QStringList searchPrefixes_;
    QLineEdit* gamePath_;
    QPushButton* findGame_;
    QCheckBox* bmp_;
    QCheckBox* dx8_;
    QCheckBox* perf_;
    QCheckBox* windowed_;
    QLineEdit* templatePath_;
    QRadioButton* oldFormat_;
    QRadioButton* newFormat_;
};

} // namespace tessel
