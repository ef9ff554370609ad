/*
 * Holds an INI file as a list of lines, each with its raw bytes, its own line end and the kind,
 * name and value parsed from it, so that toBytes can join the untouched bytes back after the kept
 * UTF-8 mark. parse splits and classifies the lines, and lookups scan them for the first section
 * of a name and the first key in it, without regard to case. Every write builds its new line
 * through makeLine, which encodes the line and parses it again to check that it reads back as
 * meant, then changes lines_ in place and sets modified_. save writes the joined bytes atomically,
 * but not after a failed load.
 */
#include "settings/ini_file.h"

#include "platform/ansi_text.h"
#include "platform/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace tessel {

namespace {

constexpr char Utf8Mark[] = "\xEF\xBB\xBF";

// Line breaks are not blanks here, since parse has already split lines at them.
bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f';
}

QStringView trimBlanks(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

bool sameName(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The form under which names that match without regard to case are equal.
QString foldName(const QString& name) {
    return name.toCaseFolded();
}

} // namespace

// Climbs to the first folder that exists, then creates the missing ones on the way back down; a
// file in the way fails. At the root, absolutePath equals the path itself, which ends the
// recursion. A folder that already exists keeps its permissions.
bool makeOwnerOnlyPath(const QString& folder) {
    const QFileInfo info(folder);
    if (info.exists())
        return info.isDir();
    const QString parent = info.absolutePath();
    if (parent != info.absoluteFilePath() && !makeOwnerOnlyPath(parent))
        return false;
    return QDir().mkdir(info.absoluteFilePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

std::optional<std::int32_t> parseIniInteger(QStringView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    bool hex = false;
    if (i < n && text[i] == u'$') {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    // A sign or prefix with no digits after it, such as "-", "$" or "0x", is no number, and
    // neither is empty text.
    if (i >= n)
        return std::nullopt;

    // The largest magnitude allowed: a negative decimal can reach 2147483648 for INT32_MIN, and
    // hexadecimal may use all 32 bits. Checking after every digit keeps the product well inside 64
    // bits.
    const std::uint64_t limit = hex ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
    const int base = hex ? 16 : 10;
    std::uint64_t magnitude = 0;
    for (; i < n; ++i) {
        const int digit = hexDigitValue(text[i]);
        // A digit whose value is base or more, such as "A" in decimal text, makes the whole text
        // invalid; blanks inside are not skipped.
        if (digit < 0 || digit >= base)
            return std::nullopt;
        magnitude = magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        if (magnitude > limit)
            return std::nullopt;
    }
    std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
    // Negation in unsigned arithmetic wraps, so "-2147483648" gives 0x80000000 and then INT32_MIN
    // without signed overflow; "$FF000000" casts to -16777216.
    if (negative)
        bits = 0u - bits;
    return static_cast<std::int32_t>(bits);
}

// ---- reading -------------------------------------------------------------------

Result<void> IniFile::load(const QString& path) {
    *this = IniFile();
    // The path is kept even when the file is missing, so a later save creates it there.
    path_ = path;
    const QFileInfo info(path);
    if (!info.exists())
        return {};

    QFile file(path);
    QString error;
    if (!info.isFile()) {
        error = QStringLiteral("%1 is not a file").arg(path);
    } else if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
    } else {
        const QByteArray bytes = file.readAll();
        if (file.error() == QFileDevice::NoError) {
            parse(bytes);
            return {};
        }
        error = file.errorString();
    }
    // Marks the file so save() refuses to overwrite it; lines_ stays empty from the reset.
    unreadable_ = true;
    return Failure(error);
}

IniFile IniFile::fromBytes(const QByteArray& bytes) {
    IniFile ini;
    ini.parse(bytes);
    return ini;
}

// The encoding is chosen only by the UTF-8 mark at the start. Lines end at CR, LF or CRLF; a
// trailing end adds no empty last line, and empty input gives no lines.
void IniFile::parse(const QByteArray& bytes) {
    lines_.clear();
    bom_.clear();
    encoding_ = Encoding::Windows1252;
    qsizetype pos = 0;
    if (bytes.startsWith(Utf8Mark)) {
        bom_ = bytes.left(3);
        encoding_ = Encoding::Utf8;
        pos = 3;
    }

    const qsizetype size = bytes.size();
    while (pos < size) {
        qsizetype end = pos;
        while (end < size && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        Line line;
        line.raw = bytes.mid(pos, end - pos);
        if (end < size) {
            const qsizetype eolLength =
                bytes[end] == '\r' && end + 1 < size && bytes[end + 1] == '\n' ? 2 : 1;
            line.eol = bytes.mid(end, eolLength);
            end += eolLength;
        }
        parseLine(line, decode(line.raw));
        lines_.push_back(std::move(line));
        pos = end;
    }
}

// Anything not matched stays Other: a "[" with no later "]", or text with no "=" or one at its
// start. "[]" is a section with an empty name, and text after the last "]" is ignored.
void IniFile::parseLine(Line& line, const QString& text) {
    const QStringView trimmed = trimBlanks(text);
    if (trimmed.isEmpty()) {
        line.kind = LineKind::Blank;
    } else if (trimmed.front() == u';') {
        line.kind = LineKind::Comment;
    } else if (trimmed.front() == u'[') {
        const qsizetype close = trimmed.lastIndexOf(u']');
        if (close > 0) {
            line.kind = LineKind::Section;
            line.name = trimBlanks(trimmed.mid(1, close - 1)).toString();
        }
    } else if (const qsizetype equals = trimmed.indexOf(u'='); equals > 0) {
        line.kind = LineKind::Key;
        line.name = trimBlanks(trimmed.left(equals)).toString();
        line.value = trimBlanks(trimmed.mid(equals + 1)).toString();
    }
}

QString IniFile::decode(const QByteArray& bytes) const {
    return encoding_ == Encoding::Utf8 ? QString::fromUtf8(bytes) : ansiToText(bytes);
}

QByteArray IniFile::encode(const QString& text) const {
    return encoding_ == Encoding::Utf8 ? text.toUtf8() : textToAnsi(text);
}

QByteArray IniFile::toBytes() const {
    // An unchanged file gives back exactly the bytes it was parsed from.
    QByteArray bytes = bom_;
    for (const Line& line : lines_) {
        bytes += line.raw;
        bytes += line.eol;
    }
    return bytes;
}

// ---- lookups -------------------------------------------------------------------

std::optional<IniFile::Range> IniFile::findSection(QStringView section) const {
    // Only the first section of the name is found; its range ends, exclusively, at the next header
    // of any name, so lines of a later section of the same name are never seen.
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind != LineKind::Section || !sameName(lines_[i].name, section))
            continue;
        std::size_t end = i + 1;
        while (end < lines_.size() && lines_[end].kind != LineKind::Section)
            ++end;
        return Range{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> IniFile::findKey(const Range& range, QStringView key) const {
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        if (lines_[i].kind == LineKind::Key && sameName(lines_[i].name, key))
            return i;
    }
    return std::nullopt;
}

const IniFile::Line* IniFile::findKeyLine(QStringView section, QStringView key) const {
    const auto range = findSection(section);
    if (!range)
        return nullptr;
    const auto index = findKey(*range, key);
    return index ? &lines_[*index] : nullptr;
}

QString IniFile::readString(QStringView section, QStringView key, const QString& defaultValue) const {
    const Line* line = findKeyLine(section, key);
    return line ? line->value : defaultValue;
}

std::int32_t IniFile::readInteger(QStringView section, QStringView key, std::int32_t defaultValue) const {
    const Line* line = findKeyLine(section, key);
    if (!line)
        return defaultValue;
    return parseIniInteger(line->value).value_or(defaultValue);
}

bool IniFile::readBool(QStringView section, QStringView key, bool defaultValue) const {
    const Line* line = findKeyLine(section, key);
    if (!line)
        return defaultValue;
    const auto number = parseIniInteger(line->value);
    // A number other than 1, such as 2, reads as false rather than as the default.
    return number ? *number == 1 : defaultValue;
}

bool IniFile::hasSection(QStringView section) const {
    return findSection(section).has_value();
}

bool IniFile::hasKey(QStringView section, QStringView key) const {
    return findKeyLine(section, key) != nullptr;
}

QStringList IniFile::sectionKeys(QStringView section) const {
    QStringList keys;
    for (auto& entry : sectionEntries(section))
        keys.append(std::move(entry.first));
    return keys;
}

std::vector<std::pair<QString, QString>> IniFile::sectionEntries(QStringView section) const {
    std::vector<std::pair<QString, QString>> entries;
    const auto range = findSection(section);
    if (!range)
        return entries;
    // Folded names make duplicates that differ only in case count once; the first in the file
    // wins, as it does for readString.
    QSet<QString> seen;
    for (std::size_t i = range->header + 1; i < range->end; ++i) {
        const Line& line = lines_[i];
        if (line.kind == LineKind::Key && !seen.contains(foldName(line.name))) {
            seen.insert(foldName(line.name));
            entries.emplace_back(line.name, line.value);
        }
    }
    return entries;
}

QStringList IniFile::sectionNames() const {
    QStringList names;
    QSet<QString> seen;
    for (const Line& line : lines_) {
        if (line.kind == LineKind::Section && !seen.contains(foldName(line.name))) {
            seen.insert(foldName(line.name));
            names.append(line.name);
        }
    }
    return names;
}

// ---- changes -------------------------------------------------------------------

QByteArray IniFile::newLineEnd() const {
    // New lines copy the first line end in the file, or CRLF when no line has one.
    for (const Line& line : lines_) {
        if (!line.eol.isEmpty())
            return line.eol;
    }
    return QByteArrayLiteral("\r\n");
}

void IniFile::ensureLastLineEnded() {
    // Without an end, the last line and a line appended after it would run together in toBytes.
    if (!lines_.empty() && lines_.back().eol.isEmpty())
        lines_.back().eol = newLineEnd();
}

// A line is only written when it reads back as what it was meant to be, so that a
// name can never turn into a comment, another section or a different key.
std::optional<IniFile::Line> IniFile::makeLine(const QString& text, LineKind kind,
                                               const QString& name) const {
    // Example: the key ";x" parses as a comment, "a=b" as the key "a" and " a" as "a", so each is
    // refused; a name that encode and decode change is refused the same way.
    Line line;
    line.raw = encode(text);
    line.eol = newLineEnd();
    parseLine(line, decode(line.raw));
    if (line.kind != kind || line.name != name)
        return std::nullopt;
    return line;
}

bool IniFile::writeString(QStringView section, QStringView key, const QString& value) {
    QString storedValue = value;
    // Line breaks are replaced first, so a value can never begin a new line of the file.
    storedValue.replace(u'\r', u' ').replace(u'\n', u' ');
    const QString keyName = key.toString();
    const QString sectionName = section.toString();
    // An empty key needs no check here: "=value" parses as Other and makeLine refuses it.
    if (sectionName.isEmpty() || sectionName.contains(u'\r') || sectionName.contains(u'\n') ||
        keyName.contains(u'\r') || keyName.contains(u'\n'))
        return false;

    std::optional<Line> line = makeLine(keyName + u'=' + storedValue, LineKind::Key, keyName);
    if (!line)
        return false;

    if (const auto range = findSection(section)) {
        if (const auto index = findKey(*range, key)) {
            Line& existing = lines_[*index];
            // Values are compared as parsed, so writing " v" over v changes nothing, since both
            // trim to the same text.
            if (existing.value == line->value)
                return true;
            // The key keeps the spelling the file gave it.
            std::optional<Line> rewritten =
                makeLine(existing.name + u'=' + storedValue, LineKind::Key, existing.name);
            if (!rewritten)
                return false;
            // Only raw and value change: the line keeps its line end, and only the first of
            // duplicate keys is rewritten.
            existing.raw = rewritten->raw;
            existing.value = rewritten->value;
            modified_ = true;
            return true;
        }
        std::size_t insertAt = range->end;
        // Steps back over the blank lines that close the section, not over comments. Example:
        // "[A]", "k=1", blank, "[B]" gets the new key right after "k=1".
        while (insertAt > range->header + 1 && lines_[insertAt - 1].kind == LineKind::Blank)
            --insertAt;
        // Only an insert at the very end follows a line that may lack its end.
        if (insertAt == lines_.size())
            ensureLastLineEnded();
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(*line));
        modified_ = true;
        return true;
    }

    std::optional<Line> header = makeLine(u'[' + sectionName + u']', LineKind::Section, sectionName);
    if (!header)
        return false;
    ensureLastLineEnded();
    // A blank line separates the new section from the text before it, unless the file is empty or
    // already ends with one.
    if (!lines_.empty() && lines_.back().kind != LineKind::Blank) {
        Line blank;
        blank.kind = LineKind::Blank;
        blank.eol = newLineEnd();
        lines_.push_back(std::move(blank));
    }
    lines_.push_back(std::move(*header));
    lines_.push_back(std::move(*line));
    modified_ = true;
    return true;
}

bool IniFile::writeInteger(QStringView section, QStringView key, std::int32_t value) {
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(QStringView section, QStringView key, bool value) {
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::eraseKey(QStringView section, QStringView key) {
    // Removes every duplicate of the key, but only within the first section of the name.
    return eraseKeys(section, [key](const QString& name) { return sameName(name, key); }) > 0;
}

int IniFile::eraseKeys(QStringView section, const std::function<bool(const QString&)>& matches) {
    const auto range = findSection(section);
    if (!range)
        return 0;
    const auto first = lines_.begin() + static_cast<std::ptrdiff_t>(range->header + 1);
    const auto last = lines_.begin() + static_cast<std::ptrdiff_t>(range->end);
    // remove_if keeps the order of the lines that stay and tests only key lines, leaving comments
    // and blanks in place.
    const auto kept = std::remove_if(
        first, last, [&](const Line& line) { return line.kind == LineKind::Key && matches(line.name); });
    const auto removed = static_cast<int>(last - kept);
    if (removed > 0) {
        lines_.erase(kept, last);
        modified_ = true;
    }
    return removed;
}

bool IniFile::eraseSection(QStringView section) {
    bool found = false;
    // Each erase shifts the lines, so the search starts over until no section of the name is left.
    while (const auto range = findSection(section)) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range->header),
                     lines_.begin() + static_cast<std::ptrdiff_t>(range->end));
        found = true;
    }
    if (found)
        modified_ = true;
    return found;
}

// ---- saving --------------------------------------------------------------------

Result<void> IniFile::save() {
    if (path_.isEmpty())
        return Failure(QStringLiteral("No file name"));
    if (unreadable_)
        return Failure(QStringLiteral("%1 could not be read and is left as it is").arg(path_));
    const QFileInfo info(path_);
    if (!makeOwnerOnlyPath(info.absolutePath()))
        return Failure(QStringLiteral("Cannot create the folder %1").arg(info.absolutePath()));
    // The file is written even when nothing was modified; modified_ clears only on success.
    if (Result<void> written = writeFileAtomically(path_, toBytes(), AtomicWriteOptions::ownerOnly());
        !written)
        return written;
    modified_ = false;
    return {};
}

} // namespace tessel
