#pragma once

#include <QString>
#include <QStringList>

namespace tessel {

// Messages of the command line, of forwarded arguments and of tesl:// links.
inline const QString UnhandledParameterText =
    QStringLiteral("The application was unable to handle the given parameter.");
// "%s" stands for the code.
inline const QString InvalidTemplateCodeText = QStringLiteral("\u201C%s\u201D is not a valid template code.");
inline const QString SwitchWhileRunningText =
    QStringLiteral("You cannot use command-line switches while the application is running.");

// InvalidTemplateCodeText with the code in place of "%s".
QString invalidTemplateCodeMessage(const QString& code);

// The password hash of a channel without password: the MD5 digest of the empty
// text as 32 lower-case hexadecimal digits, the form every channel hash has.
inline const QString EmptyChannelPasswordHash = QStringLiteral("d41d8cd98f00b204e9800998ecf8427e");

// A tesl:// link keeps at most this many characters after its kind.
inline constexpr qsizetype MaxLinkRestLength = 1337;

enum class ParameterAction {
    Ignore,       // a switch ("-...") or a link of an unknown kind: nothing happens
    Unhandled,    // show UnhandledParameterText
    OpenArgument, // `argument` is a path: open it when the file exists, else UnhandledParameterText
    DownloadFile, // download `address`, save it as `fileName`, open it, delete it
    OpenTemplate, // decode `code` as a skill, then as an equipment code; open it titled `title`
    JoinChannel,  // fill the join dialog with `nickname`, `channel` and the password
};

enum class ChannelPassword {
    StoredHash, // `password` is the hash to store; the password field stays empty
    Typed,      // `password` goes into the password field as if typed
};

// One command-line argument, forwarded argument or pasted tesl:// link, read.
struct ParsedParameter {
    ParameterAction action = ParameterAction::Ignore;

    QString argument; // OpenArgument: the text without its trailing "/"

    QString address;  // DownloadFile: "http://" and the rest of the link
    QString fileName; // DownloadFile: the last path segment of the rest, safe as a file name

    QString code;  // OpenTemplate
    QString title; // OpenTemplate: decoded; empty when the link has none

    QString nickname; // JoinChannel: empty when the link names none
    QString channel;  // JoinChannel
    QString password; // JoinChannel: see passwordKind
    ChannelPassword passwordKind = ChannelPassword::StoredHash;
};

// Reads one parameter. One trailing "/" is dropped first (a browser may add it
// to a link); further ones belong to the text. "tesl://" and the kind are read
// without regard to case. Kinds: "file", "http", "datei" (download); "template",
// "code", "vorlage" with base64 titles and their "2" forms with percent-encoded
// titles; "channel", "room", "raum" carrying a password hash and their "2" forms,
// percent-encoded as a whole, carrying a typed password. A link whose title is
// not base64 is Unhandled.
ParsedParameter parseParameter(const QString& text);

// What the first command-line argument asks for. Only the first argument is
// examined; the second one matters only after "-applyupdate".
struct ProgramSwitches {
    bool applyUpdate = false; // run only the updater
    QString updateFolder;     // "-applyupdate": the program folder to update
    bool install = false;     // prepare the installed files, then start as usual
    bool deleteExe = false;   // remove the updater's copy near the end of start-up
    bool dev = false;         // read by the channel client and the updater
    QString parameter;        // any other first argument longer than 3 characters
};

// The arguments without the program's own name.
ProgramSwitches parseProgramSwitches(const QStringList& arguments);

} // namespace tessel
