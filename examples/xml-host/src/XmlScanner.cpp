#include "XmlScanner.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace zebtq_xml::detail {

namespace {

bool isSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isNameStart(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
}

bool isNameChar(unsigned char c) {
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// The characters of XML 1.0.
bool isXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// The code point of the well-formed UTF-8 sequence at `p` (at most `n` bytes, n > 0, p[0] >= 0x80)
// and its length; 0 for an ill-formed one (overlong forms, surrogates and values past U+10FFFF
// included).
std::size_t utf8Sequence(const unsigned char* p, std::size_t n, char32_t& code) {
    const unsigned char lead = p[0];
    std::size_t length = 0;
    char32_t value = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    if (n < length)
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((p[k] & 0xC0) != 0x80)
            return 0;
        value = value << 6 | (p[k] & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    code = value;
    return length;
}

std::size_t utf8Length(char32_t code) {
    return code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
}

std::string hexByte(unsigned char c) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return std::string("0x") + kDigits[c >> 4] + kDigits[c & 0xF];
}

std::string notAllowed(char32_t code) {
    char text[48];
    std::snprintf(text, sizeof text, "the character U+%04X is not allowed in XML",
                  static_cast<unsigned>(code));
    return text;
}

// The reference that starts at raw[at] ('&'): its code point and its length, or false with the
// reason.
bool reference(std::string_view raw, std::size_t at, char32_t& code, std::size_t& length,
               std::string& error) {
    const std::size_t end = raw.find(';', at + 1);
    // The longest reference is "&#x10FFFF;" (or a run of leading zeros); anything far longer is no
    // reference of this document.
    if (end == std::string_view::npos || end - at > 40) {
        error = "a '&' that starts no reference (write \"&amp;\")";
        return false;
    }
    const std::string_view body = raw.substr(at + 1, end - at - 1);
    length = end - at + 1;
    if (!body.empty() && body[0] == '#') {
        const bool hex = body.size() > 1 && body[1] == 'x';
        const std::string_view digits = body.substr(hex ? 2 : 1);
        if (digits.empty()) {
            error = "an empty character reference";
            return false;
        }
        char32_t value = 0;
        for (const char c : digits) {
            int digit = -1;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            if (digit < 0) {
                error = "the character reference \"&" + std::string(body) + ";\" is not a number";
                return false;
            }
            value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
            if (value > 0x10FFFF)
                break;
        }
        if (!isXmlChar(value)) {
            error = "the character reference \"&" + std::string(body) + ";\" names no XML character";
            return false;
        }
        code = value;
        return true;
    }
    static constexpr struct {
        std::string_view name;
        char32_t code;
    } kEntities[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"apos", '\''}, {"quot", '"'}};
    for (const auto& entity : kEntities) {
        if (body == entity.name) {
            code = entity.code;
            return true;
        }
    }
    error = "the entity \"" + std::string(body) + "\" is not defined (only the predefined ones are)";
    return false;
}

} // namespace

XmlScanner::XmlScanner(std::string_view document) : m_document(document) {
    // A byte order mark; the document is UTF-8 whatever else it declares.
    if (m_document.substr(0, 3) == "\xEF\xBB\xBF")
        m_at = 3;
}

XmlScanner::Event XmlScanner::fail(std::size_t position, const std::string& message) {
    if (m_error.empty())
        m_error = lineAt(position) + message;
    return Event::Error;
}

std::string XmlScanner::lineAt(std::size_t position) const {
    const std::size_t end = std::min(position, m_document.size());
    const auto lines =
        1 + std::count(m_document.begin(), m_document.begin() + static_cast<std::ptrdiff_t>(end), '\n');
    return "line " + std::to_string(lines) + ": ";
}

XmlScanner::Event XmlScanner::next() {
    if (!m_error.empty())
        return Event::Error;
    if (m_pendingEnd) {
        m_pendingEnd = false;
        m_name = m_open.back();
        m_open.pop_back();
        if (m_open.empty())
            m_rootClosed = true;
        return Event::EndTag;
    }
    for (;;) {
        const std::size_t textStart = m_at;
        skipSpace();
        if (m_at == m_document.size()) {
            if (!m_rootSeen)
                return fail(m_at, "the document holds no element");
            if (!m_rootClosed)
                return fail(m_at,
                            "the document ends before the end tag of <" + std::string(m_open.back()) + ">");
            return Event::End;
        }
        if (m_document[m_at] != '<')
            return fail(textStart, "text has no place in the format (values are XML attributes)");
        const Event event = markup();
        if (event != Event::End) // comments and instructions read on
            return event;
    }
}

