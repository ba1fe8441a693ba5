/*
 * Compares a tree held by a MemoryWriter with the one a ZEBTQDeserializer gives back, writes such
 * a tree as an XML document through libxml2, and manages a temporary folder for tests. For the
 * comparison both sides are turned into text: the written values by their known type, the read
 * ones by trying the getters. The two ways must spell equal values alike, because only the strings
 * are compared. The XML is produced by a recursive walk that passes each node's version down to
 * its children. The folder is created in SetUp and removed in TearDown, and its path is shared
 * through m_folder.
 */
#include "XmlTestSupport.h"

#include "support/ReportCapture.h"

#include "System/ZEBUnicodeString.h"

#include <libxml/xmlwriter.h>

#include <algorithm>
#include <bit>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <vector>

namespace zebtq_xml_test {

using zebtq_test::MemoryWriter;

namespace {

// Every code unit visible: printable ASCII as it is, anything else as \uXXXX, so that texts that
// differ in any unit (a lone surrogate, a NUL) never print alike.
std::string units(const std::u16string& text) {
    std::string out = "u\"";
    for (const char16_t unit : text) {
        if (unit >= 0x20 && unit < 0x7F && unit != u'"' && unit != u'\\') {
            out += static_cast<char>(unit);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(unit));
            out += escape;
        }
    }
    return out + "\"";
}

// 17 significant digits tell any two finite doubles apart, and the bits also separate NaNs with
// different payloads. 1.0 gives "Double 1 (0x3ff0000000000000)".
std::string describeDouble(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "Double %.17g (0x%016" PRIx64 ")", value,
                  std::bit_cast<std::uint64_t>(value));
    return text;
}

std::string describe(ZEBTQSerializationVariable::Type type, bool b, int i, double d,
                     const std::u16string& s) {
    // Only the argument that belongs to the type is used. The wording must match that of probe(),
    // whose result is compared with this one.
    switch (type) {
    case ZEBTQSerializationVariable::None:
        return "None";
    case ZEBTQSerializationVariable::Bool:
        return b ? "Bool true" : "Bool false";
    case ZEBTQSerializationVariable::Int:
        return "Int " + std::to_string(i);
    case ZEBTQSerializationVariable::Double:
        return describeDouble(d);
    case ZEBTQSerializationVariable::String:
        return "String " + units(s);
    }
    return "?";
}

// The reader has no getter for a value's type, so the getters are tried in turn: only a String reads
// as a string; a value that is not one reads as a bool only when it is a Bool, as an int only when an
// Int, as a double only when a Double. The failed attempts are reported by the reader, which the
// capture takes in.
template <class Get> std::string probe(Get get) {
    zebtq_test::ReportCapture capture;
    // The string getter has to come first: what the later getters prove holds only once a String
    // has been ruled out.
    std::u16string s;
    if (SUCCEEDED(get(s)))
        return "String " + units(s);
    bool b = false;
    if (SUCCEEDED(get(b)))
        return b ? "Bool true" : "Bool false";
    int i = 0;
    if (SUCCEEDED(get(i)))
        return "Int " + std::to_string(i);
    double d = 0.0;
    if (SUCCEEDED(get(d)))
        return describeDouble(d);
    return "None";
}

std::string versionOf(const ZEBTQDeserializer& node) {
    std::u16string version;
    node.GetVersion(version);
    return units(version);
}

// A failed ASSERT returns from this call alone, so the parent goes on with the node's siblings.
// The traces of the calls still open pile up, and a failure shows the whole path to its node.
void compare(const MemoryWriter& expected, const ZEBTQDeserializer& actual, const std::string& path) {
    SCOPED_TRACE("node " + path);
    std::u16string name;
    actual.GetId(name);
    EXPECT_EQ(units(name), units(expected.name()));
    EXPECT_EQ(versionOf(actual), units(expected.version()));
    EXPECT_EQ(describeValue(actual), describe(expected.type(), expected.valueBool(), expected.valueInt(),
                                              expected.valueDouble(), expected.valueString()));

    // The reader keeps one attribute per name: the last one written.
    std::map<std::u16string, std::size_t> last;
    for (std::size_t i = 0; i < expected.attributeCount(); ++i)
        last[expected.attributeName(i)] = i;
    for (const auto& [attribute, i] : last) {
        EXPECT_EQ(describeAttribute(actual, attribute),
                  describe(expected.attributeType(i), expected.attributeBool(i), expected.attributeInt(i),
                           expected.attributeDouble(i), expected.attributeString(i)))
            << "attribute " << units(attribute);
    }

    // With equal counts, finding each written child under its own name and position also shows
    // that the reader holds no extra ones. The order between children of different names is not
    // compared.
    ASSERT_EQ(childCount(actual), expected.childCount());
    std::map<std::u16string, std::size_t> seen;
    for (std::size_t i = 0; i < expected.childCount(); ++i) {
        const MemoryWriter* child = expected.child(i);
        ASSERT_NE(child, nullptr);
        // Counts per name from zero: children a, b, a are looked up as a#0, b#0 and a#1.
        const std::size_t nth = seen[child->name()]++;
        const ZEBTQDeserializer* loaded = childOf(actual, child->name(), nth);
        ASSERT_NE(loaded, nullptr) << "child " << units(child->name()) << " #" << nth;
        compare(*child, *loaded, path + "/" + units(child->name()) + "#" + std::to_string(nth));
    }
}

} // namespace

