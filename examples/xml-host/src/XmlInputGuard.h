// A byte scanner that runs over a document before libxml2 parses it.
#pragma once

#include <cstddef>
#include <string>

namespace zebtq_xml::detail {

// Refuses two kinds of input before libxml2 sees them:
// - a document type declaration ("<!" that opens neither a comment nor a CDATA section), so that no
//   DTD is ever parsed: no entity is declared, expanded or loaded;
// - a tag with more than kMaxXmlAttributes attributes (counted as '=' outside quoted values): the
//   format's elements have at most four, and libxml2 (2.9) checks a start tag's attributes against
//   each other pairwise, so a single tag of a few megabytes would take it minutes.
// It follows XML's lexical structure (text, tags with quoted values, comments, processing
// instructions, CDATA sections) byte by byte, in chunks of any size. The reader parses documents as
// UTF-8 only, in which every byte it looks at is an ASCII character, so the scanner and libxml2 see
// the same structure; anything malformed it leaves to libxml2 to report.
class XmlInputGuard {
public:
    static constexpr int kMaxXmlAttributes = 16;

    // Scans the next `size` bytes; false at the first refused byte, with error() telling why.
    bool scan(const char* bytes, std::size_t size);
    const std::string& error() const { return m_error; }

private:
    enum class State { Text, Open, Bang, BangDash, CDataOpen, Comment, Instruction, CData, Tag, Quoted };

    // In a comment, instruction or CDATA section, which ends at `needed` or more `mark`s and then
    // '>': whether `c` ends it.
    bool endsAt(char c, char mark, int needed);
    bool tagByte(char c);
    bool refuse(const std::string& message);

    State m_state = State::Text;
    char m_quote = 0;     // the quote of the value being scanned
    int m_run = 0;        // dashes, question marks or brackets just seen, or the part of "CDATA[" matched
    int m_attributes = 0; // of the tag being scanned
    long m_line = 1;
    std::string m_error;
};

} // namespace zebtq_xml::detail