// At a '<': a tag is an event; a comment or instruction gives End, meaning "read on".
XmlScanner::Event XmlScanner::markup() {
    m_tagStart = m_at;
    const std::string_view rest = m_document.substr(m_at);
    if (rest.substr(0, 4) == "<!--")
        return comment();
    if (rest.substr(0, 9) == "<![CDATA[")
        return fail(m_at, "text has no place in the format (values are XML attributes)");
    if (rest.substr(0, 2) == "<!")
        return fail(m_at, "a document type declaration is not allowed");
    if (rest.substr(0, 2) == "<?")
        return instruction();
    if (rest.substr(0, 2) == "</")
        return endTag();
    return startTag();
}

XmlScanner::Event XmlScanner::comment() {
    const std::size_t from = m_at + 4;
    const std::size_t end = m_document.find("--", from);
    if (end == std::string_view::npos)
        return fail(m_tagStart, "the document ends inside a comment");
    if (end + 2 >= m_document.size() || m_document[end + 2] != '>')
        return fail(end, "\"--\" inside a comment");
    if (!checkText(from, end))
        return Event::Error;
    m_at = end + 3;
    return Event::End;
}

XmlScanner::Event XmlScanner::instruction() {
    m_at += 2;
    std::string_view target;
    if (!scanName(target))
        return fail(m_tagStart, "a processing instruction without a target");
    if (target.size() == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm' &&
        (target[2] | 0x20) == 'l') {
        // The XML declaration, which only the very start may hold.
        const std::size_t start = m_document.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
        if (target != "xml" || m_tagStart != start)
            return fail(m_tagStart, "an XML declaration is allowed only at the start of the document");
    }
    const std::size_t end = m_document.find("?>", m_at);
    if (end == std::string_view::npos)
        return fail(m_tagStart, "the document ends inside a processing instruction");
    if (end != m_at && !isSpace(static_cast<unsigned char>(m_document[m_at])))
        return fail(m_at, "a processing instruction's target must be followed by white space");
    if (!checkText(m_at, end))
        return Event::Error;
    m_at = end + 2;
    return Event::End;
}

XmlScanner::Event XmlScanner::startTag() {
    ++m_at;
    if (m_rootClosed)
        return fail(m_tagStart, "Extra content at the end of the document (a second document element)");
    if (!scanName(m_name))
        return fail(m_tagStart, "a '<' that starts no tag");
    m_fields.clear();
    for (;;) {
        const bool spaced = skipSpace();
        if (m_at == m_document.size())
            return fail(m_tagStart, "the document ends inside the tag <" + std::string(m_name) + ">");
        const char c = m_document[m_at];
        if (c == '>' || c == '/') {
            if (c == '/') {
                if (m_at + 1 >= m_document.size() || m_document[m_at + 1] != '>')
                    return fail(m_at, "a '/' inside the tag <" + std::string(m_name) + ">");
                ++m_at;
                m_pendingEnd = true;
            }
            ++m_at;
            break;
        }
        XmlField field;
        if (!spaced || !scanName(field.name))
            return fail(m_at, "a broken attribute in the tag <" + std::string(m_name) + ">");
        skipSpace();
        if (m_at == m_document.size() || m_document[m_at] != '=')
            return fail(m_at, "the attribute \"" + std::string(field.name) + "\" has no value");
        ++m_at;
        skipSpace();
        const char quote = m_at < m_document.size() ? m_document[m_at] : '\0';
        if (quote != '"' && quote != '\'')
            return fail(m_at, "the value of \"" + std::string(field.name) + "\" is not quoted");
        const std::size_t from = ++m_at;
        const char* data = m_document.data();
        std::size_t k = from;
        while (k < m_document.size() && data[k] != quote && data[k] != '<')
            ++k;
        if (k == m_document.size())
            return fail(m_tagStart, "the document ends inside the tag <" + std::string(m_name) + ">");
        if (data[k] == '<')
            return fail(k, "a '<' inside the value of \"" + std::string(field.name) + "\"");
        field.raw = m_document.substr(from, k - from);
        m_at = k + 1;
        if (m_fields.size() == kMaxFields)
            return fail(m_tagStart,
                        "an element has more than " + std::to_string(kMaxFields) + " XML attributes");
        for (const XmlField& earlier : m_fields) {
            if (earlier.name == field.name)
                return fail(m_tagStart, "the attribute \"" + std::string(field.name) + "\" is redefined");
        }
        m_fields.push_back(field);
    }
    m_rootSeen = true;
    m_open.push_back(m_name);
    return Event::StartTag;
}

XmlScanner::Event XmlScanner::endTag() {
    m_at += 2;
    if (!scanName(m_name))
        return fail(m_tagStart, "a broken end tag");
    skipSpace();
    if (m_at == m_document.size() || m_document[m_at] != '>')
        return fail(m_tagStart, "a broken end tag </" + std::string(m_name) + ">");
    ++m_at;
    if (m_open.empty())
        return fail(m_tagStart, "the end tag </" + std::string(m_name) + "> closes nothing");
    if (m_open.back() != m_name)
        return fail(m_tagStart, "tag mismatch: <" + std::string(m_open.back()) + "> ends with </" +
                                    std::string(m_name) + ">");
    m_open.pop_back();
    if (m_open.empty())
        m_rootClosed = true;
    return Event::EndTag;
}

