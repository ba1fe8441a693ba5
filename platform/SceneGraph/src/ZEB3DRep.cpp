/*
 * Builds, compares, destroys and serializes trees of graphic representations. Parent pointers and
 * child lists change together in attach and RemoveChild, and AddChild refuses links that would
 * give a node two bags or close a cycle. Writing and comparison both flatten a graph through
 * preOrder, which pairs each node with the index of its bag; the reader rebuilds the graph from
 * those indexes in one forward pass, as a bag precedes its children. Nothing here locks a graph;
 * only the live count is atomic.
 */
#include "SceneGraph/ZEB3DRep.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

std::atomic<long> liveReps{0};

constexpr std::uint32_t Mark = 0x31464256;
constexpr std::uint32_t NoParent = 0xFFFFFFFFu;
// Mark, setting, content and node count: 11 bytes.
constexpr std::size_t HeaderSize = 4 + 2 + 1 + 4;
// The smallest node: kind, bag index, name length, coordinate count.
constexpr std::size_t NodeSize = 1 + 4 + 4 + 4;

// Lowest byte first whatever the host's byte order, so 71 is written as 47 00 00 00 in
// hexadecimal.
void put32(std::vector<unsigned char>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// Reads numbers from a block, each read checked against what is left.
struct Reader {
    const unsigned char* at;
    std::size_t left;
    bool take(void* out, std::size_t count) {
        // Compared before anything moves, so a failed read leaves both the position and the output
        // as they were.
        if (count > left)
            return false;
        std::memcpy(out, at, count);
        at += count;
        left -= count;
        return true;
    }
    bool u8(std::uint8_t& v) { return take(&v, 1); }
    bool u16(std::uint16_t& v) {
        unsigned char b[2];
        if (!take(b, 2))
            return false;
        v = static_cast<std::uint16_t>(b[0] | (b[1] << 8));
        return true;
    }
    // Assembles the value from single bytes instead of copying it whole, which gives the same
    // result on hosts of either byte order.
    bool u32(std::uint32_t& v) {
        unsigned char b[4];
        if (!take(b, 4))
            return false;
        v = 0;
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t(b[i]) << (8 * i);
        return true;
    }
};

// The nodes of the graph under `rep`, in pre-order, each with the index of its bag (no recursion:
// a graph may be deep).
std::vector<std::pair<const ZEB3DRep*, std::uint32_t>> preOrder(const ZEB3DRep* rep) {
    std::vector<std::pair<const ZEB3DRep*, std::uint32_t>> nodes;
    std::vector<std::pair<const ZEB3DRep*, std::uint32_t>> stack{{rep, NoParent}};
    while (!stack.empty()) {
        const auto [node, parent] = stack.back();
        stack.pop_back();
        // The node's place in the result is the index its children record. For a bag A holding a
        // bag B and a leaf D, with a leaf C in B, the result is A with NoParent, B with 0, C with
        // 1 and D with 0.
        const auto index = static_cast<std::uint32_t>(nodes.size());
        nodes.emplace_back(node, parent);
        if (node->IsBag()) {
            const auto* bag = static_cast<const ZEB3DBagRep*>(node);
            // Pushed last to first, so that the first child is popped next and its whole subtree
            // comes before its siblings.
            for (int i = bag->GetChildCount(); i-- > 0;)
                stack.emplace_back(bag->GetChild(i), index);
        }
    }
    return nodes;
}

HRESULT write(const ZEB3DRep* rep, std::vector<unsigned char>& buffer, ZEBSettingVbf setting,
              bool structureOnly) {
    buffer.clear();
    if (!rep)
        return E_FAIL;
    const auto nodes = preOrder(rep);
    put32(buffer, Mark);
    // Two bytes hold the setting, so only its low 16 bits are kept.
    buffer.push_back(static_cast<unsigned char>(setting));
    buffer.push_back(static_cast<unsigned char>(static_cast<unsigned>(setting) >> 8));
    buffer.push_back(structureOnly ? 1 : 0);
    put32(buffer, static_cast<std::uint32_t>(nodes.size()));
    for (const auto& [node, parent] : nodes) {
        buffer.push_back(node->IsBag() ? 1 : 0);
        put32(buffer, parent);
        put32(buffer, static_cast<std::uint32_t>(node->GetName().size()));
        buffer.insert(buffer.end(), node->GetName().begin(), node->GetName().end());
        const std::vector<float>& coordinates = node->GetCoordinates();
        // The count is written even when the coordinates are left out, so one reader handles both
        // contents. A leaf with a one-letter name and three coordinates takes 11 + 13 + 1 + 12 =
        // 37 bytes in full and 25 as structure only.
        put32(buffer, structureOnly ? 0 : static_cast<std::uint32_t>(coordinates.size()));
        if (!structureOnly)
            for (float c : coordinates)
                put32(buffer, std::bit_cast<std::uint32_t>(c));
    }
    return S_OK;
}

} // namespace

