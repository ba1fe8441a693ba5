#include "XmlHost/XmlReaderNode.h"

#include "XmlHost/XmlTreeFormat.h"
#include "XmlNodePool.h"
#include "XmlScanner.h"
#include "XmlTreeText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <new>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zebtq_xml {

using namespace detail;

namespace {

// A value quoted for a message, cut short when long.
std::string quote(std::string_view text) {
    constexpr std::size_t kShown = 40;
    if (text.size() <= kShown)
        return "\"" + std::string(text) + "\"";
    return "\"" + std::string(text.substr(0, kShown)) + "...\"";
}

std::string element(std::string_view name) {
    return "<" + std::string(name) + ">";
}

const XmlField* find(const std::vector<XmlField>& fields, std::string_view name) {
    for (const XmlField& field : fields) {
        if (field.name == name)
            return &field;
    }
    return nullptr;
}

// What a node keeps besides the tree: whether it holds one (a root after a load; a tree's own nodes
// are Parts and hold one by their type) and the message of its last failed load. Only nodes that a
// load was asked of have either, so they are kept here by the node's address rather than in a word
// of every node of a tree.
struct NodeState {
    bool holdsTree = false;
    std::unique_ptr<std::string> error; // its own block, so that lastError() stays where it is
};

class NodeStates {
public:
    // Never destroyed: nodes with static storage may go after it would have.
    static NodeStates& get() {
        static NodeStates& states = *new NodeStates;
        return states;
    }

    bool holdsTree(const void* node) {
        if (m_count.load(std::memory_order_acquire) == 0)
            return false;
        const std::lock_guard<std::mutex> lock(m_lock);
        const auto at = m_states.find(node);
        return at != m_states.end() && at->second.holdsTree;
    }

    const std::string* error(const void* node) {
        if (m_count.load(std::memory_order_acquire) == 0)
            return nullptr;
        const std::lock_guard<std::mutex> lock(m_lock);
        const auto at = m_states.find(node);
        return at == m_states.end() ? nullptr : at->second.error.get();
    }

    void setHoldsTree(const void* node) {
        const std::lock_guard<std::mutex> lock(m_lock);
        at(node).holdsTree = true;
    }

    // Keeps `message` as the node's error; true when the node had no entry before.
    bool setError(const void* node, std::string message) {
        const std::lock_guard<std::mutex> lock(m_lock);
        const std::size_t before = m_states.size();
        NodeState& state = at(node);
        if (state.error)
            *state.error = std::move(message);
        else
            state.error = std::make_unique<std::string>(std::move(message));
        return m_states.size() != before;
    }

    void clearError(const void* node) {
        if (m_count.load(std::memory_order_acquire) == 0)
            return;
        const std::lock_guard<std::mutex> lock(m_lock);
        const auto found = m_states.find(node);
        if (found == m_states.end())
            return;
        found->second.error.reset();
        if (!found->second.holdsTree)
            erase(found);
    }

    // Forgets the node's entry, if any; true when it had one.
    bool forget(const void* node) {
        if (m_count.load(std::memory_order_acquire) == 0)
            return false;
        const std::lock_guard<std::mutex> lock(m_lock);
        const auto found = m_states.find(node);
        if (found == m_states.end())
            return false;
        erase(found);
        return true;
    }

private:
    NodeState& at(const void* node) {
        const auto [found, added] = m_states.try_emplace(node);
        if (added)
            m_count.fetch_add(1, std::memory_order_release);
        return found->second;
    }

    void erase(std::unordered_map<const void*, NodeState>::iterator found) {
        m_states.erase(found);
        m_count.fetch_sub(1, std::memory_order_release);
    }

