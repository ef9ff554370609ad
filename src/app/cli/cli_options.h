#pragma once

#include <QStringList>
#include <map>
#include <optional>

namespace tessel::cli {

// Command arguments: options that take a value ("--db NAME" or "--db=NAME",
// possibly repeated), flags ("--json") and positional arguments; after "--"
// every argument is positional, so a file named "--json" can be given.
class CliOptions {
public:
    CliOptions(const QStringList& args, const QStringList& valueOptions, const QStringList& flags);

    // Empty when the arguments were understood, else a one-line message.
    const QString& error() const { return error_; }
    const QStringList& positional() const { return positional_; }
    bool flag(const QString& name) const;
    // The last value given, or empty.
    QString value(const QString& name) const;
    QStringList values(const QString& name) const;
    // An integer value within [low, high]; nothing when absent or out of range.
    std::optional<int> integer(const QString& name, int low, int high) const;

private:
    QString error_;
    QStringList positional_;
    QStringList flags_;
    std::map<QString, QStringList> values_;
};

} // namespace tessel::cli
