// The host's XML scanner: what it refuses of a document's structure, and how it decodes values.
#include "XmlScanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace {

using zebtq_xml::detail::decodeNarrow;
using zebtq_xml::detail::decodeText;
using zebtq_xml::detail::XmlScanner;

// The names differ by their number, so the tag can pass the attribute limit without repeating a
// name. attributes(2) gives a node tag holding a0='1' and a1='1'; attributes(0) gives one with
// none.
std::string attributes(int count) {
    std::string tag = "<node";
    for (int k = 0; k < count; ++k)
        tag += " a" + std::to_string(k) + "='1'";
    return tag + "/>";
}

// Every tag of the document, then "accepted", or the error.
std::string verdict(const std::string& document) {
    XmlScanner scanner(document);
    // Only End and Error leave the loop. The tags are passed over because the scanner itself
    // checks nesting and names.
    for (;;) {
        switch (scanner.next()) {
        case XmlScanner::Event::StartTag:
        case XmlScanner::Event::EndTag:
            break;
        case XmlScanner::Event::End:
            return "accepted";
        case XmlScanner::Event::Error:
            return scanner.error();
        }
    }
}

// One document and the answer expected for it. `refusal` is a part of the message, so a row quotes
// the words it tests and gives the line only where that matters.
struct ScanCase {
    const char* what;
    std::string document;
    const char* refusal; // null when the scanner reads the document to its end
};

TEST(XmlScanner, RefusesDeclarationsCrowdedTagsAndBrokenStructure) {
    const std::string sixteen = attributes(16);
    const ScanCase cases[] = {
        {"sixteen attributes", "<t>" + sixteen + "</t>", nullptr},
        {"seventeen attributes", "<t>\n" + attributes(17) + "</t>", "line 2: an element has more than 16"},
        {"equals signs in values", "<t a=\"=====\" b='\"=\"=\"=' c=\"'='='\">" + sixteen + "</t>", nullptr},
        {"values hide quotes of the other kind", "<t a=\"'\" b='\"'>" + sixteen + "</t>", nullptr},
        {"comment", "<t><!-- = = = = = = = = = = = = = = = = = <!DOCTYPE x> - -> ->--></t>", nullptr},
        {"processing instruction",
         "<?xml version='1.0'?><?p a=1 b=2 c=3 d=4 e=5 f=6 g=7 h=8 i=9 j=1 k=1 l=1 m=1 "
         "n=1 o=1 p=1 q=1 ? > <!DOCTYPE?><t/>",
         nullptr},
        {"count starts again at each tag", "<t a='1'>" + sixteen + sixteen + "</t>", nullptr},
        {"white space around everything", "\xEF\xBB\xBF<?xml version='1.0'?>\r\n <t\n a = '1' >\t</t >\n",
         nullptr},
        {"document type declaration", "<?xml version='1.0'?>\n\n<!DOCTYPE t><t/>",
         "line 3: a document type declaration is not allowed"},
        {"entity declaration", "<t><!ENTITY e 'x'></t>", "a document type declaration is not allowed"},
        {"after a comment", "<!-- x --><!DOCTYPE t><t/>", "a document type declaration is not allowed"},
        {"after the document element", "<t/><!DOCTYPE t>", "a document type declaration is not allowed"},
        {"a broken CDATA opening", "<t><![CDAT a=1></t>", "a document type declaration is not allowed"},
        {"CDATA section", "<t><![CDATA[x]]></t>", "text has no place"},
        {"text", "<t>\n x</t>", "line 1: text has no place"},
        {"crowded tag after a comment", "<t><!-- a -->" + attributes(17) + "</t>", "more than 16"},
        {"double hyphen in a comment", "<t><!-- a -- b --></t>", "\"--\" inside a comment"},
        {"declaration not first", " <?xml version='1.0'?><t/>", "allowed only at the start"},
        {"declaration in capitals", "<?XML version='1.0'?><t/>", "allowed only at the start"},
        {"instruction target glued to its text", "<?pi-x?><?p\"x\"?><t/>", "must be followed by white space"},
        {"attribute twice", "<t a='1' a='2'/>", "the attribute \"a\" is redefined"},
        {"attributes without space", "<t a='1'b='2'/>", "a broken attribute"},
        {"unquoted value", "<t a=1/>", "is not quoted"},
        {"'<' in a value", "<t a='<'/>", "a '<' inside the value"},
        {"end tag of another element", "<t>\n<u></t></u>", "line 2: tag mismatch: <u> ends with </t>"},
        {"end tag first", "</t>", "closes nothing"},
        {"second document element", "<t/>\n<t/>", "line 2: Extra content at the end of the document"},
        {"no element", "<!-- only -->", "holds no element"},
        {"unclosed element", "<t><u/>", "ends before the end tag of <t>"},
        {"cut in a tag", "<t a='1", "ends inside the tag <t>"},
        {"cut in a comment", "<t/><!-- ", "ends inside a comment"},
        {"cut in an instruction", "<?p x", "ends inside a processing instruction"},
        {"name starting with a digit", "<1t/>", "starts no tag"},
        {"invalid UTF-8 in a name", "<t\xC3\x28/>", "not valid UTF-8"},
        {"invalid UTF-8 in a comment", "<t/><!-- \xFF -->", "the byte 0xFF is not valid UTF-8"},
        {"control character in a comment", "<t/><!-- \x01 -->", "U+0001 is not allowed"},
        {"non-ASCII name",
         "<Gr\xC3\xB6\xC3\x9F"
         "e/>",
         nullptr},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string result = verdict(c.document);
        // Acceptance is compared whole. A refusal is looked for inside the message, which is
        // printed in full when the words are not found.
        if (c.refusal == nullptr)
            EXPECT_EQ(result, "accepted");
        else
            EXPECT_NE(result.find(c.refusal), std::string::npos) << result;
    }
}

