/*
 * Tests for the link and argument parser: a data-driven table feeds command-line texts to
 * parseParameter, and a second table feeds argument lists to parseProgramSwitches. Each row's
 * expected result is built by small helpers in the anonymous namespace, and each field is then
 * compared on its own. The rows cover plain paths, file addresses, switches, file download links,
 * template links with base64 or percent-encoded titles, and channel links carrying either a stored
 * hash or a typed password. Two single checks pin down the empty-password hash and the wording of
 * the invalid-template-code message.
 */
#include "ui/shell/parameter_link.h"

#include <QCryptographicHash>
#include <QObject>
#include <QTest>

using namespace tessel;

// Registering these types lets QTest::addColumn and QFETCH carry whole expected results through
// the data tables.
Q_DECLARE_METATYPE(tessel::ParsedParameter)
Q_DECLARE_METATYPE(tessel::ProgramSwitches)

namespace {

// A default-constructed result, expected for switches and unknown link kinds. parses() compares it
// field by field, so every field must keep its default.
ParsedParameter ignore() {
    return {};
}

// Unlike ignore(), only the action is set, so rows using it expect a link that was recognised but
// could not be used.
ParsedParameter unhandled() {
    ParsedParameter p;
    p.action = ParameterAction::Unhandled;
    return p;
}

// Every other field stays at its default, so the parser must not fill in link fields for a plain
// argument.
ParsedParameter argument(const QString& path) {
    ParsedParameter p;
    p.action = ParameterAction::OpenArgument;
    p.argument = path;
    return p;
}

// The address is the full http address the parser builds, and fileName is the local name it
// derives from that address.
ParsedParameter download(const QString& address, const QString& fileName) {
    ParsedParameter p;
    p.action = ParameterAction::DownloadFile;
    p.address = address;
    p.fileName = fileName;
    return p;
}

ParsedParameter makeTemplate(const QString& code, const QString& title) {
    ParsedParameter p;
    p.action = ParameterAction::OpenTemplate;
    p.code = code;
    p.title = title;
    return p;
}

// kind tells whether password holds a hash to use as given or a password typed in clear.
ParsedParameter join(const QString& nickname, const QString& channel, const QString& password,
                     ChannelPassword kind) {
    ParsedParameter p;
    p.action = ParameterAction::JoinChannel;
    p.nickname = nickname;
    p.channel = channel;
    p.password = password;
    p.passwordKind = kind;
    return p;
}

// A link with no password, or an empty one, must join with the stored hash of the empty text,
// which the MD5 check below verifies.
ParsedParameter joinWithoutPassword(const QString& nickname, const QString& channel) {
    return join(nickname, channel, EmptyChannelPasswordHash, ChannelPassword::StoredHash);
}

// Drops the trailing "=" signs, as links often carry them; the padded variant below lets rows
// check that both forms decode.
QString base64(const QString& text) {
    // Base64 output is pure ASCII, so Latin-1 conversion loses nothing.
    return QString::fromLatin1(text.toUtf8().toBase64(QByteArray::OmitTrailingEquals));
}

QString base64Padded(const QString& text) {
    return QString::fromLatin1(text.toUtf8().toBase64());
}

constexpr auto Hash = ChannelPassword::StoredHash;
constexpr auto Typed = ChannelPassword::Typed;

// A skill code of the game's alphabet, with a "/" inside.
const QString SkillCode = QStringLiteral("OwBj0xf84Q/AzMBAAAAAAAA");

} // namespace

class ParameterLinkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parses_data();
    void parses();
    void channelLinkWithoutPasswordUsesTheChannelHashOfTheEmptyPassword();
    void invalidTemplateCodeMessageNamesTheCode();
    void programSwitches_data();
    void programSwitches();
};

