/*
 * Finds the forbidden constructs with a small state machine that takes one byte at a time. The
 * state, the run of matched bytes, the attribute count and the line number are members, so a
 * marker cut in two by a chunk boundary is still recognised by the next scan call. A refusal
 * stores its message, and from then on scan returns false without looking at more input.
 */
#include "XmlInputGuard.h"

namespace zebtq_xml::detail {

bool XmlInputGuard::scan(const char* bytes, std::size_t size) {
    static constexpr char kCDataOpen[] = "CDATA[";
    if (!m_error.empty())
        return false;
    for (std::size_t k = 0; k < size; ++k) {
        const char c = bytes[k];
        if (c == '\n')
            ++m_line;
        switch (m_state) {
        case State::Text:
            if (c == '<')
                m_state = State::Open;
            break;
        case State::Open:
            if (c == '!') {
                m_state = State::Bang;
            } else if (c == '?') {
                m_state = State::Instruction;
                m_run = 0;
            } else {
                m_state = State::Tag;
                m_attributes = 0;
                // This byte already belongs to the tag and may end it: "<>" goes straight back to
                // Text.
                if (!tagByte(c))
                    return false;
            }
            break;
        case State::Bang:
            if (c == '-') {
                m_state = State::BangDash;
            } else if (c == '[') {
                m_state = State::CDataOpen;
                m_run = 0;
            } else {
                return refuse("a document type declaration is not allowed");
            }
            break;
        case State::BangDash:
            m_state = c == '-' ? State::Comment : State::Tag;
            // The opening dashes do not count towards the end, so "<!-->" leaves the comment open.
            m_run = 0;
            m_attributes = 0;
            break;
        case State::CDataOpen:
            if (c != kCDataOpen[m_run]) {
                // m_run is both the count matched and the index of the next expected character;
                // sizeof includes the NUL, hence the minus one.
                m_state = State::Tag;
                m_attributes = 0;
            } else if (++m_run == sizeof kCDataOpen - 1) {
                m_state = State::CData;
                m_run = 0;
            }
            break;
        case State::Comment:
            if (endsAt(c, '-', 2)) // "-->"
                m_state = State::Text;
            break;
        case State::Instruction:
            if (endsAt(c, '?', 1)) // "?>"
                m_state = State::Text;
            break;
        case State::CData:
            if (endsAt(c, ']', 2)) // "]]>"
                m_state = State::Text;
            break;
        case State::Tag:
            if (!tagByte(c))
                return false;
            break;
        case State::Quoted:
            // Only the quote that opened the value closes it, so the '>' and the apostrophe in
            // "a>b'c" are plain text.
            if (c == m_quote)
                m_state = State::Tag;
            break;
        }
    }
    return true;
}

bool XmlInputGuard::endsAt(char c, char mark, int needed) {
    // At least, not exactly: "--->" arrives here with a run of 3 and still ends a comment.
    if (c == '>' && m_run >= needed)
        return true;
    m_run = c == mark ? m_run + 1 : 0;
    return false;
}

bool XmlInputGuard::tagByte(char c) {
    if (c == '"' || c == '\'') {
        m_quote = c;
        m_state = State::Quoted;
    } else if (c == '=') {
        // The sixteenth '=' passes and the seventeenth is refused. Returning from Quoted to Tag
        // keeps the count; only a new tag resets it.
        if (++m_attributes > kMaxXmlAttributes)
            return refuse("an element has more than " + std::to_string(kMaxXmlAttributes) +
                          " XML attributes");
    } else if (c == '>') {
        m_state = State::Text;
    }
    return true;
}

bool XmlInputGuard::refuse(const std::string& message) {
    m_error = "line " + std::to_string(m_line) + ": " + message;
    return false;
}

} // namespace zebtq_xml::detail
