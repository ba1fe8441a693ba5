#include "XmlHost/XmlReaderNode.h"

#include "XmlHost/XmlTreeFormat.h"
#include "XmlInputGuard.h"
#include "XmlTreeText.h"

#include "System/ZEBUnicodeString.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlreader.h>
#include <libxml/xmlversion.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

namespace zebtq_xml {

using namespace detail;

namespace {

// Network access off; no entity substitution, no DTD loading or validation, no XInclude and none of
// libxml2's limits lifted (XML_PARSE_HUGE): the reader reads the document and nothing else. Every
// document is read as UTF-8 (the encoding passed with these options), whatever its declaration
// says, so that the input guard and libxml2 see the same characters.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_IGNORE_ENC;
constexpr const char* kEncoding = "UTF-8";

// A file that libxml2 reads through the guard.
struct FileInput {
    int fd;
    XmlInputGuard guard;
    std::string error;
};

int readFile(void* context, char* buffer, int length) {
    auto* input = static_cast<FileInput*>(context);
    ssize_t count = 0;
    do {
        count = ::read(input->fd, buffer, static_cast<std::size_t>(length));
    } while (count < 0 && errno == EINTR);
    if (count < 0) {
        input->error = std::string("cannot read the file: ") + std::strerror(errno);
        return -1;
    }
    if (!input->guard.scan(buffer, static_cast<std::size_t>(count))) {
        input->error = input->guard.error();
        return -1;
    }
    return static_cast<int>(count);
}

struct ReaderDeleter {
    void operator()(xmlTextReaderPtr reader) const { xmlFreeTextReader(reader); }
};
using ReaderHandle = std::unique_ptr<xmlTextReader, ReaderDeleter>;

std::string_view view(const xmlChar* text) {
    return text ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

// A value quoted for a message, cut short when long.
std::string quote(std::string_view text) {
    constexpr std::size_t kShown = 40;
    if (text.size() <= kShown)
        return "\"" + std::string(text) + "\"";
    return "\"" + std::string(text.substr(0, kShown)) + "...\"";
}

std::string element(const char* name) {
    return std::string("<") + name + ">";
}

} // namespace

// Reads one document and keeps what it holds until the whole document has been read, so that a
// failure anywhere leaves the target untouched. Each node below the root is made at its start tag
// and added to its parent at once (so that the tree grows in one store); the root's children wait
// in its pending list, and the root's contents reach the target after the last read.
class XmlReaderNode::Builder {
public:
    // Reads the document of `created` (null when libxml2 could not start) into `target`; `where`
    // starts every message. A failure of the input (`inputError`, set while libxml2 reads) is the
    // reason given when there is one.
    static HRESULT load(XmlReaderNode& target, xmlTextReaderPtr created, const std::string& where,
                        const std::string* inputError = nullptr) {
        ReaderHandle reader(created);
        if (!reader)
            return target.fail(where + "cannot start the XML reader");
        try {
            Builder builder(reader.get(), target);
            if (!builder.read()) {
                if (inputError != nullptr && !inputError->empty())
                    return target.fail(where + *inputError);
                return target.fail(where + builder.error());
            }
            // Only memory running out while the finished tree is handed over could leave part of
            // it in the target.
            builder.finish(target);
        } catch (const std::bad_alloc&) {
            return target.fail(where + "out of memory");
        }
        target.m_error.reset();
        return S_OK;
    }

private:
    Builder(xmlTextReaderPtr reader, const XmlReaderNode& target) : m_reader(reader) {
        target.GetVersion(m_rootVersion);
        xmlTextReaderSetStructuredErrorHandler(m_reader, &Builder::onError, this);
    }

    // Reads the whole document; true when it is a complete, valid tree.
    bool read() {
        int status = 0;
        while ((status = xmlTextReaderRead(m_reader)) == 1) {
            // libxml2 carries on after some errors (an undeclared namespace prefix): they still fail.
            if (!m_parseError.empty())
                break;
            if (!step())
                return false;
        }
        if (status != 0 || !m_parseError.empty()) {
            if (!m_parseError.empty())
                return fail(m_parseError);
            return fail(at(xmlTextReaderGetParserLineNumber(m_reader)) +
                        "the document is not well-formed XML");
        }
        if (!m_treeDone)
            return fail("the document holds no " + element(kTreeElement));
        return true;
    }

    // Gives the target the root's name, value, attributes, version and children.
    void finish(XmlReaderNode& target) { build(m_root, target); }

    const std::string& error() const { return m_error; }

    struct Value {
        ZEBTQSerializationVariable::Type type = ZEBTQSerializationVariable::None;
        bool b = false;
        int i = 0;
        double d = 0.0;
        std::u16string s;
    };