    std::mutex m_lock;
    std::unordered_map<const void*, NodeState> m_states;
    std::atomic<std::size_t> m_count{0}; // the entries, read without the lock
};

// Parts with an entry (a load asked of a part failed): rare, so a part that goes looks itself up only
// while there is one.
std::atomic<std::size_t> g_partsWithEntries{0};
// Set by a part's destructor for the node destructor that runs right after it, in the same thread.
thread_local bool t_partGoing = false;

// A regular file read piece by piece, no further than the size it had when opened: a file that grows
// meanwhile is read as it was, one that shrinks as far as it goes.
class FileSource final : public XmlSource {
public:
    FileSource(int fd, std::size_t size, const std::string& path) : m_fd(fd), m_left(size), m_path(path) {
#ifdef POSIX_FADV_SEQUENTIAL
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;
    ~FileSource() {
        ::close(m_fd);
    }

    std::size_t read(char* to, std::size_t room) override {
        room = std::min(room, m_left);
        while (room > 0) {
            const ssize_t count = ::read(m_fd, to, room);
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0) {
                m_error = "cannot read \"" + m_path + "\": " + std::strerror(errno);
                break;
            }
            // A count of 0: the file became shorter; it is read as far as it goes.
            m_left = count == 0 ? 0 : m_left - static_cast<std::size_t>(count);
            return static_cast<std::size_t>(count);
        }
        m_left = 0;
        return 0;
    }

    // Why the file could not be read; empty while it could.
    const std::string& error() const {
        return m_error;
    }

private:
    int m_fd;
    std::size_t m_left;
    const std::string& m_path;
    std::string m_error;
};

} // namespace

class XmlReaderNode::Part final : public XmlReaderNode {
public:
    ~Part() override {
        if (g_partsWithEntries.load(std::memory_order_acquire) != 0 && NodeStates::get().forget(this))
            g_partsWithEntries.fetch_sub(1, std::memory_order_release);
        t_partGoing = true;
    }
};

// Reads one document and keeps what the root receives until the whole document has been read, so
// that a failure anywhere leaves the target untouched. Nodes below the root are made at their start
// tags and handed to their parent at once; the root's own children wait in a list until the end.
class XmlReaderNode::Builder {
public:
    // `where` goes in front of every message; a document read from a file gives `file`, whose own
    // message tells why, should reading it fail.
    static HRESULT load(XmlReaderNode& target, XmlScanner& scanner, const std::string& where,
                        const FileSource* file = nullptr) {
        if (target.holdsTree())
            return target.fail("the node already holds a tree");
        try {
            if (scanner.empty())
                return failed(target, file, where + "the document is empty");
            if (!scanner.startsWithTag())
                return failed(target, file,
                              where + "not an XML model file (the document does not start with a tag)");
            Builder builder(scanner, target);
            if (!builder.read() || (file != nullptr && !file->error().empty()))
                return failed(target, file, where + builder.m_error);
            // Only memory running out while the finished tree is handed over could leave part of
            // it in the target.
            builder.finish(target);
        } catch (const std::bad_alloc&) {
            return target.fail(where + "out of memory");
        }
        target.clearError();
        return S_OK;
    }

private:
    using Type = ZEBTQSerializationVariable::Type;

    struct Value {
        Type type = ZEBTQSerializationVariable::None;
        bool b = false;
        int i = 0;
        double d = 0.0;
        std::u16string s;
    };

    // What the root receives once the document is complete.
    struct Root {
        std::u16string name;
        std::u16string version;
        Value value;
        std::vector<std::pair<std::u16string, Value>> attributes;
        std::vector<std::unique_ptr<XmlReaderNode>> children;
    };

    // An open element of the document.
    enum class Kind { Tree, Root, Node, Attr };
    struct Frame {
        Kind kind;
        XmlReaderNode* node;   // null for the tree and the root
        std::uint32_t version; // its number in m_versionTexts (0: none, for the tree and attributes)
    };

    Builder(XmlScanner& scanner, const XmlReaderNode& target) : m_scanner(scanner), m_versionTexts(1) {
        target.GetVersion(m_rootVersion);
        // The version a node has before it is given one.
        XmlReaderNode fresh;
        fresh.GetVersion(m_freshVersion);
        m_versionIsFresh.push_back(m_versionTexts[0] == m_freshVersion);
    }

