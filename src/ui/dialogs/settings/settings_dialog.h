#pragma once

#include "settings/settings_colors.h"
#include "ui/dialogs/welcome_dialog.h"

#include <QDialog>
#include <functional>

class QDialogButtonBox;
class QPushButton;
class QTabWidget;

namespace tessel {

struct Engines;
class MessageService;
class AssociationsPage;
class ConnectionPage;
class DisplayPage;
class GuildWarsPage;
class TeamBuildsPage;
class TitleRanksPage;

inline const QString InvalidGamePathText =
    QStringLiteral("You specified an invalid Guild Wars path.\r\nDo you want to check it again?");

// What applying settings changes outside the settings themselves.
struct SettingsDialogTargets {
    // The template browser's root folder (empty without a browser).
    std::function<QString()> browserRoot;
    // Roots the browser at the folder and reads its tree again.
    std::function<void(const QString&)> rerootBrowser;
    // Skill pictures are drawn again: the browser's preview and every skill and
    // team editor.
    std::function<void()> redrawSkillPictures;
};

// The settings dialog: the program's settings on six pages. "Apply" (and "OK"
// after a change) writes them into the running program; they reach the
// settings files when the program closes. "Cancel" keeps what was applied.
class SettingsDialog : public QDialog {
    Q_OBJECT

public:
    enum class Page { Display, Associations, Connection, TeamBuilds, GuildWars, Titles };

    SettingsDialog(Engines& engines, MessageService& messages, SettingsDialogTargets targets,
                   QWidget* parent = nullptr);
    ~SettingsDialog() override;

    // The template path must be an existing folder; a game path that names no
    // file is kept only when the user says so (else the Guild Wars page shows).
    // The template path field then holds the full path.
    bool validatePaths();
    // "Apply": checks the paths, then applies. False when a path check stopped it.
    bool apply();

    void showPage(Page page);
    Page currentPage() const;

    DisplayPage& displayPage() const { return *display_; }
    AssociationsPage& associationsPage() const { return *associations_; }
    ConnectionPage& connectionPage() const { return *connection_; }
    TeamBuildsPage& teamBuildsPage() const { return *teamBuilds_; }
    GuildWarsPage& guildWarsPage() const { return *guildWars_; }
    TitleRanksPage& titleRanksPage() const { return *titleRanks_; }
    QPushButton* okButton() const;
    QPushButton* cancelButton() const;
    QPushButton* applyButton() const;
    QPushButton* importButton() const { return import_; }

    // "Import from myCharacters...": the title import dialog, modal; what it
    // imports fills the Title Ranks page (saved with OK or Apply).
    void importTitles();

private:
    void applyChanges();
    void pressOk();
    void remember();

    Engines& engines_;
    MessageService& messages_;
    SettingsDialogTargets targets_;
    QTabWidget* pages_;
    DisplayPage* display_;
    AssociationsPage* associations_;
    ConnectionPage* connection_;
    TeamBuildsPage* teamBuilds_;
    GuildWarsPage* guildWars_;
    TitleRanksPage* titleRanks_;
    QDialogButtonBox* buttons_;
    QPushButton* import_;
    // The display settings the skill pictures were last drawn with.
    bool rememberedEliteStyle_ = false;
    BgrColor rememberedSimpleColor_ = 0;
    bool rememberedDrawOverlays_ = true;
};

} // namespace tessel
