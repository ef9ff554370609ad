#include "ui/shell/parameter_link.h"

#include "engine/base/base64.h"
#include "engine/base/file_helpers.h"

#include <QByteArray>
#include <QUrl>

namespace tessel {

namespace {

const QString LinkScheme = QStringLiteral("tesl://");

bool isOneOf(const QString& kind, std::initializer_list<const char16_t*> names) {
    for (const char16_t* name : names) {
        if (kind == QStringView(name))
            return true;
    }
    return false;
}

QString percentDecoded(const QString& text) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text.toUtf8()));
}

ParsedParameter unhandled() {
    ParsedParameter result;
    result.action = ParameterAction::Unhandled;
    return result;
}

ParsedParameter fileLink(const QString& rest) {
    ParsedParameter result;
    result.action = ParameterAction::DownloadFile;
    result.address = QStringLiteral("http://") + rest;
    result.fileName = safeFileName(rest.mid(rest.lastIndexOf(u'/') + 1));
    return result;
}

ParsedParameter templateLink(const QString& rest, bool percentEncoded) {
    ParsedParameter result;
    result.action = ParameterAction::OpenTemplate;
    // Only the first dash splits code from title, so dashes inside the title survive; without a
    // dash the title stays empty.
    const qsizetype dash = rest.indexOf(u'-');
    if (dash < 0) {
        result.code = rest;
        return result;
    }
    result.code = rest.left(dash);
    const QString title = rest.mid(dash + 1);
    if (percentEncoded) {
        result.title = percentDecoded(title);
        return result;
    }
    // A title that is not base64 would come out as a few bytes and zeros.
    const Base64Result bytes = base64ToBytes(title);
    if (!bytes.ok)
        return unhandled();
    result.title = QString::fromUtf8(bytes.bytes);
    return result;
}

ParsedParameter channelLink(const QString& linkRest, bool typedPassword) {
    ParsedParameter result;
    result.action = ParameterAction::JoinChannel;
    // In the "2" forms the whole rest is percent-decoded before splitting, so an encoded "@" or
    // ":" acts as a separator.
    QString rest = typedPassword ? percentDecoded(linkRest) : linkRest;
    // "Bob@Guild:abc" gives nickname "Bob", channel "Guild" and password "abc". "Guild" alone
    // becomes "@Guild": the nickname is empty and, with no colon, the channel runs to the end.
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

QString invalidTemplateCodeMessage(const QString& code) {
    QString text = InvalidTemplateCodeText;
    return text.replace(QStringLiteral("%s"), code);
}

ParsedParameter parseParameter(const QString& parameter) {
    QString text = parameter;
    if (text.endsWith(u'/'))
        text.chop(1);

    // Any leading dash, known switch or not, gives the default result, whose action is Ignore.
    if (text.startsWith(u'-'))
        return {};

    // A desktop may hand a local file over as a file:// address.
    if (text.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive)) {
        // The URL is built from the untrimmed parameter in strict mode. A "localhost" host counts
        // as none, and any other host makes the parameter Unhandled.
        QUrl url(parameter, QUrl::StrictMode);
        if (url.host().compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
            url.setHost(QString());
        if (!url.isValid() || !url.isLocalFile() || !url.host().isEmpty())
            return unhandled();
        ParsedParameter result;
        result.action = ParameterAction::OpenArgument;
        result.argument = url.toLocalFile();
        return result;
    }

    if (!text.startsWith(LinkScheme, Qt::CaseInsensitive)) {
        ParsedParameter result;
        result.action = ParameterAction::OpenArgument;
        result.argument = text;
        return result;
    }

    const qsizetype slash = text.indexOf(u'/', LinkScheme.size());
    if (slash < 0)
        return unhandled();
    const QString kind = text.mid(LinkScheme.size(), slash - LinkScheme.size()).toLower();
    const QString rest = text.mid(slash + 1, MaxLinkRestLength);

    if (isOneOf(kind, {u"file", u"http", u"datei"}))
        return fileLink(rest);
    if (isOneOf(kind, {u"template", u"code", u"vorlage"}))
        return templateLink(rest, false);
    if (isOneOf(kind, {u"template2", u"code2", u"vorlage2"}))
        return templateLink(rest, true);
    if (isOneOf(kind, {u"channel", u"room", u"raum"}))
        return channelLink(rest, false);
    if (isOneOf(kind, {u"channel2", u"room2", u"raum2"}))
        return channelLink(rest, true);
    return {};
}

ProgramSwitches parseProgramSwitches(const QStringList& arguments) {
    ProgramSwitches switches;
    if (arguments.isEmpty())
        return switches;
    const QString& first = arguments.first();
    // Switches must match exactly, case included; a non-switch first argument of three characters
    // or fewer is dropped.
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
