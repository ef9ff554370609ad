/*
 * Reads a Wine prefix from outside Wine: string values from its system.reg and user.reg text
 * files, Unix folders for drive letters, and candidate documents folders. RegistryFile loads a
 * whole file once per query. forEachKey finds section headers, and stringValue scans the lines
 * after one header up to the next; both decode names with readEscaped. readRegistryString and
 * hasKey try each of candidateKeys in turn. toUnixPath matches each path component with
 * findEntryIgnoringCase, because Windows names ignore case and the Unix folders beneath the prefix
 * do not.
 */
#include "platform/wine_prefix.h"

#include "platform/ansi_text.h"

#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringView>
#include <utility>

namespace tessel {

namespace {

// Reads a string as Wine writes it into its registry files, from `pos` up to the
// unescaped terminator, and moves `pos` past the terminator. Escapes: \a \b \e \f
// \n \r \t \v, \x with one to four hex digits (a UTF-16 code unit), one to three
// octal digits, and a backslash before any other character for that character.
// Nothing when the terminator is missing.
std::optional<QString> readEscaped(QStringView text, qsizetype& pos, QChar terminator) {
    QString out;
    while (pos < text.size()) {
        const QChar c = text[pos++];
        if (c == terminator)
            return out;
        // A backslash that ends the text is kept as a plain backslash.
        if (c != u'\\' || pos >= text.size()) {
            out += c;
            continue;
        }
        const char16_t e = text[pos++].unicode();
        switch (e) {
        case u'a':
            out += QChar(0x07);
            break;
        case u'b':
            out += QChar(0x08);
            break;
        case u'e':
            out += QChar(0x1b);
            break;
        case u'f':
            out += QChar(0x0c);
            break;
        case u'n':
            out += QChar(0x0a);
            break;
        case u'r':
            out += QChar(0x0d);
            break;
        case u't':
            out += QChar(0x09);
            break;
        case u'v':
            out += QChar(0x0b);
            break;
        case u'x': {
            int value = 0;
            int digits = 0;
            // Stops after four digits, so "\x1234z" gives U+1234 followed by a plain 'z'.
            for (; digits < 4 && pos < text.size() && hexDigitValue(text[pos]) >= 0; ++digits)
                value = value * 16 + hexDigitValue(text[pos++]);
            // "\x" with no hex digit after it yields a plain 'x'.
            out += digits == 0 ? QChar(u'x') : QChar(static_cast<char16_t>(value));
            break;
        }
        default:
            // At most three octal digits: "\101" is 65, 'A', and "\1012" gives 'A' followed by
            // '2'.
            if (e >= u'0' && e <= u'7') {
                int value = e - u'0';
                for (int digits = 1;
                     digits < 3 && pos < text.size() && text[pos] >= u'0' && text[pos] <= u'7'; ++digits)
                    value = value * 8 + (text[pos++].unicode() - u'0');
                out += QChar(static_cast<char16_t>(value));
            } else {
                // Covers "\\" for a backslash, "\"" for a quote and "\]" for a bracket.
                out += QChar(e);
            }
        }
    }
    // The text ended before the terminator; callers skip such a line.
    return std::nullopt;
}

// "Software\\Foo\\\\Bar\\" and "Software\Foo\Bar" name the same key.
QString normalizeKey(const QString& keyPath) {
    // Both slash kinds split the path, and empty parts are dropped, so "/Software//Foo/" becomes
    // "Software\Foo".
    return QString(keyPath).replace(u'/', u'\\').split(u'\\', Qt::SkipEmptyParts).join(u'\\');
}

// The key paths to try, in order: the key itself and, for local-machine keys
// under Software, the same key under Software\Wow6432Node.
QStringList candidateKeys(WinePrefix::Hive hive, const QString& keyPath) {
    const QString key = normalizeKey(keyPath);
    QStringList keys{key};
    static const QString software = QStringLiteral("Software\\");
    static const QString wow = QStringLiteral("Software\\Wow6432Node\\");
    // "Software\Foo" also tries "Software\Wow6432Node\Foo". A key already under Wow6432Node, or
    // any key in the current-user hive, is tried only as given.
    if (hive == WinePrefix::Hive::LocalMachine && key.startsWith(software, Qt::CaseInsensitive) &&
        !key.startsWith(wow, Qt::CaseInsensitive))
        keys << wow + key.mid(software.size());
    return keys;
}

// One parsed registry file: the sections in file order, each with its raw lines.
class RegistryFile {
public:
    // A file that cannot be opened leaves bytes_ empty, so every lookup in it finds nothing.
    explicit RegistryFile(const QString& path) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            bytes_ = file.readAll();
    }

