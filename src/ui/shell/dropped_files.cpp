/*
 * Collects the local file paths of a drop in URL order; null data gives an empty list.
 */
#include "ui/shell/dropped_files.h"

#include <QMimeData>
#include <QUrl>

namespace tessel {

QStringList droppedFiles(const QMimeData* data) {
    QStringList files;
    if (!data)
        return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    return files;
}

} // namespace tessel