ZEB3DRep::ZEB3DRep(std::string name, std::vector<float> coordinates)
    : m_name(std::move(name)), m_coordinates(std::move(coordinates)) {
    ++liveReps;
}

ZEB3DRep::~ZEB3DRep() {
    --liveReps;
}

long ZEB3DRep::LiveCount() {
    return liveReps;
}

void ZEB3DRep::Destroy() {
    // Leaves its bag first; otherwise the bag would keep a pointer to a deleted child.
    if (m_parent)
        m_parent->RemoveChild(this);
    // Every node under this one, each deleted with its child list emptied, so that no destructor
    // walks further.
    std::vector<ZEB3DRep*> stack{this};
    while (!stack.empty()) {
        ZEB3DRep* node = stack.back();
        stack.pop_back();
        if (node->IsBag()) {
            auto* bag = static_cast<ZEB3DBagRep*>(node);
            // The children must be on the stack before their bag is deleted. Their parent pointers
            // stay set, but nothing in this loop reads them.
            stack.insert(stack.end(), bag->m_children.begin(), bag->m_children.end());
            bag->m_children.clear();
        }
        delete node;
    }
}

bool ZEB3DRep::IsEqual(const ZEB3DRep& other) const {
    const auto mine = preOrder(this);
    const auto theirs = preOrder(&other);
    if (mine.size() != theirs.size())
        return false;
    for (std::size_t i = 0; i < mine.size(); ++i) {
        const ZEB3DRep& a = *mine[i].first;
        const ZEB3DRep& b = *theirs[i].first;
        // Equal bag indexes at every pre-order position mean equal shapes. Comparing bytes makes a
        // NaN equal to the same NaN bits and 0.0 differ from -0.0; the empty check keeps a
        // possibly null data pointer out of memcmp.
        if (mine[i].second != theirs[i].second || a.IsBag() != b.IsBag() || a.m_name != b.m_name ||
            a.m_coordinates.size() != b.m_coordinates.size() ||
            (!a.m_coordinates.empty() && std::memcmp(a.m_coordinates.data(), b.m_coordinates.data(),
                                                     a.m_coordinates.size() * sizeof(float))))
            return false;
    }
    return true;
}

ZEB3DBagRep* ZEB3DBagRep::CreateRep() {
    return new ZEB3DBagRep();
}

ZEB3DBagRep::~ZEB3DBagRep() = default;

HRESULT ZEB3DBagRep::AddChild(ZEB3DRep* child) {
    if (!child || child->m_parent)
        return E_FAIL;
    // A representation without a bag is an ancestor of this bag only as the root of its graph.
    if (child->IsBag()) {
        // If A holds B, adding A to B passes the parent test above, but the walk up from B ends at
        // A and the call is refused. A cycle would keep preOrder from ever finishing.
        const ZEB3DRep* root = this;
        while (root->m_parent)
            root = root->m_parent;
        if (root == child)
            return E_FAIL;
    }
    attach(child);
    return S_OK;
}

// Links both sides with no checks: the caller must know that the child is in no bag and is not
// above this one.
void ZEB3DBagRep::attach(ZEB3DRep* child) {
    m_children.push_back(child);
    child->m_parent = this;
}

HRESULT ZEB3DBagRep::RemoveChild(ZEB3DRep* child) {
    const auto found = std::find(m_children.begin(), m_children.end(), child);
    // S_FALSE passes the SUCCEEDED test, so a caller that must know whether the child was removed
    // has to compare with S_OK.
    if (!child || found == m_children.end())
        return S_FALSE;
    m_children.erase(found);
    child->m_parent = nullptr;
    return S_OK;
}

