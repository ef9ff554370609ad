#pragma once

#include "ui/shell/document_kind.h"

#include <QPoint>
#include <QString>
#include <functional>

namespace tessel {

struct Engines;
class DocumentHost;
class DocumentWindow;
class TeamEditor;
class MessageService;
class ColourMenu;
class SkillHover;
class SkillInfoPopup;

// What every editor is given: the engines to decode, draw and write with, the
// message service to speak through, and the host of the open documents (a
// template opened from a team character finds its team window there). The
// program's skill popup, the skill under the mouse and the skill menu are
// shared by every editor; without them (some tests) an editor shows none. A
// team window opens its characters' templates and loads team files through
// the shell's commands given here.
struct EditorContext {
    EditorContext(Engines& engines_, MessageService& messages_, DocumentHost& host_)
        : engines(engines_), messages(messages_), host(host_) {}

    Engines& engines;
    MessageService& messages;
    DocumentHost& host;
    SkillInfoPopup* skillPopup = nullptr;
    SkillHover* skillHover = nullptr;
    std::function<void(int skillId, const QPoint& globalPos)> skillMenu;
    ColourMenu* colourMenu = nullptr; // the dyes of the equipment editors
    // Opens a template code in a new editor tab without a file (a template of
    // a team character); null when the code does not decode.
    std::function<DocumentWindow*(DocumentKind kind, const QString& code, const QString& name)> openTemplate;
    // Shows the browser's bar that loads a team file into this team window.
    std::function<void(DocumentWindow* team)> importInto;
    // The character menu of a team window's character (0-based), and the menu
    // of its primary (which 0) or secondary (1) profession.
    std::function<void(TeamEditor& team, int index, const QPoint& globalPos)> characterMenu;
    std::function<void(TeamEditor& team, int index, int which, const QPoint& globalPos)> professionMenu;
};

} // namespace tessel
