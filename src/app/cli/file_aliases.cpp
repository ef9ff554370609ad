/*
 * Replaces each command-line argument whose bytes are not UTF-8 with a numbered symbolic link in
 * the private folder and records each link with its original argument. restore later maps every
 * link path in output text back to the original.
 */
#include "app/cli/file_aliases.h"

#include "platform/native_path.h"

#include <QFileInfo>
#include <unistd.h>

namespace tessel::cli {

void FileAliases::apply(QStringList& arguments) {
    for (QString& argument : arguments) {
        if (!hasEscapedBytes(argument) || !folder_.isValid())
            continue;
        const QFileInfo given(argument);
        const QString suffix = given.suffix();
        // Links are numbered from 1 by how many aliases exist so far, so a link that fails to be
        // made leaves its number for the next argument.
        QString link = folder_.filePath(QString::number(aliases_.size() + 1));
        if (!suffix.isEmpty() && !hasEscapedBytes(suffix))
            link += u'.' + suffix;
        if (::symlink(nativeFromPath(given.absoluteFilePath()).constData(),
                      nativeFromPath(link).constData()) != 0)
            continue;
        // The pair is recorded only after the link exists, so restore never rewrites a path that
        // was not made.
        aliases_.emplace_back(link, argument);
        argument = link;
    }
}

QString FileAliases::restore(QString text) const {
    // Longest first: link 1 is a prefix of link 10.
    for (auto it = aliases_.rbegin(); it != aliases_.rend(); ++it)
        text.replace(it->first, it->second);
    return text;
}

} // namespace tessel::cli
