/*
 * Reads and writes template files as ANSI text. Reading keeps the first line of at most
 * MaxTemplateFileSize bytes, and writing appends CR LF and goes through writeFileAtomically.
 */
#include "engine/base/template_file.h"

#include "platform/ansi_text.h"
#include "platform/atomic_file.h"

#include <QFile>

namespace tessel {

std::optional<QString> readTemplateFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QStringList lines = splitTextLines(ansiToText(file.read(MaxTemplateFileSize)));
    return lines.isEmpty() ? QString() : lines.first();
}

Result<void> writeTemplateFile(const QString& path, const QString& code) {
    return writeFileAtomically(path, textToAnsi(code) + "\r\n");
}

} // namespace tessel
