#pragma once

#include <QStringList>

class QMimeData;

namespace tessel {

// The local files of a drop (text/uri-list); other addresses are left out.
QStringList droppedFiles(const QMimeData* data);

} // namespace tessel
