#include "engine/base/template_file.h"

#include "platform/ansi_text.h"

#include <QFile>
#include <QSaveFile>

namespace tessel {

namespace {

// A template file holds one short line; anything larger is not one.
constexpr qint64 MaxTemplateFileSize = 64 * 1024;

} // namespace

std::optional<QString> readTemplateFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QStringList lines = splitTextLines(ansiToText(file.read(MaxTemplateFileSize)));
    return lines.isEmpty() ? QString() : lines.first();
}

bool writeTemplateFile(const QString& path, const QString& code, QString* error) {
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(textToAnsi(code) + "\r\n");
        if (file.commit())
            return true;
    }
    if (error)
        *error = file.errorString();
    return false;
}

} // namespace tessel
