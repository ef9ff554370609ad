/*
 * Makes this program the desktop's handler for its team file types and the tesl link scheme, and
 * offers it in "Open with" for text files. It writes a desktop entry, a shared-mime-info package
 * and icons under the XDG data folder, then refreshes the desktop's caches. It uses xdg-mime to
 * read and set defaults, and checks each change by reading the default again afterwards. Before
 * taking a type, it stores the handler that was the default in the settings file, so that removal
 * can hand the type back to it; when no usable handler was stored, removal edits mimeapps.list
 * instead. The MIME types in the desktop entry are recomputed on every change from the types whose
 * default this program currently is.
 */
#include "settings/associations.h"

#include "platform/atomic_file.h"
#include "settings/ini_file.h"
#include "settings/settings_extras.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace tessel {

namespace {

// The type the text action is offered for; registerAssociation keeps the existing default handler
// of this type from changing.
const QString TextMimeType = QStringLiteral("text/plain");

// Ties an association to the settings file type under which its previous handler is stored, and to
// its desktop metadata. The strings are UTF-16 literals, read with QString::fromUtf16.
struct FileTypeInfo {
    Association association;
    TeamFileType type;
    const char16_t* mimeType;
    const char16_t* glob;
    const char16_t* description;
};

// The team file types: MIME type, glob and the description the desktop shows.
constexpr std::array<FileTypeInfo, 3> FileTypes = {{
    {Association::Tesl, TeamFileType::Tesl, u"application/x-tessel-team", u"*.tesl",
     u"tessel\u00B2 Team Build File"},
    {Association::Gtb, TeamFileType::Gtb, u"application/x-tessel-teambuilder", u"*.gtb", u"Team Builder XML File"},
    {Association::Myt, TeamFileType::Myt, u"application/x-tessel-myteammanager", u"*.myt", u"MyTeammanager File"},
}};

// Linear search over FileTypes. It returns nullptr for associations that are not file types (the
// link scheme and the text action), and callers branch on that.
const FileTypeInfo* fileTypeInfo(Association association) {
    for (const FileTypeInfo& info : FileTypes)
        if (info.association == association)
            return &info;
    return nullptr;
}

// The icon name of a MIME type, as shared-mime-info derives it.
QString iconName(const QString& mimeType) {
    // For example, "application/x-tessel-team" becomes "application-x-tessel-team", which is also
    // the Icon= name written into the desktop entries.
    return QString(mimeType).replace(u'/', u'-');
}

// An argument of an Exec line, quoted where the desktop entry rules ask for it.
QString execArgument(const QString& plain) {
    // A percent sign would read as a field code.
    const QString text = QString(plain).replace(u'%', QStringLiteral("%%"));
    // If the argument contains any of these characters, it is wrapped in double quotes.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool quote = false;
    // Once a reserved character is found, quote stays true; the loop still runs over the rest of
    // the text.
    for (const QChar c : text)
        quote = quote || reserved.contains(c);
    if (!quote)
        return text;
    QString escaped;
    for (const QChar c : text) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            escaped += u'\\';
        escaped += c;
    }
    // A backslash in a desktop file's string value is itself escaped.
    return QStringLiteral("\"%1\"").arg(escaped.replace(QStringLiteral("\\"), QStringLiteral("\\\\")));
}

// Escapes <, >, & and ", which is enough for the description used as element text.
QString xmlEscaped(const QString& text) {
    return text.toHtmlEscaped();
}

// The MIME package: a type per made team file type, its globs, and magic where
// the format has a fixed start (a TESL file starts with "tesl", a Team Builder
// file is XML with the root <gwteambuild>; a MyTeammanager file is lines of codes).
QByteArray mimePackage(const QList<Association>& made) {
    // Only the types in made get a <mime-type>, so the package shrinks as associations are
    // removed.
    QString xml =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
    for (const FileTypeInfo& info : FileTypes) {
        if (!made.contains(info.association))
            continue;
        const QString mimeType = QString::fromUtf16(info.mimeType);
        xml += QStringLiteral("  <mime-type type=\"%1\">\n").arg(mimeType);
        xml += QStringLiteral("    <comment>%1</comment>\n")
                   .arg(xmlEscaped(QString::fromUtf16(info.description)));
        xml += QStringLiteral("    <icon name=\"%1\"/>\n").arg(iconName(mimeType));
        // Each type is declared a subclass of the generic type its content fits, so other programs
        // can still open it. Only TESL gets string magic at offset 0; Team Builder files are
        // recognised by their XML root.
        if (info.association == Association::Tesl) {
            xml += QStringLiteral("    <sub-class-of type=\"text/plain\"/>\n"
                                  "    <magic priority=\"50\"><match type=\"string\" offset=\"0\" "
                                  "value=\"tesl\"/></magic>\n");
        } else if (info.association == Association::Gtb) {
            xml += QStringLiteral("    <sub-class-of type=\"application/xml\"/>\n"
                                  "    <root-XML namespaceURI=\"\" localName=\"gwteambuild\"/>\n");
        } else {
            xml += QStringLiteral("    <sub-class-of type=\"text/plain\"/>\n");
        }
        xml += QStringLiteral("    <glob pattern=\"%1\"/>\n").arg(QString::fromUtf16(info.glob));
        xml += QStringLiteral("  </mime-type>\n");
    }
    xml += QStringLiteral("</mime-info>\n");
    // Encoded as UTF-8 to match the encoding given in the XML declaration.
    return xml.toUtf8();
}

