/*
 * Pulls tags one by one out of a UTF-8 XML document, held in memory or read in chunks from a
 * source, in a format where attributes carry the values. next() skips white space and hands each
 * '<' to markup(), which picks the routine for a comment, instruction, start tag or end tag; tags
 * come back as events. Names and raw values are views, and refill() moves or replaces the buffer
 * under them, so they go stale once it runs. Raw values are turned into text separately, by
 * decodeText() or decodeNarrow(). The first error is kept, and next() then goes on returning
 * Error.
 */
#include "XmlScanner.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace zebtq_xml::detail {

namespace {

// The classes of the bytes of names, one bit each.
enum : unsigned char { kNameStart = 1, kNameChar = 2 };

// Built at compile time with one entry per byte value, so a lookup by unsigned char needs no range
// check. 'a' holds both bits (3) and '-' just the second (2), hence "-x" cannot start a name.
// Bytes from 0x80 up pass as name bytes because a single one does not tell its character;
// scanName() checks those sequences afterwards.
constexpr auto kClasses = [] {
    struct Table {
        unsigned char of[256] = {};
    } table;
    for (unsigned c = 0; c < 256; ++c) {
        const bool start =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
        const bool name = start || (c >= '0' && c <= '9') || c == '-' || c == '.';
        table.of[c] = static_cast<unsigned char>((start ? kNameStart : 0) | (name ? kNameChar : 0));
    }
    return table;
}();

bool isNameStart(unsigned char c) {
    return (kClasses.of[c] & kNameStart) != 0;
}

bool isNameChar(unsigned char c) {
    return (kClasses.of[c] & kNameChar) != 0;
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
    // The lead byte gives the length, the first payload bits and the smallest value that needs
    // that length. 0xC0 and 0xC1 could start only overlong forms, and 0xF5 up only values past
    // U+10FFFF, so they are refused along with stray continuation bytes.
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
        // Each continuation byte adds six bits: E2 82 AC goes through 0x2 and 0x82 to 0x20AC.
        value = value << 6 | (p[k] & 0x3F);
    }
    // E0 80 80 has the right shape but gives 0, below the 0x800 that three bytes start at, and is
    // refused as overlong. `code` is written after this test, so a failed call leaves it as it
    // was.
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    code = value;
    return length;
}

std::size_t utf8Length(char32_t code) {
    return code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
}

// The line breaks among `size` bytes.
std::size_t countLineBreaks(const char* bytes, std::size_t size) {
    std::size_t lines = 0;
    std::size_t k = 0;
#ifdef __SSE2__
    // Sixteen bytes at a time, their matches summed in byte lanes for up to 255 rounds.
    const __m128i breaks = _mm_set1_epi8('\n');
    while (k + 16 <= size) {
        __m128i sums = _mm_setzero_si128();
        // A match is 0xFF, that is -1, so subtracting it adds one to its lane. A 256th round could
        // wrap a lane back to zero, which is why the sums are emptied before that.
        for (unsigned round = 0; round < 255 && k + 16 <= size; ++round, k += 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + k));
            sums = _mm_sub_epi8(sums, _mm_cmpeq_epi8(block, breaks));
        }
        // Adds the lanes in two groups of eight. Each group is at most 8 * 255 = 2040, so the low
        // 16 bits of each half hold its whole sum.
        const __m128i total = _mm_sad_epu8(sums, _mm_setzero_si128());
        lines += static_cast<std::size_t>(_mm_cvtsi128_si32(total)) +
                 static_cast<std::size_t>(_mm_extract_epi16(total, 4));
    }
#endif
    for (; k < size; ++k)
        lines += bytes[k] == '\n' ? 1 : 0;
    return lines;
}

std::string hexByte(unsigned char c) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return std::string("0x") + kDigits[c >> 4] + kDigits[c & 0xF];
}

