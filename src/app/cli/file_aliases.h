#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <utility>
#include <vector>

namespace tessel::cli {

// File names from the command line that are not UTF-8 (a byte 0xE9 alone, as
// names from Windows drives have it) keep their bytes in the arguments
// (pathFromNative), but Qt's file classes, which the engines read with, cannot
// reach them. Such an argument is replaced by a symbolic link with a plain name
// (and the same extension, which picks the file format) in a private temporary
// folder that points at the very bytes given: reading goes through the link,
// and writing follows it to the name given (writeFileAtomically follows links
// by their bytes). What the tool prints names the original again.
class FileAliases {
public:
    // Replaces every argument that holds bytes that are not UTF-8.
    void apply(QStringList& arguments);
    // The text with every link's path put back as the name it stands for.
    QString restore(QString text) const;

private:
    QTemporaryDir folder_;
    std::vector<std::pair<QString, QString>> aliases_; // link, original
};

} // namespace tessel::cli