    // Reads the whole document; true when it is a complete, valid tree.
    bool read() {
        for (;;) {
            switch (m_scanner.next()) {
            case XmlScanner::Event::StartTag:
                if (!startTag())
                    return false;
                break;
            case XmlScanner::Event::EndTag:
                if (!endTag())
                    return false;
                break;
            case XmlScanner::Event::End:
                return true; // the document element was closed, so the root is complete
            case XmlScanner::Event::Error:
                return fail(m_scanner.error());
            }
        }
    }

    void finish(XmlReaderNode& target) {
        target.SetId(m_root.name);
        setValue(target, m_root.value);
        for (const auto& [name, value] : m_root.attributes)
            addAttribute(target, name, value);
        target.SetVersion(m_root.version);
        std::u16string name;
        for (auto& child : m_root.children) {
            child->GetId(name);
            target.AddElement(name, child.release());
        }
        m_root.children.clear();
        target.setHoldsTree();
    }

    bool startTag() {
        const std::string_view name = m_scanner.name();
        if (m_frames.empty())
            return documentElement(name);
        if (name == kTreeElement)
            return failHere(element(kTreeElement) + " must be the document element");
        const Frame& parent = m_frames.back();
        if (parent.kind == Kind::Attr)
            return failHere(element(kAttrElement) + " holds no elements");
        if (m_format == 1) {
            if (name == kNodeElement)
                return node1();
            if (name == kAttrElement)
                return parent.kind == Kind::Tree
                           ? failHere(element(kAttrElement) + " outside a " + element(kNodeElement))
                           : attribute1();
            return failHere("unknown element " + element(name));
        }
        return name == kAttrElement ? attribute2() : node2(name);
    }

    bool endTag() {
        const Frame frame = m_frames.back();
        m_frames.pop_back();
        if (frame.kind == Kind::Tree && !m_rootDone)
            return failHere(element(kTreeElement) + " holds no " + element(kNodeElement));
        if (frame.kind == Kind::Root)
            m_rootDone = true;
        return true;
    }

    bool documentElement(std::string_view name) {
        if (name != kTreeElement)
            return failHere("the document element must be " + element(kTreeElement) + ", not " +
                            element(name));
        const XmlField* format = find(m_scanner.fields(), kFormatAttribute);
        if (format == nullptr)
            return failHere(element(kTreeElement) + " has no \"" + kFormatAttribute + "\"");
        if (format->raw == kFormat1) {
            m_format = 1;
            if (!onlyKnown(kTreeElement, {kFormatAttribute}))
                return false;
            m_frames.push_back({Kind::Tree, nullptr, 0});
            return true;
        }
        if (format->raw != kFormat2)
            return failHere("unsupported format " + quote(format->raw) + " (this reader reads formats " +
                            kFormat1 + " and " + kFormat2 + ")");
        m_format = 2;
        // In format 2 the document element is the root node.
        if (!formatFields(kTreeElement, kFormatField | kNameF | kNameHexF | kNodeFields))
            return false;
        std::size_t bytes = 0;
        m_root.name.clear();
        if (!text(kTreeElement, kName2, kNameHex2, false, m_root.name, bytes) ||
            !value2(kTreeElement, false, m_root.value, bytes))
            return false;
        return openRoot(kVersion2, kVersionHex2, bytes) && inlineAttributes(kTreeElement);
    }

    // ---- Format 1

    bool node1() {
        const Kind kind = m_frames.back().kind;
        if (kind == Kind::Tree && m_rootDone)
            return failHere(element(kTreeElement) + " holds more than one root " + element(kNodeElement));
        if (!onlyKnown(kNodeElement, {kNameField, kTypeField, kValueField, kVersionField, kNameHexField,
                                      kValueHexField, kVersionHexField}))
            return false;
        std::size_t bytes = 0;
        std::u16string& name = kind == Kind::Tree ? m_root.name : m_name;
        Value& value = kind == Kind::Tree ? m_root.value : m_value;
        if (!text(kNodeElement, kNameField, kNameHexField, true, name, bytes) ||
            !value1(kNodeElement, false, value, bytes))
            return false;
        if (kind == Kind::Tree)
            return openRoot(kVersionField, kVersionHexField, bytes);
        return openNode(kVersionField, kVersionHexField, bytes);
    }

