/*
 * Tokenizes XML leniently. decodeText turns the raw bytes into text once. After that, each
 * readNext call scans on from pos_ and fills token_ with one start, empty or end tag, or one run
 * of text, with character references in text and attribute values resolved. Declarations, comments
 * and processing instructions are skipped inside readNext's loop. Every error goes through fail,
 * which stores the message and moves pos_ to the end, so every later readNext returns false.
 * escapeXml works the other way for writing, dropping characters XML 1.0 cannot hold.
 */
#include "engine/teams/team_builder_xml.h"

#include "platform/ansi_text.h"

#include <QStringDecoder>
#include <optional>

namespace tessel {

namespace {

bool isBlank(QChar c) {
    // Only the four XML whitespace characters count; other Unicode spaces are read as ordinary
    // characters.
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

bool isNameStart(QChar c) {
    // Any code unit from 0x80 up, surrogates included, may start a name, so non-ASCII names pass
    // without checking Unicode classes.
    return c.isLetter() || c == u'_' || c == u':' || c.unicode() >= 0x80;
}

bool isNameChar(QChar c) {
    return isNameStart(c) || c.isDigit() || c == u'-' || c == u'.';
}

// "<" opens markup only before a name, "/", "!" or "?"; otherwise it is text
// that its writer did not escape.
bool opensMarkup(QStringView text, qsizetype pos) {
    // A "<" as the last character opens nothing and is read as text.
    if (pos + 1 >= text.size())
        return false;
    const QChar next = text[pos + 1];
    return isNameStart(next) || next == u'/' || next == u'!' || next == u'?';
}

// The value of the encoding declared in a leading <?xml ...?>, lower case.
QByteArray declaredEncoding(const QByteArray& bytes) {
    if (!bytes.startsWith("<?xml"))
        return {};
    const qsizetype end = bytes.indexOf("?>");
    // The declaration must close within the first 512 bytes; a longer or unclosed one counts as
    // declaring no encoding.
    if (end < 0 || end > 512)
        return {};
    const QByteArray declaration = bytes.left(end);
    qsizetype at = declaration.indexOf("encoding");
    if (at < 0)
        return {};
    // Skips the 8 characters of "encoding", then any mix of spaces and "=", so for encoding =
    // "UTF-8" at ends on the opening quote.
    at += 8;
    while (at < declaration.size() && (declaration[at] == ' ' || declaration[at] == '='))
        ++at;
    if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\''))
        return {};
    const char quote = declaration[at];
    const qsizetype close = declaration.indexOf(quote, at + 1);
    if (close < 0)
        return {};
    // The quoted value only, trimmed and lowered: "Windows-1252 " becomes "windows-1252".
    return declaration.mid(at + 1, close - at - 1).trimmed().toLower();
}

void appendCodePoint(QString& text, char32_t codePoint) {
    // Code points above 0xFFFF need two UTF-16 units: 0x1F600 becomes 0xD83D followed by 0xDE00.
    if (QChar::requiresSurrogates(codePoint)) {
        text.append(QChar(QChar::highSurrogate(codePoint)));
        text.append(QChar(QChar::lowSurrogate(codePoint)));
    } else {
        text.append(QChar(static_cast<char16_t>(codePoint)));
    }
}

// The character a reference between "&" and ";" stands for, or nothing.
std::optional<char32_t> referencedCharacter(QStringView name) {
    if (name == u"amp")
        return U'&';
    if (name == u"lt")
        return U'<';
    if (name == u"gt")
        return U'>';
    if (name == u"quot")
        return U'"';
    if (name == u"apos")
        return U'\'';
    // Not a named entity: only "#" with at least one character after it can be a numeric
    // reference.
    if (name.size() < 2 || name[0] != u'#')
        return std::nullopt;
    bool ok = false;
    const bool hex = name[1] == u'x' || name[1] == u'X';
    const QStringView digits = name.mid(hex ? 2 : 1);
    // toUInt would accept a sign, so a leading sign is refused here and "&#+65;" stays as written.
    if (digits.isEmpty() || digits[0] == u'+' || digits[0] == u'-')
        return std::nullopt;
    const uint value = digits.toUInt(&ok, hex ? 16 : 10);
    // Zero, values past the Unicode range and surrogate values are refused, so such a reference
    // stays as text; "#x41" gives 0x41.
    if (!ok || value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return std::nullopt;
    return static_cast<char32_t>(value);
}

} // namespace

QString XmlToken::attribute(const QString& attributeName) const {
    // Scans in order and returns on the first match, so a repeated attribute yields its first
    // value.
    for (const auto& [key, value] : attributes) {
        if (key == attributeName)
            return value;
    }
    return {};
}

TeamBuilderXmlReader::TeamBuilderXmlReader(const QByteArray& bytes) : text_(decodeText(bytes)) {}

QString TeamBuilderXmlReader::decodeText(const QByteArray& bytes) {
    // A UTF-8 byte order mark is dropped and wins over any declared encoding.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        // FF FE marks little endian and FE FF big endian; the two mark bytes are skipped before
        // decoding.
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                            : QStringConverter::Utf16BE,
                               QStringDecoder::Flag::Stateless);
        return decoder.decode(QByteArrayView(bytes).sliced(2));
    }
    const QByteArray declared = declaredEncoding(bytes);
    // Only these five names switch straight to ansiToText; any other declaration, "ASCII" or
    // "UTF-8" alike, is first tried as UTF-8.
    if (declared == "windows-1252" || declared == "cp1252" || declared == "iso-8859-1" ||
        declared == "latin1" || declared == "latin-1")
        return ansiToText(bytes);
    QStringDecoder utf8(QStringConverter::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // Bytes that are not valid UTF-8 are decoded again with ansiToText instead of being kept with
    // replacement characters.
    return utf8.hasError() ? ansiToText(bytes) : text;
}