// A document handed out a few bytes at a time, as a file may be read.
class PieceSource final : public zebtq_xml::detail::XmlSource {
public:
    // Keeps a view, so the document must outlive the source. The piece has to be at least 1: with
    // 0 the first read would return 0, just as an exhausted document does.
    PieceSource(std::string_view document, std::size_t piece) : m_rest(document), m_piece(piece) {}

    // Gives the least of the room offered, the piece size and what is left. Ten bytes with a piece
    // of 7 come as 7, 3 and 0 when there is room for 40, and as 5, 5 and 0 when there is room for
    // 5.
    std::size_t read(char* to, std::size_t room) override {
        const std::size_t count = std::min({room, m_piece, m_rest.size()});
        m_rest.copy(to, count);
        m_rest.remove_prefix(count);
        return count;
    }

private:
    std::string_view m_rest;
    std::size_t m_piece;
};

// Every event with its name and fields, then the end or the error.
std::string transcript(XmlScanner& scanner) {
    // Tags read before an error stay in the result, so two scans compare equal only if they also
    // fail after the same tags. A self-closing tag adds both an opening and a closing entry.
    std::string out;
    for (;;) {
        switch (scanner.next()) {
        case XmlScanner::Event::StartTag:
            out += "<" + std::string(scanner.name());
            for (const auto& field : scanner.fields())
                out += " " + std::string(field.name) + "=" + std::string(field.raw);
            out += "> ";
            break;
        case XmlScanner::Event::EndTag:
            out += "</" + std::string(scanner.name()) + "> ";
            break;
        case XmlScanner::Event::End:
            return out + "end";
        case XmlScanner::Event::Error:
            return out + scanner.error();
        }
    }
}

