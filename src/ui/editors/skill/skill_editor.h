#pragma once

#include "engine/skills/skill_bar_rules.h"
#include "engine/skills/skill_find.h"
#include "ui/editors/skill/skill_list_view.h"
#include "ui/editors/template_editor.h"

#include <QPointer>
#include <array>
#include <map>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTabBar;
class QTimer;

namespace tessel {

class SkillBarWidget;
class SkillDocument;
class SkillFilterProxy;
class SkillListModel;
struct SkillTemplate;

// The skill template editor: two professions, the attribute ranks within 200
// points, the eight-skill bar, and the list of skills to drag onto it, browsed
// by attribute or searched by any criterion. Every change is an edit of its
// SkillDocument, so undo and redo cover professions, ranks and slots; the
// game's rules are engine functions (skill_bar_rules.h, skill_find.h).
class SkillEditor : public TemplateEditor {
    Q_OBJECT

public:
    SkillEditor(const EditorContext& context, const SkillTemplate& skillTemplate, QWidget* parent = nullptr);
    ~SkillEditor() override;

    SkillDocument& document() { return *document_; }
    const SkillDocument& document() const { return *document_; }

    QString code() const override;
    void refresh() override;

    // What the tests and the main window drive.
    SkillBarWidget& bar() const { return *bar_; }
    SkillListView& skillList() const { return *list_; }
    SkillFilterProxy& skillProxy() const { return *proxy_; }
    QComboBox& primaryCombo() const { return *primary_; }
    QComboBox& secondaryCombo() const { return *secondary_; }
    QLabel& pointsLabel() const { return *points_; }
    QPushButton& checkSkillsButton() const { return *checkSkills_; }
    QTabBar& attributeTabs() const { return *tabs_; }
    // The base rank box of an attribute, and the bonus box (primary panels
    // only); null when the attribute has no panel.
    QSpinBox* rankBox(int attribute) const;
    QSpinBox* bonusBox(int attribute) const;
    // Puts a skill into a slot as a drop does: swaps with the source slot of
    // this bar (−1: none), then applies the bar's rules. One undo step.
    void placeSkill(int slot, int skillId, int sourceSlot = -1);
    // The bonuses (runes, headgear) shown beside the primary profession's
    // ranks, by attribute. Those of a template opened from a team character
    // come from it and go back into it when saved.
    void setBonuses(const std::map<int, int>& bonuses);
    const std::map<int, int>& bonuses() const { return bonuses_; }
    // Runs the search now instead of after the typing delay.
    void runSearch();
    // The find bar's controls, for tests.
    QLineEdit& findNameField() const { return *findName_; }
    QComboBox& findScopeCombo() const { return *findScope_; }
    QLabel& noSearchLabel() const { return *noSearch_; }

protected:
    bool putIntoCharacter(TeamCharacter& character, int set) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct Panel {
        QWidget* box = nullptr;
        QLabel* name = nullptr;
        QSpinBox* rank = nullptr;
        QSpinBox* bonus = nullptr; // primary panels only
        QLabel* cost = nullptr;
        int attribute = -100;
    };

    SkillEditor(const EditorContext& context, SkillDocument* document, QWidget* parent);

    QWidget* makeProfessionBox();
    QWidget* makeSkillBox();
    QWidget* makeAttributeBox();
    QWidget* makeFindBar();
    QWidget* makeList();

    void showProfessions();
    void rebuildPanels();
    void showRanks();
    void showSlot(int slot);
    void showUsed();
    void rebuildTabs();
    void showTab(int index);
    void showSearchTab();
    void scheduleSearch();
    FindBarState findBarState() const;

    void chooseProfessions(int primary, int secondary);
    void swapProfessions();
    void setRank(int attribute, int rank);
    void setBonus(int attribute, int bonus);
    void clearSlot(int slot);
    void fillFromList(int slot);
    // Applies a new bar (after the rules) to the document slot by slot.
    void applyBar(const SkillTemplate& next, const QString& text);
    std::map<int, int> effectiveRanks() const;
    // The popup of a skill at the ranks of the panels (with their bonuses).
    SkillPopupRequest popupRequestFor(int skillId) const;
    void showPopupFor(int skillId, const QPoint& globalPos);
    void hidePopup();

    SkillDocument* document_;
    SkillListModel* model_ = nullptr;
    SkillFilterProxy* proxy_ = nullptr;
    QComboBox* primary_ = nullptr;
    QComboBox* secondary_ = nullptr;
    SkillBarWidget* bar_ = nullptr;
    QLabel* campaigns_ = nullptr;
    QLabel* attributesUsed_ = nullptr;
    QPushButton* checkSkills_ = nullptr;
    QLabel* points_ = nullptr;
    std::array<Panel, 9> panels_{};
    AttributePanels layout_;
    std::map<int, int> bonuses_;      // by attribute: the runes and headgear a player is trying out
    std::map<int, int> givenBonuses_; // those setBonuses gave: only changed ones go back
    QTabBar* tabs_ = nullptr;
    std::vector<int> tabAttributes_; // per tab: attribute id, or NoAttributeTab / PvEOnlyTab / SearchTab
    QComboBox* findNameMode_ = nullptr;
    QLineEdit* findName_ = nullptr;
    QComboBox* findType_ = nullptr;
    QComboBox* findScope_ = nullptr;
    QComboBox* findCampaign_ = nullptr;
    std::array<QComboBox*, 3> findNumberMode_{};
    std::array<QLineEdit*, 3> findNumber_{};
    QLineEdit* findDescription_ = nullptr;
    std::array<QCheckBox*, 4> findFlags_{};
    QTimer* searchDelay_ = nullptr;
    QStackedWidget* listStack_ = nullptr;
    SkillListView* list_ = nullptr;
    QLabel* noSearch_ = nullptr;
    bool searchShown_ = false;
    bool filling_ = false;
    int hoveredSkill_ = 0; // under the mouse on the bar
};

} // namespace tessel