    bool attribute1() {
        if (!onlyKnown(kAttrElement, {kNameField, kTypeField, kValueField, kNameHexField, kValueHexField}))
            return false;
        std::size_t bytes = 0;
        if (!text(kAttrElement, kNameField, kNameHexField, true, m_name, bytes) ||
            !value1(kAttrElement, true, m_value, bytes))
            return false;
        return addAttribute(bytes);
    }

    // "type" and "value" (or "value-utf16" for a string). A node without "type" has no value; an
    // attribute must have one.
    bool value1(const char* owner, bool typeRequired, Value& out, std::size_t& bytes) {
        const XmlField* tag = find(m_scanner.fields(), kTypeField);
        const XmlField* plain = find(m_scanner.fields(), kValueField);
        const XmlField* hex = find(m_scanner.fields(), kValueHexField);
        if (tag == nullptr) {
            if (typeRequired)
                return failHere(element(owner) + " has no \"" + kTypeField + "\"");
            if (plain != nullptr || hex != nullptr)
                return failHere(element(owner) + " has a value but no \"" + kTypeField + "\"");
            out.type = ZEBTQSerializationVariable::None;
            return true;
        }
        std::string_view tagText;
        if (!narrow(*tag, tagText))
            return false;
        if (!typeFromTag(tagText, out.type))
            return failHere(element(owner) + " has the unknown type " + quote(tagText));
        if (out.type == ZEBTQSerializationVariable::String)
            return text(owner, kValueField, kValueHexField, true, out.s, bytes);
        if (hex != nullptr)
            return failHere(element(owner) + " of type " + quote(tagText) + " has \"" + kValueHexField +
                            "\", which only strings may have");
        if (plain == nullptr)
            return failHere(element(owner) + " of type " + quote(tagText) + " has no \"" + kValueField +
                            "\"");
        return number(owner, *plain, tagText, out, bytes);
    }

    // ---- Format 2

    // A node: `name` is the tree name, or "node" with the name in "n".
    bool node2(std::string_view name) {
        std::size_t bytes = 0;
        if (name == kNodeElement) {
            if (!formatFields(kNodeElement, kNameF | kNameHexF | kNodeFields) ||
                !text(kNodeElement, kName2, kNameHex2, true, m_name, bytes))
                return false;
        } else {
            if (!formatFields(name, kNodeFields) || !elementName(name, bytes))
                return false;
        }
        return value2(name, false, m_value, bytes) &&
               openNode(kVersion2, kVersionHex2, bytes, (m_present & (kVersionF | kVersionHexF)) != 0) &&
               inlineAttributes(name);
    }

    // The node name that an element's name gives, in m_name.
    bool elementName(std::string_view name, std::size_t& bytes) {
        // A name holds no references and no line breaks: one of ASCII is its own text.
        const std::size_t size = name.size();
        m_name.resize(size);
        char16_t* to = m_name.data();
        const auto* from = reinterpret_cast<const unsigned char*>(name.data());
        unsigned char high = 0;
        for (std::size_t k = 0; k < size; ++k) {
            high |= from[k];
            to[k] = from[k];
        }
        if (high < 0x80) {
            bytes += size;
            return true;
        }
        std::size_t length = 0;
        std::string error;
        if (!decodeText(name, m_name, length, error))
            return failHere(error);
        bytes += length;
        return true;
    }

