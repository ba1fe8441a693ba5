// Trees written to XML files by the writer node and read back by the reader node.
#include "XmlTestSupport.h"

#include "XmlHost/XmlReaderNode.h"
#include "XmlHost/XmlTreeFormat.h"
#include "XmlHost/XmlWriterNode.h"
#include "XmlTreeText.h"

#include "System/ZEBUnicodeString.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <sys/stat.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using zebtq_test::MemoryWriter;
using zebtq_xml::XmlReaderNode;
using zebtq_xml::XmlWriterNode;
using zebtq_xml_test::childOf;
using zebtq_xml_test::describeAttribute;
using zebtq_xml_test::describeValue;
using zebtq_xml_test::expectSameTree;

std::u16string wide(const std::filesystem::path& path) {
    return ZEBFromUTF8(path.string());
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// A tree like a model's, made through the writer's public operations only, so that a MemoryWriter
// and an XmlWriterNode given it hold the same tree: every value type on elements and attributes,
// a repeated attribute name whose type changes, names seen more than once and interleaved with
// others, markup and non-ASCII text, and versions that differ between levels.
void buildModel(ZEBTQSerializer& root) {
    ZEBTQSerializer* early = nullptr;
    root.AddElement(u"Early", early); // keeps "V4.1"
    root.SetVersion(u"V3.1");
    root.AddAttribute(u"Flag", true);
    root.AddAttribute(u"Count", -7);
    root.AddAttribute(u"Ratio", 0.1);
    root.AddAttribute(u"Label", u"<a & \"b\" 'c'>");
    root.AddAttribute(u"Dup", u"first");
    root.AddAttribute(u"Dup", 2.5);
    root.AddAttribute(u"Dup", 3);

    ZEBTQSerializer* body = nullptr;
    root.AddElement(u"Body", body, u"Gr\u00f6\u00dfe <&> \"x\" 'y' \u957f\u5ea6 \U0001F600");
    body->AddAttribute(u"Min", std::numeric_limits<int>::min());
    body->AddAttribute(u"Max", std::numeric_limits<int>::max());
    body->AddAttribute(u"Tiny", 1e-300);
    body->AddAttribute(u"Small", -2.5e-12);
    body->AddAttribute(u"Huge", 1.7976931348623157e308);
    body->AddAttribute(u"Off", false);
    ZEBTQSerializer* point = nullptr;
    body->AddElement(u"Point", point);
    for (const char16_t* axis : {u"X", u"Y", u"Z"}) {
        ZEBTQSerializer* coordinate = nullptr;
        point->AddElement(axis, coordinate, axis[0] == u'X' ? 0.1 : axis[0] == u'Y' ? -1e-300 : 123456.789);
    }

    ZEBTQSerializer* flag = nullptr;
    root.AddElement(u"Flag", flag, false);
    ZEBTQSerializer* count = nullptr;
    root.AddElement(u"Count", count, 42);

    ZEBTQSerializer* older = nullptr;
    root.AddElement(u"Body", older);
    older->SetVersion(u"V2.0");
    ZEBTQSerializer* inner = nullptr;
    older->AddElement(u"Inner", inner, 1); // "V2.0", like its parent
    ZEBTQSerializer* newer = nullptr;
    inner->AddElement(u"Leaf", newer, true);
    newer->SetVersion(u"V4.0");
    ZEBTQSerializer* below = nullptr;
    newer->AddElement(u"Below", below, u"");

    ZEBTQSerializer* grand = nullptr;
    early->AddElement(u"G", grand, u"\t line one\r\nline two  ");
    ZEBTQSerializer* plain = nullptr;
    root.AddElement(u"Body", plain);
}

// The children that both hand-written documents at the end hold: a "Body" with a double, a subnormal
// attribute and a "Leaf" of another version, a second "Body" with a text in hexadecimal, a "Flag",
// and a node named NUL.
void expectHandWrittenChildren(const ZEBTQDeserializer& reader) {
    const ZEBTQDeserializer* first = childOf(reader, u"Body", 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(describeValue(*first), "Double -0 (0x8000000000000000)");
    EXPECT_EQ(describeAttribute(*first, u"Small"), "Double 4.9406564584124654e-324 (0x0000000000000001)");
    std::u16string version;
    first->GetVersion(version);
    EXPECT_EQ(version, u"V3.1");
    const ZEBTQDeserializer* leaf = childOf(*first, u"Leaf");
    ASSERT_NE(leaf, nullptr);
    leaf->GetVersion(version);
    EXPECT_EQ(version, u"V2.0");
    EXPECT_EQ(describeValue(*leaf), "Bool true");

    ASSERT_NE(childOf(reader, u"Body", 1), nullptr);
    EXPECT_EQ(describeValue(*childOf(reader, u"Body", 1)), "String u\"A\\ud800\"");
    EXPECT_EQ(describeValue(*childOf(reader, u"Flag")), "Bool false");
    const ZEBTQDeserializer* nul = childOf(reader, std::u16string(1, u'\0'));
    ASSERT_NE(nul, nullptr);
    EXPECT_EQ(describeValue(*nul), "Double -inf (0xfff0000000000000)");
}

class XmlRoundTrip : public zebtq_xml_test::ScratchFolder {
protected:
    // Gives the same tree to a MemoryWriter and an XmlWriterNode, writes the second to a file and
    // to memory (the same bytes), loads both and compares each with the first.
    template <class Build> void roundTrip(Build build) {
        MemoryWriter expected;
        build(expected);
        XmlWriterNode writer;
        build(writer);
        const auto path = file("model.xml");
        ASSERT_EQ(writer.Open(wide(path)), S_OK) << writer.lastError();
        ASSERT_EQ(writer.Close(), S_OK) << writer.lastError();
        EXPECT_EQ(writer.lastError(), "");
        m_document = contents(path);

        XmlReaderNode fromFile;
        ASSERT_EQ(fromFile.Load(wide(path)), S_OK) << fromFile.lastError();
        EXPECT_EQ(fromFile.lastError(), "");
        {
            SCOPED_TRACE("loaded from the file");
            expectSameTree(expected, fromFile);
        }

        std::string inMemory;
        ASSERT_EQ(writer.WriteToMemory(inMemory), S_OK) << writer.lastError();
        EXPECT_EQ(inMemory, m_document);
        XmlReaderNode fromMemory;
        ASSERT_EQ(fromMemory.LoadFromMemory(inMemory), S_OK) << fromMemory.lastError();
        {
            SCOPED_TRACE("loaded from memory");
            expectSameTree(expected, fromMemory);
        }

        // The same tree in format 1, as older files hold it, reads the same.
        XmlReaderNode fromFormatOne;
        ASSERT_EQ(fromFormatOne.LoadFromMemory(zebtq_xml_test::formatOne(expected)), S_OK)
            << fromFormatOne.lastError();
        SCOPED_TRACE("loaded from format 1");
        expectSameTree(expected, fromFormatOne);
    }

    std::string m_document; // the file of the last round trip
};

TEST_F(XmlRoundTrip, KeepsNamesValuesAttributesChildrenAndVersions) {
    roundTrip(buildModel);
}

TEST_F(XmlRoundTrip, KeepsAnEmptyRoot) {
    roundTrip([](ZEBTQSerializer&) {});
    roundTrip([](ZEBTQSerializer& root) { root.SetVersion(u"V1x.0"); });
}

TEST_F(XmlRoundTrip, WritesEveryRepeatedAttributeAndTheReaderKeepsTheLast) {
    roundTrip(buildModel);
    EXPECT_EQ(occurrences(m_document, "n=\"Dup\""), 3u);
    XmlReaderNode reader;
    ASSERT_EQ(reader.LoadFromMemory(m_document), S_OK) << reader.lastError();
    EXPECT_EQ(describeAttribute(reader, u"Dup"), "Int 3");
}

// Doubles as the writer stores them (rounded to multiples of 1e-12, or kept when that overflows),
// including the infinities and NaNs that the rounding keeps: the shortest digits that read back to
// the same bits (0.1 is stored as 0.09999999999999999, which "0.1" would not give back).
TEST_F(XmlRoundTrip, DoublesComeBackBitForBit) {
    const double values[] = {0.1,
                             1e-300,
                             -2.5e-12,
                             1e-12,
                             3.3e-12,
                             123456.789,
                             -987654321.123456789,
                             1e15 + 0.5,
                             1e296,
                             1.7976931348623157e308,
                             -1.7976931348623157e308,
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             -std::numeric_limits<double>::quiet_NaN()};
    roundTrip([&](ZEBTQSerializer& root) {
        int k = 0;
        for (const double value : values) {
            ZEBTQSerializer* child = nullptr;
            root.AddElement(u"D", child, value);
            root.AddAttribute(u"A" + ZEBFromUTF8(std::to_string(k++)), value);
        }
    });
    // The rounded 0.1 did reach the file with the digits it needs, and no more.
    EXPECT_NE(m_document.find("d=\"0.09999999999999999\""), std::string::npos) << m_document;
    EXPECT_NE(m_document.find("d=\"123456.789\""), std::string::npos) << m_document;
    EXPECT_NE(m_document.find("d=\"-inf\""), std::string::npos) << m_document;
}

// The writer's double text is to_chars's shortest form, which the file format is: the writer's own
// short cut for whole numbers must give the very same text, up to where the exponent form wins.
TEST(XmlNumbers, DoublesAreWrittenInTheShortestFormOfToChars) {
    std::vector<double> values = {-0.0, 0.5, -0.5, 9999.5, -9999.5, 1e-12, 12345.0, 1e5, 1e6, -1e15};
    for (int whole = -10001; whole <= 10001; ++whole)
        values.push_back(whole);
    for (const double value : values) {
        char expected[zebtq_xml::detail::kNumberChars];
        char written[zebtq_xml::detail::kNumberChars];
        char* end = std::to_chars(expected, expected + sizeof expected, value).ptr;
        char* last = zebtq_xml::detail::formatDouble(written, value);
        EXPECT_EQ(std::string(written, last), std::string(expected, end)) << value;
    }
}

// A NaN comes back as a NaN of the same sign; its payload is not kept.
TEST_F(XmlRoundTrip, NaNKeepsItsSign) {
    const double payload = std::bit_cast<double>(std::uint64_t{0xfff4000000000123});
    XmlWriterNode writer;
    ZEBTQSerializer* child = nullptr;
    writer.AddElement(u"N", child, payload);
    std::string document;
    ASSERT_EQ(writer.WriteToMemory(document), S_OK);
    XmlReaderNode reader;
    ASSERT_EQ(reader.LoadFromMemory(document), S_OK) << reader.lastError();
    double value = 0.0;
    ASSERT_EQ(childOf(reader, u"N")->GetValue(value), S_OK);
    EXPECT_TRUE(std::isnan(value));
    EXPECT_TRUE(std::signbit(value));
}

// Each text in every place a tree holds text: a node's name, value and version, an attribute's name
// and value. Texts that XML 1.0 cannot carry (NUL, other control characters, U+FFFE, U+FFFF, lone
// surrogates) come back unit for unit too.
TEST_F(XmlRoundTrip, TextsComeBackUnitForUnitInEveryPlace) {
    const std::u16string texts[] = {
        u"",
        u"plain",
        u"<&>\"' ]]> &amp; &#65;",
        u"\t\n\r",
        u"\r\n",
        u"  padded  ",
        u"Gr\u00f6\u00dfe \u957f\u5ea6 \U0001F600 \uFFFD \uE000",
        std::u16string(u"a\0b", 3),
        u"\x01\x08\x0b\x0c\x1f\x7f",
        u"\uFFFE\uFFFF",
        u"x\xD800",
        u"\xDC00y",
        u"\xDC00\xD800",
        u"\xD83D\xD83D\xDE00",
        std::u16string(100000, u'\u00e9'),
    };
    for (const std::u16string& text : texts) {
        SCOPED_TRACE("text of " + std::to_string(text.size()) + " units, starting " +
                     ZEBToUTF8(text.substr(0, 12)));
        roundTrip([&](ZEBTQSerializer& root) {
            root.AddAttribute(text, text);
            ZEBTQSerializer* child = nullptr;
            root.AddElement(text, child, text);
            child->SetVersion(text);
            child->AddAttribute(u"other", text);
            ZEBTQSerializer* grand = nullptr;
            child->AddElement(u"inherits", grand); // the child's version
        });
    }
}

TEST_F(XmlRoundTrip, FileHoldsReadableEscapedTextAndHexOnlyWhereXmlCannot) {
    roundTrip([](ZEBTQSerializer& root) {
        ZEBTQSerializer* child = nullptr;
        root.AddElement(u"Name", child, u"Gr\u00f6\u00dfe <&> \"q\"\n");
        ZEBTQSerializer* other = nullptr;
        root.AddElement(u"Odd", other, u"A\xD800");
    });
    EXPECT_NE(m_document.find("<Name s=\"Gr\xC3\xB6\xC3\x9F"
                              "e &lt;&amp;&gt; &quot;q&quot;&#10;\"/>"),
              std::string::npos)
        << m_document;
    EXPECT_NE(m_document.find("<Odd x=\"0041D800\"/>"), std::string::npos) << m_document;
}

// The writer's own escaping, read by another parser: libxml2 sees each text the writer was given, in
// a node's value and in an attribute of the start tag; a text XML cannot carry is in hexadecimal.
TEST(XmlEscaping, LibxmlReadsBackEveryTextTheWriterEscaped) {
    const std::u16string texts[] = {
        u"plain",     u"<&>\"' ]]> &amp; &#65;",
        u"\t\n\r",    u"\r\n",
        u"a  \n\t b", u"Gr\u00f6\u00dfe \u957f\u5ea6 \U0001F600 \uFFFD \uE000 \u007f \u0080 \u07ff \u0800",
        u"",          u"x\xD800",
        u"\x01",
    };
    XmlWriterNode writer;
    for (const std::u16string& text : texts) {
        ZEBTQSerializer* child = nullptr;
        writer.AddElement(u"T", child, text);
        child->AddAttribute(u"a", text);
    }
    std::string document;
    ASSERT_EQ(writer.WriteToMemory(document), S_OK) << writer.lastError();

    xmlDocPtr parsed = xmlReadMemory(document.data(), static_cast<int>(document.size()), nullptr, nullptr,
                                     XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    ASSERT_NE(parsed, nullptr) << document;
    const auto property = [](xmlNodePtr node, const char* name) -> std::string {
        xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
        if (value == nullptr)
            return "(none)";
        std::string text(reinterpret_cast<const char*>(value));
        xmlFree(value);
        return text;
    };
    std::size_t k = 0;
    for (xmlNodePtr node = xmlDocGetRootElement(parsed)->children; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        ASSERT_LT(k, std::size(texts));
        const std::u16string& text = texts[k++];
        SCOPED_TRACE("text " + std::to_string(k));
        EXPECT_EQ(reinterpret_cast<const char*>(node->name), std::string("T"));
        if (text == u"x\xD800" || text == u"\x01") {
            // No XML form: the value in hexadecimal, the attribute as an <attr> element.
            EXPECT_EQ(property(node, "x"), text == u"\x01" ? "0001" : "0078D800");
            EXPECT_EQ(property(node, "a"), "(none)");
            continue;
        }
        EXPECT_EQ(ZEBFromUTF8(property(node, "s")), text);
        EXPECT_EQ(ZEBFromUTF8(property(node, "a")), text);
    }
    EXPECT_EQ(k, std::size(texts));
    xmlFreeDoc(parsed);
}

// Which attributes go into a node's start tag and which become <attr> elements: every one comes back.
TEST_F(XmlRoundTrip, WritesShortAttributesInTheStartTagAndTheRestAsElements) {
    const std::u16string longText(300, u'l');
    roundTrip([&](ZEBTQSerializer& root) {
        ZEBTQSerializer* node = nullptr;
        root.AddElement(u"Body", node);
        node->AddAttribute(u"id", u"e1");
        node->AddAttribute(u"mass", 2.5);
        node->AddAttribute(u"count", -3);
        node->AddAttribute(u"fixed", false);
        node->AddAttribute(u"twice", u"first");
        node->AddAttribute(u"twice", 2);
        node->AddAttribute(u"d", u"a format field's name");
        node->AddAttribute(u"a.d", u"the type suffix's mark");
        node->AddAttribute(u"xmlns", u"urn:x");
        node->AddAttribute(u"two words", 1);
        node->AddAttribute(u"long", longText);
        node->AddAttribute(u"odd", u"\x01");
        ZEBTQSerializer* many = nullptr;
        root.AddElement(u"Many", many);
        for (int k = 0; k < 14; ++k)
            many->AddAttribute(u"a" + ZEBFromUTF8(std::to_string(k)), k);
    });
    EXPECT_NE(m_document.find("<Body id=\"e1\" mass.d=\"2.5\" count.i=\"-3\" fixed.b=\"false\">\n"
                              "<attr n=\"twice\" s=\"first\"/>\n<attr n=\"twice\" i=\"2\"/>\n"
                              "<attr n=\"d\" s=\"a format field's name\"/>\n"),
              std::string::npos)
        << m_document;
    EXPECT_NE(m_document.find("<attr n=\"a.d\" s="), std::string::npos);
    EXPECT_NE(m_document.find("<attr n=\"xmlns\" s=\"urn:x\"/>"), std::string::npos);
    EXPECT_NE(m_document.find("<attr n=\"two words\" i=\"1\"/>"), std::string::npos);
    EXPECT_NE(m_document.find("<attr n=\"long\" s=\"lll"), std::string::npos);
    EXPECT_NE(m_document.find("<attr n=\"odd\" x=\"0001\"/>"), std::string::npos);
    // Twelve fit in a start tag; the rest follow as elements.
    EXPECT_NE(
        m_document.find("a11.i=\"11\">\n<attr n=\"a12\" i=\"12\"/>\n<attr n=\"a13\" i=\"13\"/>\n</Many>"),
        std::string::npos)
        << m_document;
}

// A node is an element of its own name only where that name cannot be mistaken for the format's
// elements or XML's reserved names.
TEST_F(XmlRoundTrip, NamesAnElementByTheNodeOnlyWhereItIsSafe) {
    struct Case {
        const char16_t* name;
        const char* written;
    };
    const Case cases[] = {
        {u"Body", "<Body i=\"1\"/>"},
        {u"_a-b.c9", "<_a-b.c9 i=\"1\"/>"},
        {u"Node", "<Node i=\"1\"/>"},
        {u"nodes", "<nodes i=\"1\"/>"},
        {u"node", "<node n=\"node\" i=\"1\"/>"},
        {u"attr", "<node n=\"attr\" i=\"1\"/>"},
        {u"zebtq-tree", "<node n=\"zebtq-tree\" i=\"1\"/>"},
        {u"xml", "<node n=\"xml\" i=\"1\"/>"},
        {u"XmlThing", "<node n=\"XmlThing\" i=\"1\"/>"},
        {u"a:b", "<node n=\"a:b\" i=\"1\"/>"},
        {u"9lives", "<node n=\"9lives\" i=\"1\"/>"},
        {u"-", "<node n=\"-\" i=\"1\"/>"},
        {u"Gr\u00f6\u00dfe", "<node n=\"Gr\xC3\xB6\xC3\x9F"
                             "e\" i=\"1\"/>"},
    };
    roundTrip([&](ZEBTQSerializer& root) {
        for (const Case& c : cases) {
            ZEBTQSerializer* child = nullptr;
            root.AddElement(c.name, child, 1);
        }
    });
    for (const Case& c : cases)
        EXPECT_NE(m_document.find(c.written), std::string::npos) << c.written << "\n" << m_document;
}

// Names are stored as attribute values, so a name that is no XML name makes a valid file.
TEST_F(XmlRoundTrip, AnyNodeNameMakesAValidFile) {
    roundTrip([](ZEBTQSerializer& root) {
        for (const char16_t* name : {u"", u"two words", u"1st", u"a:b", u"<tag>", u"-", u"xml", u"x=\"y\""}) {
            ZEBTQSerializer* child = nullptr;
            root.AddElement(name, child, name);
            child->AddAttribute(name, 1);
        }
    });
}

// The writer works out each distinct name once and expects a node's children in the order of last
// time: children in another order, names met again, names alike in length and ends, more names than
// it keeps and names longer than it keeps all come back as they went, as elements and as attributes
// in a start tag.
TEST(XmlNames, EveryNameComesBackWhateverTheWriterRemembersOfIt) {
    std::vector<std::u16string> names;
    for (const char16_t* name :
         {u"abcdefg", u"aBcdeFg", u"abcDefg", u"aXcdeYg", u"Vx", u"Vy", u"M1x", u"M2x"})
        names.emplace_back(name);
    for (int k = 0; k < 4200; ++k)
        names.push_back(u"Name" + ZEBFromUTF8(std::to_string(k)));
    for (const std::size_t length : {std::size_t{63}, std::size_t{64}, std::size_t{65}, std::size_t{200}}) {
        names.emplace_back(length, u'L');
        names.back().back() = u'z';
    }
    names.emplace_back(300, u'W'); // too long for an attribute in a start tag
    const auto build = [&](ZEBTQSerializer& root) {
        // Nodes of one name whose children come in other orders than the time before.
        for (const char16_t* order : {u"ABC", u"ACB", u"B", u"", u"ABC", u"BBA"}) {
            ZEBTQSerializer* parent = nullptr;
            root.AddElement(u"P", parent);
            for (const char16_t* name = order; *name != u'\0'; ++name) {
                ZEBTQSerializer* child = nullptr;
                parent->AddElement(std::u16string(1, *name), child, 1);
            }
        }
        // The second pass meets names again, once the writer has more than it keeps.
        for (const std::size_t step : {std::size_t{1}, std::size_t{7}}) {
            for (std::size_t k = 0; k < names.size(); k += step) {
                ZEBTQSerializer* child = nullptr;
                root.AddElement(names[k], child, static_cast<int>(k));
                child->AddAttribute(names[names.size() - 1 - k], step == 1);
                child->AddAttribute(names[k], u"same");
            }
        }
    };
    MemoryWriter expected;
    build(expected);
    XmlWriterNode writer;
    build(writer);
    std::string document;
    ASSERT_EQ(writer.WriteToMemory(document), S_OK) << writer.lastError();
    XmlReaderNode reader;
    ASSERT_EQ(reader.LoadFromMemory(document), S_OK) << reader.lastError();
    expectSameTree(expected, reader);
    const std::string longest = std::string(199, 'L') + "z";
    EXPECT_NE(document.find("<aBcdeFg i=\"1\" " + longest + ".b=\"true\" aBcdeFg=\"same\"/>"),
              std::string::npos);
    EXPECT_NE(document.find("<Name4199 i=\"4207\" Vy.b=\"true\" Name4199=\"same\"/>"), std::string::npos);
    EXPECT_NE(document.find("<Name4199 i=\"4207\" Vy.b=\"false\" Name4199=\"same\"/>"), std::string::npos);
    EXPECT_NE(document.find("<attr n=\"" + std::string(300, 'W') + "\" s=\"same\"/>"), std::string::npos);
    EXPECT_NE(
        document.find("<P>\n<A i=\"1\"/><C i=\"1\"/><B i=\"1\"/>\n</P>\n<P>\n<B i=\"1\"/>\n</P>\n<P/>\n"),
        std::string::npos);
}

// The bytes of the name "N" that one-letter string nodes spend of the limit.
constexpr std::size_t kNameBytes = 1;

// A chain of `depth` levels, the root included.
void buildChain(ZEBTQSerializer& root, int depth) {
    ZEBTQSerializer* node = &root;
    for (int level = 2; level <= depth; ++level) {
        ZEBTQSerializer* child = nullptr;
        node->AddElement(u"Level", child, level);
        child->AddAttribute(u"Deep", level);
        node = child;
    }
}

TEST_F(XmlRoundTrip, KeepsTheDeepestTreeTheFormatAllows) {
    roundTrip([](ZEBTQSerializer& root) { buildChain(root, zebtq_xml::kMaxDepth); });
}

TEST_F(XmlRoundTrip, KeepsTheLongestTextTheFormatAllows) {
    // Quotes are the text that escaping lengthens most (six bytes each). The limit counts every
    // text of the element: the name and the value.
    const std::u16string name = u"N";
    const std::u16string longest(zebtq_xml::kMaxTextBytes - kNameBytes, u'"');
    roundTrip([&](ZEBTQSerializer& root) {
        ZEBTQSerializer* child = nullptr;
        root.AddElement(name, child, longest);
        child->AddAttribute(name, longest);
    });
}

// ---- Writer failures

class XmlWriterFailures : public zebtq_xml_test::ScratchFolder {};

TEST_F(XmlWriterFailures, CloseNeedsAnOpenAndEndsIt) {
    XmlWriterNode writer;
    EXPECT_EQ(writer.Close(), E_FAIL);
    EXPECT_NE(writer.lastError().find("Open"), std::string::npos) << writer.lastError();

    ASSERT_EQ(writer.Open(wide(file("once.xml"))), S_OK);
    EXPECT_EQ(writer.Close(), S_OK);
    EXPECT_EQ(writer.Close(), E_FAIL);
    EXPECT_EQ(entries(), std::vector<std::string>{"once.xml"});
}

// What a node remembers of an Open or a failure is its own, whichever node of a tree it is, and
// goes with it: a node made later in its place starts with none.
TEST_F(XmlWriterFailures, AnOpenAndAFailureBelongToTheirNode) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        XmlWriterNode root;
        EXPECT_EQ(root.lastError(), "");
        ZEBTQSerializer* child = nullptr;
        ASSERT_EQ(root.AddElement(u"Part", child, 1), S_OK);
        auto* part = dynamic_cast<XmlWriterNode*>(child);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->lastError(), "");
        if (round == 1)
            continue;
        EXPECT_EQ(part->Close(), E_FAIL);
        EXPECT_NE(part->lastError().find("Open"), std::string::npos) << part->lastError();
        EXPECT_EQ(root.lastError(), "");
        ASSERT_EQ(root.Open(wide(file("root.xml"))), S_OK);
        ASSERT_EQ(part->Open(wide(file("part.xml"))), S_OK);
        EXPECT_EQ(part->lastError(), "");
        ASSERT_EQ(part->Close(), S_OK) << part->lastError();
        EXPECT_EQ(root.Close(), S_OK) << root.lastError();
        EXPECT_EQ(contents(file("part.xml")),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zebtq-tree format=\"2\" n=\"Part\" i=\"1\" "
                  "v=\"" +
                      ZEBToUTF8(ZEBTQNewestVersion) + "\"/>\n");
        EXPECT_EQ(root.Close(), E_FAIL);
    }
    EXPECT_EQ(entries(), (std::vector<std::string>{"part.xml", "root.xml"}));
}