// Creates the parent folders first, so a fresh data folder without applications/, mime/packages/
// or icons/ still works. If they cannot be made, the error names the folder.
Result<void> writeFile(const QString& path, const QByteArray& bytes) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return Failure(
            QStringLiteral("The folder %1 cannot be created.").arg(QFileInfo(path).absolutePath()));
    return writeFileAtomically(path, bytes);
}

// A file that does not exist counts as removed, so removal can be repeated without failing.
Result<void> removeFile(const QString& path) {
    if (QFile::exists(path) && !QFile::remove(path))
        return Failure(QStringLiteral("%1 cannot be removed.").arg(path));
    return {};
}

// File types keep their previous handler per TeamFileType. Any association without FileTypes data,
// which in this file reaches here only as the link scheme, uses the single link-handler slot.
QString previousHandler(const IniFile& ini, Association association) {
    if (const FileTypeInfo* info = fileTypeInfo(association))
        return readPreviousFileType(ini, info->type);
    return readPreviousLinkHandler(ini);
}

void setPreviousHandler(IniFile& ini, Association association, const QString& entry) {
    if (const FileTypeInfo* info = fileTypeInfo(association))
        writePreviousFileType(ini, info->type, entry);
    else
        writePreviousLinkHandler(ini, entry);
}

// A handler we may hand a type back to: a .desktop file name, nothing else.
bool isDesktopEntryName(const QString& name) {
    // Only a bare .desktop file name is accepted: no slash, no leading '-', and fewer than 256
    // characters. Anything else is later stored as empty, and removal then drops the default
    // instead of setting it.
    return name.endsWith(QStringLiteral(".desktop")) && !name.contains(u'/') && !name.startsWith(u'-') &&
           name.size() < 256;
}

} // namespace

// The link scheme maps to the x-scheme-handler/tesl type. The text action has no type of its own
// and yields an empty string.
QString associationMimeType(Association association) {
    if (association == Association::LinkScheme)
        return QStringLiteral("x-scheme-handler/tesl");
    if (const FileTypeInfo* info = fileTypeInfo(association))
        return QString::fromUtf16(info->mimeType);
    return {};
}

// settings_ is kept by reference, so the IniFile must outlive this object.
Associations::Associations(Setup setup, IniFile& settings) : setup_(std::move(setup)), settings_(settings) {}