    // Calls visit(keyName, firstLine, endLine) for each section; stops when it returns true.
    template <typename Visit> void forEachKey(Visit visit) const {
        const QByteArrayView all(bytes_);
        qsizetype pos = 0;
        while (pos < all.size()) {
            const QByteArrayView line = nextLine(all, pos);
            // Only lines starting with '[' are headers. A header without an unescaped ']' is
            // skipped.
            if (!line.startsWith('['))
                continue;
            const QString text = QString::fromUtf8(line);
            qsizetype at = 1;
            const std::optional<QString> name = readEscaped(text, at, u']');
            // pos already lies past the header line here, so visit gets the section's first value
            // line.
            if (name && visit(normalizeKey(*name), pos))
                return;
        }
    }

    // The string value of the section whose lines start at `pos`.
    std::optional<QString> stringValue(qsizetype pos, const QString& valueName) const {
        const QByteArrayView all(bytes_);
        while (pos < all.size()) {
            const QByteArrayView line = nextLine(all, pos);
            // Stops at the next header, so a value of a later section is never taken for this one.
            if (line.startsWith('['))
                break;
            const QString text = QString::fromUtf8(line);
            qsizetype at = 0;
            QString name;
            if (text.startsWith(u'@')) {
                // "@" is the default value, whose name is empty; an empty valueName asks for it.
                at = 1;
            } else if (text.startsWith(u'"')) {
                at = 1;
                const std::optional<QString> read = readEscaped(text, at, u'"');
                if (!read)
                    continue;
                name = *read;
            } else {
                continue;
            }
            // The '=' must follow the name directly, as in "Path"="C:\\Game". Names compare
            // without case.
            if (at >= text.size() || text[at] != u'=' || name.compare(valueName, Qt::CaseInsensitive) != 0)
                continue;
            const QStringView data = QStringView(text).mid(at + 1);
            // Expandable strings come back as stored; environment references in them are not
            // expanded.
            static const QString expandable = QStringLiteral("str(2):\"");
            qsizetype start = 0;
            if (data.startsWith(u'"'))
                start = 1;
            else if (data.startsWith(expandable))
                start = expandable.size();
            else
                return std::nullopt; // a value of that name, but not a string
            return readEscaped(data, start, u'"');
        }
        return std::nullopt;
    }

private:
    static QByteArrayView nextLine(QByteArrayView all, qsizetype& pos) {
        qsizetype end = all.indexOf('\n', pos);
        if (end < 0)
            end = all.size();
        QByteArrayView line = all.sliced(pos, end - pos);
        // Past the last newline pos ends one beyond size, which ends the callers' loops.
        pos = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        return line;
    }

    QByteArray bytes_;
};

} // namespace

