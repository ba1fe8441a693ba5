// The XML reader of the example host: a pull scanner over a document held in memory or read piece
// by piece.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zebtq_xml::detail {

// Where a document comes from when it is read piece by piece rather than held in memory.
class XmlSource {
public:
    // Reads the next bytes of the document into [to, to + room), room > 0: how many, 0 once the
    // document has ended (or could not be read further; the source keeps why).
    virtual std::size_t read(char* to, std::size_t room) = 0;

protected:
    ~XmlSource() = default;
};

// One XML attribute of a start tag: its name and its value as it stands in the document, between
// the quotes, with references and line breaks not yet resolved (decodeText and decodeNarrow do that).
struct XmlField {
    std::string_view name;
    std::string_view raw;
};

// Reads a document tag by tag, checking as it goes what the host needs of XML:
// - well-formed elements: names, quoted attribute values without '<', no attribute twice in one
//   tag, end tags that match, one document element, nothing but white space, comments and
//   processing instructions around it, and no text or CDATA section between the tags (the
//   host's formats hold none);
// - no document type declaration at all, so that no entity is ever declared, expanded or loaded
//   (attribute values know only the five predefined entities and character references);
// - at most kMaxFields attributes per tag (the formats use five);
// - UTF-8 everywhere: names, comments and processing instructions here, attribute values when
//   they are decoded.
// Names and values are views into the document, valid until the next call of next(); the scanner
// copies only the names of the open elements, so its work and memory are linear in the document. The
// element nesting is bounded by whoever reads the tags (the host stops at its depth limit).
//
// A document read from a source passes through one buffer, reused from tag to tag: it is read again
// only between tags, keeping the tag not yet read whole, and grows only for a tag (comment,
// instruction) longer than half of it.
class XmlScanner {
public:
    static constexpr std::size_t kMaxFields = 16;
    static constexpr std::size_t kChunkBytes = std::size_t{1} << 18;

    enum class Event { StartTag, EndTag, End, Error };

    explicit XmlScanner(std::string_view document);
    // Reads the document from `source` through a buffer of `chunk` bytes (more for a longer tag).
    explicit XmlScanner(XmlSource& source, std::size_t chunk = kChunkBytes);

    // Whether the document holds no byte at all.
    bool empty() const { return m_base == 0 && m_document.empty(); }
    // Whether the document, after a byte order mark and white space, starts with a '<'. Call it
    // before next(), if at all.
    bool startsWithTag();

    // The next start tag, end tag (a self-closing tag gives both), the end of a complete document,
    // or an error (error() tells which; every later call gives Error again).
    Event next();

    // Of the last StartTag or EndTag.
    std::string_view name() const { return m_name; }
    // Of the last StartTag, in document order.
    const std::vector<XmlField>& fields() const { return m_fields; }
    // How many elements are open, the last StartTag's included.
    std::size_t depth() const { return m_openStarts.size(); }

    // "line N: message" for the last tag read.
    std::string at(const std::string& message) const { return lineAt(m_tagStart) + message; }
    const std::string& error() const { return m_error; }

private:
    Event fail(std::size_t position, const std::string& message);
    Event failOnLine(std::size_t line, const std::string& message);
    std::size_t lineOf(std::size_t position) const;
    std::string lineAt(std::size_t position) const {
        return "line " + std::to_string(lineOf(position)) + ": ";
    }
    // Moves the bytes from `keep` on to the front of the buffer and reads more behind them; false
    // when nothing more came (the document has ended, or is held in memory).
    bool refill(std::size_t keep);
    // The name of the innermost open element.
    std::string_view openName() const;
    // Whether `position` is past what the buffer holds, noting that the markup ran into its end.
    bool atEnd(std::size_t position) {
        if (position < m_document.size())
            return false;
        m_hitEnd = true;
        return true;
    }

    Event markup();
    Event startTag();
    Event endTag();
    Event comment();
    Event instruction();
    bool scanName(std::string_view& name);
    // Skips XML white space; whether there was any. Most places have none or a single space.
    bool skipSpace() {
        const std::size_t at = m_at;
        if (at + 1 < m_document.size() && !isSpaceByte(m_document[at]))
            return false;
        if (at + 1 < m_document.size() && m_document[at] == ' ' && !isSpaceByte(m_document[at + 1])) {
            m_at = at + 1;
            return true;
        }
        return skipSpaces();
    }
    bool skipSpaces();
    // XML white space.
    static bool isSpaceByte(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }
    // Checks the UTF-8 and the characters of [from, to) (comments, instructions, names).
    bool checkText(std::size_t from, std::size_t to);

    // What the buffer holds of the document (all of it, for a document in memory); the positions
    // below are in it.
    std::string_view m_document;
    std::size_t m_at = 0;
    std::size_t m_tagStart = 0;
    std::uint64_t m_base = 0; // the place in the document of m_document's first byte
    std::size_t m_lines = 0;  // the line breaks before it
    bool m_bom = false;
    // Of a document read from a source.
    XmlSource* m_source = nullptr;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_capacity = 0;
    bool m_ended = false;  // the source has given all it has
    bool m_hitEnd = false; // the markup being read ran into the end of the buffer
    std::string_view m_name;
    std::vector<XmlField> m_fields;
    // The names of the open elements, one after another, and where each starts.
    std::string m_openNames;
    std::vector<std::size_t> m_openStarts;
    bool m_pendingEnd = false; // a self-closing tag was read: its end comes next
    bool m_rootSeen = false;
    bool m_rootClosed = false;
    std::string m_error;
};

// The text of an attribute value as UTF-16, written over `out`: references (the five predefined
// entities, decimal and hexadecimal character references) resolved, a literal tab or line break
// read as a space (a CR LF pair as one), the UTF-8 checked, and every character one that XML
// allows. `bytes` receives the length of the text's UTF-8 form. False, with the reason in `error`,
// for anything else.
bool decodeText(std::string_view raw, std::u16string& out, std::size_t& bytes, std::string& error);

// The same for a value that must be ASCII (a number, a format or type tag): `out` views `raw`
// itself when nothing needs resolving, otherwise `scratch`. False, with the reason in `error`, for a
// broken reference or a character XML does not allow; any non-ASCII text is left for the caller
// to refuse.
bool decodeNarrow(std::string_view raw, std::string& scratch, std::string_view& out, std::string& error);

} // namespace zebtq_xml::detail
