#pragma once

#include "platform/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tessel {

// An integer as the settings files write it: decimal with an optional sign, or
// hexadecimal after "$" or "0x". Hexadecimal text may use all 32 bits
// ("$FF000000" is a negative number, as colours store it). Anything else,
// including values outside the 32-bit range, gives nothing.
std::optional<std::int32_t> parseIniInteger(QStringView text);

// Makes the folder and its missing parents, one by one, each new one open to
// its owner only (the settings folder and what lies in it). True when the
// folder is there.
bool makeOwnerOnlyPath(const QString& folder);

// An INI file with the conventions of the Windows profile functions, kept so that
// a file written on Windows comes back byte for byte:
// - the text is Windows-1252 (UTF-8 when the file starts with a UTF-8 mark);
// - sections and keys are matched without regard to case; a lookup uses the first
//   section of a name and the first key of a name in it;
// - blanks around keys and values are ignored when reading; values are stored as
//   they are, without quoting, as "key=value";
// - every line that is not changed keeps its bytes and its line end; comments,
//   blank lines and lines that are no key stay where they are;
// - a new key goes to the end of its section, before the blank lines that close
//   it; a new section goes to the end of the file; new lines end as the file's
//   first line does (CRLF in a new file).
class IniFile {
public:
    IniFile() = default;

    // Reads a file. A missing file is an empty file and no error; a file that
    // exists but cannot be read is a failure, and save() then refuses to replace
    // it so that its contents are not lost.
    Result<void> load(const QString& path);
    static IniFile fromBytes(const QByteArray& bytes);
    QByteArray toBytes() const;

    const QString& path() const { return path_; }
    // A new place to save to; what could not be read from the old one no longer matters.
    void setPath(const QString& path) {
        path_ = path;
        unreadable_ = false;
    }

    // Writes the file to path() at once (writeFileAtomically): a complete new
    // file replaces the old one or nothing changes. Missing folders are created
    // (owner only); a file created here is readable and writable by its owner
    // only, an existing file keeps its permissions. On success the file is no
    // longer modified.
    Result<void> save();
    bool isModified() const { return modified_; }

    QString readString(QStringView section, QStringView key, const QString& defaultValue = {}) const;
    std::int32_t readInteger(QStringView section, QStringView key, std::int32_t defaultValue) const;
    // On exactly when the value is the number 1; a missing or unparsable value
    // gives the default.
    bool readBool(QStringView section, QStringView key, bool defaultValue) const;

    // A write returns false, and changes nothing, when the section or key name
    // cannot be stored (empty, blanks at either end, a line break, "]" in a
    // section name, "=" in a key, a key that would read as a comment or a section).
    // Line breaks in a value are stored as blanks. Writing the value a key already
    // has changes nothing.
    bool writeString(QStringView section, QStringView key, const QString& value);
    bool writeInteger(QStringView section, QStringView key, std::int32_t value);
    bool writeBool(QStringView section, QStringView key, bool value);

    bool hasSection(QStringView section) const;
    bool hasKey(QStringView section, QStringView key) const;
    // Keys of the section in file order, each name once, spelled as in the file.
    QStringList sectionKeys(QStringView section) const;
    // Keys of the section with their values, as sectionKeys() lists them.
    std::vector<std::pair<QString, QString>> sectionEntries(QStringView section) const;
    // Names of the sections in file order, each name once.
    QStringList sectionNames() const;

    // Removes every line of the key in the section. Returns whether one was found.
    bool eraseKey(QStringView section, QStringView key);
    // Removes the keys of the section whose names match. Returns how many lines went.
    int eraseKeys(QStringView section, const std::function<bool(const QString&)>& matches);
    // Removes every section of the name with all its lines.
    bool eraseSection(QStringView section);

private:
    enum class LineKind { Blank, Other, Comment, Section, Key };
    struct Line {
        QByteArray raw; // the line's bytes without its end
        QByteArray eol; // "\r\n", "\n", "\r" or nothing (last line)
        LineKind kind = LineKind::Other;
        QString name;  // section name or key, trimmed
        QString value; // key value, trimmed
    };
    enum class Encoding { Windows1252, Utf8 };
    struct Range {
        std::size_t header;
        std::size_t end;
    };

    void parse(const QByteArray& bytes);
    static void parseLine(Line& line, const QString& text);
    QString decode(const QByteArray& bytes) const;
    QByteArray encode(const QString& text) const;
    std::optional<Line> makeLine(const QString& text, LineKind kind, const QString& name) const;
    QByteArray newLineEnd() const;
    void ensureLastLineEnded();

    std::optional<Range> findSection(QStringView section) const;
    std::optional<std::size_t> findKey(const Range& range, QStringView key) const;
    const Line* findKeyLine(QStringView section, QStringView key) const;

    QByteArray bom_; // a UTF-8 mark before the first line, kept as it was
    std::vector<Line> lines_;
    Encoding encoding_ = Encoding::Windows1252;
    QString path_;
    bool modified_ = false;
    bool unreadable_ = false;
};

} // namespace tessel