void ParameterLinkTest::parses_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<ParsedParameter>("expected");

    // A non-ASCII letter and a symbol make each title encoding round-trip real UTF-8 rather than
    // plain ASCII.
    const QString u = QStringLiteral("Bärenfell-Build ☺");

    // Arguments that are no links.
    QTest::newRow("path") << QStringLiteral("/home/me/team.tesl")
                          << argument(QStringLiteral("/home/me/team.tesl"));
    // One trailing slash is trimmed even from a plain path.
    QTest::newRow("path with trailing slash")
        << QStringLiteral("/home/me/builds/") << argument(QStringLiteral("/home/me/builds"));
    QTest::newRow("windows path") << QStringLiteral("C:\\Templates\\Skills\\a.txt")
                                  << argument(QStringLiteral("C:\\Templates\\Skills\\a.txt"));
    QTest::newRow("scheme with one slash is a path")
        << QStringLiteral("tesl:/code/ABC") << argument(QStringLiteral("tesl:/code/ABC"));
    // A desktop may pass a local file as an address; one on another host is not ours to open.
    QTest::newRow("file address") << QStringLiteral("file:///home/me/My%20Team%20%E2%98%BA.tesl")
                                  << argument(QStringLiteral("/home/me/My Team \u263A.tesl"));
    // Both the scheme and the "localhost" host are accepted regardless of letter case, and the
    // host is dropped from the path.
    QTest::newRow("file address on localhost")
        << QStringLiteral("FILE://localhost/home/me/a.gtb") << argument(QStringLiteral("/home/me/a.gtb"));
    // A remote host gives Unhandled, not an argument to open.
    QTest::newRow("file address on another host")
        << QStringLiteral("file://server/share/a.tesl") << unhandled();
    QTest::newRow("switch") << QStringLiteral("-dev") << ignore();
    // A leading dash marks a switch, which is ignored even when a slash follows.
    QTest::newRow("unknown switch with slash") << QStringLiteral("-foo/") << ignore();

    // Links without a kind.
    QTest::newRow("channel without rest") << QStringLiteral("tesl://channel/") << unhandled();
    // Both an empty rest and a missing slash after the kind give Unhandled.
    QTest::newRow("kind without slash") << QStringLiteral("tesl://channel") << unhandled();
    // Its trailing "/" goes, and "tesl:/" is a file name that does not exist.
    QTest::newRow("scheme alone") << QStringLiteral("tesl://") << argument(QStringLiteral("tesl:/"));
    // An unknown or empty kind is ignored rather than reported as unhandled.
    QTest::newRow("unknown kind") << QStringLiteral("tesl://video/abc") << ignore();
    QTest::newRow("empty kind") << QStringLiteral("tesl:///abc") << ignore();

    // File links.
    const ParsedParameter teamFile =
        download(QStringLiteral("http://example.com/builds/team.tesl"), QStringLiteral("team.tesl"));
    QTest::newRow("file") << QStringLiteral("tesl://file/example.com/builds/team.tesl") << teamFile;
    QTest::newRow("http") << QStringLiteral("tesl://http/example.com/builds/team.tesl") << teamFile;
    QTest::newRow("datei") << QStringLiteral("tesl://datei/example.com/builds/team.tesl") << teamFile;
    // Scheme and kind both match regardless of letter case.
    QTest::newRow("upper-case scheme and kind")
        << QStringLiteral("TESL://FILE/example.com/builds/team.tesl") << teamFile;
    // One trailing slash is removed before the file name is taken.
    QTest::newRow("mixed-case kind, trailing slash")
        << QStringLiteral("Tesl://DaTeI/example.com/builds/team.tesl/") << teamFile;
    // The address keeps the query whole, while "?" in the file name turns into "-": "get.php?id=5"
    // gives "get.php-id=5".
    QTest::newRow("file name made safe")
        << QStringLiteral("tesl://file/example.com/get.php?id=5")
        << download(QStringLiteral("http://example.com/get.php?id=5"), QStringLiteral("get.php-id=5"));
    QTest::newRow("file link to a folder")
        << QStringLiteral("tesl://file/example.com//")
        << download(QStringLiteral("http://example.com/"), QStringLiteral("-"));

    // Template links: base64 titles.
    QTest::newRow("template") << QStringLiteral("tesl://template/") + SkillCode + u'-' + base64(u)
                              << makeTemplate(SkillCode, u);
    // "code" and "vorlage" act like "template", and the kind matches regardless of case.
    QTest::newRow("code") << QStringLiteral("tesl://code/") + SkillCode + u'-' + base64(u)
                          << makeTemplate(SkillCode, u);
    QTest::newRow("vorlage") << QStringLiteral("tesl://VORLAGE/") + SkillCode + u'-' + base64(u)
                             << makeTemplate(SkillCode, u);
    // "Hi" encodes as "SGk=" padded and "SGk" unpadded; both must decode to the same title.
    QTest::newRow("title with padding")
        << QStringLiteral("tesl://code/ABC-") + base64Padded(QStringLiteral("Hi"))
        << makeTemplate(QStringLiteral("ABC"), QStringLiteral("Hi"));
    QTest::newRow("title without padding")
        << QStringLiteral("tesl://code/ABC-") + base64(QStringLiteral("Hi"))
        << makeTemplate(QStringLiteral("ABC"), QStringLiteral("Hi"));
    // "Hi?" is "SGk/" in base64: a browser that adds a "/" must not cost the title its last one.
    QTest::newRow("title ending in slash, slash added")
        << QStringLiteral("tesl://code/ABC-SGk//")
        << makeTemplate(QStringLiteral("ABC"), QStringLiteral("Hi?"));
    // Only one trailing slash is removed, so "SGk/" becomes "SGk", which decodes to "Hi".
    QTest::newRow("one trailing slash removed") << QStringLiteral("tesl://code/ABC-SGk/")
                                                << makeTemplate(QStringLiteral("ABC"), QStringLiteral("Hi"));
    // A character outside base64 rejects the whole link instead of giving a template without a
    // title.
    QTest::newRow("bad base64 title") << QStringLiteral("tesl://code/ABC-SGk*") << unhandled();
    // "=" is accepted only at the end of the title.
    QTest::newRow("padding inside the title") << QStringLiteral("tesl://code/ABC-SG=k") << unhandled();
    // With no dash, the whole rest is the code and the title stays empty.
    QTest::newRow("no title") << QStringLiteral("tesl://code/") + SkillCode
                              << makeTemplate(SkillCode, QString());
    // A dash with nothing after it gives an empty title, not a failure.
    QTest::newRow("empty title") << QStringLiteral("tesl://code/ABC-")
                                 << makeTemplate(QStringLiteral("ABC"), QString());
    // The rest "/" loses its trailing slash, leaving an empty code that is still a template.
    QTest::newRow("empty code") << QStringLiteral("tesl://code//") << makeTemplate(QString(), QString());
    // 1400 characters are cut to the first 1337.
    QTest::newRow("rest cut at 1337") << QStringLiteral("tesl://code/") + QString(1400, u'A')
                                      << makeTemplate(QString(1337, u'A'), QString());
    // The cut comes first: the dash lies at position 1337, so it is cut off with "SGk", and the
    // result has no title.
    QTest::newRow("rest cut before the title is split")
        << QStringLiteral("tesl://code/") + QString(1337, u'A') + QStringLiteral("-SGk")
        << makeTemplate(QString(1337, u'A'), QString());

    // Template links: percent-encoded titles.
    const QString encoded = QString::fromLatin1(u.toUtf8().toPercentEncoding());
    // The kinds ending in "2" take a percent-encoded title instead of base64.
    QTest::newRow("template2") << QStringLiteral("tesl://template2/") + SkillCode + u'-' + encoded
                               << makeTemplate(SkillCode, u);
    QTest::newRow("code2") << QStringLiteral("tesl://Code2/") + SkillCode + u'-' + encoded
                           << makeTemplate(SkillCode, u);
    QTest::newRow("vorlage2") << QStringLiteral("tesl://vorlage2/") + SkillCode + u'-' + encoded
                              << makeTemplate(SkillCode, u);
    // Only the first dash splits code from title, and decoding happens afterwards, so "a-b%2Dc"
    // becomes "a-b-c".
    QTest::newRow("code2 title split at the first dash")
        << QStringLiteral("tesl://code2/ABC-a-b%2Dc")
        << makeTemplate(QStringLiteral("ABC"), QStringLiteral("a-b-c"));
    // A "+" is kept as it is; it is not read as a space.
    QTest::newRow("code2 keeps plus signs") << QStringLiteral("tesl://code2/ABC-a+b")
                                            << makeTemplate(QStringLiteral("ABC"), QStringLiteral("a+b"));

    // Channel links carrying a password hash.
    const QString hash = QStringLiteral("5f4dcc3b5aa765d61d8327deb882cf99");
    // Without "@" the nickname is empty, and without ":" the link joins with the empty-password
    // hash.
    QTest::newRow("channel only") << QStringLiteral("tesl://channel/Guild")
                                  << joinWithoutPassword(QString(), QStringLiteral("Guild"));
    QTest::newRow("room with nickname")
        << QStringLiteral("tesl://room/Rurik@Guild")
        << joinWithoutPassword(QStringLiteral("Rurik"), QStringLiteral("Guild"));
    // "RAUM" is another word for the channel kind. The text after the colon is taken as a stored
    // hash and is not changed.
    QTest::newRow("raum with nickname and hash")
        << QStringLiteral("tesl://RAUM/Rurik@Guild:") + hash
        << join(QStringLiteral("Rurik"), QStringLiteral("Guild"), hash, Hash);
    // The trailing slash is removed before the hash is taken.
    QTest::newRow("channel with hash, trailing slash")
        << QStringLiteral("tesl://channel/Guild:") + hash + u'/'
        << join(QString(), QStringLiteral("Guild"), hash, Hash);
    // The channel ends at its first colon, and every later colon belongs to the password.
    QTest::newRow("password holding colons")
        << QStringLiteral("tesl://channel/Guild:a:b:c")
        << join(QString(), QStringLiteral("Guild"), QStringLiteral("a:b:c"), Hash);
    // The nickname is split off at "@" before the colon is searched for, so a colon in the
    // nickname does not split the password.
    QTest::newRow("colon in the nickname")
        << QStringLiteral("tesl://channel/a:b@Guild:pw")
        << join(QStringLiteral("a:b"), QStringLiteral("Guild"), QStringLiteral("pw"), Hash);
    // An empty password counts as no password.
    QTest::newRow("empty password") << QStringLiteral("tesl://channel/Guild:")
                                    << joinWithoutPassword(QString(), QStringLiteral("Guild"));
    // The hash kinds decode nothing, so "%20" stays in the channel name.
    QTest::newRow("percent signs kept") << QStringLiteral("tesl://channel/My%20Guild")
                                        << joinWithoutPassword(QString(), QStringLiteral("My%20Guild"));

    // Channel links carrying a typed password, percent-encoded as a whole.
    QTest::newRow("channel2") << QStringLiteral("tesl://channel2/Ni%20ck@My%20Guild:p%C3%A4ss%3Aword")
                              << join(QStringLiteral("Ni ck"), QStringLiteral("My Guild"),
                                      QStringLiteral("päss:word"), Typed);
    // "room2" carries the password as typed, marked Typed.
    QTest::newRow("room2") << QStringLiteral("tesl://room2/Guild:secret")
                           << join(QString(), QStringLiteral("Guild"), QStringLiteral("secret"), Typed);
    // A typed-kind link with no password still joins with the stored empty hash.
    QTest::newRow("raum2 without password")
        << QStringLiteral("tesl://Raum2/R%C3%BCrik@Gilde")
        << joinWithoutPassword(QStringLiteral("Rürik"), QStringLiteral("Gilde"));
    // Decoding happens before the split, so an encoded "@" still separates nickname and channel.
    QTest::newRow("channel2 encoded at sign separates")
        << QStringLiteral("tesl://channel2/Rurik%40Guild")
        << joinWithoutPassword(QStringLiteral("Rurik"), QStringLiteral("Guild"));
    // "pass/word//" loses only one trailing slash, which keeps the password's own ending slash.
    QTest::newRow("channel2 password ending in slash")
        << QStringLiteral("tesl://channel2/Guild:pass/word//")
        << join(QString(), QStringLiteral("Guild"), QStringLiteral("pass/word/"), Typed);
}

