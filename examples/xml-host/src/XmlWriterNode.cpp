#include "XmlHost/XmlWriterNode.h"

#include "XmlHost/XmlTreeFormat.h"
#include "XmlNodePool.h"
#include "XmlTreeText.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <iterator>
#include <limits>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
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

// What the document writes for a name of the tree: whether a node of this name is an element of
// that name (isElementName), whether an attribute of this name may go into its node's start tag
// (isFieldName), and, for either, the name's bytes (both are ASCII).
struct NameForm {
    std::u16string name;
    std::string ascii; // empty unless `element`
    bool element = false;
    bool field = false;
    // The lasting forms of the names that came after this one last time, as the first child of a
    // node of this name and as the next sibling of one: a model writes its nodes in the same order
    // over and over, so that these are mostly right and spare looking the name up.
    NameForm* firstChild = nullptr;
    NameForm* nextSibling = nullptr;
};

// The longest name and value (in code units) written in a start tag: tags stay short.
constexpr std::size_t kMaxInlineUnits = 256;

// Whether an attribute of this name, an element name, can be an XML attribute of its node's start tag.
bool isFieldName(const std::u16string& name) {
    if (name.size() > kMaxInlineUnits || name.find(u'.') != std::u16string::npos) // the type suffix's mark
        return false;
    static constexpr std::u16string_view kFields[] = {u"n", u"nx", u"v", u"vx", u"b",
                                                      u"i", u"d",  u"s", u"x",  u"format"};
    return std::find(std::begin(kFields), std::end(kFields), std::u16string_view(name)) == std::end(kFields);
}

// Whether two texts hold the same code units: the short texts of a tree (names, versions) compare
// four units at a time, without a call.
bool same(const std::u16string& a, const std::u16string& b) {
    const std::size_t size = a.size();
    if (b.size() != size)
        return false;
    const char16_t* x = a.data();
    const char16_t* y = b.data();
    std::size_t k = 0;
    for (; k + 4 <= size; k += 4) {
        std::uint64_t u = 0;
        std::uint64_t v = 0;
        std::memcpy(&u, x + k, sizeof u);
        std::memcpy(&v, y + k, sizeof v);
        if (u != v)
            return false;
    }
    for (; k < size; ++k) {
        if (x[k] != y[k])
            return false;
    }
    return true;
}

void describe(NameForm& form, const std::u16string& name) {
    form.name = name;
    form.element = isElementName(name);
    form.field = form.element && isFieldName(name);
    form.ascii.clear();
    form.firstChild = nullptr;
    form.nextSibling = nullptr;
    if (form.element)
        form.ascii.append(name.begin(), name.end()); // ASCII: each code unit is its byte
}

// The forms of the names met in one document, in a small hash table: a model writes the same few
// dozen names over and over, so each is checked and narrowed once rather than at every node. A name
// longer than kLongest, or new once kMostKept are kept, is worked out at each lookup into a form
// that lasts until the next one.
class NameForms {
public:
    NameForm& of(const std::u16string& name) {
        if (name.size() <= kLongest) {
            if (m_slots.empty())
                m_slots.assign(kFirstSlots, nullptr);
            const std::size_t mask = m_slots.size() - 1;
            for (std::size_t slot = hash(name) & mask;; slot = (slot + 1) & mask) {
                NameForm* const kept = m_slots[slot];
                if (kept == nullptr)
                    return m_forms.size() < kMostKept ? keep(name, slot) : passing(name);
                if (same(kept->name, name))
                    return *kept;
            }
        }
        return passing(name);
    }

    // Whether `form`, given by `of`, stays as it is until the end of the document.
    bool lasting(const NameForm& form) const { return &form != &m_passing; }

private:
    static constexpr std::size_t kLongest = 64;
    static constexpr std::size_t kMostKept = 4096;
    static constexpr std::size_t kFirstSlots = 256; // a power of two, at least twice the kept forms

    // A few of the name's units and its length: enough to tell apart the names of a model, which
    // share stems (M1x, M2x, Vx, Vy), and cheap; names that meet compare in full.
    static std::size_t hash(const std::u16string& name) {
        const std::size_t size = name.size();
        if (size == 0)
            return 0;
        std::uint64_t h = size | std::uint64_t{name[0]} << 16 | std::uint64_t{name[size - 1]} << 32 |
                          std::uint64_t{name[size / 2]} << 48;
        h ^= std::uint64_t{name[size / 3]} << 8 ^ std::uint64_t{name[2 * size / 3]} << 24;
        h *= 0x9E3779B97F4A7C15u;
        return static_cast<std::size_t>(h ^ h >> 29);
    }