// Reads setup_.environment, not the process's own environment. A relative or empty XDG_DATA_HOME
// is ignored, and the default $HOME/.local/share is used.
QString Associations::dataHome() const {
    const QString value = setup_.environment.value(QStringLiteral("XDG_DATA_HOME"));
    if (QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return setup_.environment.value(QStringLiteral("HOME")) + QStringLiteral("/.local/share");
}

// Follows the same rule as dataHome, with the default $HOME/.config.
QString Associations::configHome() const {
    const QString value = setup_.environment.value(QStringLiteral("XDG_CONFIG_HOME"));
    if (QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return setup_.environment.value(QStringLiteral("HOME")) + QStringLiteral("/.config");
}

// The tool is looked up on the PATH from setup_.environment. ran is false only when the tool is
// not found, and exitCode is set only on a normal exit. The timeout applies separately to starting
// and to finishing. For example, exit code 2 with "bad" on stderr gives "xdg-mime failed (exit
// code 2): bad".
Associations::ToolRun Associations::runTool(const QString& tool, const QStringList& arguments) const {
    ToolRun run;
    const QString path = QStandardPaths::findExecutable(
        tool, setup_.environment.value(QStringLiteral("PATH")).split(u':', Qt::SkipEmptyParts));
    if (path.isEmpty()) {
        run.error = QStringLiteral("%1 is not installed.").arg(tool);
        return run;
    }
    run.ran = true;
    QProcess process;
    process.setProcessEnvironment(setup_.environment);
    process.start(path, arguments);
    if (!process.waitForStarted(setup_.toolTimeoutMs)) {
        run.error = QStringLiteral("%1 could not be started: %2").arg(tool, process.errorString());
        return run;
    }
    if (!process.waitForFinished(setup_.toolTimeoutMs)) {
        // After a timeout, the process is killed and given one more second to end before the
        // QProcess is destroyed.
        process.kill();
        process.waitForFinished(1000);
        // Integer division: a 2500 ms timeout is reported as 2 seconds.
        run.error =
            QStringLiteral("%1 did not finish within %2 seconds.").arg(tool).arg(setup_.toolTimeoutMs / 1000);
        return run;
    }
    run.output = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    if (process.exitStatus() != QProcess::NormalExit) {
        run.error = QStringLiteral("%1 stopped unexpectedly.").arg(tool);
    } else {
        run.exitCode = process.exitCode();
        if (run.exitCode != 0)
            run.error = QStringLiteral("%1 failed (exit code %2)%3")
                            .arg(tool)
                            .arg(run.exitCode)
                            .arg(errors.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + errors);
    }
    return run;
}

// An empty result means no default is set for the type; the missing-tool case adds a hint on which
// package to install.
Result<QString> Associations::queryDefault(const QString& mimeType) const {
    const ToolRun run =
        runTool(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    if (!run.ran)
        return Failure(QStringLiteral("xdg-mime is not installed (Debian package xdg-utils)."));
    if (!run.error.isEmpty())
        return Failure(run.error);
    // Only the first line of output is used, trimmed.
    return run.output.section(u'\n', 0, 0).trimmed();
}

Result<void> Associations::setDefault(const QString& mimeType, const QString& entry) const {
    // The argument order is xdg-mime default <entry> <mimeType>. A missing tool is reported
    // through run.error.
    const ToolRun run = runTool(QStringLiteral("xdg-mime"), {QStringLiteral("default"), entry, mimeType});
    if (!run.error.isEmpty())
        return Failure(run.error);
    return {};
}

// Takes our entry out of the defaults and added associations of mimeapps.list,
// keeping every other line as it is: there is no tool that unsets a default.
Result<void> Associations::dropDefault(const QString& mimeType) const {
    // A missing mimeapps.list means there is no default to drop, so this succeeds without creating
    // the file.
    const QString path = configHome() + QStringLiteral("/mimeapps.list");
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return Failure(QStringLiteral("%1 cannot be read.").arg(path));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    file.close();
    QStringList kept;
    bool inLists = false;
    bool changed = false;
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        // Each section header decides whether the lines after it are edited. Only [Default
        // Applications] and [Added Associations] are; every other section is kept unchanged.
        if (trimmed.startsWith(u'[')) {
            inLists = trimmed == QStringLiteral("[Default Applications]") ||
                      trimmed == QStringLiteral("[Added Associations]");
        } else if (inLists && trimmed.section(u'=', 0, 0).trimmed() == mimeType) {
            // For example, "text/x=a.desktop;ours.desktop;" is rewritten as "text/x=a.desktop;",
            // and a line that listed only our entry is dropped. Lines without our entry are kept
            // unchanged.
            QStringList entries = trimmed.section(u'=', 1).split(u';', Qt::SkipEmptyParts);
            if (entries.removeAll(programEntryName()) > 0) {
                changed = true;
                if (entries.isEmpty())
                    continue;
                kept << mimeType + u'=' + entries.join(u';') + u';';
                continue;
            }
        }
        kept << line;
    }
    // The file is rewritten only when a line actually changed.
    if (!changed)
        return {};
    return writeFile(path, kept.join(u'\n').toUtf8());
}

// The same line is used both to write the text action and to recognise it in isRegistered. If the
// quoting changes, entries written before stop being recognised.
QString Associations::execLine(const QString& fieldCode) const {
    return QStringLiteral("Exec=%1 %2").arg(execArgument(setup_.program), fieldCode);
}

// Runs xdg-mime once for each association. The text action is left out because it has its own
// entry.
QList<Association> Associations::madeDefaults() const {
    QList<Association> made;
    for (const Association association : AllAssociations)
        if (association != Association::TextAction && isRegistered(association))
            made << association;
    return made;
}

// When made is empty, the main desktop entry is removed instead of written. The MimeType= line
// lists exactly the types in made.
Result<void> Associations::writeEntries(const QList<Association>& made) const {
    const QString applications = dataHome() + QStringLiteral("/applications");
    const QString entryPath = applications + u'/' + programEntryName();
    if (made.isEmpty()) {
        if (const Result<void> removed = removeFile(entryPath); !removed)
            return removed;
    } else {
        QStringList types;
        for (const Association association : made)
            types << associationMimeType(association);
        const QString entry =
            QStringLiteral("[Desktop Entry]\n"
                           "Type=Application\n"
                           "Name=tessel\u00B2\n"
                           "GenericName=Guild Wars template editor\n"
                           "Comment=Skill templates, equipment templates and team builds\n") +
            execLine(QStringLiteral("%u")) +
            QStringLiteral("\nIcon=application-x-tessel-team\n"
                           "Terminal=false\n"
                           "Categories=Game;\n"
                           "MimeType=") +
            types.join(u';') + QStringLiteral(";\n");
        if (const Result<void> written = writeFile(entryPath, entry.toUtf8()); !written)
            return written;
    }

    const QString mime = dataHome() + QStringLiteral("/mime");
    const QString packagePath = mime + QStringLiteral("/packages/tessel.xml");
    bool anyFileType = false;
    for (const FileTypeInfo& info : FileTypes) {
        if (!made.contains(info.association))
            continue;
        anyFileType = true;
        // Each icon is written once per image size, and the width is used for both dimensions. For
        // example, a 48-pixel icon goes to
        // icons/hicolor/48x48/mimetypes/application-x-tessel-team.png.
        for (const QImage& icon : setup_.icons.value(info.association)) {
            if (icon.isNull())
                continue;
            const QString iconPath = dataHome() + QStringLiteral("/icons/hicolor/%1x%1/mimetypes/%2.png")
                                                      .arg(icon.width())
                                                      .arg(iconName(QString::fromUtf16(info.mimeType)));
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            if (!icon.save(&buffer, "PNG"))
                return Failure(QStringLiteral("The icon %1 cannot be made.").arg(iconPath));
            if (const Result<void> written = writeFile(iconPath, png); !written)
                return written;
        }
    }
    // anyFileType stays false when made holds only the link scheme; the package is then removed.
    const Result<void> package =
        anyFileType ? writeFile(packagePath, mimePackage(made)) : removeFile(packagePath);
    if (!package)
        return package;

    // The caches: only where the tools are installed; a tool that runs and fails is reported.
    if (QDir(mime + QStringLiteral("/packages")).exists()) {
        const ToolRun run = runTool(QStringLiteral("update-mime-database"), {mime});
        if (run.ran && !run.error.isEmpty())
            return Failure(run.error);
    }
    // update-desktop-database runs on every change. If it is not installed, that is not an error.
    const ToolRun run = runTool(QStringLiteral("update-desktop-database"), {applications});
    if (run.ran && !run.error.isEmpty())
        return Failure(run.error);
    return {};
}

// The entry's Exec uses %f, so the program receives a local file path rather than a URL.
Result<void> Associations::writeTextAction(bool present) const {
    const QString applications = dataHome() + QStringLiteral("/applications");
    const QString path = applications + u'/' + textActionEntryName();
    Result<void> changed;
    if (present) {
        // Listed under "Open with" for text files; hidden from the menus.
        const QString entry = QStringLiteral("[Desktop Entry]\n"
                                             "Type=Application\n"
                                             "Name=Edit Guild Wars template\n") +
                              execLine(QStringLiteral("%f")) +
                              QStringLiteral("\nIcon=application-x-tessel-team\n"
                                             "Terminal=false\n"
                                             "NoDisplay=true\n"
                                             "MimeType=text/plain;\n");
        changed = writeFile(path, entry.toUtf8());
    } else {
        changed = removeFile(path);
    }
    if (!changed)
        return changed;
    const ToolRun run = runTool(QStringLiteral("update-desktop-database"), {applications});
    if (run.ran && !run.error.isEmpty())
        return Failure(run.error);
    return {};
}

// The text action counts as registered only if its file has exactly the current Exec line, so an
// entry written for another program path does not count. For the other associations, a failed
// xdg-mime query counts as not registered.
bool Associations::isRegistered(Association association) const {
    if (association == Association::TextAction) {
        QFile file(dataHome() + QStringLiteral("/applications/") + textActionEntryName());
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QString wanted = execLine(QStringLiteral("%f"));
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n'))
            if (line.trimmed() == wanted)
                return true;
        return false;
    }
    const Result<QString> current = queryDefault(associationMimeType(association));
    return current && *current == programEntryName();
}

Result<void> Associations::registerAssociation(Association association) {
    if (association == Association::TextAction) {
        // Offered for text files, never their default: when the new entry would
        // become the default, the one the desktop used before is set explicitly.
        const Result<QString> before = queryDefault(TextMimeType);
        if (!before)
            return Failure(before.error());
        if (const Result<void> written = writeTextAction(true); !written)
            return written;
        const Result<QString> after = queryDefault(TextMimeType);
        if (!after)
            return Failure(after.error());
        // For example, if text/plain was opened by an editor before and our new entry became the
        // default, the editor is set as default again. An empty before means there was no default,
        // and nothing is set.
        if (*after == textActionEntryName() && !before->isEmpty() && *before != *after)
            if (const Result<void> kept = setDefault(TextMimeType, *before); !kept)
                return kept;
        // The result is checked by reading the entry back, so a write that left a different Exec
        // line is reported.
        if (!isRegistered(association))
            return Failure(QStringLiteral("The desktop does not list the text file action."));
        return {};
    }

    const QString mimeType = associationMimeType(association);
    const Result<QString> before = queryDefault(mimeType);
    if (!before)
        return Failure(before.error());
    QList<Association> made = madeDefaults();
    // The handler to give back on removal, kept before anything changes; a
    // second registration finds itself and keeps what was stored.
    if (*before != programEntryName()) {
        // A name that is not a bare .desktop file name is stored as empty, so removal will drop
        // the default rather than pass that name to xdg-mime.
        setPreviousHandler(settings_, association, isDesktopEntryName(*before) ? *before : QString());
        if (const Result<void> saved = settings_.save(); !saved)
            return Failure(saved.error());
    }
    // The type is added before the default is set, so our desktop entry already lists it when
    // xdg-mime makes the entry the default.
    if (!made.contains(association))
        made << association;
    if (const Result<void> written = writeEntries(made); !written)
        return written;
    if (const Result<void> set = setDefault(mimeType, programEntryName()); !set)
        return set;
    const Result<QString> after = queryDefault(mimeType);
    if (!after)
        return Failure(after.error());
    // Checked because the desktop can still prefer another handler after a successful xdg-mime
    // call.
    if (*after != programEntryName())
        return Failure(QStringLiteral("The desktop still opens %1 with %2.")
                           .arg(mimeType, after->isEmpty() ? QStringLiteral("nothing") : *after));
    return {};
}

Result<void> Associations::removeAssociation(Association association) {
    if (association == Association::TextAction) {
        if (const Result<void> removed = writeTextAction(false); !removed)
            return removed;
        return {};
    }

    const QString mimeType = associationMimeType(association);
    const Result<QString> current = queryDefault(mimeType);
    if (!current)
        return Failure(current.error());
    // made is recomputed without this association, so the rewritten entry stops listing its type.
    QList<Association> made = madeDefaults();
    made.removeAll(association);
    if (*current != programEntryName()) {
        // Another program has the type now: its default stays, we only stop
        // offering ourselves, and what we kept no longer applies.
        setPreviousHandler(settings_, association, QString());
        if (const Result<void> saved = settings_.save(); !saved)
            return Failure(saved.error());
        return writeEntries(made);
    }
    // The stored handler is set again only if it is a valid desktop file name other than our own
    // entry. Otherwise our entry is taken out of mimeapps.list, which leaves the choice to the
    // desktop.
    const QString previous = previousHandler(settings_, association);
    const Result<void> restored = isDesktopEntryName(previous) && previous != programEntryName()
                                      ? setDefault(mimeType, previous)
                                      : dropDefault(mimeType);
    if (!restored)
        return restored;
    // The entries are rewritten after the default has changed, so our desktop entry no longer
    // lists the type.
    if (const Result<void> written = writeEntries(made); !written)
        return written;
    const Result<QString> after = queryDefault(mimeType);
    if (!after)
        return Failure(after.error());
    if (*after == programEntryName())
        return Failure(QStringLiteral("The desktop still opens %1 with this program.").arg(mimeType));
    // The stored handler is cleared only after the check above succeeds, so a removal that fails
    // can be run again with it still stored.
    setPreviousHandler(settings_, association, QString());
    if (const Result<void> saved = settings_.save(); !saved)
        return Failure(saved.error());
    return {};
}

} // namespace tessel
