#pragma once

#include <QPoint>
#include <functional>

namespace tessel {

struct Engines;
class DocumentHost;
class MessageService;
class ColourMenu;
class SkillHover;
class SkillInfoPopup;

// What every editor is given: the engines to decode, draw and write with, the
// message service to speak through, and the host of the open documents (a
// template opened from a team character finds its team window there). The
// program's skill popup, the skill under the mouse and the skill menu are
// shared by every editor; without them (some tests) an editor shows none.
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
};

} // namespace tessel