    NameForm& keep(const std::u16string& name, std::size_t slot) {
        NameForm& form = m_forms.emplace_back();
        describe(form, name);
        m_slots[slot] = &form;
        if (2 * m_forms.size() > m_slots.size())
            grow();
        return form;
    }

    NameForm& passing(const std::u16string& name) {
        describe(m_passing, name);
        return m_passing;
    }

    void grow() {
        m_slots.assign(2 * m_slots.size(), nullptr);
        const std::size_t mask = m_slots.size() - 1;
        for (NameForm& form : m_forms) {
            std::size_t slot = hash(form.name) & mask;
            while (m_slots[slot] != nullptr)
                slot = (slot + 1) & mask;
            m_slots[slot] = &form;
        }
    }

    std::deque<NameForm> m_forms;   // kept where they are as the table grows
    std::vector<NameForm*> m_slots; // null for a free slot
    NameForm m_passing;
};

} // namespace

// The nodes that CreateChild makes: a node of a tree that the host did not make itself.
class XmlWriterNode::Part final : public XmlWriterNode {
public:
    ~Part() override;
};

// Writes one tree as a document into an Output. The first failure ends the walk with its reason.
class XmlWriterNode::Emitter {
public:
    // The frames are made once for the deepest tree the format allows, so that a frame's element may
    // point into the frame itself.
    explicit Emitter(Output& output) : m_out(output) {
        m_frames.reserve(static_cast<std::size_t>(kMaxDepth));
    }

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
        std::uint64_t count = 0;  // its children
        std::uint64_t next = 0;   // the next child to write
        std::string_view element; // the element's name, for its end tag
        std::string spill;        // holds the element's name when no lasting form does
        std::u16string version;
        bool empty = false;            // written as one empty element
        NameForm* form = nullptr;      // the lasting form of the node's name
        NameForm* lastChild = nullptr; // the lasting form of the name of the child written last
    };

    // An attribute of the node being written, when it has at most kMaxInlineCandidates.
    struct Attribute {
        std::u16string name;
        std::u16string value; // a string attribute's
        ZEBTQSerializationVariable::Type type = ZEBTQSerializationVariable::None;
        const NameForm* form = nullptr; // the name's lasting form, once looked up
        bool inlined = false;           // written in the start tag
    };

    bool inlined(std::size_t i) const { return m_cached && m_attributes[i].inlined; }

    // Depth first with an explicit stack, so that the call stack does not grow with the tree. The
    // frames are kept when a level closes, so that their texts keep their room.
    bool tree(XmlWriterNode& root) {
        std::size_t depth = 0;
        if (!open(root, depth))
            return false;
        depth = 1;
        while (depth > 0) {
            Frame& frame = m_frames[depth - 1];
            if (frame.next == frame.count) {
                --depth;
                if (!frame.empty) {
                    if (m_lineOpen)
                        endLine();
                    char* at = m_out.room(frame.element.size() + 4);
                    *at++ = '<';
                    *at++ = '/';
                    at = append(at, frame.element);
                    *at++ = '>';
                    *at++ = '\n';
                    m_out.commit(at);
                }
                continue;
            }
            if (frame.next > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                return fail("a node has more children than the writer can index");
            ZEBTQSerializer* const node = frame.node->GetElement(static_cast<int>(frame.next++));
            // The nodes that CreateChild makes are parts: only others need the full cast.
            auto* child = node != nullptr && &typeid(*node) == &typeid(Part)
                              ? static_cast<Part*>(node)
                              : dynamic_cast<XmlWriterNode*>(node);
            if (child == nullptr)
                return fail("the tree holds a node that is not an XML writer node");
            if (depth + 1 > static_cast<std::size_t>(kMaxDepth))
                return fail("the tree is nested deeper than " + std::to_string(kMaxDepth) + " levels");
            if (!open(*child, depth))
                return false;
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
        frame.count = node.GetElementCount();
        node.GetVersion(frame.version);
        const std::u16string* parentVersion = depth == 0 ? nullptr : &m_frames[depth - 1].version;

        const int count = attributes(node);
        if (count < 0)
            return false;
        bool elements = false; // whether some attribute needs an <attr> element
        for (int k = 0; k < count; ++k)
            elements = elements || !inlined(static_cast<std::size_t>(k));
        const bool empty = frame.count == 0 && !elements;
        if (m_lineOpen && !empty)
            endLine();

        std::size_t bytes = 0;
        const std::u16string name = node.GetId();
        // The root is the document element; a node is an element of its own name where that is safe.
        NameForm* const form = depth == 0 ? nullptr : &childForm(m_frames[depth - 1], name);
        frame.form = form != nullptr && m_names.lasting(*form) ? form : nullptr;
        frame.lastChild = nullptr;
        if (form == nullptr) {
            frame.element = kTreeElement;
        } else if (!form->element) {
            frame.element = kNodeElement;
        } else if (m_names.lasting(*form)) {
            frame.element = form->ascii;
        } else {
            frame.spill = form->ascii;
            frame.element = frame.spill;
        }
        char* at = m_out.room(1 + frame.element.size());
        *at++ = '<';
        m_out.commit(append(at, frame.element));
        if (form == nullptr) {
            m_out.put(" format=\"");
            m_out.put(kFormat2);
            m_out.put('"');
            if (!name.empty())
                text(kName2, kNameHex2, name, bytes);
        } else if (form->element) {
            bytes += name.size();
        } else {
            text(kName2, kNameHex2, name, bytes);
        }
        const auto type = node.GetType();
        if (type != ZEBTQSerializationVariable::None && !value({}, type, NodeValue{node}, bytes))
            return false;
        // A version equal to the parent's is left out: the reader gives such a node its parent's.
        if (parentVersion == nullptr || !same(frame.version, *parentVersion))
            text(kVersion2, kVersionHex2, frame.version, bytes);
        if (!withinLimit(bytes))
            return false;
        for (int i = 0; i < count; ++i) {
            if (inlined(static_cast<std::size_t>(i)) && !attribute(node, i, true))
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
            if (!inlined(static_cast<std::size_t>(i))) {
                m_out.put("<attr");
                if (!attribute(node, i, false))
                    return false;
                m_out.put("/>\n");
            }
        }
        return flushIfFull();
    }

    // The form of the name of the next child of `parent`: the one that came there last time when it
    // is the same name, else the looked up one, which then comes there next time.
    NameForm& childForm(Frame& parent, const std::u16string& name) {
        NameForm** const guess = parent.lastChild != nullptr ? &parent.lastChild->nextSibling
                                 : parent.form != nullptr    ? &parent.form->firstChild
                                                             : nullptr;
        NameForm* form = guess != nullptr ? *guess : nullptr;
        if (form == nullptr || !same(form->name, name)) {
            form = &m_names.of(name);
            if (!m_names.lasting(*form)) {
                parent.lastChild = nullptr;
                return *form;
            }
            if (guess != nullptr)
                *guess = form;
        }
        parent.lastChild = form;
        return *form;
    }

    // The node's attribute count, with inlined(i) telling whether attribute i is written in the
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
        m_cached = n <= kMaxInlineCandidates;
        if (n == 0 || !m_cached)
            return static_cast<int>(n); // a node of many attributes writes them all as elements
        if (m_attributes.size() < n)
            m_attributes.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            Attribute& attribute = m_attributes[i];
            attribute.name = node.GetAttributeId(static_cast<int>(i));
            attribute.type = node.GetAttributeType(static_cast<int>(i));
            attribute.inlined = false;
            if (attribute.type == ZEBTQSerializationVariable::String)
                attribute.value = node.GetAttributeValues(static_cast<int>(i));
        }
        std::size_t taken = 0; // into the start tag
        for (std::size_t i = 0; i < n && taken < kMaxInline; ++i) {
            Attribute& attribute = m_attributes[i];
            const NameForm& form = m_names.of(attribute.name);
            attribute.form = m_names.lasting(form) ? &form : nullptr;
            if (!form.field)
                continue;
            bool repeated = false;
            for (std::size_t j = 0; j < n && !repeated; ++j)
                repeated = j != i && same(m_attributes[j].name, attribute.name);
            if (repeated)
                continue;
            if (attribute.type == ZEBTQSerializationVariable::String &&
                (attribute.name.size() + attribute.value.size() > kMaxInlineUnits ||
                 !isXmlText(attribute.value)))
                continue;
            attribute.inlined = true;
            ++taken;
        }
        return static_cast<int>(n);
    }

    // One attribute: in the start tag (`inline`), or the fields of its <attr> element.
    bool attribute(XmlWriterNode& node, int i, bool inlined) {
        std::size_t bytes = 0;
        const auto k = static_cast<std::size_t>(i);
        const std::u16string& name = m_cached ? m_attributes[k].name : (m_scratch = node.GetAttributeId(i));
        const auto type = m_cached ? m_attributes[k].type : node.GetAttributeType(i);
        const AttributeValue read{node, i, m_cached ? &m_attributes[k].value : nullptr, m_scratchValue};
        if (inlined) {
            // Only a node's first attributes are inline, so they are cached.
            const NameForm& form = m_attributes[k].form != nullptr ? *m_attributes[k].form : m_names.of(name);
            bytes += form.ascii.size();
            return value(form.ascii, type, read, bytes) && withinLimit(bytes);
        }
        text(kName2, kNameHex2, name, bytes);
        return value({}, type, read, bytes) && withinLimit(bytes);
    }

    void endLine() {
        m_out.put('\n');
        m_lineOpen = false;
    }

    // A node's value and an attribute's, each read in its own type only.
    struct NodeValue {
        XmlWriterNode& node;
        bool b() const { return node.GetValueb(); }
        int i() const { return node.GetValuei(); }
        double d() const { return node.GetValued(); }
        std::u16string s() const { return node.GetValues(); }
    };
    struct AttributeValue {
        XmlWriterNode& node;
        int index;
        const std::u16string* cached; // the string value, when the node's attributes are cached
        std::u16string& scratch;
        bool b() const { return node.GetAttributeValueb(index); }
        int i() const { return node.GetAttributeValuei(index); }
        double d() const { return node.GetAttributeValued(index); }
        const std::u16string& s() const {
            return cached != nullptr ? *cached : (scratch = node.GetAttributeValues(index));
        }
    };

    // The value's field: ` b="..."`, ` i="..."`, ` d="..."` or ` s="..."` (` x="..."` in hexadecimal)
    // for a node or an <attr>; for an attribute in its node's start tag (`stem`, its name), ` stem.b`,
    // ` stem.i`, ` stem.d` or ` stem` for a string, which is always XML text then.
    template <class Value>
    bool value(std::string_view stem, ZEBTQSerializationVariable::Type type, const Value& read,
               std::size_t& bytes) {
        std::string_view field;
        switch (type) {
        case ZEBTQSerializationVariable::Bool:
            field = kBool2;
            break;
        case ZEBTQSerializationVariable::Int:
            field = kInt2;
            break;
        case ZEBTQSerializationVariable::Double:
            field = kDouble2;
            break;
        case ZEBTQSerializationVariable::String:
            text(stem.empty() ? std::string_view(kString2) : stem, kStringHex2, read.s(), bytes);
            return true;
        default:
            return fail("a value has no type or an unknown one (" + std::to_string(static_cast<int>(type)) +
                        ")");
        }
        char* at = m_out.room(8 + stem.size() + field.size() + kNumberChars);
        *at++ = ' ';
        if (!stem.empty()) {
            at = append(at, stem);
            *at++ = '.';
        }
        at = append(at, field);
        at = append(at, "=\"");
        char* digits = at;
        if (type == ZEBTQSerializationVariable::Bool)
            at = append(at, formatBool(read.b()));
        else if (type == ZEBTQSerializationVariable::Int)
            at = formatInt(at, read.i());
        else
            at = formatDouble(at, read.d());
        bytes += static_cast<std::size_t>(at - digits);
        *at++ = '"';
        m_out.commit(at);
        return true;
    }

    // ` field="text"`: the text as escaped UTF-8 when XML can carry it, else ` hexField="..."` with
    // its code units in hexadecimal, so that every UTF-16 text comes back unit for unit. `bytes`
    // grows by the UTF-8 (or hexadecimal) length.
    void text(std::string_view field, std::string_view hexField, const std::u16string& value,
              std::size_t& bytes) {
        const std::size_t start = m_out.used();
        // The longest escape ("&quot;") is six bytes for one unit; no unit takes more.
        char* at = m_out.room(8 + field.size() + 6 * value.size());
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
    void hex(std::size_t start, std::string_view hexField, const std::u16string& value, std::size_t& bytes) {
        m_out.rewind(start);
        char* at = m_out.room(8 + hexField.size() + 4 * value.size());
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

    Output& m_out;
    std::vector<Frame> m_frames;
    bool m_lineOpen = false; // the last element written ends no line yet
    NameForms m_names;
    // Scratch, reused from node to node.
    std::vector<Attribute> m_attributes; // of the node's attributes, when m_cached
    bool m_cached = false;
    std::u16string m_scratch, m_scratchValue;
    std::string m_error;
};

// What a node that the host opens or writes keeps: the file that Close writes and why the last
// Open, Close or WriteToMemory failed. Only such nodes (roots, in practice) have one, so they are
// kept here by the node's address rather than in a word of every node of a tree. A session stays
// where it is until its node goes.
class XmlWriterNode::Sessions {
public:
    struct Session {
        std::string target; // UTF-8; empty when not open
        std::string error;
    };

    // Never destroyed: nodes with static storage may go after it would have.
    static Sessions& get() {
        static Sessions& sessions = *new Sessions;
        return sessions;
    }

    // The node's session, made on first use.
    Session& of(const XmlWriterNode& node) {
        const std::lock_guard<std::mutex> lock(m_lock);
        const auto [at, added] = m_sessions.try_emplace(&node);
        if (added) {
            s_count.fetch_add(1, std::memory_order_release);
            if (dynamic_cast<const Part*>(&node) != nullptr)
                s_parts.fetch_add(1, std::memory_order_release);
        }
        return at->second;
    }

    // The node's session, or null when it has none.
    Session* find(const XmlWriterNode& node) {
        if (s_count.load(std::memory_order_acquire) == 0)
            return nullptr;
        const std::lock_guard<std::mutex> lock(m_lock);
        const auto at = m_sessions.find(&node);
        return at == m_sessions.end() ? nullptr : &at->second;
    }

    // Forgets the session of a node that goes, if it has one.
    static void forget(const XmlWriterNode& node, bool part) {
        if ((part ? s_parts : s_count).load(std::memory_order_acquire) != 0)
            get().erase(node, part);
    }

    // Set by a part's destructor for the node destructor that runs right after it, in the same
    // thread: the part has forgotten its session already.
    static thread_local bool t_partGoing;

private:
    void erase(const XmlWriterNode& node, bool part) {
        const std::lock_guard<std::mutex> lock(m_lock);
        const auto at = m_sessions.find(&node);
        if (at == m_sessions.end())
            return;
        m_sessions.erase(at);
        s_count.fetch_sub(1, std::memory_order_release);
        if (part)
            s_parts.fetch_sub(1, std::memory_order_release);
    }

    std::mutex m_lock;
    std::unordered_map<const void*, Session> m_sessions;
    static std::atomic<std::size_t> s_count; // the sessions, read without the lock
    // The parts with a session (a part was opened, or failed): rare, so that a part that goes looks
    // itself up only while there is one, even while roots have theirs.
    static std::atomic<std::size_t> s_parts;
};

thread_local bool XmlWriterNode::Sessions::t_partGoing = false;
std::atomic<std::size_t> XmlWriterNode::Sessions::s_count{0};
std::atomic<std::size_t> XmlWriterNode::Sessions::s_parts{0};

XmlWriterNode::Part::~Part() {
    Sessions::forget(*this, true);
    Sessions::t_partGoing = true;
}

XmlWriterNode::~XmlWriterNode() {
    if (std::exchange(Sessions::t_partGoing, false))
        return;
    Sessions::forget(*this, false);
}

const std::string& XmlWriterNode::lastError() const {
    static const std::string kNone;
    const Sessions::Session* session = Sessions::get().find(*this);
    return session != nullptr ? session->error : kNone;
}

HRESULT XmlWriterNode::fail(std::string message) {
    Sessions::get().of(*this).error = std::move(message);
    return E_FAIL;
}

HRESULT XmlWriterNode::Open(const std::u16string& target) {
    if (Sessions::Session* session = Sessions::get().find(*this))
        session->target.clear();
    std::string path;
    std::string error;
    if (!filePath(target, path, error))
        return fail(std::move(error));
    Sessions::Session& session = Sessions::get().of(*this);
    session.target = std::move(path);
    session.error.clear();
    return S_OK;
}

HRESULT XmlWriterNode::Close() {
    Sessions::Session* const session = Sessions::get().find(*this);
    if (session == nullptr || session->target.empty())
        return fail("Close without a successful Open");
    const std::string target = std::move(session->target);
    session->target.clear();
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
    session->error.clear();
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
    if (Sessions::Session* session = Sessions::get().find(*this))
        session->error.clear();
    return S_OK;
}

void* XmlWriterNode::operator new(std::size_t bytes) {
    return detail::allocateNode<XmlWriterNode>(bytes);
}

void XmlWriterNode::operator delete(void* node, std::size_t bytes) noexcept {
    detail::releaseNode<XmlWriterNode>(node, bytes);
}

ZEBTQSerializer* XmlWriterNode::CreateChild() {
    return new Part;
}

} // namespace zebtq_xml
