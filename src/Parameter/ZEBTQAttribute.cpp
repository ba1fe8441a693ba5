#include "ZEBTQEntities/ZEBTQAttribute.h"

#include "Common/ZEBTQAssertionReporter.h"
#include "Parameter/ZEBTQAttributeKind.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

ZEBTQ_DEFINE_CLASS(ZEBTQAttribute, ZEBTQEntity, "6B1D2C3E-4F50-4A61-8B72-9C83D4E5F601", ZEBTQ_ORPHAN_HANDOVER)
ZEBTQ_REGISTER_ROLES(ZEBTQAttribute)

namespace {
using AttributeKind = ZEBTQKind<ZEBTQAttribute>;
}

// The parents of an attribute, in no particular order: searched in place while they are few, and
// through an index of their places once there are many, so that a parent leaves in constant time.
struct ZEBTQAttribute::Parents {
    static constexpr std::size_t IndexedFrom = 16;
    std::vector<const ZEBTQAttribute*> list;
    std::unordered_map<const ZEBTQAttribute*, std::size_t> places; // filled past IndexedFrom

    void add(const ZEBTQAttribute* parent) {
        list.push_back(parent);
        try {
            if (!places.empty()) {
                places.emplace(parent, list.size() - 1);
            } else if (list.size() > IndexedFrom) {
                for (std::size_t at = 0; at < list.size(); ++at)
                    places.emplace(list[at], at);
            }
        } catch (...) {
            places.clear();
            list.pop_back();
            throw;
        }
    }
    void remove(const ZEBTQAttribute* parent) {
        std::size_t at = 0;
        if (places.empty()) {
            at = static_cast<std::size_t>(std::find(list.begin(), list.end(), parent) - list.begin());
            if (at == list.size())
                return;
        } else {
            const auto found = places.find(parent);
            if (found == places.end())
                return;
            at = found->second;
            places.erase(found);
        }
        if (at + 1 != list.size()) {
            list[at] = list.back();
            if (!places.empty())
                places[list[at]] = at;
        }
        list.pop_back();
    }
};

ZEBTQAttribute::ZEBTQAttribute() = default;
// An attribute's copy starts from a new entity part: nothing of the source is taken over.
ZEBTQAttribute::ZEBTQAttribute(const ZEBTQAttribute&, QELDynamicObject::CopyMode) : ZEBTQEntity() {}
ZEBTQAttribute::~ZEBTQAttribute() {
    // The children live on at least until the lists go; none may keep pointing here.
    const auto leave = [this](const auto& children) {
        for (const auto& child : children)
            if (child && child->m_parents)
                child->m_parents->remove(this);
    };
    leave(m_childParameters);
    leave(m_childStates);
}

bool ZEBTQAttribute::IsParameter() const {
    return isInstanceOf(ZEBTQParameter::ClassInfo_);
}
bool ZEBTQAttribute::IsState() const {
    return !IsParameter() && isInstanceOf(ZEBTQState::ClassInfo_);
}

namespace {

// One side of the cycle check: a depth-first search from one attribute along one direction of the
// forest (`count` and `at` give an attribute's links that way), one link per step, each attribute
// entered once.
template <class Count, class At> class ForestSearch {
public:
    enum Step { Going, Found, Exhausted };

    ForestSearch(const ZEBTQAttribute* from, const ZEBTQAttribute* target, Count count, At at)
        : m_target(target), m_count(count), m_at(at), m_pending{{from, 0}}, m_seen{from} {}

    // Follows the next link, stepping back from attributes whose links are all followed: Found when
    // it leads to the target, Exhausted when nothing is left to follow.
    Step step() {
        while (!m_pending.empty()) {
            auto& [from, link] = m_pending.back();
            if (link == m_count(*from)) {
                m_pending.pop_back();
                continue;
            }
            const ZEBTQAttribute* reached = m_at(*from, link++);
            if (reached == m_target)
                return Found;
            if (reached && m_seen.insert(reached).second)
                m_pending.emplace_back(reached, 0);
            return Going;
        }
        return Exhausted;
    }

private:
    const ZEBTQAttribute* m_target;
    Count m_count;
    At m_at;
    std::vector<std::pair<const ZEBTQAttribute*, std::size_t>> m_pending;
    std::unordered_set<const ZEBTQAttribute*> m_seen;
};

} // namespace