void expectSameTree(const MemoryWriter& expected, const ZEBTQDeserializer& actual) {
    compare(expected, actual, "root");
}

std::string describeValue(const ZEBTQDeserializer& node) {
    return probe([&](auto& value) { return node.GetValue(value); });
}

std::string describeAttribute(const ZEBTQDeserializer& node, const std::u16string& name) {
    // An attribute always has a value, so one that reads as no type at all is not there.
    const std::string found = probe([&](auto& value) { return node.GetAttribute(name, value); });
    // A string attribute whose text is None does not end up here, as it is described as String
    // u"None".
    return found == "None" ? "missing" : found;
}

std::size_t childCount(const ZEBTQDeserializer& node) {
    ZEBTQDeserializer::ChildList children;
    node.GetElements(children);
    return children.size();
}

// `nth` counts from zero among the children of that name. The result is null when the name does
// not occur or has too few children.
const ZEBTQDeserializer* childOf(const ZEBTQDeserializer& node, const std::u16string& name, std::size_t nth) {
    ZEBTQDeserializer::ChildList::const_iterator begin, end;
    if (!node.HasElement(name))
        return nullptr;
    node.GetElements(name, begin, end);
    for (; begin != end; ++begin) {
        if (nth-- == 0)
            return *begin;
    }
    return nullptr;
}

void expectEmpty(const ZEBTQDeserializer& node) {
    std::u16string name;
    node.GetId(name);
    EXPECT_EQ(units(name), units(u""));
    EXPECT_EQ(describeValue(node), "None");
    EXPECT_EQ(childCount(node), 0u);
    EXPECT_EQ(versionOf(node), units(u"V4.1"));
}

namespace {

const xmlChar* xml(const char* text) {
    return reinterpret_cast<const xmlChar*>(text);
}

bool isXmlText(const std::u16string& text) {
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char16_t unit = text[k];
        // A whole surrogate pair is skipped before the test below, which would otherwise refuse
        // both of its halves.
        if (unit >= 0xD800 && unit <= 0xDBFF && k + 1 < text.size() && text[k + 1] >= 0xDC00 &&
            text[k + 1] <= 0xDFFF) {
            ++k;
            continue;
        }
        if ((unit >= 0xD800 && unit <= 0xDFFF) ||
            (unit < 0x20 && unit != u'\t' && unit != u'\n' && unit != u'\r') || unit >= 0xFFFE)
            return false;
    }
    return true;
}

// `field`, or `field`-utf16 with four hexadecimal digits per code unit.
void textField(xmlTextWriterPtr writer, const std::string& field, const std::u16string& text) {
    if (isXmlText(text)) {
        xmlTextWriterWriteAttribute(writer, xml(field.c_str()), xml(ZEBToUTF8(text).c_str()));
        return;
    }
    // Four digits for every unit keep the boundaries clear without separators: the letter a
    // followed by a NUL gives 00610000.
    std::string hex;
    for (const char16_t unit : text) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(unit));
        hex += digits;
    }
    xmlTextWriterWriteAttribute(writer, xml((field + "-utf16").c_str()), xml(hex.c_str()));
}

