/*
 * Maps data library files into Qt's resource system and reads resources back by library, type and
 * id. Each DataLibraries object registers its files under a root of its own, drawn from a
 * process-wide counter, as root/library/type/id. load and unload key loaded_ by the lowercased
 * file name, so names that differ only in case share one entry. unload unregisters with the same
 * path and root that load used, and the destructor unloads whatever is left. versionOf maps a file
 * under a fresh root just long enough to read its VERSION/1 resource.
 */
#include "platform/data_libraries.h"

#include <QFile>
#include <QFileInfo>
#include <QResource>
#include <atomic>

namespace tessel {

namespace {

// Atomic, so objects made on different threads still get distinct roots: /tessel-data-0, then
// /tessel-data-1. versionOf draws from the same counter.
QString newRoot() {
    static std::atomic<int> counter{0};
    return QStringLiteral("/tessel-data-%1").arg(counter.fetch_add(1));
}

// Drops a trailing ".dll" in any case, so "Img9C.DLL" becomes "Img9C"; rootOf lowercases the
// result afterwards.
QString libraryName(const QString& fileName) {
    return fileName.endsWith(QStringLiteral(".dll"), Qt::CaseInsensitive) ? fileName.chopped(4) : fileName;
}

// A path that cannot be opened is how a missing resource shows up. An empty resource still comes
// back as bytes.
std::optional<QByteArray> readResource(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace

DataLibraries::DataLibraries(QString folder) : folder_(std::move(folder)), root_(newRoot()) {}

DataLibraries::~DataLibraries() {
    // unload erases the entry it is given, so the loop ends once every library has been released.
    while (!loaded_.empty())
        unload(loaded_.begin()->first);
}

const QStringList& DataLibraries::requiredFiles() {
    static const QStringList files = {
        QStringLiteral("csv.dll"),   QStringLiteral("formats.dll"), QStringLiteral("img3.dll"),
        QStringLiteral("img4.dll"),  QStringLiteral("img9c.dll"),   QStringLiteral("img9p.dll"),
        QStringLiteral("img9f.dll"), QStringLiteral("img9n.dll"),   QStringLiteral("img9e.dll"),
        QStringLiteral("img9r.dll"), QStringLiteral("design.dll"),
    };
    return files;
}

const QStringList& DataLibraries::startupLoadOrder() {
    static const QStringList files = {
        QStringLiteral("csv.dll"),    QStringLiteral("img3.dll"),  QStringLiteral("img4.dll"),
        QStringLiteral("design.dll"), QStringLiteral("img9c.dll"), QStringLiteral("img9p.dll"),
        QStringLiteral("img9f.dll"),  QStringLiteral("img9n.dll"), QStringLiteral("img9e.dll"),
        QStringLiteral("img9r.dll"),
    };
    return files;
}

QString DataLibraries::firstMissingFile() const {
    // Checks the files in requiredFiles order, so the answer names the earliest missing file. A
    // directory with that name also counts as missing.
    for (const QString& file : requiredFiles()) {
        if (!QFileInfo(folder_ + u'/' + file).isFile())
            return file;
    }
    return {};
}

QString DataLibraries::rootOf(const QString& fileName) const {
    return root_ + u'/' + libraryName(fileName).toLower();
}

bool DataLibraries::load(const QString& fileName) {
    // The key is lowercased, but the path on disk keeps the caller's spelling of the file name.
    const QString key = fileName.toLower();
    if (loaded_.count(key))
        return true;
    const QString path = folder_ + u'/' + fileName;
    // On failure nothing is recorded, so a later load tries again.
    if (!QResource::registerResource(path, rootOf(key)))
        return false;
    loaded_.emplace(key, path);
    return true;
}

void DataLibraries::unload(const QString& fileName) {
    const auto it = loaded_.find(fileName.toLower());
    if (it == loaded_.end())
        return;
    // Unregistering unmaps the file; Qt may still answer false here, which
    // changes nothing for us: the entry is gone either way.
    QResource::unregisterResource(it->second, rootOf(it->first));
    loaded_.erase(it);
}

bool DataLibraries::reload(const QString& fileName) {
    unload(fileName);
    return load(fileName);
}

bool DataLibraries::isLoaded(const QString& fileName) const {
    return loaded_.count(fileName.toLower()) > 0;
}

std::optional<QByteArray> DataLibraries::resource(const QString& fileName, const QString& type,
                                                  int id) const {
    const QString key = fileName.toLower();
    if (!loaded_.count(key))
        return std::nullopt;
    // For example, ("csv.dll", "CSV", 6) with root_ "/tessel-data-0" reads
    // ":/tessel-data-0/csv/CSV/6". The type keeps its case.
    return readResource(u':' + rootOf(key) + u'/' + type + u'/' + QString::number(id));
}

QString DataLibraries::versionOf(const QString& libraryFile) {
    // A fresh root lets the file be read even while some set has it loaded, and the file is
    // unregistered before returning.
    const QString root = newRoot();
    if (!QResource::registerResource(libraryFile, root))
        return {};
    const std::optional<QByteArray> bytes = readResource(u':' + root + QStringLiteral("/VERSION/1"));
    QResource::unregisterResource(libraryFile, root);
    return bytes ? QString::fromLatin1(*bytes).trimmed() : QString();
}

} // namespace tessel
