#pragma once

namespace tessel {

struct Engines;
class DocumentHost;
class MessageService;

// What every editor is given: the engines to decode, draw and write with, the
// message service to speak through, and the host of the open documents (a
// template opened from a team character finds its team window there).
struct EditorContext {
    Engines& engines;
    MessageService& messages;
    DocumentHost& host;
};

} // namespace tessel
