#pragma once

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

namespace tessel {

// One piece of an XML text as the pull reader hands it out.
struct XmlToken {
    enum class Kind { StartTag, EmptyTag, EndTag, Text };

    Kind kind = Kind::Text;
    QString name;                                        // tags: the element's name
    std::vector<std::pair<QString, QString>> attributes; // start and empty tags, references resolved
    QString text;                                        // text and CDATA content, references resolved

    // The value of the first attribute of that name, or an empty text.
    QString attribute(const QString& attributeName) const;
};

// A small, lenient XML pull reader for the files of other team tools. It reads
// what those tools write even where it is not well-formed: any declared
// encoding ("ASCII" included; the text is UTF-8 when it reads as such, else
// Windows-1252, a byte order mark wins), unescaped "&" and "<" in text,
// unquoted attribute values, unknown entity references (kept as written).
// Declarations, processing instructions, comments and DOCTYPE are passed over.
// It never recurses, so deep nesting costs nothing. Markup that the text ends
// inside of (a tag, a comment, a quoted value) is an error.
class TeamBuilderXmlReader {
public:
    explicit TeamBuilderXmlReader(const QByteArray& bytes);

    // Moves to the next token; false at the end of the text or at an error.
    bool readNext();
    const XmlToken& token() const { return token_; }
    bool hasError() const { return !error_.isEmpty(); }
    QString errorString() const { return error_; }

    // The text the reader works on, decoded as described above.
    static QString decodeText(const QByteArray& bytes);
    // Text with &amp; &lt; &gt; &quot; &apos; and numeric references resolved;
    // anything else after "&" stays as it is.
    static QString resolveReferences(QStringView text);

private:
    bool fail(const QString& message);
    bool readMarkup();
    bool readTag();

    QString text_;
    qsizetype pos_ = 0;
    XmlToken token_;
    QString error_;
};

// Escapes text for element content (&, <, >) and, with quotes, for a
// double-quoted attribute value (also ").
QString escapeXml(const QString& text, bool quotes = false);

} // namespace tessel
