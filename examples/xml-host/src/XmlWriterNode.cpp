#include "XmlHost/XmlWriterNode.h"

#include "XmlHost/XmlTreeFormat.h"
#include "XmlNodePool.h"
#include "XmlTreeText.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

namespace zebtq_xml {

using namespace detail;

namespace {

// The document as it is written: a buffer that a file output empties whenever it holds more than
// kFlushBytes, and that is the whole document for a memory output.
class Output {
public:
    static constexpr std::size_t kFlushBytes = std::size_t{1} << 20;

    explicit Output(std::FILE* file) : m_file(file) {
        m_buffer.resize(file != nullptr ? 2 * kFlushBytes : 4096);
    }

    // Room for `count` more bytes; write them at the pointer and hand the end to commit.
    char* room(std::size_t count) {
        if (m_buffer.size() - m_used < count)
            m_buffer.resize(std::max(2 * m_buffer.size(), m_used + count));
        return m_buffer.data() + m_used;
    }
    void commit(char* end) { m_used = static_cast<std::size_t>(end - m_buffer.data()); }
    std::size_t used() const { return m_used; }
    void rewind(std::size_t used) { m_used = used; }

    void put(std::string_view text) {
        char* at = room(text.size());
        std::memcpy(at, text.data(), text.size());
        commit(at + text.size());
    }
    void put(char c) {
        char* at = room(1);
        *at = c;
        commit(at + 1);
    }
    // Hands a full buffer to the file; false when the file refuses it.
    bool flushIfFull() { return m_used < kFlushBytes || flush(); }
    bool flush() {
        if (m_file == nullptr || m_used == 0)
            return true;
        const bool written = std::fwrite(m_buffer.data(), 1, m_used, m_file) == m_used;
        m_used = 0;
        return written;
    }

    // The document of a memory output.
    std::string take() {
        m_buffer.resize(m_used);
        return std::move(m_buffer);
    }

private:
    std::FILE* m_file;
    std::string m_buffer;
    std::size_t m_used = 0;
};

char* append(char* at, std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

} // namespace

// Writes one tree as a document into an Output. The first failure ends the walk with its reason.
class XmlWriterNode::Emitter {
public:
    explicit Emitter(Output& output) : m_out(output) {}

    bool document(XmlWriterNode& root) {
        m_out.put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
        if (!tree(root))
            return false;
        if (m_lineOpen)
            endLine();
        return flush();
    }

    const std::string& error() const { return m_error; }

private:
    struct Frame {
        XmlWriterNode* node;
        std::uint64_t next = 0; // the next child to write
        std::string element;    // the element's name, for its end tag
        std::u16string version;
        bool empty = false; // written as one empty element
    };