TEST_F(XmlWriterFailures, OpenRefusesNamesWithNoFileSystemForm) {
    struct Case {
        const char* what;
        std::u16string name;
        const char* message;
    };
    const Case cases[] = {
        {"empty", u"", "no file name"},
        {"NUL inside", std::u16string(u"a\0b.xml", 7), "NUL"},
        {"lone surrogate", u"a\xD800.xml", "UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        XmlWriterNode writer;
        EXPECT_EQ(writer.Open(c.name), E_FAIL);
        EXPECT_NE(writer.lastError().find(c.message), std::string::npos) << writer.lastError();
        EXPECT_EQ(writer.Close(), E_FAIL); // nothing was opened
    }
    EXPECT_TRUE(entries().empty());
}

TEST_F(XmlWriterFailures, NameWithPercentEscapesIsAPlainPath) {
    XmlWriterNode writer;
    ASSERT_EQ(writer.Open(wide(file("a%20b.xml"))), S_OK);
    ASSERT_EQ(writer.Close(), S_OK) << writer.lastError();
    EXPECT_EQ(entries(), std::vector<std::string>{"a%20b.xml"});
    XmlReaderNode reader;
    EXPECT_EQ(reader.Load(wide(file("a%20b.xml"))), S_OK) << reader.lastError();
}

TEST_F(XmlWriterFailures, MissingFolderFailsWithoutCreatingAnything) {
    XmlWriterNode writer;
    ASSERT_EQ(writer.Open(wide(file("missing") / "model.xml")), S_OK);
    EXPECT_EQ(writer.Close(), E_FAIL);
    EXPECT_NE(writer.lastError().find("missing/model.xml"), std::string::npos) << writer.lastError();
    EXPECT_TRUE(entries().empty());
}

// Trees that the format cannot hold: Close fails, says why, leaves an earlier file at the target as
// it was and no partial file; WriteToMemory fails and leaves its output alone.
TEST_F(XmlWriterFailures, TreeBeyondTheFormatsLimitsIsNotWritten) {
    struct Case {
        const char* what;
        void (*build)(ZEBTQSerializer&);
        const char* message;
    };
    const Case cases[] = {
        {"one level too deep", [](ZEBTQSerializer& root) { buildChain(root, zebtq_xml::kMaxDepth + 1); },
         "deeper than 250 levels"},
        {"value one byte too long",
         [](ZEBTQSerializer& root) {
             ZEBTQSerializer* child = nullptr;
             root.AddElement(u"N", child, std::u16string(zebtq_xml::kMaxTextBytes - kNameBytes + 1, u'x'));
         },
         "1000001 bytes"},
        {"long attribute deep down",
         [](ZEBTQSerializer& root) {
             ZEBTQSerializer* child = nullptr;
             root.AddElement(u"N", child);
             child->AddAttribute(std::u16string(zebtq_xml::kMaxTextBytes / 2, u'n'),
                                 std::u16string(zebtq_xml::kMaxTextBytes / 2 + 1, u'v'));
         },
         "bytes of text"},
        {"text in hexadecimal too long",
         [](ZEBTQSerializer& root) {
             ZEBTQSerializer* child = nullptr;
             root.AddElement(u"N", child, std::u16string(zebtq_xml::kMaxTextBytes / 4, u'\x01'));
         },
         "bytes of text"},
    };
    const auto target = file("model.xml");
    {
        XmlWriterNode earlier;
        earlier.AddAttribute(u"Earlier", true);
        ASSERT_EQ(earlier.Open(wide(target)), S_OK);
        ASSERT_EQ(earlier.Close(), S_OK) << earlier.lastError();
    }
    const std::string before = contents(target);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        XmlWriterNode writer;
        c.build(writer);
        ASSERT_EQ(writer.Open(wide(target)), S_OK);
        EXPECT_EQ(writer.Close(), E_FAIL);
        EXPECT_NE(writer.lastError().find(c.message), std::string::npos) << writer.lastError();
        EXPECT_EQ(contents(target), before);
        EXPECT_EQ(entries(), std::vector<std::string>{"model.xml"});

        std::string document = "untouched";
        EXPECT_EQ(writer.WriteToMemory(document), E_FAIL);
        EXPECT_NE(writer.lastError().find(c.message), std::string::npos) << writer.lastError();
        EXPECT_EQ(document, "untouched");
    }
}

