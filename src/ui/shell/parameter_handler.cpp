/*
 * Turns one parameter (a command-line argument, a forwarded one or a pasted link) into an action.
 * parseParameter classifies the text, and handle dispatches on the result to open a file, download
 * one, decode a template code or join a channel. The work goes through three replaceable callbacks
 * in targets_. The defaults built here only tell the user the link cannot be opened yet, and
 * setTargets puts such a default in place of any empty callback, so callers invoke the targets
 * without checking them.
 */
#include "ui/shell/parameter_handler.h"

#include "engine/engines.h"
#include "engine/equipment/equipment_template.h"
#include "engine/skills/skill_template.h"
#include "net/file_link_download.h"
#include "net/proxy_settings.h"
#include "platform/message_service.h"

#include <QFileInfo>

namespace tessel {

namespace {

void notYet(MessageService& messages, const QString& what) {
    messages.showMessageBox(
        QStringLiteral("%1\r\n\r\nThis version of %2 cannot open it yet.").arg(what, productDisplayName()),
        productDisplayName(), MessageButtons::Ok);
}

// The lambdas capture messages by reference, so the MessageService must outlive whatever holds
// these targets.
ParameterTargets defaultTargets(MessageService& messages) {
    ParameterTargets targets;
    targets.openFile = [&messages](const QString& path) {
        notYet(messages,
               QStringLiteral("\u201c%1\u201d is a template or team file.").arg(QFileInfo(path).fileName()));
    };
    targets.openTemplate = [&messages](DocumentKind kind, const QString& code, const QString& title) {
        const QString what = kind == DocumentKind::Skill ? QStringLiteral("skill template")
                                                         : QStringLiteral("equipment template");
        notYet(messages, QStringLiteral("The link holds the %1 \u201c%2\u201d (%3).").arg(what, title, code));
    };
    targets.joinChannel = [&messages](const ParsedParameter& link) {
        notYet(messages,
               QStringLiteral("The link invites you to the channel \u201c%1\u201d.").arg(link.channel));
    };
    return targets;
}

} // namespace

ParameterHandler::ParameterHandler(Engines& engines, MessageService& messages, HttpClient& http,
                                   QObject* parent)
    : QObject(parent), engines_(engines), messages_(messages), http_(http),
      targets_(defaultTargets(messages)) {}

// Defaults are rebuilt on each call, and only the empty callbacks take them, so passing a partial
// set keeps the others answered.
void ParameterHandler::setTargets(ParameterTargets targets) {
    const ParameterTargets defaults = defaultTargets(messages_);
    targets_.openFile = targets.openFile ? std::move(targets.openFile) : defaults.openFile;
    targets_.openTemplate = targets.openTemplate ? std::move(targets.openTemplate) : defaults.openTemplate;
    targets_.joinChannel = targets.joinChannel ? std::move(targets.joinChannel) : defaults.joinChannel;
}

void ParameterHandler::handle(const QString& text) {
    const ParsedParameter parsed = parseParameter(text);
    switch (parsed.action) {
    case ParameterAction::Ignore:
        return;
    case ParameterAction::Unhandled:
        messages_.showMessageBox(UnhandledParameterText, productDisplayName(), MessageButtons::Ok);
        return;
    case ParameterAction::OpenArgument:
        openArgument(parsed.argument);
        return;
    case ParameterAction::DownloadFile:
        download(parsed);
        return;
    case ParameterAction::OpenTemplate:
        openTemplate(parsed);
        return;
    case ParameterAction::JoinChannel:
        targets_.joinChannel(parsed);
        return;
    }
}

// Only an existing regular file is opened, handed on as an absolute path, so a relative argument
// resolves against the current working directory; a folder or missing path gets the unhandled
// message instead.
void ParameterHandler::openArgument(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        messages_.showMessageBox(UnhandledParameterText, productDisplayName(), MessageButtons::Ok);
        return;
    }
    targets_.openFile(QFileInfo(path).absoluteFilePath());
}

void ParameterHandler::download(const ParsedParameter& link) {
    QString address = link.address;
    if (address.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive))
        address = address.mid(7);
    http_.setProxy(proxyConfigFor(engines_.settings));
    // The callback captures this, so the handler must live until the download ends;
    // downloadFinished follows either the error box or the return of openFile.
    startFileLinkDownload(http_, address, [this](FileLinkResult result) {
        if (!result.ok()) {
            messages_.showMessageBox(result.error(), productDisplayName(), MessageButtons::Ok);
            Q_EMIT downloadFinished(false);
            return;
        }
        // The file and its private folder go when the result does, whatever
        // the opening did.
        targets_.openFile(result.value()->path());
        Q_EMIT downloadFinished(true);
    });
}

// The skill decoder runs first, against the loaded skill list, so a code that decodes both ways
// counts as a skill.
std::optional<DocumentKind> ParameterHandler::templateKind(const QString& code) const {
    SkillTemplate skill;
    if (decodeSkillTemplate(code, engines_.skills.skills(), skill))
        return DocumentKind::Skill;
    EquipmentTemplate equipment;
    if (decodeEquipTemplate(code, equipment))
        return DocumentKind::Equipment;
    return std::nullopt;
}

void ParameterHandler::openTemplate(const ParsedParameter& link) {
    const std::optional<DocumentKind> kind = templateKind(link.code);
    if (!kind) {
        messages_.showMessageBox(invalidTemplateCodeMessage(link.code), productDisplayName(),
                                 MessageButtons::Ok);
        return;
    }
    targets_.openTemplate(*kind, link.code, link.title);
}

} // namespace tessel