    // Depth first with an explicit stack, so that the call stack does not grow with the tree. The
    // frames are kept when a level closes, so that their texts keep their room.
    bool tree(XmlWriterNode& root) {
        std::size_t depth = 0;
        if (!open(root, depth))
            return false;
        depth = 1;
        while (depth > 0) {
            Frame& frame = m_frames[depth - 1];
            if (frame.next == frame.node->GetElementCount()) {
                --depth;
                if (!frame.empty) {
                    if (m_lineOpen)
                        endLine();
                    m_out.put("</");
                    m_out.put(frame.element);
                    m_out.put(">\n");
                }
                continue;
            }
            if (frame.next > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                return fail("a node has more children than the writer can index");
            ZEBTQSerializer* const node = frame.node->GetElement(static_cast<int>(frame.next++));
            // The nodes that CreateChild makes are of this very type: only others need the full cast.
            auto* child = node != nullptr && typeid(*node) == typeid(XmlWriterNode)
                              ? static_cast<XmlWriterNode*>(node)
                              : dynamic_cast<XmlWriterNode*>(node);
            if (child == nullptr)
                return fail("the tree holds a node that is not an XML writer node");
            if (depth + 1 > static_cast<std::size_t>(kMaxDepth))
                return fail("the tree is nested deeper than " + std::to_string(kMaxDepth) + " levels");
            if (!open(*child, depth))
                return false; // `frame` is not used after this: open may move the frames
            ++depth;
        }
        return true;
    }

    // The start tag of the node at `depth` (0 for the root, which is the document element), with
    // the attributes that fit in it, then the <attr> elements of the others; its frame becomes
    // m_frames[depth]. A node with neither children nor <attr> elements is one empty element, and
    // such nodes in a row share a line.
    bool open(XmlWriterNode& node, std::size_t depth) {
        if (m_frames.size() == depth)
            m_frames.emplace_back();
        Frame& frame = m_frames[depth];
        frame.node = &node;
        frame.next = 0;
        node.GetVersion(frame.version);
        const std::u16string* parentVersion = depth == 0 ? nullptr : &m_frames[depth - 1].version;

        const int count = attributes(node);
        if (count < 0)
            return false;
        bool elements = false; // whether some attribute needs an <attr> element
        for (int k = 0; k < count; ++k)
            elements = elements || !m_inline[static_cast<std::size_t>(k)];
        const bool empty = node.GetElementCount() == 0 && !elements;
        if (m_lineOpen && !empty)
            endLine();

        std::size_t bytes = 0;
        const std::u16string name = node.GetId();
        m_out.put('<');
        if (depth == 0) {
            frame.element = kTreeElement;
            m_out.put(kTreeElement);
            m_out.put(" format=\"");
            m_out.put(kFormat2);
            m_out.put('"');
            if (!name.empty())
                text(kName2, kNameHex2, name, bytes);
        } else if (isElementName(name)) {
            // ASCII: each code unit is its byte.
            frame.element.resize(name.size());
            std::copy(name.begin(), name.end(), frame.element.begin());
            m_out.put(frame.element);
            bytes += name.size();
        } else {
            frame.element = kNodeElement;
            m_out.put(kNodeElement);
            text(kName2, kNameHex2, name, bytes);
        }
        const auto type = node.GetType();
        if (type != ZEBTQSerializationVariable::None &&
            !value(
                kBool2, kInt2, kDouble2, type, node.GetValueb(), node.GetValuei(), node.GetValued(),
                [&] { return node.GetValues(); }, bytes))
            return false;
        // A version equal to the parent's is left out: the reader gives such a node its parent's.
        if (parentVersion == nullptr || frame.version != *parentVersion)
            text(kVersion2, kVersionHex2, frame.version, bytes);
        if (!withinLimit(bytes))
            return false;
        for (int i = 0; i < count; ++i) {
            if (m_inline[static_cast<std::size_t>(i)] && !attribute(node, i, true))
                return false;
        }
        frame.empty = empty;
        if (empty) {
            m_out.put("/>");
            m_lineOpen = true;
            return flushIfFull();
        }
        m_out.put(">\n");
        for (int i = 0; i < count; ++i) {
            if (!m_inline[static_cast<std::size_t>(i)]) {
                m_out.put("<attr");
                if (!attribute(node, i, false))
                    return false;
                m_out.put("/>\n");
            }
        }
        return flushIfFull();
    }

    // The node's attribute count, with m_inline[i] telling whether attribute i is written in the
    // start tag (as `name="text"`, or `name.b`, `name.i`, `name.d` for the other types): a short
    // ASCII name that is none of the format's own fields, seen once on the node, and a short value
    // that XML can carry. The others are <attr> elements after it; at most kMaxInline are inline.
    // -1 on failure.
    int attributes(XmlWriterNode& node) {
        const std::uint64_t count = node.GetAttributeCount();
        if (count > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            fail("a node has more attributes than the writer can index");
            return -1;
        }
        const std::size_t n = static_cast<std::size_t>(count);
        m_inline.assign(n, false);
        m_cached = n <= kMaxInlineCandidates;
        if (!m_cached)
            return static_cast<int>(n); // a node of many attributes writes them all as elements
        if (m_names.size() < n) {
            m_names.resize(n);
            m_values.resize(n);
        }
        for (std::size_t i = 0; i < n; ++i) {
            m_names[i] = node.GetAttributeId(static_cast<int>(i));
            if (node.GetAttributeType(static_cast<int>(i)) == ZEBTQSerializationVariable::String)
                m_values[i] = node.GetAttributeValues(static_cast<int>(i));
        }
        std::size_t inlined = 0;
        for (std::size_t i = 0; i < n && inlined < kMaxInline; ++i) {
            const std::u16string& name = m_names[i];
            if (!isFieldName(name))
                continue;
            bool repeated = false;
            for (std::size_t j = 0; j < n && !repeated; ++j)
                repeated = j != i && m_names[j] == name;
            if (repeated)
                continue;
            if (node.GetAttributeType(static_cast<int>(i)) == ZEBTQSerializationVariable::String &&
                (name.size() + m_values[i].size() > kMaxInlineUnits || !isXmlText(m_values[i])))
                continue;
            m_inline[i] = true;
            ++inlined;
        }
        return static_cast<int>(n);
    }

    // One attribute: in the start tag (`inline`), or the fields of its <attr> element.
    bool attribute(XmlWriterNode& node, int i, bool inlined) {
        std::size_t bytes = 0;
        const auto k = static_cast<std::size_t>(i);
        const std::u16string& name = m_cached ? m_names[k] : (m_scratch = node.GetAttributeId(i));
        const auto type = node.GetAttributeType(i);
        const auto string = [&]() -> const std::u16string& {
            return m_cached ? m_values[k] : (m_scratchValue = node.GetAttributeValues(i));
        };
        if (inlined) {
            m_field.assign(name.begin(), name.end()); // ASCII
            const std::size_t stem = m_field.size();
            m_bool = m_field + ".b";
            m_int = m_field + ".i";
            m_double = m_field + ".d";
            bytes += stem;
            return value(m_bool.c_str(), m_int.c_str(), m_double.c_str(), type, node.GetAttributeValueb(i),
                         node.GetAttributeValuei(i), node.GetAttributeValued(i), string, bytes,
                         m_field.c_str()) &&
                   withinLimit(bytes);
        }
        text(kName2, kNameHex2, name, bytes);
        return value(kBool2, kInt2, kDouble2, type, node.GetAttributeValueb(i), node.GetAttributeValuei(i),
                     node.GetAttributeValued(i), string, bytes) &&
               withinLimit(bytes);
    }

    // Whether an attribute of this name can be an XML attribute of its node's start tag.
    static bool isFieldName(const std::u16string& name) {
        if (name.empty() || name.size() > kMaxInlineUnits || !isElementName(name))
            return false;
        for (const char16_t c : name) {
            if (c == u'.')
                return false; // the type suffix's mark
        }
        static constexpr std::u16string_view kFields[] = {u"n", u"nx", u"v", u"vx", u"b",
                                                          u"i", u"d",  u"s", u"x",  u"format"};
        for (const std::u16string_view field : kFields) {
            if (name == field)
                return false;
        }
        return true;
    }

    void endLine() {
        m_out.put('\n');
        m_lineOpen = false;
    }

    // ` b="..."`, ` i="..."`, ` d="..."` or the string's field (` s="..."`, or `stringField` when
    // given, which is always XML text). The string is only asked for when it is the value.
    template <class StringValue>
    bool value(const char* boolField, const char* intField, const char* doubleField,
               ZEBTQSerializationVariable::Type type, bool b, int i, double d, StringValue&& s,
               std::size_t& bytes, const char* stringField = nullptr) {
        const char* field = nullptr;
        switch (type) {
        case ZEBTQSerializationVariable::Bool:
            field = boolField;
            break;
        case ZEBTQSerializationVariable::Int:
            field = intField;
            break;
        case ZEBTQSerializationVariable::Double:
            field = doubleField;
            break;
        case ZEBTQSerializationVariable::String:
            text(stringField != nullptr ? stringField : kString2, kStringHex2, s(), bytes);
            return true;
        default:
            return fail("a value has no type or an unknown one (" + std::to_string(static_cast<int>(type)) +
                        ")");
        }
        char* at = m_out.room(8 + std::strlen(field) + kNumberChars);
        *at++ = ' ';
        at = append(at, field);
        at = append(at, "=\"");
        char* digits = at;
        if (type == ZEBTQSerializationVariable::Bool)
            at = append(at, formatBool(b));
        else if (type == ZEBTQSerializationVariable::Int)
            at = formatInt(at, i);
        else
            at = formatDouble(at, d);
        bytes += static_cast<std::size_t>(at - digits);
        *at++ = '"';
        m_out.commit(at);
        return true;
    }

    // ` field="text"`: the text as escaped UTF-8 when XML can carry it, else ` hexField="..."` with
    // its code units in hexadecimal, so that every UTF-16 text comes back unit for unit. `bytes`
    // grows by the UTF-8 (or hexadecimal) length.
    void text(const char* field, const char* hexField, const std::u16string& value, std::size_t& bytes) {
        const std::size_t start = m_out.used();
        // The longest escape ("&quot;") is six bytes for one unit; no unit takes more.
        char* at = m_out.room(8 + std::strlen(field) + 6 * value.size());
        *at++ = ' ';
        at = append(at, field);
        at = append(at, "=\"");
        std::size_t utf8 = 0;
        const std::size_t size = value.size();
        for (std::size_t k = 0; k < size; ++k) {
            const char16_t unit = value[k];
            if (unit >= 0x20 && unit < 0x80) {
                ++utf8;
                switch (unit) {
                case u'&':
                    at = append(at, "&amp;");
                    break;
                case u'<':
                    at = append(at, "&lt;");
                    break;
                case u'>':
                    at = append(at, "&gt;");
                    break;
                case u'"':
                    at = append(at, "&quot;");
                    break;
                default:
                    *at++ = static_cast<char>(unit);
                }
            } else if (unit < 0x80) {
                // A literal tab or line break would read back as a space: references keep them.
                if (unit == u'\t')
                    at = append(at, "&#9;");
                else if (unit == u'\n')
                    at = append(at, "&#10;");
                else if (unit == u'\r')
                    at = append(at, "&#13;");
                else
                    return hex(start, hexField, value, bytes);
                ++utf8;
            } else if (unit < 0x800) {
                *at++ = static_cast<char>(0xC0 | unit >> 6);
                *at++ = static_cast<char>(0x80 | (unit & 0x3F));
                utf8 += 2;
            } else if (unit >= 0xD800 && unit <= 0xDFFF) {
                if (unit > 0xDBFF || k + 1 == size || value[k + 1] < 0xDC00 || value[k + 1] > 0xDFFF)
                    return hex(start, hexField, value, bytes);
                const char32_t code = 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (value[++k] - 0xDC00);
                *at++ = static_cast<char>(0xF0 | code >> 18);
                *at++ = static_cast<char>(0x80 | (code >> 12 & 0x3F));
                *at++ = static_cast<char>(0x80 | (code >> 6 & 0x3F));
                *at++ = static_cast<char>(0x80 | (code & 0x3F));
                utf8 += 4;
            } else if (unit >= 0xFFFE) {
                return hex(start, hexField, value, bytes);
            } else {
                *at++ = static_cast<char>(0xE0 | unit >> 12);
                *at++ = static_cast<char>(0x80 | (unit >> 6 & 0x3F));
                *at++ = static_cast<char>(0x80 | (unit & 0x3F));
                utf8 += 3;
            }
        }
        *at++ = '"';
        m_out.commit(at);
        bytes += utf8;
    }

    // Replaces the field written from `start` on by its hexadecimal form.
    void hex(std::size_t start, const char* hexField, const std::u16string& value, std::size_t& bytes) {
        m_out.rewind(start);
        char* at = m_out.room(8 + 4 * value.size());
        *at++ = ' ';
        at = append(at, hexField);
        at = append(at, "=\"");
        at = toHex(value, at);
        *at++ = '"';
        m_out.commit(at);
        bytes += 4 * value.size();
    }

    bool withinLimit(std::size_t bytes) {
        if (bytes <= kMaxTextBytes)
            return true;
        return fail("a node or attribute holds " + std::to_string(bytes) + " bytes of text, more than the " +
                    std::to_string(kMaxTextBytes) + " a file may hold in one element");
    }

    bool flushIfFull() { return m_out.flushIfFull() || fail("the file refused the document"); }
    bool flush() { return m_out.flush() || fail("the file refused the document"); }

    bool fail(std::string message) {
        if (m_error.empty())
            m_error = std::move(message);
        return false;
    }

    // A node with more attributes than this writes them all as <attr> elements (they are checked
    // pairwise for repeated names); at most kMaxInline go into one start tag, which then holds at
    // most 3 + kMaxInline of the reader's kMaxFields XML attributes.
    static constexpr std::size_t kMaxInlineCandidates = 32;
    static constexpr std::size_t kMaxInline = 12;
    // The longest name and value (in code units) written in a start tag: tags stay short.
    static constexpr std::size_t kMaxInlineUnits = 256;

    Output& m_out;
    std::vector<Frame> m_frames;
    bool m_lineOpen = false; // the last element written ends no line yet
    // Scratch, reused from node to node.
    std::vector<std::u16string> m_names;  // of the node's attributes, when m_cached
    std::vector<std::u16string> m_values; // of its string attributes, when m_cached
    bool m_cached = false;
    std::vector<bool> m_inline;
    std::u16string m_scratch, m_scratchValue;
    std::string m_field, m_bool, m_int, m_double;
    std::string m_error;
};

XmlWriterNode::Session& XmlWriterNode::session() {
    if (!m_session)
        m_session = std::make_unique<Session>();
    return *m_session;
}

const std::string& XmlWriterNode::lastError() const {
    static const std::string kNone;
    return m_session ? m_session->error : kNone;
}

HRESULT XmlWriterNode::fail(std::string message) {
    session().error = std::move(message);
    return E_FAIL;
}

HRESULT XmlWriterNode::Open(const std::u16string& target) {
    if (m_session)
        m_session->target.clear();
    std::string path;
    std::string error;
    if (!filePath(target, path, error))
        return fail(std::move(error));
    session().target = std::move(path);
    m_session->error.clear();
    return S_OK;
}

HRESULT XmlWriterNode::Close() {
    if (!m_session || m_session->target.empty())
        return fail("Close without a successful Open");
    const std::string target = std::move(m_session->target);
    m_session->target.clear();
    const std::string partial = target + ".partial";

    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (file == nullptr)
        return fail("cannot create \"" + partial + "\": " + std::strerror(errno));
    std::string error;
    try {
        Output output(file);
        Emitter emitter(output);
        if (!emitter.document(*this))
            error = emitter.error();
    } catch (const std::bad_alloc&) {
        error = "out of memory";
    }
    if (std::fflush(file) != 0 || std::ferror(file)) {
        if (error.empty() || error == "the file refused the document")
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
    m_session->error.clear();
    return S_OK;
}

HRESULT XmlWriterNode::WriteToMemory(std::string& document) {
    try {
        Output output(nullptr);
        Emitter emitter(output);
        if (!emitter.document(*this))
            return fail(emitter.error());
        document = output.take();
    } catch (const std::bad_alloc&) {
        return fail("out of memory");
    }
    if (m_session)
        m_session->error.clear();
    return S_OK;
}

void* XmlWriterNode::operator new(std::size_t bytes) {
    return detail::allocateNode<XmlWriterNode>(bytes);
}

void XmlWriterNode::operator delete(void* node, std::size_t bytes) noexcept {
    detail::releaseNode<XmlWriterNode>(node, bytes);
}

ZEBTQSerializer* XmlWriterNode::CreateChild() {
    return new XmlWriterNode;
}

} // namespace zebtq_xml