void valueFields(xmlTextWriterPtr writer, ZEBTQSerializationVariable::Type type, bool b, int i, double d,
                 const std::u16string& s) {
    char number[40];
    switch (type) {
    case ZEBTQSerializationVariable::None:
        return;
    case ZEBTQSerializationVariable::Bool:
        xmlTextWriterWriteAttribute(writer, xml("type"), xml("bool"));
        xmlTextWriterWriteAttribute(writer, xml("value"), xml(b ? "true" : "false"));
        return;
    case ZEBTQSerializationVariable::Int:
        xmlTextWriterWriteAttribute(writer, xml("type"), xml("int"));
        xmlTextWriterWriteAttribute(writer, xml("value"), xml(std::to_string(i).c_str()));
        return;
    case ZEBTQSerializationVariable::Double:
        // 17 digits are enough to read the same finite double back; 0.1 is written as
        // 0.10000000000000001.
        std::snprintf(number, sizeof number, "%.17g", d);
        xmlTextWriterWriteAttribute(writer, xml("type"), xml("double"));
        xmlTextWriterWriteAttribute(writer, xml("value"), xml(number));
        return;
    case ZEBTQSerializationVariable::String:
        xmlTextWriterWriteAttribute(writer, xml("type"), xml("string"));
        textField(writer, "value", s);
        return;
    }
}

void nodeOne(xmlTextWriterPtr writer, const MemoryWriter& node, const std::u16string* parentVersion) {
    xmlTextWriterStartElement(writer, xml("node"));
    textField(writer, "name", node.name());
    valueFields(writer, node.type(), node.valueBool(), node.valueInt(), node.valueDouble(),
                node.valueString());
    // The root has no parent and always states its version; below it a version appears only where
    // it changes. This must precede the attr elements, because libxml2 takes attributes only while
    // the start tag is open.
    if (parentVersion == nullptr || node.version() != *parentVersion)
        textField(writer, "version", node.version());
    for (std::size_t i = 0; i < node.attributeCount(); ++i) {
        xmlTextWriterStartElement(writer, xml("attr"));
        textField(writer, "name", node.attributeName(i));
        valueFields(writer, node.attributeType(i), node.attributeBool(i), node.attributeInt(i),
                    node.attributeDouble(i), node.attributeString(i));
        xmlTextWriterEndElement(writer);
    }
    // A local copy gives the children an address that stays valid throughout the recursion.
    const std::u16string version = node.version();
    for (std::size_t i = 0; i < node.childCount(); ++i)
        nodeOne(writer, *node.child(i), &version);
    xmlTextWriterEndElement(writer);
}

} // namespace

std::string formatOne(const MemoryWriter& root) {
    xmlBufferPtr buffer = xmlBufferCreate();
    xmlTextWriterPtr writer = xmlNewTextWriterMemory(buffer, 0);
    xmlTextWriterSetIndent(writer, 1);
    xmlTextWriterStartDocument(writer, nullptr, "UTF-8", nullptr);
    xmlTextWriterStartElement(writer, xml("zebtq-tree"));
    xmlTextWriterWriteAttribute(writer, xml("format"), xml("1"));
    nodeOne(writer, root, nullptr);
    xmlTextWriterEndElement(writer);
    xmlTextWriterEndDocument(writer);
    // Freeing the writer flushes what it still holds into the buffer, so it comes before the
    // buffer is read. It does not free the buffer, which is released separately once its content
    // has been copied.
    xmlFreeTextWriter(writer);
    std::string document(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                         static_cast<std::size_t>(xmlBufferLength(buffer)));
    xmlBufferFree(buffer);
    return document;
}

void ScratchFolder::SetUp() {
    std::random_device seed;
    // A parameterised test's name holds '/'.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // A '/' left in the name would nest folders, and TearDown would remove only the innermost. A
    // test named Reads/3 gets a folder starting with zebtq-xml-Reads_3-, and the random number
    // keeps repeated runs apart.
    std::replace(name.begin(), name.end(), '/', '_');
    m_folder = std::filesystem::temp_directory_path() / ("zebtq-xml-" + name + "-" + std::to_string(seed()));
    std::filesystem::create_directories(m_folder);
}

void ScratchFolder::TearDown() {
    // With an error code, a file that cannot be deleted does not throw and so does not fail the
    // test.
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

std::string ScratchFolder::contents(const std::filesystem::path& path) {
    // Binary mode keeps line endings as they are stored. A file that cannot be opened gives an
    // empty string, just as an empty one does.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void ScratchFolder::store(const std::filesystem::path& path, const std::string& text) {
    // Replaces what the file held. The stream closes on return, so the caller can read the text at
    // once.
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::vector<std::string> ScratchFolder::entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder))
        names.push_back(entry.path().filename().string());
    // The order of a directory iterator is unspecified; sorting lets tests compare against a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace zebtq_xml_test
