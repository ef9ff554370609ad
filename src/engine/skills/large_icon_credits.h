#pragma once

#include <QByteArrayView>
#include <QString>

namespace tessel {

class DataLibraries;

// Who made a large skill picture and what it shows, as its caption names them.
struct LargeIconCredits {
    QString source;
    QString info;

    bool operator==(const LargeIconCredits&) const = default;
};

// The credits table of csv.dll (CSV 12): a header line, then one line per
// picture "<picture name>;<source>;<info>", the last line ignored. The line of
// the picture name; empty credits when there is none. A line with fewer fields
// gives empty texts for those missing.
LargeIconCredits findLargeIconCredits(QByteArrayView table, const QString& iconName);

// The same from the loaded csv.dll; empty credits when the table is missing.
LargeIconCredits findLargeIconCredits(const DataLibraries& libraries, const QString& iconName);

} // namespace tessel
