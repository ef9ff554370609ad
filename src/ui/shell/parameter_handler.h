#pragma once

#include "ui/shell/document_kind.h"
#include "ui/shell/parameter_link.h"

#include <QObject>
#include <functional>

namespace tessel {

struct Engines;
class HttpClient;
class MessageService;

// Where handled parameters go. Each has a default that tells the user what this
// version cannot open yet, so every link is answered.
struct ParameterTargets {
    // Opens a template or team file (skill, equipment, .tesl, .gtb, .myt).
    std::function<void(const QString& path)> openFile;
    // Opens a decoded template code in a new editor titled `title`.
    std::function<void(DocumentKind kind, const QString& code, const QString& title)> openTemplate;
    // Fills the join dialog from a channel link.
    std::function<void(const ParsedParameter& link)> joinChannel;
};

// HandleParameter: a command-line argument, a forwarded one, a pasted link.
class ParameterHandler : public QObject {
    Q_OBJECT

public:
    ParameterHandler(Engines& engines, MessageService& messages, HttpClient& http, QObject* parent = nullptr);

    void setTargets(ParameterTargets targets);
    const ParameterTargets& targets() const { return targets_; }

    // Handles one parameter. A file link downloads in the background and is
    // opened when it arrives; `downloadFinished` tells when.
    void handle(const QString& text);

    // The kind of template a code decodes as (skill first), or none.
    std::optional<DocumentKind> templateKind(const QString& code) const;

Q_SIGNALS:
    void downloadFinished(bool ok);

private:
    void openArgument(const QString& path);
    void download(const ParsedParameter& link);
    void openTemplate(const ParsedParameter& link);

    Engines& engines_;
    MessageService& messages_;
    HttpClient& http_;
    ParameterTargets targets_;
};

} // namespace tessel