// Read through a small buffer, refilled in small pieces, a document gives the same tags, and the
// same error on the same line, wherever the buffer's refills cut it.
TEST(XmlScanner, ReadsADocumentThroughASmallBufferAsItReadsItInMemory) {
    const std::string sixteen = attributes(16);
    const std::string documents[] = {
        "<t>" + sixteen + "</t>",
        "<t>\n" + attributes(17) + "</t>",
        "\xEF\xBB\xBF<?xml version='1.0'?>\r\n <t\n a = '1' >\t</t >\n",
        "<?xml version='1.0'?>\n\n<!DOCTYPE t><t/>",
        "<t>\n<!-- a\n -- b --></t>",
        "<t>\n<!-- one\ntwo -->\n<u a='x&amp;y' b=\"'\"/>\n<![CDATA[x]]></t>",
        "<t><![CDAT a=1></t>",
        "<t>\n\n          \n    x</t>",
        "<t>\n<u></t></u>",
        "<t/>\n<t/>",
        "<t><u/>\n\n",
        "<t a='1",
        "<t/><!-- ",
        "<?p x",
        "<t>\n<Gr\xC3\xB6\xC3\x9F"
        "e/>\n<x\xC3\x28/></t>",
        "<t>\n<a b='<'/></t>",
        "<t><a>\n</a ></t>\n<!-- after -->\n<?p after?>",
        " <?xml version='1.0'?><t/>",
    };
    for (const std::string& document : documents) {
        XmlScanner whole(document);
        const std::string expected = transcript(whole);
        // The sixteen-attribute tag is 125 bytes long: 5 for its opening, 10 times 7 and 6 times 8
        // for the attributes, 2 for its end. It is therefore longer than even the largest size
        // here, 40.
        for (std::size_t chunk : {1, 2, 3, 5, 8, 13, 40}) {
            // A piece of 1 splits even a multi-byte character between reads, while a piece as long
            // as the document leaves the room offered as the only limit. The list's elements must
            // share one type, that of document.size(), hence the explicit std::size_t.
            for (std::size_t piece : {std::size_t{1}, std::size_t{7}, document.size()}) {
                SCOPED_TRACE(document + " chunk " + std::to_string(chunk) + " piece " +
                             std::to_string(piece));
                // Reading uses the source up, so each combination needs a new one. It is declared
                // before the scanner and so destroyed after it.
                PieceSource source(document, piece);
                XmlScanner streamed(source, chunk);
                EXPECT_EQ(transcript(streamed), expected);
            }
        }
    }
}

TEST(XmlScanner, GivesTagsNamesAndRawValuesAndEndsSelfClosingTags) {
    XmlScanner scanner("<a x=\"1 &amp; 2\" y='\"'><b/></a>");
    ASSERT_EQ(scanner.next(), XmlScanner::Event::StartTag);
    EXPECT_EQ(scanner.name(), "a");
    ASSERT_EQ(scanner.fields().size(), 2u);
    EXPECT_EQ(scanner.fields()[0].name, "x");
    EXPECT_EQ(scanner.fields()[0].raw, "1 &amp; 2");
    EXPECT_EQ(scanner.fields()[1].raw, "\"");
    ASSERT_EQ(scanner.next(), XmlScanner::Event::StartTag);
    EXPECT_EQ(scanner.name(), "b");
    // The self-closing b counts as open until its end event, which together with a makes a depth
    // of 2.
    EXPECT_EQ(scanner.depth(), 2u);
    // The document has no separate end tag for b; the scanner supplies the event, so starts and
    // ends still come in pairs.
    ASSERT_EQ(scanner.next(), XmlScanner::Event::EndTag);
    EXPECT_EQ(scanner.name(), "b");
    ASSERT_EQ(scanner.next(), XmlScanner::Event::EndTag);
    EXPECT_EQ(scanner.name(), "a");
    EXPECT_EQ(scanner.next(), XmlScanner::Event::End);
}

TEST(XmlScanner, StaysRefusedOnceItRefused) {
    XmlScanner scanner("<!DOCTYPE t><t/>");
    EXPECT_EQ(scanner.next(), XmlScanner::Event::Error);
    // A second call must not step past the declaration and report the t element behind it.
    EXPECT_EQ(scanner.next(), XmlScanner::Event::Error);
    EXPECT_NE(scanner.error().find("document type declaration"), std::string::npos);
}

// `text` and `bytes` are compared only for rows without a refusal; the other rows leave them empty
// and zero.
struct DecodeCase {
    const char* what;
    std::string raw;
    std::u16string text; // when decoded
    std::size_t bytes;   // of the text's UTF-8
    const char* refusal; // null when it decodes
};