// ---- Reader: files and nodes

class XmlReaderFiles : public zebtq_xml_test::ScratchFolder {};

TEST_F(XmlReaderFiles, RefusesWhatIsNotARegularFile) {
    std::filesystem::create_directory(file("folder"));
    ASSERT_EQ(::mkfifo(file("pipe").c_str(), 0600), 0);
    struct Case {
        std::u16string name;
        const char* message;
    };
    const Case cases[] = {
        {wide(file("absent.xml")), "cannot open"},
        {wide(file("folder")), "not a regular file"},
        {wide(file("pipe")), "not a regular file"}, // without a writer: must not wait for one
        {u"", "no file name"},
        {std::u16string(u"a\0b", 3), "NUL"},
        {u"\xDC00", "UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ZEBToUTF8(c.name));
        XmlReaderNode reader;
        EXPECT_EQ(reader.Load(c.name), E_FAIL);
        EXPECT_NE(reader.lastError().find(c.message), std::string::npos) << reader.lastError();
        zebtq_xml_test::expectEmpty(reader);
    }
}

TEST_F(XmlReaderFiles, ANodeHoldsOneTree) {
    XmlWriterNode writer;
    buildModel(writer);
    std::string document;
    ASSERT_EQ(writer.WriteToMemory(document), S_OK);
    MemoryWriter expected;
    buildModel(expected);

    XmlReaderNode reader;
    ASSERT_EQ(reader.LoadFromMemory(document), S_OK) << reader.lastError();
    EXPECT_EQ(reader.LoadFromMemory(document), E_FAIL);
    EXPECT_NE(reader.lastError().find("already holds a tree"), std::string::npos) << reader.lastError();
    store(file("model.xml"), document);
    EXPECT_EQ(reader.Load(wide(file("model.xml"))), E_FAIL);
    expectSameTree(expected, reader);

    // Below the root too: a child cannot take a second tree.
    auto* child = const_cast<XmlReaderNode*>(dynamic_cast<const XmlReaderNode*>(childOf(reader, u"Count")));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->LoadFromMemory(document), E_FAIL);
    expectSameTree(expected, reader);
}

