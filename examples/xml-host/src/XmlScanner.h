// The XML reader of the example host: a pull scanner over a document held in memory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zebtq_xml::detail {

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
// Names and values are views into the document; the scanner copies nothing and keeps the names of
// the open elements only, so its work and memory are linear in the document. The element nesting is
// bounded by whoever reads the tags (the host stops at its depth limit).
class XmlScanner {
public:
    static constexpr std::size_t kMaxFields = 16;

    enum class Event { StartTag, EndTag, End, Error };

    explicit XmlScanner(std::string_view document);

    // The next start tag, end tag (a self-closing tag gives both), the end of a complete document,
    // or an error (error() tells which; every later call gives Error again).
    Event next();

    // Of the last StartTag or EndTag.
    std::string_view name() const { return m_name; }
    // Of the last StartTag, in document order.
    const std::vector<XmlField>& fields() const { return m_fields; }
    // How many elements are open, the last StartTag's included.
    std::size_t depth() const { return m_open.size(); }

    // "line N: message" for the last tag read.
    std::string at(const std::string& message) const { return lineAt(m_tagStart) + message; }
    const std::string& error() const { return m_error; }

private:
    Event fail(std::size_t position, const std::string& message);
    std::string lineAt(std::size_t position) const;

    Event markup();
    Event startTag();
    Event endTag();
    Event comment();
    Event instruction();
    bool scanName(std::string_view& name);
    // Skips XML white space; whether there was any.
    bool skipSpace();
    // Checks the UTF-8 and the characters of [from, to) (comments, instructions, names).
    bool checkText(std::size_t from, std::size_t to);

    std::string_view m_document;
    std::size_t m_at = 0;
    std::size_t m_tagStart = 0;
    std::string_view m_name;
    std::vector<XmlField> m_fields;
    std::vector<std::string_view> m_open;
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