    // The format's own fields of a format 2 start tag, one bit each; every other XML attribute of a
    // node is one of the node's attributes.
    enum Field : unsigned {
        kNotAField = 0,
        kFormatField = 1u << 0,
        kNameF = 1u << 1,
        kNameHexF = 1u << 2,
        kVersionF = 1u << 3,
        kVersionHexF = 1u << 4,
        kBoolF = 1u << 5,
        kIntF = 1u << 6,
        kDoubleF = 1u << 7,
        kStringF = 1u << 8,
        kStringHexF = 1u << 9,
    };
    static constexpr unsigned kValueFields = kBoolF | kIntF | kDoubleF | kStringF | kStringHexF;
    static constexpr unsigned kNodeFields = kVersionF | kVersionHexF | kValueFields;

    static unsigned fieldOf(std::string_view name) {
        switch (name.size()) {
        case 1:
            switch (name[0]) {
            case 'n':
                return kNameF;
            case 'v':
                return kVersionF;
            case 'b':
                return kBoolF;
            case 'i':
                return kIntF;
            case 'd':
                return kDoubleF;
            case 's':
                return kStringF;
            case 'x':
                return kStringHexF;
            }
            return kNotAField;
        case 2:
            return name == "nx" ? kNameHexF : name == "vx" ? kVersionHexF : kNotAField;
        case 6:
            return name == kFormatAttribute ? kFormatField : kNotAField;
        }
        return kNotAField;
    }

    // Sorts the fields of the start tag just read: each field of the format must be one of `known`,
    // and the node's attributes may stand beside them only where `attributes` says so.
    bool formatFields(std::string_view owner, unsigned known, bool attributes = true) {
        const auto& fields = m_scanner.fields();
        m_present = 0;
        for (std::size_t k = 0; k < fields.size(); ++k) {
            m_kinds[k] = fieldOf(fields[k].name);
            m_present |= m_kinds[k];
            if (m_kinds[k] == kNotAField ? !attributes : (m_kinds[k] & known) == 0)
                return failHere(element(owner) + " has the unknown attribute " + quote(fields[k].name));
        }
        return true;
    }

    // The attributes written in the node's start tag, for the node just opened: `name="text"` is a
    // string, `name.b`, `name.i` and `name.d` the other types.
    bool inlineAttributes(std::string_view owner) {
        const auto& fields = m_scanner.fields();
        for (std::size_t k = 0; k < fields.size(); ++k) {
            if (m_kinds[k] != kNotAField)
                continue;
            const XmlField& field = fields[k];
            std::string_view stem = field.name;
            m_value.type = ZEBTQSerializationVariable::String;
            const std::size_t dot = stem.rfind('.');
            if (dot != std::string_view::npos) {
                const std::string_view suffix = stem.substr(dot + 1);
                stem = stem.substr(0, dot);
                if (suffix == kBool2)
                    m_value.type = ZEBTQSerializationVariable::Bool;
                else if (suffix == kInt2)
                    m_value.type = ZEBTQSerializationVariable::Int;
                else if (suffix == kDouble2)
                    m_value.type = ZEBTQSerializationVariable::Double;
                else
                    stem = {};
            }
            if (stem.empty())
                return failHere(element(owner) + " has the unknown attribute " + quote(field.name));
            std::size_t bytes = 0;
            std::string error;
            if (!decodeText(stem, m_name, bytes, error))
                return failHere(error);
            if (m_value.type == ZEBTQSerializationVariable::String) {
                std::size_t length = 0;
                if (!decodeText(field.raw, m_value.s, length, error))
                    return failHere(element(owner) + " " + quote(field.name) + ": " + error);
                bytes += length;
            } else if (!number(owner, field, typeTag(m_value.type), m_value, bytes)) {
                return false;
            }
            if (!withinLimit(bytes))
                return false;
            XmlReaderNode* node = m_frames.back().node;
            if (node != nullptr)
                addAttribute(*node, m_name, m_value);
            else
                m_root.attributes.emplace_back(m_name, m_value);
        }
        return true;
    }

    bool attribute2() {
        if (!formatFields(kAttrElement, kNameF | kNameHexF | kValueFields, false))
            return false;
        std::size_t bytes = 0;
        if (!text(kAttrElement, kName2, kNameHex2, true, m_name, bytes) ||
            !value2(kAttrElement, true, m_value, bytes))
            return false;
        return addAttribute(bytes);
    }