    // A node whose end tag has not been read yet. Below the root it is already made (`node`, owned
    // by its parent); the root keeps what it reads until the target takes it.
    struct Pending {
        std::u16string name;
        std::u16string version;
        Value value;
        std::vector<std::pair<std::u16string, Value>> attributes;
        std::vector<std::unique_ptr<XmlReaderNode>> children;
        XmlReaderNode* node = nullptr;
    };

    // The XML attributes of one start tag, in document order.
    using Fields = std::vector<std::pair<std::string, std::string>>;

#if LIBXML_VERSION >= 21200
    static void onError(void* context, const xmlError* error) {
#else
    static void onError(void* context, xmlErrorPtr error) {
#endif
        // Called from inside libxml2: nothing may throw out of here.
        try {
            auto* self = static_cast<Builder*>(context);
            if (error == nullptr || error->level < XML_ERR_ERROR || !self->m_parseError.empty())
                return;
            std::string message = error->message ? error->message : "XML error";
            while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
                message.pop_back();
            self->m_parseError = self->at(error->line) + message;
        } catch (...) {
        }
    }

    bool step() {
        switch (xmlTextReaderNodeType(m_reader)) {
        case XML_READER_TYPE_ELEMENT:
            return startTag();
        case XML_READER_TYPE_END_ELEMENT:
            return endTag();
        case XML_READER_TYPE_WHITESPACE:
        case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
        case XML_READER_TYPE_COMMENT:
        case XML_READER_TYPE_PROCESSING_INSTRUCTION:
            return true;
        case XML_READER_TYPE_TEXT:
        case XML_READER_TYPE_CDATA:
            return failHere("text has no place in the format (values are XML attributes)");
        case XML_READER_TYPE_DOCUMENT_TYPE:
            return failHere("a document type declaration is not allowed");
        case XML_READER_TYPE_ENTITY_REFERENCE:
            return failHere("entity references are not allowed");
        default:
            return failHere("unexpected XML content");
        }
    }

    bool startTag() {
        m_line = xmlGetLineNo(xmlTextReaderCurrentNode(m_reader));
        const std::string name(view(xmlTextReaderConstName(m_reader)));
        const bool empty = xmlTextReaderIsEmptyElement(m_reader) == 1;
        if (m_inAttr)
            return failHere(element(kAttrElement) + " holds no elements");
        Fields fields;
        if (!readFields(fields))
            return false;

        if (name == kTreeElement) {
            if (m_inTree || m_treeDone)
                return failHere(element(kTreeElement) + " must be the document element");
            if (!onlyKnown(fields, kTreeElement, {kFormatAttribute}))
                return false;
            const std::string* format = find(fields, kFormatAttribute);
            if (format == nullptr)
                return failHere(element(kTreeElement) + " has no \"" + kFormatAttribute + "\"");
            if (*format != kFormatVersion)
                return failHere("unsupported format " + quote(*format) + " (this reader reads format " +
                                kFormatVersion + ")");
            if (empty)
                return failHere(element(kTreeElement) + " holds no " + element(kNodeElement));
            m_inTree = true;
            return true;
        }
        if (!m_inTree)
            return failHere("the document element must be " + element(kTreeElement) + ", not " +
                            element(name.c_str()));
        if (name == kNodeElement)
            return openNode(fields, empty);
        if (name == kAttrElement)
            return attribute(fields, empty);
        return failHere("unknown element " + element(name.c_str()));
    }

    bool endTag() {
        if (m_inAttr) {
            m_inAttr = false;
            return true;
        }
        if (!m_open.empty())
            return closeNode();
        // The end of <zebtq-tree>: libxml2 matches the tags, so nothing else can end here.
        m_inTree = false;
        m_treeDone = true;
        if (!m_rootDone)
            return failHere(element(kTreeElement) + " holds no " + element(kNodeElement));
        return true;
    }

    bool openNode(const Fields& fields, bool empty) {
        if (m_open.empty() && m_rootDone)
            return failHere(element(kTreeElement) + " holds more than one root " + element(kNodeElement));
        if (m_open.size() >= static_cast<std::size_t>(kMaxDepth))
            return failHere("the tree is nested deeper than " + std::to_string(kMaxDepth) + " levels");
        if (!onlyKnown(fields, kNodeElement,
                       {kNameField, kTypeField, kValueField, kVersionField, withSuffix(kNameField),
                        withSuffix(kValueField), withSuffix(kVersionField)}))
            return false;
        Pending node;
        if (!text(fields, kNodeElement, kNameField, true, node.name) ||
            !value(fields, kNodeElement, false, node.value))
            return false;
        // A node without a version has its parent's; the root without one keeps the target's.
        node.version = m_open.empty() ? m_rootVersion : m_open.back().version;
        if (!text(fields, kNodeElement, kVersionField, false, node.version))
            return false;
        if (!m_open.empty()) {
            auto made = std::make_unique<XmlReaderNode>();
            node.node = made.get();
            Pending& parent = m_open.back();
            if (parent.node == nullptr) {
                parent.children.push_back(std::move(made));
            } else {
                parent.node->AddElement(node.name, made.release());
            }
            node.node->SetId(node.name);
            setValue(*node.node, node.value);
            node.node->SetVersion(node.version);
            node.node->m_holdsTree = true;
        }
        m_open.push_back(std::move(node));
        return empty ? closeNode() : true;
    }

    bool closeNode() {
        Pending node = std::move(m_open.back());
        m_open.pop_back();
        if (m_open.empty()) {
            m_root = std::move(node);
            m_rootDone = true;
        }
        return true;
    }

    bool attribute(const Fields& fields, bool empty) {
        if (m_open.empty())
            return failHere(element(kAttrElement) + " outside a " + element(kNodeElement));
        if (!onlyKnown(
                fields, kAttrElement,
                {kNameField, kTypeField, kValueField, withSuffix(kNameField), withSuffix(kValueField)}))
            return false;
        std::pair<std::u16string, Value> entry;
        if (!text(fields, kAttrElement, kNameField, true, entry.first) ||
            !value(fields, kAttrElement, true, entry.second))
            return false;
        if (XmlReaderNode* owner = m_open.back().node)
            addAttribute(*owner, entry.first, entry.second);
        else
            m_open.back().attributes.push_back(std::move(entry));
        m_inAttr = !empty;
        return true;
    }

    // The value of a node or attribute: "type" and "value" (or "value-utf16" for a string). A
    // node without "type" has no value; an attribute must have one.
    bool value(const Fields& fields, const char* owner, bool typeRequired, Value& out) {
        const std::string* tag = find(fields, kTypeField);
        const std::string* plain = find(fields, kValueField);
        const std::string* hex = find(fields, withSuffix(kValueField));
        if (tag == nullptr) {
            if (typeRequired)
                return failHere(element(owner) + " has no \"" + kTypeField + "\"");
            if (plain != nullptr || hex != nullptr)
                return failHere(element(owner) + " has a value but no \"" + kTypeField + "\"");
            out.type = ZEBTQSerializationVariable::None;
            return true;
        }
        if (!typeFromTag(*tag, out.type))
            return failHere(element(owner) + " has the unknown type " + quote(*tag));
        if (out.type == ZEBTQSerializationVariable::String)
            return text(fields, owner, kValueField, true, out.s);
        if (hex != nullptr)
            return failHere(element(owner) + " of type " + quote(*tag) + " has \"" + withSuffix(kValueField) +
                            "\", which only strings may have");
        if (plain == nullptr)
            return failHere(element(owner) + " of type " + quote(*tag) + " has no \"" + kValueField + "\"");
        bool parsed = false;
        switch (out.type) {
        case ZEBTQSerializationVariable::Bool:
            parsed = parseBool(*plain, out.b);
            break;
        case ZEBTQSerializationVariable::Int:
            parsed = parseInt(*plain, out.i);
            break;
        case ZEBTQSerializationVariable::Double:
            parsed = parseDouble(*plain, out.d);
            break;
        default:
            break;
        }
        if (!parsed)
            return failHere(element(owner) + " value " + quote(*plain) + " is not a valid " + *tag);
        return true;
    }

    // A text field, from `field` (UTF-8) or `field`-utf16 (hexadecimal code units); at most one of
    // the two. Left untouched when absent and not required.
    bool text(const Fields& fields, const char* owner, const char* field, bool required,
              std::u16string& out) {
        const std::string hexField = withSuffix(field);
        const std::string* plain = find(fields, field);
        const std::string* hex = find(fields, hexField);
        if (plain != nullptr && hex != nullptr)
            return failHere(element(owner) + " has both \"" + field + "\" and \"" + hexField + "\"");
        if (plain != nullptr) {
            out = ZEBFromUTF8(*plain);
            return true;
        }
        if (hex != nullptr) {
            if (!fromHex(*hex, out))
                return failHere(element(owner) + " \"" + hexField + "\" " + quote(*hex) +
                                " is not four hexadecimal digits per code unit");
            return true;
        }
        if (required)
            return failHere(element(owner) + " has no \"" + field + "\"");
        return true;
    }

    bool readFields(Fields& fields) {
        if (xmlTextReaderHasAttributes(m_reader) != 1)
            return true;
        int status = xmlTextReaderMoveToFirstAttribute(m_reader);
        for (; status == 1; status = xmlTextReaderMoveToNextAttribute(m_reader))
            fields.emplace_back(view(xmlTextReaderConstName(m_reader)),
                                view(xmlTextReaderConstValue(m_reader)));
        if (status < 0 || xmlTextReaderMoveToElement(m_reader) < 0)
            return failHere("the XML reader could not read the attributes");
        return true;
    }

    bool onlyKnown(const Fields& fields, const char* owner, std::initializer_list<std::string_view> known) {
        for (const auto& [name, value] : fields) {
            bool found = false;
            for (std::string_view allowed : known)
                found = found || name == allowed;
            if (!found)
                return failHere(element(owner) + " has the unknown attribute " + quote(name));
        }
        return true;
    }

    static const std::string* find(const Fields& fields, std::string_view name) {
        for (const auto& [key, value] : fields) {
            if (key == name)
                return &value;
        }
        return nullptr;
    }

    static std::string withSuffix(const char* field) {
        return std::string(field) + kUtf16Suffix;
    }

    static void build(Pending& from, XmlReaderNode& to) {
        to.SetId(from.name);
        setValue(to, from.value);
        for (const auto& [name, value] : from.attributes)
            addAttribute(to, name, value);
        to.SetVersion(from.version);
        for (auto& child : from.children) {
            std::u16string name;
            child->GetId(name);
            to.AddElement(name, child.release());
        }
        from.children.clear();
        to.m_holdsTree = true;
    }

    static void setValue(XmlReaderNode& to, const Value& value) {
        visit(value, [&](const auto& held) { to.SetValue(held); });
    }

    static void addAttribute(XmlReaderNode& to, const std::u16string& name, const Value& value) {
        visit(value, [&](const auto& held) { to.AddAttributeValue(name, held); });
    }

    // Calls `apply` with the member that holds the value; not at all for None.
    template <class Apply> static void visit(const Value& value, Apply&& apply) {
        switch (value.type) {
        case ZEBTQSerializationVariable::Bool:
            apply(value.b);
            break;
        case ZEBTQSerializationVariable::Int:
            apply(value.i);
            break;
        case ZEBTQSerializationVariable::Double:
            apply(value.d);
            break;
        case ZEBTQSerializationVariable::String:
            apply(value.s);
            break;
        case ZEBTQSerializationVariable::None:
            break;
        }
    }

    std::string at(long line) const {
        return line > 0 ? "line " + std::to_string(line) + ": " : std::string();
    }

    bool failHere(const std::string& message) {
        return fail(at(m_line) + message);
    }

    bool fail(const std::string& message) {
        if (m_error.empty())
            m_error = message;
        return false;
    }

    xmlTextReaderPtr m_reader;
    std::u16string m_rootVersion;
    std::vector<Pending> m_open; // the nodes whose end tag is still to come, root first
    Pending m_root;
    long m_line = 0; // of the start tag being read
    bool m_inTree = false;
    bool m_treeDone = false;
    bool m_rootDone = false;
    bool m_inAttr = false;
    std::string m_parseError; // the first error libxml2 reported
    std::string m_error;
};

HRESULT XmlReaderNode::fail(std::string message) {
    m_error = std::make_unique<std::string>(std::move(message));
    return E_FAIL;
}

const std::string& XmlReaderNode::lastError() const {
    static const std::string none;
    return m_error ? *m_error : none;
}

HRESULT XmlReaderNode::Load(const std::u16string& source) {
    if (m_holdsTree)
        return fail("the node already holds a tree");
    std::string path;
    std::string error;
    if (!filePath(source, path, error))
        return fail(std::move(error));

    // The file is opened here and read for libxml2 through the guard: libxml2's own file name
    // functions take URIs (they would fetch http:// and ftp:// names and unpack compressed files).
    // O_NONBLOCK keeps the open from waiting on a FIFO, which the check below then refuses; it
    // has no effect on reading a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return fail("cannot open \"" + path + "\": " + std::strerror(errno));
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return fail("\"" + path + "\" is not a regular file");
    }
    if (status.st_size == 0) {
        ::close(fd);
        return fail(path + ": the document is empty");
    }
    xmlInitParser();
    FileInput input{fd, {}, {}};
    const HRESULT result =
        Builder::load(*this, xmlReaderForIO(&readFile, nullptr, &input, nullptr, kEncoding, kParseOptions),
                      path + ": ", &input.error);
    ::close(fd);
    return result;
}

HRESULT XmlReaderNode::LoadFromMemory(const std::string& document) {
    if (m_holdsTree)
        return fail("the node already holds a tree");
    // (libxml2 would call an empty document "extra content at the end".)
    if (document.empty())
        return fail("the document is empty");
    if (document.size() > static_cast<std::size_t>(INT_MAX))
        return fail("the document is larger than the XML reader takes");
    XmlInputGuard guard;
    if (!guard.scan(document.data(), document.size()))
        return fail(guard.error());
    xmlInitParser();
    return Builder::load(*this,
                         xmlReaderForMemory(document.data(), static_cast<int>(document.size()), nullptr,
                                            kEncoding, kParseOptions),
                         "");
}

} // namespace zebtq_xml