// The state of a load is kept beside the nodes, by address: a failed load into a node of a tree
// leaves its message there, a root that goes takes its state with it (a node made later in its place
// starts fresh), and a root that failed can still take a tree.
TEST_F(XmlReaderFiles, ALoadsStateGoesWithItsNode) {
    XmlWriterNode writer;
    buildModel(writer);
    std::string document;
    ASSERT_EQ(writer.WriteToMemory(document), S_OK);

    for (int round = 0; round < 3; ++round) {
        auto reader = std::make_unique<XmlReaderNode>();
        EXPECT_EQ(reader->LoadFromMemory("{}"), E_FAIL);
        EXPECT_NE(reader->lastError().find("not an XML model file"), std::string::npos)
            << reader->lastError();
        ASSERT_EQ(reader->LoadFromMemory(document), S_OK) << reader->lastError();
        EXPECT_EQ(reader->lastError(), "");
        auto* child =
            const_cast<XmlReaderNode*>(dynamic_cast<const XmlReaderNode*>(childOf(*reader, u"Count")));
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->LoadFromMemory(document), E_FAIL);
        EXPECT_NE(child->lastError().find("already holds a tree"), std::string::npos) << child->lastError();
        EXPECT_EQ(reader->lastError(), "");
        reader.reset();

        XmlReaderNode onTheStack;
        EXPECT_EQ(onTheStack.lastError(), "");
        EXPECT_EQ(onTheStack.LoadFromMemory(document), S_OK) << onTheStack.lastError();
    }
    // The nodes of a tree carry nothing beyond the tree's own record.
    static_assert(sizeof(XmlReaderNode) == sizeof(ZEBTQDeserializer));
}

