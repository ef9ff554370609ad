/*
 * Maps folders below the game's Templates folder to the three template roots through one table of
 * folder names and tree labels. It also gives each root its file masks. Paths are cleaned with
 * QDir::cleanPath and compared ignoring case.
 */
#include "engine/browse/template_root.h"

#include <QDir>
#include <QStringList>

namespace tessel {

namespace {

struct RootFolder {
    const char16_t* name;
    const char16_t* label;
    TemplateRoot root;
};
constexpr RootFolder RootFolders[] = {
    {u"Equipment", u"Equipment Templates", TemplateRoot::Equipment},
    {u"Skills", u"Skill Templates", TemplateRoot::Skill},
    {u"Teambuilds", u"Team Builds", TemplateRoot::Team},
};

} // namespace

TemplateRoot templateRootOf(const QString& templateFolder, const QString& folder) {
    if (templateFolder.isEmpty() || folder.isEmpty())
        return TemplateRoot::None;
    // The trailing '/' on both sides makes only whole folder names match. "Skills" and
    // "Skills/PvP" fall under the Skills root, while "Skills2" does not.
    const QString base = QDir::cleanPath(templateFolder) + u'/';
    const QString path = QDir::cleanPath(folder) + u'/';
    for (const RootFolder& root : RootFolders) {
        const QString prefix = base + QString::fromUtf16(root.name) + u'/';
        if (path.startsWith(prefix, Qt::CaseInsensitive))
            return root.root;
    }
    return TemplateRoot::None;
}

QString templateRootFolder(const QString& templateFolder, TemplateRoot root) {
    for (const RootFolder& folder : RootFolders)
        if (folder.root == root)
            return QDir::cleanPath(templateFolder) + u'/' + QString::fromUtf16(folder.name);
    return {};
}

QString templateFolderLabel(const QString& templateFolder, const QString& folder) {
    const QString base = QDir::cleanPath(templateFolder);
    const QString path = QDir::cleanPath(folder);
    // Only the template folder and the three root folders themselves get a label. Folders below
    // them are compared whole, so they fall through to the empty string.
    if (path.compare(base, Qt::CaseInsensitive) == 0)
        return QStringLiteral("Guild Wars Templates");
    for (const RootFolder& root : RootFolders)
        if (path.compare(base + u'/' + QString::fromUtf16(root.name), Qt::CaseInsensitive) == 0)
            return QString::fromUtf16(root.label);
    return {};
}

QStringList templateFileMasks(TemplateRoot root) {
    if (root == TemplateRoot::Team)
        return {QStringLiteral("*.tesl"), QStringLiteral("*.gtb"), QStringLiteral("*.myt")};
    if (root == TemplateRoot::None)
        return {};
    return {QStringLiteral("*.txt")};
}

} // namespace tessel
