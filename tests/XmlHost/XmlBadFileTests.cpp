// Documents the XML reader node must refuse: each fails cleanly, says why, and leaves the node empty.
#include "XmlTestSupport.h"

#include "XmlHost/XmlReaderNode.h"
#include "XmlHost/XmlTreeFormat.h"
#include "XmlHost/XmlWriterNode.h"

#include "System/ZEBUnicodeString.h"

#include <libxml/parser.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <string>
#include <vector>

namespace {

using zebtq_xml::XmlReaderNode;
using zebtq_xml_test::expectEmpty;

std::string tree(const std::string& body) {
    return "<zebtq-tree format=\"1\">\n" + body + "\n</zebtq-tree>\n";
}

// A root node holding `body`.
std::string rooted(const std::string& body) {
    return tree("<node name=\"\">" + body + "</node>");
}

// `depth` nested nodes.
std::string nested(int depth) {
    std::string open;
    std::string close;
    // Tags are opened and closed in equal numbers, so the nesting is the only thing wrong with the
    // result. A depth of 3 gives three start tags and then three end tags, and kMaxDepth + 1 gives
    // the shallowest document that has to be refused.
    for (int level = 0; level < depth; ++level) {
        open += "<node name=\"n\">";
        close += "</node>";
    }
    return tree(open + close);
}

// A format 2 document whose root holds `body`.
std::string tree2(const std::string& body) {
    return "<zebtq-tree format=\"2\">\n" + body + "\n</zebtq-tree>\n";
}

// `depth` nested format 2 nodes, the root included.
std::string nested2(int depth) {
    std::string open;
    std::string close;
    // Counting starts at 1 because the document element is already the first level in format 2. A
    // depth of 3 therefore adds two <n> elements, and nested2 and nested reach the same number of
    // levels for the same argument.
    for (int level = 1; level < depth; ++level) {
        open += "<n>";
        close += "</n>";
    }
    return tree2(open + close);
}

// A file whose error comes after many complete nodes.
std::string lateError() {
    std::string body;
    // Each of these fifty nodes is valid and complete, with a value, an attribute and a child, so
    // the reader has accepted real content by the time it reaches the bad one. A reader that kept
    // what it had built so far would fail the check for emptiness.
    for (int k = 0; k < 50; ++k)
        body += "<node name=\"Item\" type=\"int\" value=\"" + std::to_string(k) +
                "\"><attr name=\"a\" type=\"bool\" value=\"true\"/><node name=\"Sub\"/></node>";
    // The last value is the digit 5 followed by the capital letter O, not the number fifty.
    return rooted(body + "<node name=\"Item\" type=\"int\" value=\"5O\"/>");
}

std::string billionLaughs() {
    // Ten references to the level below on each of nine levels: 10^9 "lol"s if expanded.
    std::string declarations;
    // Level k refers ten times to level k - 1, so l1 stands for 10 copies of l0, l2 for 100 and l9
    // for 10^9. At three bytes a copy that is 3 GB of text from a document of well under a
    // kilobyte, and the document asks for it twice, in an attribute of the document element and in
    // one of the node.
    for (int k = 1; k < 10; ++k) {
        std::string references;
        for (int r = 0; r < 10; ++r)
            references += "&l" + std::to_string(k - 1) + ";";
        declarations += "<!ENTITY l" + std::to_string(k) + " \"" + references + "\">";
    }
    return "<?xml version=\"1.0\"?>\n<!DOCTYPE zebtq-tree [<!ENTITY l0 \"lol\">" + declarations +
           "]>\n<zebtq-tree format=\"&l9;\"><node name=\"&l9;\"/></zebtq-tree>\n";
}

// The full size is reserved first because callers ask for up to a million copies, and growing the
// string step by step would copy it again and again. A count of 0 gives an empty string.
std::string repeat(const std::string& part, std::size_t count) {
    std::string out;
    out.reserve(part.size() * count);
    for (std::size_t k = 0; k < count; ++k)
        out += part;
    return out;
}

// A start tag with `count` XML attributes.
std::string manyAttributes(int count) {
    // The name attribute comes on top of the counted ones, so manyAttributes(16) writes 17
    // attributes, one more than the limit of 16 that the message names. The counted names a0, a1,
    // a2 and so on all differ, which keeps the document from failing as one with a repeated
    // attribute.
    std::string tag = "<node name=\"\"";
    for (int k = 0; k < count; ++k)
        tag += " a" + std::to_string(k) + "=\"\"";
    return rooted(tag + "/>");
}

// A document in UTF-16 (little-endian, with its byte order mark).
std::string utf16(const std::string& ascii) {
    // Each input byte becomes one two-byte unit with a zero high byte, so "<" is written as 3C 00.
    // That is correct for ASCII input only, since a byte of a longer UTF-8 sequence would turn
    // into a different character.
    std::string out = "\xFF\xFE";
    for (const char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

// One row of the table behind XmlBadFile. The message is looked for as a substring, so a row can
// leave out the parts of the error it does not want to pin down, and an empty one matches whatever
// the reader says.
struct BadFile {
    // Used as the last part of the test's name, so GoogleTest needs it to be unique in the table
    // and made of letters, digits and underscores. The pointer is kept without a copy, which works
    // because the rows use string literals.
    const char* name;
    // A std::string and not a C string because some documents hold zero bytes. Such rows pass an
    // explicit length to the constructor, as a bare literal would end at its first zero byte; one
    // that starts with a zero would become the empty document.
    std::string document;
    std::string message; // part of the error message
};

// Test names and failures show the case's name, not its bytes.
void PrintTo(const BadFile& bad, std::ostream* out) {
    *out << bad.name;
}

// GoogleTest calls this once to fill the parameter list, and the documents, some of them several
// megabytes long, stay in memory for the tests. A new row needs nothing but a name, a document and
// a part of the message. Choose a part that tells the intended error from others the same document
// could cause, and leave it empty where the parser's own wording or the first error to fire may
// vary.
std::vector<BadFile> badFiles() {
    // Taken from the constant so that the expected texts follow when the limit changes. The cases
    // on text length spell their byte counts out, so those have to be edited by hand if
    // kMaxTextBytes changes.
    const std::string maxDepth = std::to_string(zebtq_xml::kMaxDepth);
    // The length limit covers the names and values of one element together, counted after
    // decoding. With a limit of 1000000, <N> with a full-length value comes to 1 + 1000000 bytes,
    // and the inline "label" to 5 + 1000000. Each "&amp;" counts as one byte, so 1000001 of them
    // are one too many. The hexadecimal form counts its digits: 250001 groups of four make
    // 1000004. F2Truncated keeps 30 characters, which ends the document right after the "</" of
    // the last end tag.
    return {
        // Not a document of this format at all.
        {"Empty", "", "the document is empty"},
        {"NotXml", "this is not XML", ""},
        {"DeclarationNotFirst", "\n<?xml version=\"1.0\"?>" + rooted(""), ""},
        {"BinaryGarbage", std::string("\x00\x01\xff\xfe\x80zz", 7), ""},
        {"InvalidUtf8", tree("<node name=\"\xC3\x28\"/>"), "UTF-8"},
        {"NulByte", tree(std::string("<node name=\"a\0b\"/>", 18)), ""},
        {"WrongDocumentElement", "<tree format=\"1\"><node name=\"\"/></tree>",
         "must be <zebtq-tree>, not <tree>"},
        {"NodeAsDocumentElement", "<node name=\"\"/>", "must be <zebtq-tree>, not <node>"},
        {"MissingFormat", "<zebtq-tree><node name=\"\"/></zebtq-tree>", "<zebtq-tree> has no \"format\""},
        {"UnsupportedFormat", "<zebtq-tree format=\"3\"><node name=\"\"/></zebtq-tree>",
         "unsupported format \"3\""},
        {"EmptyTree", "<zebtq-tree format=\"1\"/>", "holds no <node>"},
        {"TreeWithoutNode", tree("  "), "holds no <node>"},
        {"TwoRoots", tree("<node name=\"\"/><node name=\"\"/>"), "more than one root"},
        {"NestedTree", rooted("<zebtq-tree format=\"1\"><node name=\"\"/></zebtq-tree>"),
         "must be the document element"},
        {"TrailingElement", tree("<node name=\"\"/>") + "<node name=\"\"/>", "Extra content"},
        {"MismatchedTags", tree("<node name=\"\"></attr>"), "mismatch"},
        {"DuplicateXmlAttribute", tree("<node name=\"a\" name=\"b\"/>"), "redefined"},
        {"TooManyXmlAttributes", manyAttributes(16), "line 2: an element has more than 16 XML attributes"},
        // libxml2 would compare these pairwise for many minutes.
        {"MillionXmlAttributes", manyAttributes(1000000), "more than 16 XML attributes"},

        // Documents are UTF-8, whatever they declare.
        {"DeclaredLatin1",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + rooted("<node name=\"\xE9\"/>"), "UTF-8"},
        {"Utf16", utf16("<zebtq-tree format=\"1\"><node name=\"\"/></zebtq-tree>"), ""},

        // Truncated documents (every other cut is in TruncatedDocumentsFail).
        {"TruncatedInStartTag", "<zebtq-tree format=\"1\"><node name=\"a", ""},
        {"TruncatedBeforeLastEndTag", "<zebtq-tree format=\"1\"><node name=\"\"/>", ""},

        // Content the format has no place for.
        {"UnknownElement", rooted("<child/>"), "line 2: unknown element <child>"},
        {"TextInNode", rooted("hello"), "text has no place"},
        {"CdataInNode", rooted("<![CDATA[<!DOCTYPE x>]]>"), "text has no place"},
        {"TextInTree", tree("x<node name=\"\"/>"), "text has no place"},
        {"AttrOutsideNode", tree("<attr name=\"a\" type=\"int\" value=\"1\"/><node name=\"\"/>"),
         "outside a <node>"},
        {"AttrHoldingNode", rooted("<attr name=\"a\" type=\"int\" value=\"1\"><node name=\"\"/></attr>"),
         "<attr> holds no elements"},
        {"AttrHoldingText", rooted("<attr name=\"a\" type=\"int\" value=\"1\">1</attr>"),
         "text has no place"},
        {"UnknownNodeAttribute", rooted("<node name=\"\" colour=\"red\"/>"), "unknown attribute \"colour\""},
        {"UnknownAttrAttribute", rooted("<attr name=\"a\" type=\"int\" value=\"1\" version=\"V2.0\"/>"),
         "<attr> has the unknown attribute \"version\""},
        {"NamespaceDeclaration", "<zebtq-tree format=\"1\" xmlns=\"urn:x\"><node name=\"\"/></zebtq-tree>",
         "unknown attribute \"xmlns\""},
        {"UndeclaredPrefix", rooted("<node name=\"\" p:type=\"int\"/>"), "p"},

        // Missing or doubled required attributes.
        {"NodeWithoutName", rooted("<node type=\"int\" value=\"1\"/>"), "<node> has no \"name\""},
        {"AttrWithoutName", rooted("<attr type=\"int\" value=\"1\"/>"), "<attr> has no \"name\""},
        {"AttrWithoutType", rooted("<attr name=\"a\" value=\"1\"/>"), "<attr> has no \"type\""},
        {"AttrWithoutValue", rooted("<attr name=\"a\" type=\"int\"/>"), "has no \"value\""},
        {"StringAttrWithoutValue", rooted("<attr name=\"a\" type=\"string\"/>"), "<attr> has no \"value\""},
        {"NodeValueWithoutType", rooted("<node name=\"\" value=\"3\"/>"), "has a value but no \"type\""},
        {"NodeTypeWithoutValue", rooted("<node name=\"\" type=\"double\"/>"), "has no \"value\""},
        {"NameInBothForms", rooted("<node name=\"a\" name-utf16=\"0061\"/>"),
         "both \"name\" and \"name-utf16\""},
        {"ValueInBothForms", rooted("<node name=\"a\" type=\"string\" value=\"a\" value-utf16=\"0061\"/>"),
         "both \"value\" and \"value-utf16\""},

        // Type tags and values that do not parse.
        {"UnknownType", rooted("<node name=\"\" type=\"float\" value=\"1\"/>"), "unknown type \"float\""},
        {"NoneIsNoTag", rooted("<node name=\"\" type=\"none\"/>"), "unknown type \"none\""},
        {"TagsAreLowerCase", rooted("<attr name=\"a\" type=\"Int\" value=\"1\"/>"), "unknown type \"Int\""},
        {"IntWithLetters", rooted("<node name=\"\" type=\"int\" value=\"12x\"/>"),
         "\"12x\" is not a valid int"},
        {"IntEmpty", rooted("<node name=\"\" type=\"int\" value=\"\"/>"), "\"\" is not a valid int"},
        {"IntWithBlank", rooted("<node name=\"\" type=\"int\" value=\" 1\"/>"), "is not a valid int"},
        {"IntWithPlus", rooted("<node name=\"\" type=\"int\" value=\"+1\"/>"), "is not a valid int"},
        {"IntWithFraction", rooted("<node name=\"\" type=\"int\" value=\"1.0\"/>"), "is not a valid int"},
        {"IntHex", rooted("<node name=\"\" type=\"int\" value=\"0x10\"/>"), "is not a valid int"},
        {"IntTooLarge", rooted("<attr name=\"a\" type=\"int\" value=\"2147483648\"/>"), "is not a valid int"},
        {"IntTooSmall", rooted("<attr name=\"a\" type=\"int\" value=\"-2147483649\"/>"),
         "is not a valid int"},
        {"DoubleWord", rooted("<node name=\"\" type=\"double\" value=\"abc\"/>"), "is not a valid double"},
        {"DoubleComma", rooted("<node name=\"\" type=\"double\" value=\"1,5\"/>"), "is not a valid double"},
        {"DoubleOverflow", rooted("<node name=\"\" type=\"double\" value=\"1e999\"/>"),
         "is not a valid double"},
        {"DoubleHex", rooted("<node name=\"\" type=\"double\" value=\"0x1p3\"/>"), "is not a valid double"},
        {"DoubleTrailing", rooted("<attr name=\"a\" type=\"double\" value=\"1.5 \"/>"),
         "is not a valid double"},
        {"BoolUpperCase", rooted("<node name=\"\" type=\"bool\" value=\"TRUE\"/>"), "is not a valid bool"},
        {"BoolDigit", rooted("<attr name=\"a\" type=\"bool\" value=\"1\"/>"), "is not a valid bool"},
        {"LongValueIsCutInTheMessage",
         rooted("<node name=\"\" type=\"int\" value=\"" + std::string(1000, '9') + "\"/>"),
         "\"9999999999999999999999999999999999999999...\" is not a valid int"},
        {"HexOddLength", rooted("<node name=\"\" type=\"string\" value-utf16=\"00D\"/>"),
         "four hexadecimal digits"},
        {"HexNotHex", rooted("<node name-utf16=\"00G1\"/>"), "four hexadecimal digits"},
        {"HexForAnInt", rooted("<node name=\"\" type=\"int\" value-utf16=\"0031\"/>"),
         "only strings may have"},

        // Nesting.
        {"OneLevelTooDeep", nested(zebtq_xml::kMaxDepth + 1), "deeper than " + maxDepth + " levels"},
        // libxml2 parses ahead of the reader, so its own limit (256 elements) may fire first.
        {"FarTooDeep", nested(100000), ""},
        {"LateError", lateError(), "\"5O\" is not a valid int"},

        // Document type declarations and entities: nothing is fetched or expanded into the tree.
        {"InternalSubset", "<!DOCTYPE zebtq-tree [<!ENTITY e \"x\">]>\n" + rooted("<node name=\"&e;\"/>"),
         "document type declaration"},
        {"ExternalSubset", "<!DOCTYPE zebtq-tree SYSTEM \"file:///etc/hostname\">\n" + rooted(""),
         "document type declaration"},
        {"ExternalEntity",
         "<!DOCTYPE zebtq-tree [<!ENTITY e SYSTEM \"file:///etc/hostname\">]>\n" + rooted("&e;"),
         "document type declaration"},
        {"ExternalParameterEntity",
         "<!DOCTYPE zebtq-tree [<!ENTITY % p SYSTEM \"file:///etc/hostname\"> %p;]>\n" + rooted(""), ""},
        {"UndefinedEntity", rooted("<node name=\"&e;\"/>"), "not defined"},
        {"BillionLaughs", billionLaughs(), ""},

        // Files that are no XML at all.
        {"Json", "{\"zebtq-tree\": {\"format\": 2}}", "not an XML model file"},
        {"PngImage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "not an XML model file"},
        {"OnlyWhiteSpace", " \n\t ", "not an XML model file"},
        {"ByteOrderMarkThenText", "\xEF\xBB\xBFzebtq", "not an XML model file"},

        // Texts longer than the writer writes (kMaxTextBytes for one node or attribute).
        {"NameTooLong", rooted("<node name=\"" + std::string(zebtq_xml::kMaxTextBytes + 1, 'n') + "\"/>"),
         "holds 1000001 bytes of text"},
        {"NineMegabyteName", tree2("<node n=\"" + std::string(9'000'000, 'n') + "\"/>"),
         "holds 9000000 bytes"},
        {"ValueAndNameTooLong", tree2("<N s=\"" + std::string(zebtq_xml::kMaxTextBytes, 's') + "\"/>"),
         "holds 1000001 bytes of text"},
        {"EscapedValueTooLong",
         tree2("<attr n=\"\" s=\"" + repeat("&amp;", zebtq_xml::kMaxTextBytes + 1) + "\"/>"),
         "holds 1000001 bytes of text"},
        {"VersionTooLong", tree2("<N v=\"" + std::string(zebtq_xml::kMaxTextBytes, 'v') + "\"/>"),
         "holds 1000001 bytes of text"},
        {"RootTooLong",
         "<zebtq-tree format=\"2\" nx=\"" + repeat("0041", zebtq_xml::kMaxTextBytes / 4 + 1) + "\"/>",
         "holds 1000004 bytes of text"},

        // Format 2: an element per node, named by the node or a <node> with "n"; <attr> with "n".
        {"F2UnknownTypeSuffix", tree2("<Body mass.f=\"1\"/>"), "<Body> has the unknown attribute \"mass.f\""},
        {"F2NamedNodeWithName", tree2("<Body n=\"Arm\"/>"), "<Body> has the unknown attribute \"n\""},
        {"F2InlineBadDouble", tree2("<Body mass.d=\"heavy\"/>"),
         "<Body> value \"heavy\" is not a valid double"},
        {"F2InlineBadInt", tree2("<Body count.i=\"1.0\"/>"), "is not a valid int"},
        {"F2InlineBadText", tree2("<Body label=\"&bad;\"/>"), "<Body> \"label\": the entity \"bad\""},
        {"F2InlineTooLong", tree2("<Body label=\"" + std::string(zebtq_xml::kMaxTextBytes, 'l') + "\"/>"),
         "holds 1000005 bytes of text"},
        {"F2RootUnknownSuffix", "<zebtq-tree format=\"2\" a.x=\"1\"/>",
         "<zebtq-tree> has the unknown attribute \"a.x\""},
        {"F2RootFormatOneField", "<zebtq-tree format=\"2\" version=\"V4.1\"><node/></zebtq-tree>",
         "<node> has no \"n\""},
        {"F2GenericNodeWithoutName", tree2("<node d=\"1\"/>"), "<node> has no \"n\""},
        {"F2NameInBothForms", tree2("<node n=\"a\" nx=\"0061\"/>"), "both \"n\" and \"nx\""},
        {"F2TwoValues", tree2("<X d=\"1\" i=\"2\"/>"), "<X> has two values, \"d\" and \"i\""},
        {"F2StringInBothForms", tree2("<X s=\"a\" x=\"0061\"/>"), "has two values"},
        {"F2AttrWithoutName", tree2("<attr i=\"1\"/>"), "<attr> has no \"n\""},
        {"F2AttrWithoutValue", tree2("<attr n=\"a\"/>"), "<attr> has no value"},
        {"F2AttrWithVersion", tree2("<attr n=\"a\" i=\"1\" v=\"V2.0\"/>"),
         "<attr> has the unknown attribute \"v\""},
        {"F2AttrHoldingNode", tree2("<attr n=\"a\" i=\"1\"><X/></attr>"), "<attr> holds no elements"},
        {"F2AttrHoldingText", tree2("<attr n=\"a\" i=\"1\">1</attr>"), "text has no place"},
        {"F2TextInNode", tree2("<X>1.5</X>"), "text has no place"},
        {"F2NestedTree", tree2("<zebtq-tree format=\"2\"/>"), "<zebtq-tree> must be the document element"},
        {"F2BadDouble", tree2("<X d=\"1.5.2\"/>"), "<X> value \"1.5.2\" is not a valid double"},
        {"F2BadInt", tree2("<X i=\"0x1\"/>"), "is not a valid int"},
        {"F2BadBool", tree2("<attr n=\"a\" b=\"yes\"/>"), "\"yes\" is not a valid bool"},
        {"F2BadHex", tree2("<X x=\"00G1\"/>"), "\"x\" \"00G1\" is not four hexadecimal digits"},
        {"F2BadReference", tree2("<X s=\"&nbsp;\"/>"), "the entity \"nbsp\" is not defined"},
        {"F2InvalidUtf8Value", tree2("<X s=\"\xE9\"/>"), "UTF-8"},
        {"F2InvalidUtf8Name", tree2("<X\xE9/>"), "UTF-8"},
        {"F2OneLevelTooDeep", nested2(zebtq_xml::kMaxDepth + 1), "deeper than " + maxDepth + " levels"},
        {"F2FarTooDeep", nested2(1000000), "deeper than " + maxDepth + " levels"},
        {"F2MismatchedTags", tree2("<X></Y>"), "mismatch"},
        {"F2Truncated", tree2("<X>").substr(0, 30), ""},
    };
}

// ScratchFolder supplies the test base class and the file() and store() helpers, and
// WithParamInterface adds the table row. Both are needed for TEST_P.
class XmlBadFile : public zebtq_xml_test::ScratchFolder, public ::testing::WithParamInterface<BadFile> {};

// Loads the row's document twice, from memory and then from a file, with a new reader each time.
// The first load is checked against the table and the second against the first, so the two ways in
// cannot drift apart in what they refuse or how they word it.
TEST_P(XmlBadFile, FailsWithAMessageAndLeavesTheNodeEmpty) {
    const BadFile& bad = GetParam();
    XmlReaderNode reader;
    ::testing::internal::CaptureStderr();
    // The clock runs around the load alone. Standard error is captured from before this point
    // until just after it, so that output from the checks themselves cannot end up in the captured
    // text.
    const auto start = std::chrono::steady_clock::now();
    const HRESULT result = reader.LoadFromMemory(bad.document);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // libxml2's messages reach the node, not the process's standard error.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(result, E_FAIL);
    EXPECT_FALSE(reader.lastError().empty());
    // The reader's full message is printed on a mismatch, because the comparison alone would show
    // nothing but a position in the string.
    EXPECT_NE(reader.lastError().find(bad.message), std::string::npos) << reader.lastError();
    // Ten seconds is far more than a refusal needs. The bound is there for the rows with a million
    // attributes, a million levels or 10^9 expansions, where a reader that did the work before
    // refusing would still return E_FAIL in the end.
    EXPECT_LT(elapsed, std::chrono::seconds(10));
    expectEmpty(reader);

    // The same from a file, with the file's name in front of the same message.
    const auto path = file("bad.xml");
    store(path, bad.document);
    XmlReaderNode fromFile;
    EXPECT_EQ(fromFile.Load(ZEBFromUTF8(path.string())), E_FAIL);
    // The whole message is compared here, not a part of it, so a line number or quoted value that
    // differs between the two loads fails the test. It relies on the first reader still holding
    // its error.
    EXPECT_EQ(fromFile.lastError(), path.string() + ": " + reader.lastError());
    expectEmpty(fromFile);
}

// The generator replaces the default numbering, so a failing case shows as Cases/XmlBadFile with
// the row's name at its end, and it keeps that name when rows are added above it.
INSTANTIATE_TEST_SUITE_P(Cases, XmlBadFile, ::testing::ValuesIn(badFiles()),
                         [](const ::testing::TestParamInfo<BadFile>& info) {
                             // Index and type are ignored; the name by itself has to be unique, or
                             // GoogleTest rejects the suite.
                             return std::string(info.param.name);
                         });

// Every cut of a valid document before its last end tag fails, whatever it cuts through.
TEST(XmlTruncated, EveryCutBeforeTheEndFails) {
    // The document comes from the writer, so the cuts run through what it really produces: a
    // version, escaped characters, a two-byte UTF-8 character, nested nodes and several value
    // types.
    zebtq_xml::XmlWriterNode writer;
    writer.SetVersion(u"V3.1");
    writer.AddAttribute(u"Label", u"a <b> & \u00e9");
    ZEBTQSerializer* child = nullptr;
    writer.AddElement(u"Body", child, 0.1);
    // U+0001 is not allowed in XML 1.0, not even as a character reference, so the writer has to
    // store this text in another form, and the cuts pass through that form too.
    child->AddAttribute(u"Odd", u"\x01");
    ZEBTQSerializer* leaf = nullptr;
    child->AddElement(u"Leaf", leaf, true);
    std::string document;
    ASSERT_EQ(writer.WriteToMemory(document), S_OK);
    // The search runs from the back to find the end tag of the document element. Its position
    // marks where the document stops being plainly incomplete.
    const std::size_t end = document.rfind("</zebtq-tree>");
    ASSERT_NE(end, std::string::npos);
    // Cut 0 is the empty document. The last cut keeps end + 11 bytes and finishes with
    // "</zebtq-tre"; the one that lacks only the closing ">" is left out, so this test says
    // nothing about it.
    for (std::size_t cut = 0; cut < end + std::string("</zebtq-tree").size(); ++cut) {
        XmlReaderNode reader;
        EXPECT_EQ(reader.LoadFromMemory(document.substr(0, cut)), E_FAIL) << "cut at " << cut;
        EXPECT_FALSE(reader.lastError().empty()) << "cut at " << cut;
        // A cut late in the document comes after complete nodes, so this also checks that they are
        // dropped when the load fails.
        EXPECT_EQ(zebtq_xml_test::childCount(reader), 0u) << "cut at " << cut;
    }
    // The uncut document has to load. Without this, a writer that produced something unreadable
    // would make all the failures above pass for the wrong reason.
    XmlReaderNode whole;
    EXPECT_EQ(whole.LoadFromMemory(document), S_OK) << whole.lastError();
}

// No document makes the reader load anything: its entity loader is never asked.
int g_loads = 0;
// Stands in for libxml2's loader. The callback takes no user data, hence the global counter.
// Returning null tells the parser that there is no such resource, so neither a file nor the
// network is touched even when it is called.
xmlParserInputPtr countingLoader(const char*, const char*, xmlParserCtxtPtr) {
    ++g_loads;
    return nullptr;
}

TEST(XmlEntities, TheReaderNeverLoadsAnExternalResource) {
    // The loader is a setting of the whole process, so the old one is kept and put back at the
    // end. Otherwise later tests in the same program would run with the counting one.
    const xmlExternalEntityLoader previous = xmlGetExternalEntityLoader();
    xmlSetExternalEntityLoader(countingLoader);
    g_loads = 0;
    // The order matters: the third document is used again below to show that the counter works, so
    // it has to remain one that refers to an external entity from its content.
    const std::string documents[] = {
        "<!DOCTYPE zebtq-tree SYSTEM \"http://example.invalid/tree.dtd\">\n" + rooted(""),
        "<!DOCTYPE zebtq-tree SYSTEM \"file:///etc/hostname\">\n" + rooted(""),
        "<!DOCTYPE zebtq-tree [<!ENTITY e SYSTEM \"file:///etc/hostname\">]>\n" + rooted("&e;"),
        "<!DOCTYPE zebtq-tree [<!ENTITY % p SYSTEM \"file:///etc/hostname\"> %p;]>\n" + rooted(""),
        "<!DOCTYPE zebtq-tree [<!ENTITY e SYSTEM \"file:///etc/hostname\">]>\n"
        "<zebtq-tree format=\"1\">&e;<node name=\"\"/></zebtq-tree>",
        rooted("<xi:include xmlns:xi=\"http://www.w3.org/2001/XInclude\" href=\"file:///etc/hostname\"/>"),
    };
    for (const std::string& document : documents) {
        XmlReaderNode reader;
        EXPECT_EQ(reader.LoadFromMemory(document), E_FAIL) << document;
        // The second character tells the two kinds apart. Documents that open with "<!DOCTYPE" are
        // refused for the declaration, while the one that starts with "<zebtq-tree" gets as far as
        // the XInclude element, which is an unknown element to the reader.
        EXPECT_NE(
            reader.lastError().find(document[1] == '!' ? "document type declaration" : "unknown element"),
            std::string::npos)
            << reader.lastError();
        expectEmpty(reader);
    }
    // This has to come before the direct call to libxml2 below, which raises the counter on
    // purpose.
    EXPECT_EQ(g_loads, 0);

    // The watch works: a parser told to substitute entities does ask the loader.
    xmlDocPtr parsed =
        xmlReadMemory(documents[2].data(), static_cast<int>(documents[2].size()), nullptr, nullptr,
                      XML_PARSE_NOENT | XML_PARSE_DTDLOAD | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    // The parse may well give no document, as the entity cannot be loaded. xmlFreeDoc accepts
    // null, so the result needs no check.
    xmlFreeDoc(parsed);
    xmlSetExternalEntityLoader(previous);
    EXPECT_GT(g_loads, 0);
}

// A failed load leaves nothing behind that changes the next one.
TEST(XmlReaderState, LoadsAreIndependent) {
    // Differs from the bad document in the value alone, so the two loads take the same path up to
    // the point where the number is parsed.
    const std::string good = rooted("<node name=\"a\" type=\"int\" value=\"1\"/>");
    // Every load has its own reader, so anything carried over would have to sit in state they
    // share, such as libxml2's globals. Repeating the pair also puts a bad load after a good one.
    for (int round = 0; round < 3; ++round) {
        XmlReaderNode bad;
        EXPECT_EQ(bad.LoadFromMemory(rooted("<node name=\"a\" type=\"int\" value=\"x\"/>")), E_FAIL);
        XmlReaderNode fine;
        EXPECT_EQ(fine.LoadFromMemory(good), S_OK) << fine.lastError();
        EXPECT_EQ(fine.lastError(), "");
        EXPECT_EQ(zebtq_xml_test::describeValue(*zebtq_xml_test::childOf(fine, u"a")), "Int 1");
    }
}

// A file longer than the reader's buffer, whose tags and long values the buffer's refills cut
// anywhere: read from the file, it is the tree that the same document gives in memory, and an error
// near its end is told on the same line.
class XmlLongFile : public zebtq_xml_test::ScratchFolder {};

TEST_F(XmlLongFile, ReadsAsTheSameDocumentInMemory) {
    std::string body;
    // The remainders by 7, 23 and 26 vary the name, the label's length and its letter, so tag
    // lengths keep changing and buffer ends fall at different places within them. For k = 25 the
    // result is <Item4 d="9.250000" label="zz&amp;"> with <In i="25"/> inside.
    for (int k = 0; k < 30000; ++k) {
        body += "<Item" + std::to_string(k % 7) + " d=\"" + std::to_string(k * 0.37) + "\" label=\"" +
                std::string(static_cast<std::size_t>(k % 23), 'a' + static_cast<char>(k % 26)) + "&amp;\"";
        // One item in three is an empty element that ends its line; the others hold a child and
        // add no newline. This mixes both kinds of closing and makes the line count differ from
        // the item count.
        body += k % 3 == 0 ? "/>\n"
                           : "><In i=\"" + std::to_string(k) + "\"/></Item" + std::to_string(k % 7) + ">";
        // At 600000 bytes the value is still below the limit on text, so it has to load and not be
        // refused.
        if (k == 15000) // a value longer than the buffer
            body += "<Long s=\"" + std::string(600000, 'x') + "\"/>\n";
    }
    const std::string good = tree2(body);
    // Guards the premise of the test: if the generated document shrank below 2 MiB, it might pass
    // with few refills or none.
    ASSERT_GT(good.size(), std::size_t{2} << 20);
    // The valid body comes first, so the reader has to get through all of it before it meets the
    // error. The newline gives <Bad> a line of its own.
    const std::string bad = tree2(body + "\n<Bad d=\"x\"/>");

    const auto path = file("long.xml");
    store(path, good);
    XmlReaderNode fromFile;
    ASSERT_EQ(fromFile.Load(ZEBFromUTF8(path.string())), S_OK) << fromFile.lastError();
    XmlReaderNode fromMemory;
    ASSERT_EQ(fromMemory.LoadFromMemory(good), S_OK) << fromMemory.lastError();
    ZEBTQDeserializer::ChildList read;
    ZEBTQDeserializer::ChildList expected;
    fromFile.GetElements(read);
    fromMemory.GetElements(expected);
    // The walk below checks only the first list for its end, so the sizes must match before it
    // starts. The expected 30001 are the 30000 items and <Long>; the <In> elements are children of
    // items and not counted here.
    ASSERT_EQ(read.size(), expected.size());
    ASSERT_EQ(read.size(), 30001u);
    for (auto a = read.begin(), b = expected.begin(); a != read.end(); ++a, ++b) {
        std::u16string name;
        std::u16string expectedName;
        (*a)->GetId(name);
        (*b)->GetId(expectedName);
        ASSERT_EQ(name, expectedName);
        // <Long> holds a string and no label, so the checks for the other items do not apply to
        // it.
        if (name == u"Long") {
            ASSERT_EQ(zebtq_xml_test::describeValue(**a), zebtq_xml_test::describeValue(**b));
            continue;
        }
        // The starting values differ on purpose, and so do those of the labels below. If neither
        // call filled its variable, the comparison would fail and not pass by accident.
        double value = -1;
        double expectedValue = -2;
        std::u16string label = u"?";
        std::u16string expectedLabel = u"!";
        ASSERT_EQ((*a)->GetValue(value), S_OK);
        ASSERT_EQ((*b)->GetValue(expectedValue), S_OK);
        // Exact equality is right here, as both sides parse the same digits.
        ASSERT_EQ(value, expectedValue);
        ASSERT_EQ((*a)->GetAttribute(u"label", label), S_OK);
        ASSERT_EQ((*b)->GetAttribute(u"label", expectedLabel), S_OK);
        ASSERT_EQ(label, expectedLabel);
        ASSERT_EQ(zebtq_xml_test::childCount(**a), zebtq_xml_test::childCount(**b));
    }

    store(path, bad);
    XmlReaderNode badFile;
    EXPECT_EQ(badFile.Load(ZEBFromUTF8(path.string())), E_FAIL);
    XmlReaderNode badMemory;
    EXPECT_EQ(badMemory.LoadFromMemory(bad), E_FAIL);
    const auto badAt = static_cast<std::ptrdiff_t>(bad.find("<Bad"));
    const std::string line =
        "line " + std::to_string(1 + std::count(bad.begin(), bad.begin() + badAt, '\n')) + ": ";
    EXPECT_NE(badMemory.lastError().find(line), std::string::npos) << badMemory.lastError();
    EXPECT_EQ(badFile.lastError(), path.string() + ": " + badMemory.lastError());
    expectEmpty(badFile);
}

} // namespace