    // The value: one XML attribute named by its type, or none (an attribute needs one).
    bool value2(std::string_view owner, bool required, Value& out, std::size_t& bytes) {
        const auto& fields = m_scanner.fields();
        const XmlField* found = nullptr;
        out.type = ZEBTQSerializationVariable::None;
        for (std::size_t k = 0; k < fields.size(); ++k) {
            const unsigned kind = m_kinds[k];
            if ((kind & kValueFields) == 0)
                continue;
            if (found != nullptr)
                return failHere(element(owner) + " has two values, \"" + std::string(found->name) +
                                "\" and \"" + std::string(fields[k].name) + "\"");
            found = &fields[k];
            out.type = kind == kBoolF     ? ZEBTQSerializationVariable::Bool
                       : kind == kIntF    ? ZEBTQSerializationVariable::Int
                       : kind == kDoubleF ? ZEBTQSerializationVariable::Double
                                          : ZEBTQSerializationVariable::String;
        }
        if (found == nullptr)
            return required ? failHere(element(owner) + " has no value (\"b\", \"i\", \"d\", \"s\" or \"x\")")
                            : true;
        if (out.type == ZEBTQSerializationVariable::String)
            return text(owner, kString2, kStringHex2, true, out.s, bytes);
        return number(owner, *found, typeTag(out.type), out, bytes);
    }

    // ---- Both formats

    // A text from `field` (UTF-8) or `hexField` (hexadecimal code units); at most one of the two.
    // Left untouched when absent and not required.
    bool text(std::string_view owner, std::string_view field, std::string_view hexField, bool required,
              std::u16string& out, std::size_t& bytes) {
        const XmlField* plain = find(m_scanner.fields(), field);
        const XmlField* hex = find(m_scanner.fields(), hexField);
        if (plain != nullptr && hex != nullptr)
            return failHere(element(owner) + " has both \"" + std::string(field) + "\" and \"" +
                            std::string(hexField) + "\"");
        if (plain != nullptr) {
            std::size_t length = 0;
            std::string error;
            if (!decodeText(plain->raw, out, length, error))
                return failHere(element(owner) + " \"" + std::string(field) + "\": " + error);
            bytes += length;
            return true;
        }
        if (hex != nullptr) {
            std::string_view digits;
            if (!narrow(*hex, digits))
                return false;
            if (!fromHex(digits, out))
                return failHere(element(owner) + " \"" + std::string(hexField) + "\" " + quote(digits) +
                                " is not four hexadecimal digits per code unit");
            bytes += digits.size();
            return true;
        }
        if (required)
            return failHere(element(owner) + " has no \"" + std::string(field) + "\"");
        return true;
    }

    bool number(std::string_view owner, const XmlField& field, std::string_view tag, Value& out,
                std::size_t& bytes) {
        std::string_view digits;
        if (!narrow(field, digits))
            return false;
        bool parsed = false;
        switch (out.type) {
        case ZEBTQSerializationVariable::Bool:
            parsed = parseBool(digits, out.b);
            break;
        case ZEBTQSerializationVariable::Int:
            parsed = parseInt(digits, out.i);
            break;
        case ZEBTQSerializationVariable::Double:
            parsed = parseDouble(digits, out.d);
            break;
        default:
            break;
        }
        if (!parsed)
            return failHere(element(owner) + " value " + quote(digits) + " is not a valid " +
                            std::string(tag));
        bytes += digits.size();
        return true;
    }

    bool narrow(const XmlField& field, std::string_view& out) {
        std::string error;
        if (!decodeNarrow(field.raw, m_narrow, out, error))
            return failHere(error);
        return true;
    }

    bool onlyKnown(std::string_view owner, std::initializer_list<std::string_view> known) {
        for (const XmlField& field : m_scanner.fields()) {
            bool found = false;
            for (std::string_view allowed : known)
                found = found || field.name == allowed;
            if (!found)
                return failHere(element(owner) + " has the unknown attribute " + quote(field.name));
        }
        return true;
    }

