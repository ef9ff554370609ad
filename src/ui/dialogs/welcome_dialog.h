#pragma once

#include "platform/result.h"
#include "settings/associations.h"
#include "ui/shell/product_addresses.h"

#include <QDialog>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace tessel {

struct Engines;
class MessageService;
class WinePrefix;

inline const QString InvalidTemplatePathText =
    QStringLiteral("You specified an invalid template path.\r\nPlease check it again.");

// What the user chose in the welcome wizard. The wizard applies none of it itself.
struct WelcomeChoices {
    QString templatePath; // an existing folder, absolute and clean, without trailing separator
    bool wineMode = false;
    struct Associations {
        bool protocol = true; // tesl:// links
        bool altTxt = true;   // the "edit" verb of plain text files
        bool tesl = true;
        bool gtb = true;
        bool myt = false;
    } associations;
};

// The associations the wizard's boxes ask for, in the order of AllAssociations.
QList<Association> chosenAssociations(const WelcomeChoices& choices);

// Whether the Wine work-arounds are offered ticked. The program runs natively,
// never inside Wine itself; what tells that the player runs Guild Wars through
// Wine is a Wine prefix whose user.reg holds the key Software\Wine (every prefix
// Wine has started once has it). Then the work-arounds for working beside a game
// under Wine are suggested; without such a prefix (for example on Windows) they
// are not.
bool wineWorkaroundsSuggested(const WinePrefix& prefix);

// The first-run dialog: a welcome page with a link to the support forum, the
// Templates folder, and the associations and expert settings. A single "Next >"
// button walks through the three pages ("Finish" on the last); the window's
// close button is the only way to cancel. When the folder search finds nothing
// (no game, or one the search cannot see), the folder page offers "Use the
// sample templates": the samples that come with the program are copied into
// the user's own Templates folder, which then fills the folder field.
class WelcomeDialog final : public QDialog {
    Q_OBJECT

public:
    // What the dialog needs from outside, replaceable in tests. An empty hook
    // finds nothing, chooses nothing and opens nothing.
    struct Hooks {
        std::function<QString()> findTemplateFolder;
        std::function<std::optional<QString>(QWidget* owner)> browseForTemplateFolder;
        std::function<bool(const QUrl&)> openUrl; // only ever handed http and https addresses
        // Copies the sample templates into the user's folder: that folder, or why not.
        std::function<Result<QString>()> useSampleTemplates;
    };

    enum class Page { Welcome = 0, TemplateFolder = 1, Options = 2 };

    WelcomeDialog(MessageService& messages, Hooks hooks, bool wineModeSuggested, QWidget* parent = nullptr);

    // The search of the game's folders, the desktop's folder dialog and web
    // browser, and copySampleTemplates. The hooks refer to the engines, which
    // must outlive them.
    static Hooks defaultHooks(const Engines& engines);

    Page page() const;
    // Set only by "Finish" on the last page.
    bool isCompleted() const { return completed_; }
    WelcomeChoices choices() const;

    // The parts tests drive. The check boxes are found by their object names
    // AssociateProtocol, AssociateAltTXT, AssociateTESL, AssociateGTB,
    // AssociateMYT and EnableWineMode.
    QLineEdit* templateFolderField() const { return templateFolder_; }
    // "Use the sample templates", shown while the last search found nothing.
    QPushButton* sampleTemplatesButton() const { return useSamples_; }
    QPushButton* nextButton() const { return next_; }
    QLabel* supportLink() const { return supportLink_; }
    bool isSupportLinkVisited() const { return linkVisited_; }

public Q_SLOTS:
    // "Next >" / "Finish".
    void next();
    void findTemplateFolder();
    void browseForTemplateFolder();
    // Copies the samples and puts their folder into the field; a failure is
    // reported and leaves the field as it was.
    void useSampleTemplates();
    void openSupportForum();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeWelcomePage();
    QWidget* makeTemplateFolderPage();
    QWidget* makeOptionsPage(bool wineModeSuggested);
    QCheckBox* addCheckBox(QWidget* parent, const QString& name, const QString& caption, bool checked);
    bool acceptTemplateFolder();
    // Runs the folder search; offers the samples when it finds nothing.
    QString searchTemplateFolder();
    void showPage(Page page);
    void paintSupportLink();
    bool isChecked(const QString& name) const;

    MessageService& messages_;
    Hooks hooks_;
    QStackedWidget* pages_ = nullptr;
    QLabel* supportLink_ = nullptr;
    QLineEdit* templateFolder_ = nullptr;
    QWidget* samplesOffer_ = nullptr;
    QPushButton* useSamples_ = nullptr;
    QPushButton* next_ = nullptr;
    QString templatePath_;
    bool completed_ = false;
    bool linkHovered_ = false;
    bool linkVisited_ = false;
};

// Shows the welcome wizard modally. On "Finish" the chosen folder becomes the
// setting templatePath, a ticked Wine mode turns the four Wine work-arounds on
// (in the settings and in settings.ini, saved with the other settings), the
// associations are handed to applyAssociations, and the result is true. False,
// with nothing changed, when the user closes the dialog before the end.
bool runWelcomeWizard(Engines& engines, MessageService& messages, QWidget* parent,
                      const std::function<void(const WelcomeChoices&)>& applyAssociations = {});

} // namespace tessel
