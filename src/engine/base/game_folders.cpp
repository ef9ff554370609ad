#include "engine/base/game_folders.h"

#include "platform/app_folders.h"
#include "platform/wine_prefix.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <optional>

namespace tessel {

namespace {

const QString GameKey = QStringLiteral("SOFTWARE\\ArenaNet\\Guild Wars");
const QString GameValue = QStringLiteral("Path");

bool hasTemplates(const QString& folder) {
    return !findEntryIgnoringCase(folder, QStringLiteral("Templates"), QDir::Dirs).isEmpty();
}

// The registry's game paths, local machine first.
QStringList registeredGamePaths(const WinePrefix& prefix) {
    QStringList paths;
    for (const WinePrefix::Hive hive : {WinePrefix::Hive::LocalMachine, WinePrefix::Hive::CurrentUser}) {
        if (const std::optional<QString> value = prefix.readRegistryString(hive, GameKey, GameValue))
            paths << *value;
    }
    return paths;
}

// The folder the templates live in: the first candidate that exists.
QString findTemplateBase(const AppFolders& folders, const WinePrefix& prefix) {
    const QString program = QDir::cleanPath(folders.programFolder());
    if (!program.isEmpty()) {
        if (hasTemplates(program))
            return program;
        const QString parent = QFileInfo(program).path();
        if (hasTemplates(parent))
            return parent;
    }

    for (const QString& documents : prefix.documentsFolders()) {
        const QString game = findEntryIgnoringCase(documents, QStringLiteral("Guild Wars"), QDir::Dirs);
        if (!game.isEmpty() && hasTemplates(game))
            return game;
    }

    for (const QString& gamePath : registeredGamePaths(prefix)) {
        // The folder part of the Windows path, with its delimiter.
        const qsizetype cut = std::max(gamePath.lastIndexOf(u'\\'), gamePath.lastIndexOf(u'/'));
        const QString folder = prefix.toUnixPath(gamePath.left(cut + 1));
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    }
    return {};
}

// The existing subfolder of that name in any case, else a newly made one; empty
// when it cannot be made.
QString ensureFolder(const QString& parent, const QString& name) {
    const QString existing = findEntryIgnoringCase(parent, name, QDir::Dirs);
    if (!existing.isEmpty())
        return existing;
    if (!QDir(parent).mkdir(name))
        return {};
    return QDir(parent).filePath(name);
}

} // namespace

QString findTemplateFolder(const AppFolders& folders, const WinePrefix& prefix) {
    const QString base = findTemplateBase(folders, prefix);
    if (base.isEmpty())
        return {};
    // Never hand out a folder that is not there: callers store it as the template path.
    const QString templates = ensureFolder(base, QStringLiteral("Templates"));
    if (templates.isEmpty())
        return {};
    // The game and the browser cope with a missing subfolder, so failures here are ignored.
    for (const QString& sub :
         {QStringLiteral("Skills"), QStringLiteral("Equipment"), QStringLiteral("Teambuilds")})
        ensureFolder(templates, sub);
    return QDir::cleanPath(templates);
}

QString findGuildWarsPath(const WinePrefix& prefix) {
    for (const QString& gamePath : registeredGamePaths(prefix)) {
        const QString path = prefix.toUnixPath(gamePath);
        if (!path.isEmpty() && QFileInfo(path).isFile())
            return path;
    }
    return {};
}

} // namespace tessel