ZEB3DRep* ZEB3DBagRep::GetChild(int index) const {
    return index >= 0 && index < GetChildCount() ? m_children[static_cast<std::size_t>(index)] : nullptr;
}

HRESULT ZEBWriteVbf(const ZEB3DRep* rep, std::vector<unsigned char>& buffer, ZEBSettingVbf setting,
                    const void*, int) {
    return write(rep, buffer, setting, false);
}

HRESULT ZEBWriteSceneGraph(const ZEB3DRep* rep, std::vector<unsigned char>& buffer, ZEBSettingVbf setting) {
    return write(rep, buffer, setting, true);
}

HRESULT ZEBReadVbfHeader(const void* block, int size, ZEBSettingVbf& setting, int& content) {
    // Compared as int, so a negative size fails here too, before it could turn into a huge
    // unsigned one. The three reads below then cannot run short, which is why their results are
    // not tested.
    if (!block || size < static_cast<int>(HeaderSize))
        return E_FAIL;
    Reader in{static_cast<const unsigned char*>(block), static_cast<std::size_t>(size)};
    std::uint32_t mark = 0;
    std::uint16_t stored = 0;
    std::uint8_t kind = 0;
    in.u32(mark);
    in.u16(stored);
    in.u8(kind);
    if (mark != Mark || kind > 1)
        return E_FAIL;
    setting = static_cast<ZEBSettingVbf>(stored);
    content = kind;
    return S_OK;
}

ZEB3DRep* ZEBReadVbf(const void* block, int size) {
    ZEBSettingVbf setting{};
    int content = 0;
    if (FAILED(ZEBReadVbfHeader(block, size, setting, content)))
        return nullptr;
    // Starts after the mark, setting and content (4 + 2 + 1 bytes), at the node count.
    Reader in{static_cast<const unsigned char*>(block) + 7, static_cast<std::size_t>(size) - 7};
    std::uint32_t count = 0;
    // A node takes at least 13 bytes, so a count the block cannot hold is refused before memory is
    // reserved for it. A 37-byte block leaves 26 bytes after the count, room for two nodes at
    // most.
    if (!in.u32(count) || count == 0 || count > in.left / NodeSize)
        return nullptr;
    std::vector<ZEB3DRep*> nodes;
    nodes.reserve(count);
    // Every node made is in the first one's graph: destroying it ends them all.
    auto fail = [&]() -> ZEB3DRep* {
        if (!nodes.empty())
            nodes.front()->Destroy();
        return nullptr;
    };
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint8_t kind = 0;
        std::uint32_t parent = 0, nameLength = 0, coordinateCount = 0;
        // The order of the tests matters: parent must be below i before it may index nodes. Only
        // the first node may carry NoParent, and requiring an earlier bag for the others rules out
        // cycles and second roots.
        if (!in.u8(kind) || kind > 1 || !in.u32(parent) || (i == 0) != (parent == NoParent) ||
            (i > 0 && (parent >= i || !nodes[parent]->IsBag())) || !in.u32(nameLength) ||
            nameLength > in.left)
            return fail();
        std::string name(reinterpret_cast<const char*>(in.at), nameLength);
        in.at += nameLength;
        in.left -= nameLength;
        // Dividing the bytes left avoids the overflow that multiplying the count by 4 could bring
        // with a 32-bit size_t. A bag that claims coordinates is refused.
        if (!in.u32(coordinateCount) || coordinateCount > in.left / 4 || (kind == 1 && coordinateCount > 0))
            return fail();
        std::vector<float> coordinates(coordinateCount);
        for (float& c : coordinates) {
            std::uint32_t bits = 0;
            in.u32(bits);
            c = std::bit_cast<float>(bits);
        }
        ZEB3DRep* node = kind == 1 ? static_cast<ZEB3DRep*>(new ZEB3DBagRep(std::move(name)))
                                   : new ZEB3DRep(std::move(name), std::move(coordinates));
        nodes.push_back(node);
        // A new node under an earlier bag: no check to make.
        if (i > 0)
            static_cast<ZEB3DBagRep*>(nodes[parent])->attach(node);
    }
    if (in.left != 0)
        return fail();
    // The caller owns the whole graph through this root and ends it with Destroy.
    return nodes.front();
}
