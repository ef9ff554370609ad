#include "ui/editors/team/team_skill_browser.h"

namespace tessel {

TeamSkillBrowser::TeamSkillBrowser(const EditorContext&, QWidget* parent) : QWidget(parent) {}

} // namespace tessel