// Format 2 as a person would write it: comments, single quotes, references, blank lines, both forms
// of a name and of an attribute, versions on some nodes only.
TEST(XmlFormat, ReadsAHandWrittenFormatTwoDocument) {
    const std::string document = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- a model -->
<zebtq-tree format="2" v="V3.1" Count.i="-2147483648" Unit='mm &amp; &#x00B0;'>

  <Body d="-0" Small.d="4.9406564584124654e-324" label="a&#10;b">
    <Leaf b="true" v="V2.0"/><attr n="two words" s="x"/>
  </Body>
  <Flag b="false"/>
  <node n="Body" x="0041D800"/>
  <node nx="0000" d="-inf" v="V1.0"/>
  <attr n="Label" s="&lt;a&gt;"/>
</zebtq-tree>
)";
    XmlReaderNode reader;
    ASSERT_EQ(reader.LoadFromMemory(document), S_OK) << reader.lastError();
    std::u16string version;
    reader.GetVersion(version);
    EXPECT_EQ(version, u"V3.1");
    EXPECT_EQ(describeValue(reader), "None");
    EXPECT_EQ(describeAttribute(reader, u"Count"), "Int -2147483648");
    EXPECT_EQ(describeAttribute(reader, u"Unit"), "String u\"mm & \\u00b0\"");
    EXPECT_EQ(describeAttribute(reader, u"Label"), "String u\"<a>\"");
    EXPECT_EQ(zebtq_xml_test::childCount(reader), 4u);

    expectHandWrittenChildren(reader);
    const ZEBTQDeserializer* body = childOf(reader, u"Body", 0);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(describeAttribute(*body, u"label"), "String u\"a\\u000ab\"");
    EXPECT_EQ(describeAttribute(*body, u"two words"), "String u\"x\"");
    childOf(reader, std::u16string(1, u'\0'))->GetVersion(version);
    EXPECT_EQ(version, u"V1.0");
}