    bool withinLimit(std::size_t bytes) { return bytes <= kMaxTextBytes || tooLong(bytes); }

    [[gnu::noinline]] bool tooLong(std::size_t bytes) {
        return failHere("a node or attribute holds " + std::to_string(bytes) +
                        " bytes of text, more than the " + std::to_string(kMaxTextBytes) +
                        " a file may hold in one element");
    }

    // The root's version, then its frame. A root without a version keeps the target's.
    bool openRoot(std::string_view versionField, std::string_view hexField, std::size_t bytes) {
        m_root.version = m_rootVersion;
        if (!text(kTreeElement, versionField, hexField, false, m_root.version, bytes) || !withinLimit(bytes))
            return false;
        m_frames.push_back({Kind::Root, nullptr, versionNumber(m_root.version)});
        return true;
    }

    // A node below the root, named m_name with the value m_value: made and handed to its parent. A
    // tag that holds neither version field (`versioned` false) is not searched for them.
    bool openNode(std::string_view versionField, std::string_view hexField, std::size_t bytes,
                  bool versioned = true) {
        const Frame& parent = m_frames.back();
        // The root is level 1 (and in format 1 the tree element adds one more frame).
        const std::size_t levels = m_frames.size() - (m_format == 1 ? 1 : 0) + 1;
        if (levels > static_cast<std::size_t>(kMaxDepth))
            return failHere("the tree is nested deeper than " + std::to_string(kMaxDepth) + " levels");
        // A node without a version has its parent's.
        const std::uint32_t inherited = parent.version;
        bool ownVersion = false;
        if (versioned) {
            m_version = m_versionTexts[inherited];
            if (!text(m_scanner.name(), versionField, hexField, false, m_version, bytes))
                return false;
            ownVersion = m_version != m_versionTexts[inherited];
        }
        if (!withinLimit(bytes))
            return false;

        std::unique_ptr<XmlReaderNode> made = std::make_unique<Part>();
        XmlReaderNode* node = made.get();
        // Joined to its parent before it holds anything, the node keeps its name and value in the
        // parent's store at once rather than in a store of its own that the parent then copies.
        if (parent.node != nullptr)
            parent.node->AddElement(m_name, made.release());
        else
            m_root.children.push_back(std::move(made));
        node->SetId(m_name);
        setValue(*node, m_value);
        // Only a version that the node would not have by itself is set.
        const std::uint32_t version = ownVersion ? versionNumber(m_version) : inherited;
        if (ownVersion || !m_versionIsFresh[version])
            node->SetVersion(m_versionTexts[version]);
        m_frames.push_back({Kind::Node, node, version});
        return true;
    }

