#include "XmlHost/XmlWriterNode.h"

#include "XmlHost/XmlTreeFormat.h"
#include "XmlTreeText.h"

#include "System/ZEBUnicodeString.h"

#include <libxml/parser.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlwriter.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

namespace zebtq_xml {

using namespace detail;

namespace {

const xmlChar* xml(const char* text) {
    return reinterpret_cast<const xmlChar*>(text);
}

} // namespace

// Writes one tree as a document through a libxml2 text writer. Every libxml2 call is checked; the
// first failure ends the walk with its reason in `error`.
class XmlWriterNode::Emitter {
public:
    explicit Emitter(xmlTextWriterPtr writer) : m_writer(writer) {}

    bool document(XmlWriterNode& root) {
        if (!check(xmlTextWriterSetIndent(m_writer, 1)) ||
            !check(xmlTextWriterSetIndentString(m_writer, xml("  "))) ||
            !check(xmlTextWriterStartDocument(m_writer, nullptr, "UTF-8", nullptr)) ||
            !check(xmlTextWriterStartElement(m_writer, xml(kTreeElement))) ||
            !check(xmlTextWriterWriteAttribute(m_writer, xml(kFormatAttribute), xml(kFormatVersion))))
            return false;
        if (!tree(root))
            return false;
        return check(xmlTextWriterEndElement(m_writer)) && check(xmlTextWriterEndDocument(m_writer)) &&
               check(xmlTextWriterFlush(m_writer));
    }

    const std::string& error() const { return m_error; }

private:
    struct Frame {
        XmlWriterNode* node;
        std::uint64_t next; // the next child to write
    };