QString TeamBuilderXmlReader::resolveReferences(QStringView text) {
    // Text without "&" is returned unchanged, without a scan.
    if (!text.contains(u'&'))
        return text.toString();
    QString result;
    result.reserve(text.size());
    qsizetype pos = 0;
    while (pos < text.size()) {
        const QChar c = text[pos];
        if (c == u'&') {
            // References are short; looking no further keeps a text full of "&" linear.
            const qsizetype semicolon = text.mid(pos + 1, 12).indexOf(u';');
            // A ";" more than 12 characters past the "&" means no reference; "&#x10FFFF;" still
            // fits in the window.
            const qsizetype end = semicolon < 0 ? -1 : pos + 1 + semicolon;
            // end == pos + 1 would be "&;", an empty name, which is kept as text.
            if (end > pos + 1) {
                if (const std::optional<char32_t> character =
                        referencedCharacter(text.mid(pos + 1, end - pos - 1))) {
                    appendCodePoint(result, *character);
                    pos = end + 1;
                    continue;
                }
            }
        }
        // An "&" that starts no known reference is kept, so "&T;" stays exactly as written.
        result.append(c);
        ++pos;
    }
    return result;
}

bool TeamBuilderXmlReader::fail(const QString& message) {
    error_ = message;
    // Putting pos_ at the end stops readNext's loop now, and hasError keeps every later call
    // false.
    pos_ = text_.size();
    return false;
}

bool TeamBuilderXmlReader::readNext() {
    while (!hasError() && pos_ < text_.size()) {
        // A "<" that opensMarkup rejects falls through to the text branch and becomes part of the
        // text.
        if (text_[pos_] == u'<' && opensMarkup(text_, pos_)) {
            const QChar next = text_[pos_ + 1];
            if (next == u'?' || next == u'!') {
                if (readMarkup())
                    return true; // CDATA section
                // After skipped markup the loop goes on, so a comment or declaration never reaches
                // the caller as a token.
                continue;        // passed over, or an error
            }
            return readTag();
        }
        // Text up to the next markup.
        qsizetype end = pos_ + 1;
        // Scanning starts one past pos_, so the first character is always taken as text and every
        // pass advances.
        while (end < text_.size() && !(text_[end] == u'<' && opensMarkup(text_, end)))
            ++end;
        token_ = XmlToken{};
        token_.kind = XmlToken::Kind::Text;
        token_.text = resolveReferences(QStringView(text_).mid(pos_, end - pos_));
        pos_ = end;
        return true;
    }
    return false;
}

// Declarations, processing instructions, comments and DOCTYPE are passed over
// (false); a CDATA section becomes a text token (true).
bool TeamBuilderXmlReader::readMarkup() {
    const QStringView rest = QStringView(text_).mid(pos_);
    if (rest.startsWith(u"<![CDATA[")) {
        // 9 is the length of "<![CDATA["; the content is taken raw, without resolving references.
        const qsizetype end = text_.indexOf(u"]]>", pos_ + 9);
        if (end < 0)
            return fail(QStringLiteral("The text ends inside a CDATA section."));
        token_ = XmlToken{};
        token_.kind = XmlToken::Kind::Text;
        token_.text = text_.mid(pos_ + 9, end - pos_ - 9);
        pos_ = end + 3;
        return true;
    }
    // Any other "<!" form, DOCTYPE included, ends at the first ">".
    QStringView close = u">";
    QString what = QStringLiteral("a declaration");
    if (rest.startsWith(u"<?")) {
        close = u"?>";
        what = QStringLiteral("a processing instruction");
    } else if (rest.startsWith(u"<!--")) {
        close = u"-->";
        what = QStringLiteral("a comment");
    }
    // The search starts after the two opening characters.
    const qsizetype end = text_.indexOf(close, pos_ + 2);
    if (end < 0)
        return fail(QStringLiteral("The text ends inside %1.").arg(what));
    pos_ = end + close.size();
    return false;
}

