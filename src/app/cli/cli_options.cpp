/*
 * Parses the arguments once, in the constructor, into positional arguments, flags and option
 * values; the accessors only read these results. Parsing stops at the first unknown option or at a
 * value option that has no value, leaving the message in error_. Whatever was parsed before that
 * point stays in place.
 */
#include "app/cli/cli_options.h"

#include "app/cli/terminal_text.h"

namespace tessel::cli {

CliOptions::CliOptions(const QStringList& args, const QStringList& valueOptions, const QStringList& flags) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == u"--") {
            // Everything after "--" is taken as it is and parsing ends here, so nothing after it
            // can set error_.
            positional_ << args.mid(i + 1);
            return;
        }
        // Any argument not starting with "--" is positional, including a single-dash word such as
        // "-x" and a lone "-".
        if (!arg.startsWith(QStringLiteral("--"))) {
            positional_ << arg;
            continue;
        }
        const qsizetype equals = arg.indexOf(u'=');
        const QString name = equals < 0 ? arg : arg.left(equals);
        // A flag written with "=", such as "--json=1", is not taken as a flag; unless it is also a
        // value option, it becomes an unknown option.
        if (flags.contains(name) && equals < 0) {
            flags_ << name;
        } else if (valueOptions.contains(name)) {
            if (equals >= 0) {
                values_[name] << arg.mid(equals + 1);
            } else if (i + 1 < args.size()) {
                // The next argument is taken as the value even when it starts with "--": "--db
                // --json" gives --db the value "--json".
                values_[name] << args[++i];
            } else {
                error_ = QStringLiteral("%1 needs a value").arg(name);
                return;
            }
        } else {
            error_ = QStringLiteral("unknown option %1").arg(quotedInput(arg));
            return;
        }
    }
}

bool CliOptions::flag(const QString& name) const {
    return flags_.contains(name);
}

QString CliOptions::value(const QString& name) const {
    const auto it = values_.find(name);
    // An entry is only ever created by appending a value, so its list is never empty and last()
    // always has an element.
    return it == values_.end() ? QString() : it->second.last();
}

QStringList CliOptions::values(const QString& name) const {
    const auto it = values_.find(name);
    return it == values_.end() ? QStringList() : it->second;
}

std::optional<int> CliOptions::integer(const QString& name, int low, int high) const {
    bool ok = false;
    // An absent option gives an empty string, which toInt rejects, so absent and invalid both give
    // nothing; callers check value() themselves to tell the two apart.
    const int number = value(name).toInt(&ok);
    return ok && number >= low && number <= high ? std::optional<int>(number) : std::nullopt;
}

} // namespace tessel::cli
