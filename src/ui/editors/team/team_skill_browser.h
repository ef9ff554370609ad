#pragma once

#include "settings/view_settings.h"
#include "ui/editors/editor_context.h"

#include <QString>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QTimer;

namespace tessel {

class SkillFilterProxy;
class SkillListModel;
class SkillListView;

// The team editor's skill browser, a column beside the characters: the ten
// professions, the selected profession's attributes with four fixed entries
// ("No Attribute" and the PvE-only skills of Factions, Nightfall and Eye of
// the North), a search by name and the list of skills to drag onto the rows.
// A click on an attribute or an entry lists its skills, a double click (or
// Enter) on a profession every skill of that profession, and a name of three
// characters or more typed into the search box, after a short pause, the
// skills whose name holds it. A skill dropped on the search box searches for
// its name. The list is a drag source only: a drop on it reaches the editor
// around the browser.
class TeamSkillBrowser : public QWidget {
    Q_OBJECT

public:
    explicit TeamSkillBrowser(const EditorContext& context, QWidget* parent = nullptr);
    ~TeamSkillBrowser() override;

    // The controls, for the editor and the tests.
    QListWidget& professionList() const { return *professions_; }
    QListWidget& attributeList() const { return *attributes_; }
    QLineEdit& searchBox() const { return *search_; }
    SkillListView& skillList() const { return *list_; }
    SkillFilterProxy& proxy() const { return *proxy_; }

    // Selects a profession (1 to 10; any other number: none) and lists its
    // attributes, as a click on it does. The skill list stays as it is.
    void selectProfession(int profession);
    // The selected profession, or 0.
    int selectedProfession() const;
    // Lists the skills of a row of the attribute list, as a click on it does;
    // a row out of range changes nothing.
    void showAttributeRow(int row);
    // Lists every skill of a profession (1 to 10), as a double click on it does.
    void showProfessionSkills(int profession);
    // Runs the search of the search box now instead of after the typing delay.
    // Fewer than three characters change nothing.
    void runSearch();
    // After a change of the skill database: the list is read again and shows
    // the same listing (attribute, entry, profession or search) as before.
    void reload();

private:
    // What the skill list shows, kept so that a reload can show it again.
    struct Listing {
        enum class Kind { Nothing, Attribute, NoAttribute, CampaignPveOnly, Profession, Search };
        Kind kind = Kind::Nothing;
        int id = 0;      // the attribute, the profession ("No Attribute": the one selected) or the campaign
        QString caption; // what the list's accessible name says it shows
        QString search;  // the searched text
    };

    void fillProfessions();
    void fillAttributes(int profession);
    void clearAttributeSelection();
    void searchForSkill(int skillId);
    void showListing(const Listing& listing);

    EditorContext context_;
    SkillListModel* model_;
    SkillFilterProxy* proxy_;
    ListSortState sort_;
    QListWidget* professions_;
    QListWidget* attributes_;
    QLineEdit* search_;
    QTimer* searchDelay_;
    SkillListView* list_;
    Listing listing_;
};

} // namespace tessel
