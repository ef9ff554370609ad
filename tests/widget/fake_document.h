#pragma once

#include "ui/shell/document_window.h"

// An editor tab whose answers the test sets: what a save comes to, whether its
// own close question lets it go, its channel.
class FakeDocument : public tessel::DocumentWindow {
public:
    FakeDocument(tessel::DocumentKind kind, const QString& name) : DocumentWindow(kind) {
        setDocumentName(name);
    }

    tessel::SaveOutcome outcome = tessel::SaveOutcome::Saved;
    bool allowClose = true;
    tessel::ChannelState channel = tessel::ChannelState::Offline;
    int saves = 0;
    int refreshes = 0;

    tessel::SaveOutcome save() override {
        ++saves;
        if (outcome == tessel::SaveOutcome::Saved)
            setModified(false);
        return outcome;
    }
    bool queryClose() override { return allowClose; }
    tessel::ChannelState channelState() const override { return channel; }
    void refresh() override { ++refreshes; }
};