QString findEntryIgnoringCase(const QString& folder, const QString& name, QDir::Filters kinds) {
    // Rejecting "/", "." and ".." keeps the result a direct child of folder.
    if (folder.isEmpty() || name.isEmpty() || name == u"." || name == u".." || name.contains(u'/'))
        return {};
    const QDir dir(folder);
    const QStringList entries =
        dir.entryList(kinds | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    QString match;
    for (const QString& entry : entries) {
        // An exact match wins over a case-insensitive one; otherwise the first case-insensitive
        // match in name order is used.
        if (entry == name)
            return dir.filePath(entry);
        if (match.isEmpty() && entry.compare(name, Qt::CaseInsensitive) == 0)
            match = entry;
    }
    return match.isEmpty() ? QString() : dir.filePath(match);
}

// An unset or empty WINEPREFIX means ~/.wine.
WinePrefix::WinePrefix()
    : WinePrefix(qEnvironmentVariableIsEmpty("WINEPREFIX") ? QDir::homePath() + QStringLiteral("/.wine")
                                                           : qEnvironmentVariable("WINEPREFIX")) {}

// A relative prefix is made absolute against the working folder at construction.
WinePrefix::WinePrefix(QString prefixFolder) : folder_(QDir::cleanPath(QDir(prefixFolder).absolutePath())) {}

QString WinePrefix::registryFile(Hive hive) const {
    return folder_ +
           (hive == Hive::LocalMachine ? QStringLiteral("/system.reg") : QStringLiteral("/user.reg"));
}

std::optional<QString> WinePrefix::readRegistryString(Hive hive, const QString& keyPath,
                                                      const QString& valueName) const {
    const RegistryFile file(registryFile(hive));
    for (const QString& key : candidateKeys(hive, keyPath)) {
        std::optional<QString> value;
        // Only the first section with a matching name is searched. When that section lacks the
        // value, the next candidate key is tried.
        file.forEachKey([&](const QString& name, qsizetype pos) {
            if (name.compare(key, Qt::CaseInsensitive) != 0)
                return false;
            value = file.stringValue(pos, valueName);
            return true;
        });
        if (value)
            return value;
    }
    return std::nullopt;
}

bool WinePrefix::hasKey(Hive hive, const QString& keyPath) const {
    const RegistryFile file(registryFile(hive));
    for (const QString& key : candidateKeys(hive, keyPath)) {
        // A key that was only separators becomes empty and is skipped.
        if (key.isEmpty())
            continue;
        // Wine does not write keys that hold only subkeys, so a subkey also proves the key.
        const QString parent = key + u'\\';
        bool found = false;
        // Returning found stops the walk at the first section that proves the key.
        file.forEachKey([&](const QString& name, qsizetype) {
            found =
                name.compare(key, Qt::CaseInsensitive) == 0 || name.startsWith(parent, Qt::CaseInsensitive);
            return found;
        });
        if (found)
            return true;
    }
    return false;
}

QString WinePrefix::driveRoot(QChar letter) const {
    const QChar drive = letter.toLower();
    // C is always drive_c, without looking at dosdevices.
    if (drive == u'c')
        return folder_ + QStringLiteral("/drive_c");
    // Other letters follow the "d:" entry in dosdevices. Z falls back to "/" when it has no entry,
    // and any other letter without an entry gives empty.
    const QString link =
        findEntryIgnoringCase(folder_ + QStringLiteral("/dosdevices"), QString(drive) + u':');
    if (!link.isEmpty())
        return QFileInfo(link).canonicalFilePath(); // empty when the link is broken
    return drive == u'z' ? QStringLiteral("/") : QString();
}

QString WinePrefix::toUnixPath(const QString& windowsPath) const {
    // Needs an ASCII letter, a colon and a separator. "C:\Games" passes; "C:Games" and UNC paths
    // give empty.
    if (windowsPath.size() < 3 || windowsPath[0].unicode() > 127 || !windowsPath[0].isLetter() ||
        windowsPath[1] != u':' || (windowsPath[2] != u'\\' && windowsPath[2] != u'/'))
        return {};
    const QString root = driveRoot(windowsPath[0]);
    if (root.isEmpty())
        return {};

    QStringList parts;
    const QStringList components = windowsPath.mid(3).replace(u'/', u'\\').split(u'\\', Qt::SkipEmptyParts);
    for (const QString& component : components) {
        if (component == u".")
            continue;
        if (component == u"..") {
            // ".." never climbs above the drive root: "C:\..\Games" stays under drive_c.
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        const QString current = QDir::cleanPath(root + u'/' + parts.join(u'/'));
        // A component that does not exist keeps its own spelling, so the rest of the path is still
        // built, for example for a file not yet made.
        const QString found = findEntryIgnoringCase(current, component);
        parts << (found.isEmpty() ? component : QFileInfo(found).fileName());
    }
    return QDir::cleanPath(root + u'/' + parts.join(u'/'));
}

QStringList WinePrefix::documentsFolders() const {
    QStringList candidates;

    const QString users =
        findEntryIgnoringCase(findEntryIgnoringCase(folder_, QStringLiteral("drive_c"), QDir::Dirs),
                              QStringLiteral("users"), QDir::Dirs);
    // With no folder for $USER, the one user folder besides Public is used. With several such
    // folders, none is used.
    QString user = findEntryIgnoringCase(users, qEnvironmentVariable("USER"), QDir::Dirs);
    if (user.isEmpty() && !users.isEmpty()) {
        QStringList others = QDir(users).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        others.removeIf(
            [](const QString& name) { return name.compare(u"Public", Qt::CaseInsensitive) == 0; });
        if (others.size() == 1)
            user = users + u'/' + others.first();
    }
    // The order is: the prefix's Documents, then My Documents, then the XDG documents folder, then
    // ~/Documents.
    candidates << findEntryIgnoringCase(user, QStringLiteral("Documents"), QDir::Dirs)
               << findEntryIgnoringCase(user, QStringLiteral("My Documents"), QDir::Dirs)
               << QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
               << QDir::homePath() + QStringLiteral("/Documents");

    // The prefix's documents folder is usually a link to the home's; list each folder once.
    QStringList folders;
    QStringList seen;
    for (const QString& candidate : std::as_const(candidates)) {
        const QFileInfo info(candidate);
        // A missing candidate is dropped, and duplicates are caught by comparing canonical paths.
        if (candidate.isEmpty() || !info.isDir() || seen.contains(info.canonicalFilePath()))
            continue;
        seen << info.canonicalFilePath();
        // The cleaned path as found is kept, not its canonical target.
        folders << QDir::cleanPath(candidate);
    }
    return folders;
}

} // namespace tessel