    // Depth first with an explicit stack, so that the call stack does not grow with the tree.
    bool tree(XmlWriterNode& root) {
        std::vector<Frame> open;
        if (!node(root, nullptr))
            return false;
        open.push_back({&root, 0});
        while (!open.empty()) {
            Frame& frame = open.back();
            if (frame.next == frame.node->GetElementCount()) {
                if (!check(xmlTextWriterEndElement(m_writer)))
                    return false;
                open.pop_back();
                continue;
            }
            if (frame.next > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                return fail("a node has more children than the writer can index");
            XmlWriterNode* parent = frame.node;
            auto* child = dynamic_cast<XmlWriterNode*>(parent->GetElement(static_cast<int>(frame.next++)));
            if (child == nullptr)
                return fail("the tree holds a node that is not an XML writer node");
            if (open.size() + 1 > static_cast<std::size_t>(kMaxDepth))
                return fail("the tree is nested deeper than " + std::to_string(kMaxDepth) + " levels");
            if (!node(*child, parent))
                return false;
            open.push_back({child, 0}); // `frame` is not used after this
        }
        return true;
    }

    // The XML attributes of one start tag, in order.
    using Fields = std::vector<std::pair<std::string, std::string>>;

    // The start tag of a node and its attribute elements; the children follow.
    bool node(XmlWriterNode& node, XmlWriterNode* parent) {
        Fields fields;
        text(fields, kNameField, node.GetId());
        const auto type = node.GetType();
        if (type != ZEBTQSerializationVariable::None &&
            !value(fields, type, node.GetValueb(), node.GetValuei(), node.GetValued(),
                   [&] { return node.GetValues(); }))
            return false;
        // A version equal to the parent's is left out: the reader gives such a node its parent's.
        std::u16string version;
        node.GetVersion(version);
        std::u16string parentVersion;
        if (parent != nullptr)
            parent->GetVersion(parentVersion);
        if (parent == nullptr || version != parentVersion)
            text(fields, kVersionField, version);
        if (!startElement(kNodeElement, fields))
            return false;

        const std::uint64_t count = node.GetAttributeCount();
        if (count > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            return fail("a node has more attributes than the writer can index");
        for (int i = 0; i < static_cast<int>(count); ++i) {
            Fields attribute;
            text(attribute, kNameField, node.GetAttributeId(i));
            if (!value(attribute, node.GetAttributeType(i), node.GetAttributeValueb(i),
                       node.GetAttributeValuei(i), node.GetAttributeValued(i),
                       [&] { return node.GetAttributeValues(i); }) ||
                !startElement(kAttrElement, attribute) || !check(xmlTextWriterEndElement(m_writer)))
                return false;
        }
        return true;
    }

    // The "type" and "value" of a typed value. The string is only asked for when it is the value.
    template <class StringValue>
    bool value(Fields& fields, ZEBTQSerializationVariable::Type type, bool b, int i, double d,
               StringValue&& s) {
        const char* tag = typeTag(type);
        if (tag == nullptr)
            return fail("a value has no type or an unknown one (" + std::to_string(static_cast<int>(type)) +
                        ")");
        fields.emplace_back(kTypeField, tag);
        switch (type) {
        case ZEBTQSerializationVariable::Bool:
            fields.emplace_back(kValueField, formatBool(b));
            break;
        case ZEBTQSerializationVariable::Int:
            fields.emplace_back(kValueField, formatInt(i));
            break;
        case ZEBTQSerializationVariable::Double:
            fields.emplace_back(kValueField, formatDouble(d));
            break;
        case ZEBTQSerializationVariable::String:
            text(fields, kValueField, s());
            break;
        case ZEBTQSerializationVariable::None:
            break;
        }
        return true;
    }

    // A text field: the UTF-8 text in `field` when XML can carry it, else its code units in
    // hexadecimal in `field`-utf16, so that every UTF-16 text comes back unit for unit.
    static void text(Fields& fields, const char* field, const std::u16string& value) {
        if (isXmlText(value))
            fields.emplace_back(field, ZEBToUTF8(value));
        else
            fields.emplace_back(std::string(field) + kUtf16Suffix, toHex(value));
    }

    // Starts an element with its XML attributes, whose values libxml2 escapes (<, &, quotes, tab
    // and line breaks become references).
    bool startElement(const char* name, const Fields& fields) {
        std::size_t bytes = 0;
        for (const auto& [field, value] : fields)
            bytes += value.size();
        if (bytes > kMaxTextBytes)
            return fail("a node or attribute holds " + std::to_string(bytes) +
                        " bytes of text, more than the " + std::to_string(kMaxTextBytes) +
                        " a file may hold in one element");
        if (!check(xmlTextWriterStartElement(m_writer, xml(name))))
            return false;
        for (const auto& [field, value] : fields) {
            if (!check(xmlTextWriterWriteAttribute(m_writer, xml(field.c_str()), xml(value.c_str()))))
                return false;
        }
        return true;
    }

    bool check(int result) {
        if (result < 0)
            return fail("the XML writer failed");
        return true;
    }

    bool fail(std::string message) {
        if (m_error.empty())
            m_error = std::move(message);
        return false;
    }

    xmlTextWriterPtr m_writer;
    std::string m_error;
};

XmlWriterNode::RootState& XmlWriterNode::state() {
    if (!m_state)
        m_state = std::make_unique<RootState>();
    return *m_state;
}

const std::string& XmlWriterNode::lastError() const {
    static const std::string none;
    return m_state ? m_state->error : none;
}

HRESULT XmlWriterNode::fail(std::string message) {
    state().error = std::move(message);
    return E_FAIL;
}

HRESULT XmlWriterNode::Open(const std::u16string& target) {
    state().target.clear();
    std::string path;
    std::string error;
    if (!filePath(target, path, error))
        return fail(std::move(error));
    state().target = std::move(path);
    state().error.clear();
    return S_OK;
}

HRESULT XmlWriterNode::Close() {
    if (state().target.empty())
        return fail("Close without a successful Open");
    const std::string target = std::move(state().target);
    state().target.clear();
    const std::string partial = target + ".partial";

    // The file is opened here, not by libxml2: its file name functions take URIs (they unescape
    // "%20", and would write to http:// or ftp:// names), while a model's target is a plain path.
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (file == nullptr)
        return fail("cannot create \"" + partial + "\": " + std::strerror(errno));

    std::string error;
    xmlInitParser();
    // The writer takes the output buffer and closes it (which flushes, but leaves the file open).
    xmlOutputBufferPtr output = xmlOutputBufferCreateFile(file, nullptr);
    xmlTextWriterPtr writer = output ? xmlNewTextWriter(output) : nullptr;
    if (writer == nullptr) {
        if (output != nullptr)
            xmlOutputBufferClose(output);
        error = "cannot start the XML writer";
    } else {
        Emitter emitter(writer);
        if (!emitter.document(*this))
            error = emitter.error();
        xmlFreeTextWriter(writer);
    }
    if (std::fflush(file) != 0 || std::ferror(file)) {
        if (error.empty())
            error = "cannot write \"" + partial + "\": " + std::strerror(errno);
    }
    if (std::fclose(file) != 0 && error.empty())
        error = "cannot write \"" + partial + "\": " + std::strerror(errno);
    if (error.empty() && std::rename(partial.c_str(), target.c_str()) != 0)
        error = "cannot replace \"" + target + "\": " + std::strerror(errno);
    if (!error.empty()) {
        std::remove(partial.c_str());
        return fail(std::move(error));
    }
    m_state->error.clear();
    return S_OK;
}

HRESULT XmlWriterNode::WriteToMemory(std::string& document) {
    xmlInitParser();
    xmlBufferPtr buffer = xmlBufferCreate();
    xmlTextWriterPtr writer = buffer ? xmlNewTextWriterMemory(buffer, 0) : nullptr;
    if (writer == nullptr) {
        if (buffer != nullptr)
            xmlBufferFree(buffer);
        return fail("cannot start the XML writer");
    }
    Emitter emitter(writer);
    const bool written = emitter.document(*this);
    // Freeing the writer flushes what it still holds into the buffer.
    xmlFreeTextWriter(writer);
    if (!written) {
        xmlBufferFree(buffer);
        return fail(emitter.error());
    }
    document.assign(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                    static_cast<std::size_t>(xmlBufferLength(buffer)));
    xmlBufferFree(buffer);
    if (m_state)
        m_state->error.clear();
    return S_OK;
}

ZEBTQSerializer* XmlWriterNode::CreateChild() {
    return new XmlWriterNode;
}

} // namespace zebtq_xml