bool TeamBuilderXmlReader::readTag() {
    const qsizetype size = text_.size();
    token_ = XmlToken{};
    // readNext calls this only once opensMarkup has seen a character after "<", so pos_ + 1 is in
    // range.
    if (text_[pos_ + 1] == u'/') {
        const qsizetype end = text_.indexOf(u'>', pos_ + 2);
        if (end < 0)
            return fail(QStringLiteral("The text ends inside an end tag."));
        // Only the name counts in an end tag; "</skill junk>" gives "skill".
        const QStringView inside = QStringView(text_).mid(pos_ + 2, end - pos_ - 2).trimmed();
        qsizetype nameEnd = 0;
        while (nameEnd < inside.size() && !isBlank(inside[nameEnd]))
            ++nameEnd;
        token_.kind = XmlToken::Kind::EndTag;
        token_.name = inside.left(nameEnd).toString();
        pos_ = end + 1;
        return true;
    }

    qsizetype pos = pos_ + 1;
    const qsizetype nameStart = pos;
    // "<skill/>" gives the name "skill", stopping at "/".
    while (pos < size && isNameChar(text_[pos]))
        ++pos;
    token_.name = text_.mid(nameStart, pos - nameStart);
    while (true) {
        while (pos < size && isBlank(text_[pos]))
            ++pos;
        if (pos >= size)
            return fail(QStringLiteral("The text ends inside the tag <%1>.").arg(token_.name));
        const QChar c = text_[pos];
        if (c == u'>') {
            token_.kind = XmlToken::Kind::StartTag;
            pos_ = pos + 1;
            return true;
        }
        if (c == u'/') {
            if (pos + 1 < size && text_[pos + 1] == u'>') {
                token_.kind = XmlToken::Kind::EmptyTag;
                pos_ = pos + 2;
                return true;
            }
            // A "/" not directly before ">" is skipped rather than failing the tag.
            ++pos; // a stray slash
            continue;
        }
        // An attribute: a name, and a value after "=" in quotes or without.
        const qsizetype keyStart = pos;
        while (pos < size && !isBlank(text_[pos]) && text_[pos] != u'=' && text_[pos] != u'>' &&
               text_[pos] != u'/')
            ++pos;
        QString key = text_.mid(keyStart, pos - keyStart);
        // A character that can start neither a key nor "=" is skipped so the loop always advances;
        // a lone "=" still has its value read, and that value is then dropped.
        if (key.isEmpty() && (pos >= size || text_[pos] != u'=')) {
            ++pos; // nothing a name is made of
            continue;
        }
        while (pos < size && isBlank(text_[pos]))
            ++pos;
        QString value;
        if (pos < size && text_[pos] == u'=') {
            ++pos;
            while (pos < size && isBlank(text_[pos]))
                ++pos;
            // The value ends at the same quote that opened it, so it may hold ">" and the other
            // kind of quote.
            if (pos < size && (text_[pos] == u'"' || text_[pos] == u'\'')) {
                const qsizetype close = text_.indexOf(text_[pos], pos + 1);
                if (close < 0)
                    return fail(
                        QStringLiteral("The text ends inside a value of the tag <%1>.").arg(token_.name));
                value = resolveReferences(QStringView(text_).mid(pos + 1, close - pos - 1));
                pos = close + 1;
            } else {
                const qsizetype valueStart = pos;
                // An unquoted value ends at a blank, ">" or "/>": name=Heal/> gives "Heal" and
                // still ends as an empty tag.
                while (pos < size && !isBlank(text_[pos]) && text_[pos] != u'>' &&
                       !(text_[pos] == u'/' && pos + 1 < size && text_[pos + 1] == u'>'))
                    ++pos;
                value = resolveReferences(QStringView(text_).mid(valueStart, pos - valueStart));
            }
        }
        // A key without "=" is kept with an empty value: <skill checked> gives ("checked", "").
        if (!key.isEmpty())
            token_.attributes.emplace_back(std::move(key), std::move(value));
    }
}

QString escapeXml(const QString& text, bool quotes) {
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        if (u == u'&') {
            result += u"&amp;";
        } else if (u == u'<') {
            result += u"&lt;";
        } else if (u == u'>') {
            result += u"&gt;";
        } else if (u == u'"' && quotes) {
            result += u"&quot;";
        } else if (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') {
            // no XML 1.0 text can hold these
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            result.append(c);
            result.append(text[++i]);
        } else if (c.isSurrogate() || u == 0xFFFE || u == 0xFFFF) {
            // a broken pair or a non-character
        } else {
            result.append(c);
        }
    }
    return result;
}

} // namespace tessel
