#include "engine/base/file_helpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <limits>

namespace tessel {

namespace {

// A Windows file mask as an anchored, case-insensitive pattern: "*" is any run of
// characters, "?" any one character, everything else stands for itself.
QRegularExpression maskPattern(const QString& mask) {
    if (mask == u"*.*")
        return maskPattern(QStringLiteral("*"));
    QString pattern;
    for (const QChar c : mask) {
        if (c == u'*')
            pattern += QStringLiteral(".*");
        else if (c == u'?')
            pattern += u'.';
        else
            pattern += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                              QRegularExpression::CaseInsensitiveOption |
                                  QRegularExpression::DotMatchesEverythingOption);
}

bool isUnsafeInFileName(QChar c) {
    switch (c.unicode()) {
    case u'\\':
    case u'/':
    case u':':
    case u'*':
    case u'?':
    case u'"':
    case u'<':
    case u'>':
    case u'|':
        return true;
    default:
        return c.unicode() < 0x20 || c.unicode() == 0x7f; // control characters, the tab among them
    }
}

} // namespace

QStringList listFolder(const QString& folder, const QString& mask, bool withPath) {
    const QRegularExpression pattern = maskPattern(mask);
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    // Sockets, pipes and broken links are left out: nobody can read them as files.
    const QStringList names =
        QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    QStringList result;
    for (const QString& name : names) {
        if (pattern.match(name).hasMatch())
            result << (withPath ? prefix + name : name);
    }
    return result;
}

QDateTime fileModified(const QString& file) {
    return QFileInfo(file).lastModified();
}

bool setFileModified(const QString& file, const QDateTime& time) {
    if (!time.isValid())
        return false;
    QFile target(file);
    if (!target.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return false;
    return target.setFileTime(time, QFileDevice::FileModificationTime);
}

// The characters Windows forbids in file names (backslash, slash, colon, asterisk,
// question mark, double quote, less-than, greater-than, vertical bar) and every
// control character, the tab among them, become "-". Names that would still not
// be usable become dashes too: an empty name gives "-", and a name made only of
// dots ("." and ".." name folders; Windows drops trailing dots) gives one "-" per
// dot. So the result can always be used as a name inside a folder.
QString safeFileName(const QString& text) {
    QString safe = text;
    for (QChar& c : safe) {
        if (isUnsafeInFileName(c))
            c = u'-';
    }
    if (safe.isEmpty())
        return QStringLiteral("-");
    if (std::all_of(safe.cbegin(), safe.cend(), [](QChar c) { return c == u'.'; }))
        safe.fill(u'-');
    return safe;
}

int firstInteger(const QString& text) {
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    const qsizetype start = std::find_if(text.cbegin(), text.cend(), isDigit) - text.cbegin();
    if (start == text.size())
        return 0;
    const bool negative = start > 0 && text[start - 1] == u'-';
    // Accumulate up to one past the largest magnitude an int holds, then saturate.
    constexpr qint64 limit = qint64(std::numeric_limits<int>::max()) + 1;
    qint64 value = 0;
    for (qsizetype i = start; i < text.size() && isDigit(text[i]); ++i)
        value = std::min(limit, value * 10 + (text[i].unicode() - u'0'));
    if (negative)
        return static_cast<int>(-value);
    return static_cast<int>(std::min<qint64>(value, std::numeric_limits<int>::max()));
}

QString stripLinkName(const QString& text) {
    if (!text.startsWith(u'[') || !text.endsWith(u']') || !text.contains(u';'))
        return text;
    const QString inner = text.mid(1, text.size() - 2);
    return inner.mid(inner.indexOf(u';') + 1);
}

bool hasRecycleBin() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        return false;
    const QString trash = data + QStringLiteral("/Trash/");
    return QDir().mkpath(trash + QStringLiteral("files")) && QDir().mkpath(trash + QStringLiteral("info"));
}

bool deleteToRecycleBin(const QString& path) {
    // Without its trash folders Qt would make "files" and "info" in whatever
    // the current folder is and move the file there.
    return hasRecycleBin() && QFile::moveToTrash(path);
}

// The Windows program gives some of its files an empty access list so that every
// user of the computer may replace them. Here nothing is ever made writable for
// other users: the owner gets read and write permission, group and others lose
// write permission, the rest of the mode is kept. Links are left alone, so the
// change never reaches a file elsewhere. A missing file is ignored.
void resetFilePermissions(const QString& file) {
    const QFileInfo info(file);
    if (info.isSymLink() || !info.exists())
        return;
    QFileDevice::Permissions permissions = info.permissions();
    // The "User" flags describe whoever runs the program, not the file's mode.
    permissions &= ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    permissions |= QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    permissions &= ~(QFileDevice::WriteGroup | QFileDevice::WriteOther);
    QFile::setPermissions(file, permissions);
}

MessageResult askOverwrite(MessageService& messages, std::optional<qint64> sourceSize,
                           const QString& sourceFile, const QString& targetFile) {
    const QLocale locale = QLocale::system();
    const QString size = sourceSize ? QStringLiteral("\r\nFile size: %1 byte").arg(*sourceSize) : QString();
    // One multi-argument arg() call, so a "%1" inside a file name is left as it is.
    const QString text = QStringLiteral("There is already a file named \u201C%1\u201D in this folder.\r\n\r\n"
                                        "SOURCE FILE:%2\r\nModified: %3\r\n\r\n"
                                        "TARGET FILE:\r\nModified: %4\r\n\r\n"
                                        "Do you want to overwrite this file?")
                             .arg(QFileInfo(sourceFile).fileName(), size,
                                  locale.toString(fileModified(sourceFile), QLocale::ShortFormat),
                                  locale.toString(fileModified(targetFile), QLocale::ShortFormat));
    return messages.showMessageBox(text, QStringLiteral("Name conflict"), MessageButtons::YesNoCancel);
}

} // namespace tessel