std::string notAllowed(char32_t code) {
    char text[48];
    // A code point up to U+10FFFF prints as at most six digits, so the longest message has 44
    // characters and fits with its terminator.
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
    // Counts the '&' and the ';' too: "&#x41;" has length 6 and body "#x41", and its digits "41"
    // give 4 * 16 + 1 = 65, 'A'. It is set before the body is checked, so it has a meaning only
    // when the call returns true.
    length = end - at + 1;
    if (!body.empty() && body[0] == '#') {
        // A lower-case 'x' alone marks hexadecimal; in "&#X41;" the 'X' is taken for a digit and
        // refused.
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
            // Stopping at the first value out of range keeps the 32-bit arithmetic from wrapping
            // round to an acceptable code; isXmlChar() then refuses the value.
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

// The bytes are viewed, not copied, so they must outlive the scanner and the names and raw values
// it gives out.
XmlScanner::XmlScanner(std::string_view document) : m_document(document) {
    // A byte order mark; the document is UTF-8 whatever else it declares.
    m_bom = m_document.substr(0, 3) == "\xEF\xBB\xBF";
    m_at = m_bom ? 3 : 0;
}

// Holds a pointer to `source`, which must therefore outlive the scanner.
XmlScanner::XmlScanner(XmlSource& source, std::size_t chunk)
    : m_source(&source), m_buffer(new char[chunk]), m_capacity(chunk) {
    m_document = std::string_view(m_buffer.get(), 0);
    // The mark needs three bytes. One refill reads until the buffer is full or the source ends, so
    // a second can bring more only if `chunk` is below three.
    while (m_document.size() < 3 && refill(0)) {
    }
    m_bom = m_document.substr(0, 3) == "\xEF\xBB\xBF";
    m_at = m_bom ? 3 : 0;
}

XmlScanner::Event XmlScanner::fail(std::size_t position, const std::string& message) {
    return failOnLine(lineOf(position), message);
}

XmlScanner::Event XmlScanner::failOnLine(std::size_t line, const std::string& message) {
    // The first message wins. A helper such as checkText() can thus record the precise cause, and
    // the more general fail() of its caller leaves it in place.
    if (m_error.empty())
        m_error = "line " + std::to_string(line) + ": " + message;
    return Event::Error;
}

// `position` counts from the start of the present buffer; m_lines stands for the breaks already
// dropped. With m_lines at 10 and two breaks before the position, the line is 13. It must be asked
// before a refill shifts the positions.
std::size_t XmlScanner::lineOf(std::size_t position) const {
    const std::size_t end = std::min(position, m_document.size());
    return 1 + m_lines + countLineBreaks(m_document.data(), end);
}

// Drops the bytes before `keep`, brings the rest to the front and reads until the buffer is full
// or the source gives 0. Positions shift down by `keep`: m_at and m_tagStart are adjusted here,
// while those in a caller's locals are not. False means that no new byte came.
bool XmlScanner::refill(std::size_t keep) {
    if (m_source == nullptr || m_ended)
        return false;
    // What comes before `keep` is done with: only its line breaks are kept, as a count.
    m_lines += countLineBreaks(m_document.data(), keep);
    // m_base plus a buffer position is the offset in the whole input, by which instruction() tells
    // the true start of the document from the start of a later buffer.
    m_base += keep;
    const std::size_t kept = m_document.size() - keep;
    char* buffer = m_buffer.get();
    if (kept > m_capacity / 2) {
        // A tag longer than half the buffer: a larger one, so that each read brings as much again.
        std::unique_ptr<char[]> larger(new char[2 * m_capacity]);
        // Copied before m_buffer is replaced, since that frees the bytes m_document still views.
        std::memcpy(larger.get(), m_document.data() + keep, kept);
        m_buffer = std::move(larger);
        m_capacity *= 2;
        buffer = m_buffer.get();
    } else if (kept > 0 && keep > 0) {
        std::memmove(buffer, m_document.data() + keep, kept);
    }
    m_at = m_at >= keep ? m_at - keep : 0;
    m_tagStart = m_tagStart >= keep ? m_tagStart - keep : 0;
    std::size_t size = kept;
    while (size < m_capacity) {
        const std::size_t count = m_source->read(buffer + size, m_capacity - size);
        if (count == 0) {
            m_ended = true;
            break;
        }
        size += count;
    }
    m_document = std::string_view(buffer, size);
    return size > kept;
}

// The open names lie end to end in one string, with the start of each in m_openStarts: after
// "<doc><row>" they are "docrow" and {0, 3}, and the innermost is "row". They are copies because
// the start tags may have left the buffer by the time they are compared. At least one element must
// be open.
std::string_view XmlScanner::openName() const {
    return std::string_view(m_openNames).substr(m_openStarts.back());
}

XmlScanner::Event XmlScanner::next() {
    if (!m_error.empty())
        return Event::Error;
    // The second half of a tag such as "<a/>". startTag() pushed its name as for any other
    // element, so it is popped here the way endTag() does it.
    if (m_pendingEnd) {
        // The name is the start tag's, still in the buffer.
        m_pendingEnd = false;
        m_openNames.resize(m_openStarts.back());
        m_openStarts.pop_back();
        if (m_openStarts.empty())
            m_rootClosed = true;
        return Event::EndTag;
    }
    for (;;) {
        std::size_t textStart = m_at;
        std::size_t textLine = 0; // of textStart, once the buffer has moved past it
        for (;;) {
            skipSpace();
            if (m_at < m_document.size())
                break;
            if (m_source == nullptr || m_ended)
                break;
            // refill() drops the bytes textStart refers to, so their line is worked out before the
            // first refill. Lines count from 1, which leaves 0 free for "not known yet".
            if (textLine == 0)
                textLine = lineOf(textStart);
            if (!refill(m_at))
                break;
        }
        // Nothing is left to read. End needs a closed root element, and further calls give End
        // again, since no state changes here.
        if (m_at == m_document.size()) {
            if (!m_rootSeen)
                return fail(m_at, "the document holds no element");
            if (!m_rootClosed)
                return fail(m_at,
                            "the document ends before the end tag of <" + std::string(openName()) + ">");
            return Event::End;
        }
        if (m_document[m_at] != '<') {
            const std::string message = "text has no place in the format (values are XML attributes)";
            return textLine != 0 ? failOnLine(textLine, message) : fail(textStart, message);
        }
        // A markup cut short by the end of the buffer is read again once the buffer holds more.
        for (;;) {
            m_hitEnd = false;
            const std::size_t start = m_at;
            const Event event = markup();
            // An error met at the end of the buffer may only mean that the markup goes on in the
            // source, so it is withdrawn and the markup read again from its '<'. Each refill at
            // least doubles the bytes held from there on unless the source ends, which keeps the
            // repeated work in proportion. Once m_ended is set the error stands, so the loop
            // finishes.
            if (event == Event::Error && m_hitEnd && m_source != nullptr && !m_ended) {
                m_error.clear();
                m_at = start;
                refill(start);
                continue;
            }
            if (event != Event::End) // comments and instructions read on
                return event;
            break;
        }
    }
}

// At a '<': a tag is an event; a comment or instruction gives End, meaning "read on".
XmlScanner::Event XmlScanner::markup() {
    m_tagStart = m_at;
    // A buffer that stops after "<!-" matches just the "<!" test and would fail as a document
    // type; noting the end of the buffer lets next() take that back. The order of the tests
    // matters as well, since "<!" is a prefix of the two before it.
    const std::string_view rest = m_document.substr(m_at);
    // Enough to tell every kind of markup apart.
    if (rest.size() < 9)
        atEnd(m_document.size());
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
    // The search starts after the opening dashes so that they cannot serve as the closing ones:
    // "<!-->" is still open.
    const std::size_t from = m_at + 4;
    const std::size_t end = m_document.find("--", from);
    if (end == std::string_view::npos && atEnd(m_document.size()))
        return fail(m_tagStart, "the document ends inside a comment");
    // The first "--" has to be that of "-->", so a comment ending in "--->" is refused too.
    if (atEnd(end + 2) || m_document[end + 2] != '>')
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
    // Setting bit 0x20 folds ASCII capitals, so "XML" and "Xml" also get here, where anything but
    // "xml" in lower case is refused.
    if (target.size() == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm' &&
        (target[2] | 0x20) == 'l') {
        // The XML declaration, which only the very start may hold.
        if (target != "xml" || m_base + m_tagStart != (m_bom ? 3 : 0))
            return fail(m_tagStart, "an XML declaration is allowed only at the start of the document");
    }
    const std::size_t end = m_document.find("?>", m_at);
    if (end == std::string_view::npos && atEnd(m_document.size()))
        return fail(m_tagStart, "the document ends inside a processing instruction");
    if (end != m_at && !isSpaceByte(m_document[m_at]))
        return fail(m_at, "a processing instruction's target must be followed by white space");
    // What follows the target is checked for legal characters and otherwise skipped, so an
    // encoding named in the declaration has no effect.
    if (!checkText(m_at, end))
        return Event::Error;
    m_at = end + 2;
    return Event::End;
}

// Leaves the name in m_name and the attributes in m_fields as views into the buffer. The element
// is pushed on the open names after the whole tag has been read, so a tag that is cut short and
// read again is not pushed twice.
XmlScanner::Event XmlScanner::startTag() {
    ++m_at;
    if (m_rootClosed)
        return fail(m_tagStart, "Extra content at the end of the document (a second document element)");
    if (!scanName(m_name))
        return fail(m_tagStart, "a '<' that starts no tag");
    m_fields.clear();
    for (;;) {
        const bool spaced = skipSpace();
        if (atEnd(m_at))
            return fail(m_tagStart, "the document ends inside the tag <" + std::string(m_name) + ">");
        const char c = m_document[m_at];
        if (c == '>' || c == '/') {
            if (c == '/') {
                if (atEnd(m_at + 1) || m_document[m_at + 1] != '>')
                    return fail(m_at, "a '/' inside the tag <" + std::string(m_name) + ">");
                ++m_at;
                // Set once the '>' is seen, after which this tag can no longer fail; a repeated
                // read therefore does not start with a stale end pending.
                m_pendingEnd = true;
            }
            ++m_at;
            break;
        }
        XmlField field;
        if (!spaced || !scanName(field.name))
            return fail(m_at, "a broken attribute in the tag <" + std::string(m_name) + ">");
        skipSpace();
        if (atEnd(m_at) || m_document[m_at] != '=')
            return fail(m_at, "the attribute \"" + std::string(field.name) + "\" has no value");
        ++m_at;
        skipSpace();
        const char quote = atEnd(m_at) ? '\0' : m_document[m_at];
        if (quote != '"' && quote != '\'')
            return fail(m_at, "the value of \"" + std::string(field.name) + "\" is not quoted");
        // A '>' is ordinary inside a value; the quote ends it and a '<' is an error. References
        // stay as written in `raw`, which excludes the quotes.
        const std::size_t from = ++m_at;
        const char* data = m_document.data();
        std::size_t k = from;
        while (k < m_document.size() && data[k] != quote && data[k] != '<')
            ++k;
        if (atEnd(k))
            return fail(m_tagStart, "the document ends inside the tag <" + std::string(m_name) + ">");
        if (data[k] == '<')
            return fail(k, "a '<' inside the value of \"" + std::string(field.name) + "\"");
        field.raw = m_document.substr(from, k - from);
        m_at = k + 1;
        // Tested before the push, so exactly kMaxFields attributes are still accepted. The limit
        // also bounds the pairwise search for duplicates below.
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
    m_openStarts.push_back(m_openNames.size());
    m_openNames += m_name;
    return Event::StartTag;
}

XmlScanner::Event XmlScanner::endTag() {
    m_at += 2;
    if (!scanName(m_name))
        return fail(m_tagStart, "a broken end tag");
    skipSpace();
    if (atEnd(m_at) || m_document[m_at] != '>')
        return fail(m_tagStart, "a broken end tag </" + std::string(m_name) + ">");
    ++m_at;
    if (m_openStarts.empty())
        return fail(m_tagStart, "the end tag </" + std::string(m_name) + "> closes nothing");
    // Names are compared byte for byte, so case counts: "<a></A>" is a mismatch.
    if (openName() != m_name)
        return fail(m_tagStart, "tag mismatch: <" + std::string(openName()) + "> ends with </" +
                                    std::string(m_name) + ">");
    m_openNames.resize(m_openStarts.back());
    m_openStarts.pop_back();
    if (m_openStarts.empty())
        m_rootClosed = true;
    return Event::EndTag;
}

bool XmlScanner::scanName(std::string_view& name) {
    // Local copies: the bytes read could otherwise alias the members.
    const std::size_t from = m_at;
    const std::size_t size = m_document.size();
    const auto* data = reinterpret_cast<const unsigned char*>(m_document.data());
    if (atEnd(from) || !isNameStart(data[from]))
        return false;
    // The bitwise OR of the bytes reaches 0x80 just when one of them is not ASCII. Plain ASCII
    // names skip checkText(), as each of their bytes is a legal character already.
    unsigned char high = 0;
    std::size_t k = from;
    while (k < size && isNameChar(data[k]))
        high |= data[k++];
    m_at = k;
    // Called for its effect on m_hitEnd, and before the check: a UTF-8 sequence cut in two by the
    // buffer's end fails there, and next() must know to read it again.
    atEnd(k); // a name cut by the end of the buffer
    if (high >= 0x80 && !checkText(from, k))
        return false;
    name = m_document.substr(from, k - from);
    return true;
}

bool XmlScanner::skipSpaces() {
    const std::size_t from = m_at;
    const std::size_t size = m_document.size();
    const auto* data = reinterpret_cast<const unsigned char*>(m_document.data());
    std::size_t k = from;
    while (k < size && isSpaceByte(static_cast<char>(data[k])))
        ++k;
    m_at = k;
    atEnd(k);
    return k != from;
}

// Looks ahead without using up the '<', so next() can still read the markup. White space before it
// is passed over for good, and a refill here makes the last tag's name and raw values stale.
bool XmlScanner::startsWithTag() {
    for (;;) {
        skipSpace();
        if (m_at < m_document.size())
            return m_document[m_at] == '<';
        if (!refill(m_at))
            return false;
    }
}

// Records the error itself at the first offending byte; callers just return their own failure.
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
        // The limit is `to`, not the end of the buffer, so a sequence that would run past the
        // checked range counts as ill-formed.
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

// Works in one pass, writing straight into `out`, which is cut to its true length at the end. On
// failure `out` holds unfinished text and `bytes` is not set.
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
            // Goes on after the ';', so the result of a reference is not read again: "&amp;lt;"
            // becomes the text "&lt;".
            k += length;
        } else if (c == '\t' || c == '\n' || c == '\r') {
            // Attribute-value normalisation: a literal white-space character reads as a space.
            code = ' ';
            // A literal CR LF pair gives one space, not two. A line break written as "&#10;" takes
            // the branch above and stays a line break.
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
        // Counts the decoded text as UTF-8, not the raw bytes: "a&#xE9;" has 7 raw bytes and gives
        // 2 units and a count of 1 + 2 = 3.
        utf8 += utf8Length(code);
        if (code < 0x10000) {
            *to++ = static_cast<char16_t>(code);
        } else {
            // Splits the remaining 20 bits into two halves of ten: U+1F600 leaves 0xF600, which
            // gives the units D83D and DE00.
            code -= 0x10000;
            *to++ = static_cast<char16_t>(0xD800 + (code >> 10));
            *to++ = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        }
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
    bytes = utf8;
    return true;
}

// `out` views either `raw` or `scratch`, so both must stay alive and unchanged while it is in use;
// another call with the same `scratch` may overwrite the earlier result. On failure `out` is left
// untouched.
bool decodeNarrow(std::string_view raw, std::string& scratch, std::string_view& out, std::string& error) {
    std::size_t k = 0;
    // A value with no '&' and no byte below 0x20 needs no change and is returned without a copy.
    // Bytes from 0x80 up pass through here and below without a UTF-8 check.
    while (k < raw.size() && static_cast<unsigned char>(raw[k]) >= 0x20 && raw[k] != '&')
        ++k;
    if (k == raw.size()) {
        out = raw;
        return true;
    }
    // The part already scanned is copied as it is, and decoding goes on from the first byte that
    // needs work: "a&amp;b" starts with "a" and ends as "a&b".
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