    // An attribute named m_name with the value m_value, for the innermost node.
    bool addAttribute(std::size_t bytes) {
        if (!withinLimit(bytes))
            return false;
        Frame& owner = m_frames.back();
        if (owner.node != nullptr)
            addAttribute(*owner.node, m_name, m_value);
        else
            m_root.attributes.emplace_back(m_name, m_value);
        m_frames.push_back({Kind::Attr, nullptr, 0});
        return true;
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

    // The number of a version text in m_versionTexts, added when new.
    std::uint32_t versionNumber(const std::u16string& text) {
        const auto [at, added] =
            m_versionNumbers.try_emplace(text, static_cast<std::uint32_t>(m_versionTexts.size()));
        if (added) {
            m_versionTexts.push_back(text);
            m_versionIsFresh.push_back(text == m_freshVersion);
        }
        return at->second;
    }

    bool failHere(const std::string& message) { return fail(m_scanner.at(message)); }

    bool fail(const std::string& message) {
        if (m_error.empty())
            m_error = message;
        return false;
    }

    // A failure, told by the file when it could not be read.
    static HRESULT failed(XmlReaderNode& target, const FileSource* file, std::string message) {
        if (file != nullptr && !file->error().empty())
            return target.fail(file->error());
        return target.fail(std::move(message));
    }

    XmlScanner& m_scanner;
    int m_format = 0;
    std::u16string m_rootVersion;
    std::u16string m_freshVersion;
    // The open elements, the document element first: a stack of the room the depth limit leaves
    // (the tree element, the levels and an attribute), made at once so that a push is a store.
    class Frames {
    public:
        Frames() : m_frames(static_cast<std::size_t>(kMaxDepth) + 3) {}
        bool empty() const { return m_count == 0; }
        std::size_t size() const { return m_count; }
        Frame& back() { return m_frames[m_count - 1]; }
        void pop_back() { --m_count; }
        void push_back(const Frame& frame) {
            if (m_count == m_frames.size())
                m_frames.push_back(frame);
            else
                m_frames[m_count] = frame;
            ++m_count;
        }

    private:
        std::vector<Frame> m_frames;
        std::size_t m_count = 0;
    };
    Frames m_frames;
    // The versions of the open elements, each text once (the first is none).
    std::vector<std::u16string> m_versionTexts;
    std::vector<bool> m_versionIsFresh; // of each of m_versionTexts: the version a fresh node has
    std::unordered_map<std::u16string, std::uint32_t> m_versionNumbers;
    Root m_root;
    bool m_rootDone = false;
    // Scratch texts, reused from tag to tag.
    std::u16string m_name;
    std::u16string m_version;
    Value m_value;
    std::string m_narrow;
    // The Field of each XML attribute of a format 2 start tag (the scanner gives no more).
    std::array<unsigned, XmlScanner::kMaxFields> m_kinds{};
    unsigned m_present = 0; // the Fields among them
    std::string m_error;
};

XmlReaderNode::~XmlReaderNode() {
    // A part has forgotten its entry already.
    if (std::exchange(t_partGoing, false))
        return;
    NodeStates::get().forget(this);
}

void* XmlReaderNode::operator new(std::size_t bytes) {
    return allocateNode<XmlReaderNode>(bytes);
}

void XmlReaderNode::operator delete(void* node, std::size_t bytes) noexcept {
    releaseNode<XmlReaderNode>(node, bytes);
}

const std::string& XmlReaderNode::lastError() const {
    static const std::string kNone;
    const std::string* message = NodeStates::get().error(this);
    return message != nullptr ? *message : kNone;
}

bool XmlReaderNode::holdsTree() const {
    return dynamic_cast<const Part*>(this) != nullptr || NodeStates::get().holdsTree(this);
}

void XmlReaderNode::setHoldsTree() {
    NodeStates::get().setHoldsTree(this);
}

void XmlReaderNode::clearError() {
    NodeStates::get().clearError(this);
}

HRESULT XmlReaderNode::fail(std::string message) {
    if (NodeStates::get().setError(this, std::move(message)) && dynamic_cast<const Part*>(this) != nullptr)
        g_partsWithEntries.fetch_add(1, std::memory_order_release);
    return E_FAIL;
}

HRESULT XmlReaderNode::Load(const std::u16string& source) {
    if (holdsTree())
        return fail("the node already holds a tree");
    std::string path;
    std::string error;
    if (!filePath(source, path, error))
        return fail(std::move(error));

    // O_NONBLOCK keeps the open from waiting on a FIFO, which the check below then refuses; it has no
    // effect on reading a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return fail("cannot open \"" + path + "\": " + std::strerror(errno));
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return fail("\"" + path + "\" is not a regular file");
    }
    FileSource file(fd, static_cast<std::size_t>(status.st_size), path);
    try {
        XmlScanner scanner(file);
        return Builder::load(*this, scanner, path + ": ", &file);
    } catch (const std::bad_alloc&) {
        return fail(path + ": out of memory");
    }
}

HRESULT XmlReaderNode::LoadFromMemory(std::string_view document) {
    XmlScanner scanner(document);
    return Builder::load(*this, scanner, "");
}

} // namespace zebtq_xml