bool XmlScanner::scanName(std::string_view& name) {
    const std::size_t from = m_at;
    const auto* data = reinterpret_cast<const unsigned char*>(m_document.data());
    if (m_at == m_document.size() || !isNameStart(data[m_at]))
        return false;
    bool ascii = true;
    while (m_at < m_document.size() && isNameChar(data[m_at])) {
        ascii = ascii && data[m_at] < 0x80;
        ++m_at;
    }
    if (!ascii && !checkText(from, m_at))
        return false;
    name = m_document.substr(from, m_at - from);
    return true;
}

bool XmlScanner::skipSpace() {
    const std::size_t from = m_at;
    while (m_at < m_document.size() && isSpace(static_cast<unsigned char>(m_document[m_at])))
        ++m_at;
    return m_at != from;
}

bool XmlScanner::checkText(std::size_t from, std::size_t to) {
    const auto* data = reinterpret_cast<const unsigned char*>(m_document.data());
    for (std::size_t k = from; k < to;) {
        const unsigned char c = data[k];
        if (c < 0x80) {
            if (!isXmlChar(c)) {
                fail(k, notAllowed(c));
                return false;
            }
            ++k;
            continue;
        }
        char32_t code = 0;
        const std::size_t length = utf8Sequence(data + k, to - k, code);
        if (length == 0) {
            fail(k, "the byte " + hexByte(c) + " is not valid UTF-8 (documents are read as UTF-8)");
            return false;
        }
        if (!isXmlChar(code)) {
            fail(k, notAllowed(code));
            return false;
        }
        k += length;
    }
    return true;
}

bool decodeText(std::string_view raw, std::u16string& out, std::size_t& bytes, std::string& error) {
    out.resize(raw.size()); // never more units than bytes
    char16_t* to = out.data();
    const auto* data = reinterpret_cast<const unsigned char*>(raw.data());
    const std::size_t size = raw.size();
    std::size_t utf8 = 0;
    std::size_t k = 0;
    while (k < size) {
        // The common case: printable ASCII, one unit per byte.
        const std::size_t run = k;
        while (k < size && data[k] >= 0x20 && data[k] < 0x80 && data[k] != '&')
            *to++ = static_cast<char16_t>(data[k++]);
        utf8 += k - run;
        if (k == size)
            break;
        const unsigned char c = data[k];
        char32_t code = 0;
        if (c == '&') {
            std::size_t length = 0;
            if (!reference(raw, k, code, length, error))
                return false;
            k += length;
        } else if (c == '\t' || c == '\n' || c == '\r') {
            // Attribute-value normalisation: a literal white-space character reads as a space.
            code = ' ';
            k += c == '\r' && k + 1 < size && data[k + 1] == '\n' ? 2 : 1;
        } else if (c < 0x80) {
            error = notAllowed(c);
            return false;
        } else {
            const std::size_t length = utf8Sequence(data + k, size - k, code);
            if (length == 0) {
                error = "the byte " + hexByte(c) + " is not valid UTF-8 (documents are read as UTF-8)";
                return false;
            }
            if (!isXmlChar(code)) {
                error = notAllowed(code);
                return false;
            }
            k += length;
        }
        utf8 += utf8Length(code);
        if (code < 0x10000) {
            *to++ = static_cast<char16_t>(code);
        } else {
            code -= 0x10000;
            *to++ = static_cast<char16_t>(0xD800 + (code >> 10));
            *to++ = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        }
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
    bytes = utf8;
    return true;
}

bool decodeNarrow(std::string_view raw, std::string& scratch, std::string_view& out, std::string& error) {
    std::size_t k = 0;
    while (k < raw.size() && static_cast<unsigned char>(raw[k]) >= 0x20 && raw[k] != '&')
        ++k;
    if (k == raw.size()) {
        out = raw;
        return true;
    }
    scratch.assign(raw.substr(0, k));
    while (k < raw.size()) {
        const unsigned char c = static_cast<unsigned char>(raw[k]);
        if (c == '&') {
            char32_t code = 0;
            std::size_t length = 0;
            if (!reference(raw, k, code, length, error))
                return false;
            // Only ASCII is of use in a narrow value; anything else makes it invalid for its caller.
            scratch += code < 0x80 ? static_cast<char>(code) : '\x80';
            k += length;
        } else if (c == '\t' || c == '\n' || c == '\r') {
            scratch += ' ';
            k += c == '\r' && k + 1 < raw.size() && raw[k + 1] == '\n' ? 2 : 1;
        } else if (c < 0x20) {
            error = notAllowed(c);
            return false;
        } else {
            scratch += static_cast<char>(c);
            ++k;
        }
    }
    out = scratch;
    return true;
}

} // namespace zebtq_xml::detail