// A version set on the root before loading stays when the file's root has none; otherwise the
// file's wins.
TEST(XmlReaderVersions, RootWithoutVersionKeepsTheNodes) {
    XmlReaderNode reader;
    reader.SetVersion(u"V2.1");
    ASSERT_EQ(
        reader.LoadFromMemory("<zebtq-tree format='1'><node name=''><node name='c'/></node></zebtq-tree>"),
        S_OK)
        << reader.lastError();
    std::u16string version;
    reader.GetVersion(version);
    EXPECT_EQ(version, u"V2.1");
    childOf(reader, u"c")->GetVersion(version);
    EXPECT_EQ(version, u"V2.1");
}

// The format as a person would write it: comments, processing instructions, any indentation,
// single quotes, nodes without versions (their parent's), texts in hexadecimal, and numbers the
// writer would not make (-0, a subnormal) that still read exactly.
TEST(XmlFormat, ReadsAHandWrittenDocument) {
    const std::string document = "\xEF\xBB\xBF" // a byte order mark
                                 R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- a model, <node> = "commented out" -->
<?editor keep?>
<zebtq-tree format="1">
  <node name="" version="V3.1">
    <attr name="Count" type="int" value="-2147483648"/>
    <attr name="Unit" type='string' value='mm &amp; &#x00B0;'></attr>
    <attr name="Equation" type="string" value="a=b=c=d=e=f=g=h=i=j=k=l=m=n=o=p=q=r &gt; '='"/>
    <!-- children of two names, interleaved -->
    <node name="Body" type="double" value="-0">
      <attr name="Small" type="double" value="4.9406564584124654e-324"/>
      <node name="Leaf" type="bool" value="true" version="V2.0"/>
    </node>
    <node name="Flag" type="bool" value="false"/>
    <?editor a=1 b=2 c=3 d=4 e=5 f=6 g=7 h=8 i=9 j=10 k=11 l=12 m=13 n=14 o=15 p=16 q=17?>
    <node name="Body" type="string" value-utf16="0041D800"/>
    <node name-utf16="0000" type="double" value="-inf"/>
  </node>
</zebtq-tree>
)";
    XmlReaderNode reader;
    ASSERT_EQ(reader.LoadFromMemory(document), S_OK) << reader.lastError();
    EXPECT_EQ(describeValue(reader), "None");
    EXPECT_EQ(describeAttribute(reader, u"Count"), "Int -2147483648");
    EXPECT_EQ(describeAttribute(reader, u"Unit"), "String u\"mm & \\u00b0\"");
    EXPECT_EQ(describeAttribute(reader, u"Equation"),
              "String u\"a=b=c=d=e=f=g=h=i=j=k=l=m=n=o=p=q=r > '='\"");
    EXPECT_EQ(zebtq_xml_test::childCount(reader), 4u);

    expectHandWrittenChildren(reader);
}

} // namespace