// Each field is compared on its own, so a failure names the field that differs.
void ParameterLinkTest::parses() {
    QFETCH(QString, text);
    QFETCH(ParsedParameter, expected);

    const ParsedParameter parsed = parseParameter(text);
    QCOMPARE(parsed.action, expected.action);
    QCOMPARE(parsed.argument, expected.argument);
    QCOMPARE(parsed.address, expected.address);
    QCOMPARE(parsed.fileName, expected.fileName);
    QCOMPARE(parsed.code, expected.code);
    QCOMPARE(parsed.title, expected.title);
    QCOMPARE(parsed.nickname, expected.nickname);
    QCOMPARE(parsed.channel, expected.channel);
    QCOMPARE(parsed.password, expected.password);
    QCOMPARE(parsed.passwordKind, expected.passwordKind);
}

void ParameterLinkTest::channelLinkWithoutPasswordUsesTheChannelHashOfTheEmptyPassword() {
    // Channels hash their passwords with MD5; a passwordless channel has the
    // hash of the empty text, so that is what such a link must join with.
    QCOMPARE(EmptyChannelPasswordHash,
             QString::fromLatin1(QCryptographicHash::hash(QByteArray(), QCryptographicHash::Md5).toHex()));
}

// A "%s" inside the code must appear literally in the message, so the code is never read as a
// format.
void ParameterLinkTest::invalidTemplateCodeMessageNamesTheCode() {
    QCOMPARE(invalidTemplateCodeMessage(QStringLiteral("xyz%s")),
             QStringLiteral("\u201Cxyz%s\u201D is not a valid template code."));
}

