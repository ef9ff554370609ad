#include "ui/shell/parameter_link.h"

#include "engine/base/base64.h"
#include "engine/base/file_helpers.h"

#include <QByteArray>

namespace tessel {

namespace {

const QString LinkScheme = QStringLiteral("tesl://");

bool IsOneOf(const QString& kind, std::initializer_list<const char16_t*> names) {
    for (const char16_t* name : names) {
        if (kind == QStringView(name))
            return true;
    }
    return false;
}

QString PercentDecoded(const QString& text) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text.toUtf8()));
}

ParsedParameter Unhandled() {
    ParsedParameter result;
    result.action = ParameterAction::Unhandled;
    return result;
}

ParsedParameter FileLink(const QString& rest) {
    ParsedParameter result;
    result.action = ParameterAction::DownloadFile;
    result.address = QStringLiteral("http://") + rest;
    result.fileName = SafeFileName(rest.mid(rest.lastIndexOf(u'/') + 1));
    return result;
}

ParsedParameter TemplateLink(const QString& rest, bool percentEncoded) {
    ParsedParameter result;
    result.action = ParameterAction::OpenTemplate;
    const qsizetype dash = rest.indexOf(u'-');
    if (dash < 0) {
        result.code = rest;
        return result;
    }
    result.code = rest.left(dash);
    const QString title = rest.mid(dash + 1);
    if (percentEncoded) {
        result.title = PercentDecoded(title);
        return result;
    }
    // A title that is not base64 would come out as a few bytes and zeros.
    const Base64Result bytes = Base64ToBytes(title);
    if (!bytes.ok)
        return Unhandled();
    result.title = QString::fromUtf8(bytes.bytes);
    return result;
}

ParsedParameter ChannelLink(const QString& linkRest, bool typedPassword) {
    ParsedParameter result;
    result.action = ParameterAction::JoinChannel;
    QString rest = typedPassword ? PercentDecoded(linkRest) : linkRest;
    if (!rest.contains(u'@'))
        rest.prepend(u'@');
    const qsizetype at = rest.indexOf(u'@');
    result.nickname = rest.left(at);
    const qsizetype colon = rest.indexOf(u':', at + 1);
    result.channel = rest.mid(at + 1, colon < 0 ? -1 : colon - at - 1);
    const QString password = colon < 0 ? QString() : rest.mid(colon + 1);
    // An empty password after the ":" is no password either: an empty hash
    // could never match a channel.
    if (password.isEmpty()) {
        result.password = EmptyChannelPasswordHash;
        result.passwordKind = ChannelPassword::StoredHash;
    } else {
        result.password = password;
        result.passwordKind = typedPassword ? ChannelPassword::Typed : ChannelPassword::StoredHash;
    }
    return result;
}

} // namespace

QString InvalidTemplateCodeMessage(const QString& code) {
    QString text = InvalidTemplateCodeText;
    return text.replace(QStringLiteral("%s"), code);
}

ParsedParameter ParseParameter(const QString& parameter) {
    QString text = parameter;
    if (text.endsWith(u'/'))
        text.chop(1);

    if (text.startsWith(u'-'))
        return {};

    if (!text.startsWith(LinkScheme, Qt::CaseInsensitive)) {
        ParsedParameter result;
        result.action = ParameterAction::OpenArgument;
        result.argument = text;
        return result;
    }

    const qsizetype slash = text.indexOf(u'/', LinkScheme.size());
    if (slash < 0)
        return Unhandled();
    const QString kind = text.mid(LinkScheme.size(), slash - LinkScheme.size()).toLower();
    const QString rest = text.mid(slash + 1, MaxLinkRestLength);

    if (IsOneOf(kind, {u"file", u"http", u"datei"}))
        return FileLink(rest);
    if (IsOneOf(kind, {u"template", u"code", u"vorlage"}))
        return TemplateLink(rest, false);
    if (IsOneOf(kind, {u"template2", u"code2", u"vorlage2"}))
        return TemplateLink(rest, true);
    if (IsOneOf(kind, {u"channel", u"room", u"raum"}))
        return ChannelLink(rest, false);
    if (IsOneOf(kind, {u"channel2", u"room2", u"raum2"}))
        return ChannelLink(rest, true);
    return {};
}

ProgramSwitches ParseProgramSwitches(const QStringList& arguments) {
    ProgramSwitches switches;
    if (arguments.isEmpty())
        return switches;
    const QString& first = arguments.first();
    if (first == u"-applyupdate") {
        switches.applyUpdate = true;
        switches.updateFolder = arguments.value(1);
    } else if (first == u"-install") {
        switches.install = true;
    } else if (first == u"-deleteexe") {
        switches.deleteExe = true;
    } else if (first == u"-dev") {
        switches.dev = true;
    } else if (first.size() > 3) {
        switches.parameter = first;
    }
    return switches;
}

} // namespace tessel