// Whether listing `child` under this attribute closes a cycle: whether the child is this attribute
// or reaches it through children. Two searches take turns, a link at a time: down from the child
// through children, looking for this attribute, and up from this attribute through parents,
// looking for the child. The first that finds its target or runs out answers, so the check costs at
// most about twice the smaller of the child's forest and this attribute's ancestry: a chain read
// root first (each new child has no child yet) or deepest first (each new parent has no parent
// yet) costs a constant per link.
bool ZEBTQAttribute::ClosesCycle(const ZEBTQAttribute& child) const {
    if (&child == this)
        return true;
    const auto childCount = [](const ZEBTQAttribute& a) {
        return static_cast<std::size_t>(a.m_childParameters.size() + a.m_childStates.size());
    };
    const auto childAt = [](const ZEBTQAttribute& a, std::size_t i) -> const ZEBTQAttribute* {
        const auto parameters = static_cast<std::size_t>(a.m_childParameters.size());
        if (i < parameters)
            return a.m_childParameters[static_cast<int>(i)].get();
        return a.m_childStates[static_cast<int>(i - parameters)].get();
    };
    const auto parentCount = [](const ZEBTQAttribute& a) -> std::size_t {
        return a.m_parents ? a.m_parents->list.size() : 0;
    };
    const auto parentAt = [](const ZEBTQAttribute& a, std::size_t i) { return a.m_parents->list[i]; };
    if (childCount(child) == 0 || parentCount(*this) == 0)
        return false;
    ForestSearch down(&child, this, childCount, childAt);
    ForestSearch up(this, &child, parentCount, parentAt);
    for (;;) {
        if (const auto step = down.step(); step != decltype(down)::Going)
            return step == decltype(down)::Found;
        if (const auto step = up.step(); step != decltype(up)::Going)
            return step == decltype(up)::Found;
    }
}

HRESULT ZEBTQAttribute::AddChild(const QELSharedHandle<ZEBTQAttribute>& child) {
    if (!child) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    const bool asParameter = IsParameter() && child->IsParameter();
    const bool asState = IsState() && child->IsState();
    if (!asParameter && !asState)
        return E_FAIL;
    if (asParameter ? m_childParameters.contains(child) : m_childStates.contains(child))
        return S_FALSE;
    // A child whose forest holds this attribute would make the forest endless.
    if (ClosesCycle(*child)) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    if (!child->m_parents)
        child->m_parents = std::make_unique<Parents>();
    child->m_parents->add(this);
    try {
        if (asParameter)
            m_childParameters.push_back(QELSharedHandle<ZEBTQParameter>(child));
        else
            m_childStates.push_back(QELSharedHandle<ZEBTQState>(child));
    } catch (...) {
        child->m_parents->remove(this);
        throw;
    }
    return S_OK;
}

int ZEBTQAttribute::GetChildrenCount() const {
    if (IsParameter())
        return m_childParameters.size();
    if (IsState())
        return m_childStates.size();
    return 0;
}

HRESULT ZEBTQAttribute::GetChild(int index, QELSharedHandle<ZEBTQAttribute>& child) const {
    if (IsParameter())
        return ZEBTQGetLink(m_childParameters, index, child);
    if (IsState())
        return ZEBTQGetLink(m_childStates, index, child);
    child = nullptr;
    return E_FAIL;
}

HRESULT ZEBTQAttribute::GetAllChildren(QELSharedVector<ZEBTQAttribute>& descendants) const {
    // Depth first in pre-order, the attributes being walked on a stack of their own, so that a
    // forest as deep as a file makes it takes no call level per generation. Each level answers as
    // the level of its last child that could be taken did (S_FALSE for one without children,
    // E_FAIL when none could be taken), and the walk answers as the top level. The descendants
    // are gathered first and appended at once.
    struct Level {
        const ZEBTQAttribute* attribute;
        int next;
        HRESULT result;
    };
    const auto levelOf = [](const ZEBTQAttribute* attribute) {
        return Level{attribute, 0, attribute->GetChildrenCount() == 0 ? S_FALSE : E_FAIL};
    };
    std::vector<QELSharedHandle<ZEBTQAttribute>> found;
    std::vector<Level> levels{levelOf(this)};
    HRESULT result = S_FALSE;
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.next >= level.attribute->GetChildrenCount()) {
            result = level.result;
            levels.pop_back();
            if (!levels.empty())
                levels.back().result = result;
            continue;
        }
        QELSharedHandle<ZEBTQAttribute> child;
        level.attribute->GetChild(level.next++, child);
        if (!child) {
            ZEBTQ_REPORT();
            continue;
        }
        const ZEBTQAttribute* next = child.get();
        found.push_back(std::move(child));
        levels.push_back(levelOf(next));
    }
    ZEBTQReserveMore(descendants, found.size());
    for (QELSharedHandle<ZEBTQAttribute>& descendant : found)
        descendants.push_back(std::move(descendant));
    return result;
}

HRESULT ZEBTQAttribute::AddValue(const QELSharedHandle<ZEBTQValue>& value) {
    return AttributeKind::values.Add(*this, value);
}
int ZEBTQAttribute::GetValueCount() const {
    return AttributeKind::values.Count(*this);
}
HRESULT ZEBTQAttribute::GetValue(int index, QELSharedHandle<ZEBTQValue>& value) const {
    return AttributeKind::values.Get(*this, index, value);
}

HRESULT ZEBTQAttribute::Serialize(ZEBTQSerializer* node) const {
    return ZEBTQWriteKind(*this, node);
}

HRESULT ZEBTQAttribute::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadKind(*this, node, map);
}

ZEBTQ_DEFINE_COPY(ZEBTQAttribute)