TEST(XmlScanner, DecodesValuesAsXmlReadsThemAndRefusesWhatItDoesNot) {
    // Literal tabs and line breaks turn into spaces, \r\n into a single one, so the ten raw bytes
    // of that row become nine. The same characters written as references are kept. The text of
    // "decimal and hexadecimal" has 5 UTF-16 units, since U+10FFFF takes a surrogate pair, but 8
    // bytes in UTF-8. \xC0\xAF spells a slash in two bytes where one is enough.
    const DecodeCase cases[] = {
        {"empty", "", u"", 0, nullptr},
        {"ASCII", "Link 12", u"Link 12", 7, nullptr},
        {"predefined entities", "&lt;&gt;&amp;&apos;&quot;", u"<>&'\"", 5, nullptr},
        {"hexadecimal reference with a capital X", "&#65;&#x42;&#X43;", u"", 0, "is not a number"},
        {"decimal and hexadecimal", "&#65;&#x42;&#xe9;&#x10FFFF;", u"AB\u00e9\U0010FFFF", 1 + 1 + 2 + 4,
         nullptr},
        {"kept line breaks", "a&#9;b&#10;c&#13;", u"a\tb\nc\r", 6, nullptr},
        {"literal line breaks read as spaces", "a\tb\nc\r\nd\re", u"a b c d e", 9, nullptr},
        {"two-, three- and four-byte UTF-8", "\xC3\xA9\xE9\x95\xBF\xF0\x9F\x98\x80",
         u"\u00e9\u957f\U0001F600", 9, nullptr},
        {"U+FFFD", "\xEF\xBF\xBD", u"\uFFFD", 3, nullptr},
        {"undefined entity", "&e;", u"", 0, "the entity \"e\" is not defined"},
        {"lone ampersand", "a & b", u"", 0, "starts no reference"},
        {"reference to NUL", "&#0;", u"", 0, "names no XML character"},
        {"reference to a surrogate", "&#xD800;", u"", 0, "names no XML character"},
        {"reference past Unicode", "&#x110000;", u"", 0, "names no XML character"},
        {"huge reference", "&#99999999999999999999;", u"", 0, "names no XML character"},
        {"empty reference", "&#;", u"", 0, "an empty character reference"},
        {"control character", "a\x01", u"", 0, "U+0001 is not allowed"},
        {"U+FFFE", "\xEF\xBF\xBE", u"", 0, "U+FFFE is not allowed"},
        {"UTF-8 of a surrogate", "\xED\xA0\x80", u"", 0, "not valid UTF-8"},
        {"overlong UTF-8", "\xC0\xAF", u"", 0, "not valid UTF-8"},
        {"cut UTF-8", "a\xE9\x95", u"", 0, "not valid UTF-8"},
        {"continuation byte", "\x80", u"", 0, "the byte 0x80 is not valid UTF-8"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", u"", 0, "not valid UTF-8"},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Values left as if from an earlier use: a decoder that appended to the text, or did not
        // set the count for an empty value, would fail here.
        std::u16string text = u"old";
        std::size_t bytes = 99;
        std::string error;
        const bool decoded = decodeText(c.raw, text, bytes, error);
        if (c.refusal == nullptr) {
            EXPECT_TRUE(decoded) << error;
            EXPECT_EQ(text, c.text);
            EXPECT_EQ(bytes, c.bytes);
        } else {
            EXPECT_FALSE(decoded);
            EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
        }
    }
}

TEST(XmlScanner, NarrowValuesViewTheDocumentUnlessSomethingNeedsResolving) {
    std::string scratch;
    std::string_view out;
    std::string error;
    const std::string raw = "0.125";
    ASSERT_TRUE(decodeNarrow(raw, scratch, out, error));
    // Equal addresses show that nothing was copied; comparing the characters would pass for a copy
    // too.
    EXPECT_EQ(out.data(), raw.data());
    // 49 is the digit 1, 0x2E the full stop, and the literal line break reads as a space, hence
    // the space at the end of the result. That text occurs nowhere in the input, so it cannot be a
    // view of it.
    ASSERT_TRUE(decodeNarrow("&#49;&#x2E;5\n", scratch, out, error));
    EXPECT_EQ(out, "1.5 ");
    EXPECT_FALSE(decodeNarrow("1&x;", scratch, out, error));
    EXPECT_NE(error.find("not defined"), std::string::npos) << error;
}

} // namespace