// Each row starts from default switches and changes only what the arguments should set.
void ParameterLinkTest::programSwitches_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<ProgramSwitches>("expected");

    // Takes a callable that edits a default ProgramSwitches and returns the edited copy.
    const auto make = [](auto change) {
        ProgramSwitches s;
        change(s);
        return s;
    };
    QTest::newRow("none") << QStringList() << ProgramSwitches();
    // "-applyupdate" takes the next argument as the update folder.
    QTest::newRow("applyupdate") << QStringList{QStringLiteral("-applyupdate"), QStringLiteral("/opt/tessel")}
                                 << make([](ProgramSwitches& s) {
                                        s.applyUpdate = true;
                                        s.updateFolder = QStringLiteral("/opt/tessel");
                                    });
    QTest::newRow("install") << QStringList{QStringLiteral("-install")}
                             << make([](ProgramSwitches& s) { s.install = true; });
    QTest::newRow("deleteexe") << QStringList{QStringLiteral("-deleteexe")}
                               << make([](ProgramSwitches& s) { s.deleteExe = true; });
    QTest::newRow("dev") << QStringList{QStringLiteral("-dev")}
                         << make([](ProgramSwitches& s) { s.dev = true; });
    // Only the first argument is examined: the later "-dev" is not set, and the path becomes the
    // parameter.
    QTest::newRow("only the first argument counts")
        << QStringList{QStringLiteral("/a/team.tesl"), QStringLiteral("-dev")}
        << make([](ProgramSwitches& s) { s.parameter = QStringLiteral("/a/team.tesl"); });
    // A parameter needs at least four characters: "a.b" is dropped, while "a.bc" is kept.
    QTest::newRow("three characters are too short")
        << QStringList{QStringLiteral("a.b")} << ProgramSwitches();
    QTest::newRow("four characters") << QStringList{QStringLiteral("a.bc")} << make([](ProgramSwitches& s) {
        s.parameter = QStringLiteral("a.bc");
    });
}

// Fields are compared one by one, as in parses().
void ParameterLinkTest::programSwitches() {
    QFETCH(QStringList, arguments);
    QFETCH(ProgramSwitches, expected);

    const ProgramSwitches parsed = parseProgramSwitches(arguments);
    QCOMPARE(parsed.applyUpdate, expected.applyUpdate);
    QCOMPARE(parsed.updateFolder, expected.updateFolder);
    QCOMPARE(parsed.install, expected.install);
    QCOMPARE(parsed.deleteExe, expected.deleteExe);
    QCOMPARE(parsed.dev, expected.dev);
    QCOMPARE(parsed.parameter, expected.parameter);
}

QTEST_MAIN(ParameterLinkTest)
#include "parameter_link_test.moc"
