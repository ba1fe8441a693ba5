#include "ZEBTQEntities/ZEBTQAttribute.h"

#include "Common/ZEBTQAssertionReporter.h"
#include "Common/ZEBTQLinks.h"
#include "Common/ZEBTQReferences.h"
#include "ZEBTQEntities/ZEBTQParameter.h"
#include "ZEBTQEntities/ZEBTQState.h"
#include "ZEBTQEntities/ZEBTQValue.h"

#include <unordered_set>
#include <vector>

ZEBTQ_DEFINE_CLASS(ZEBTQAttribute, ZEBTQEntity, "6B1D2C3E-4F50-4A61-8B72-9C83D4E5F601", ZEBTQ_ORPHAN_HANDOVER)

ZEBTQAttribute::ZEBTQAttribute() = default;
// An attribute's copy starts from a new entity part: nothing of the source is taken over.
ZEBTQAttribute::ZEBTQAttribute(const ZEBTQAttribute&, QELDynamicObject::CopyMode) : ZEBTQEntity() {}
ZEBTQAttribute::~ZEBTQAttribute() = default;

bool ZEBTQAttribute::IsParameter() const {
    return isInstanceOf(ZEBTQParameter::ClassInfo_);
}
bool ZEBTQAttribute::IsState() const {
    return !IsParameter() && isInstanceOf(ZEBTQState::ClassInfo_);
}

// Whether `target` is this attribute or one of its descendants. Shared children are walked once.
bool ZEBTQAttribute::Reaches(const ZEBTQAttribute* target) const {
    std::vector<const ZEBTQAttribute*> pending{this};
    std::unordered_set<const ZEBTQAttribute*> seen{this};
    while (!pending.empty()) {
        const ZEBTQAttribute* at = pending.back();
        pending.pop_back();
        if (at == target)
            return true;
        auto visit = [&](const auto& list) {
            for (const auto& child : list)
                if (child && seen.insert(child.get()).second)
                    pending.push_back(child.get());
        };
        visit(at->m_childParameters);
        visit(at->m_childStates);
    }
    return false;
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
    if (child->Reaches(this)) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    if (asParameter)
        m_childParameters.push_back(QELSharedHandle<ZEBTQParameter>(child));
    else
        m_childStates.push_back(QELSharedHandle<ZEBTQState>(child));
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
    return ZEBTQAddLink(m_values, value);
}
int ZEBTQAttribute::GetValueCount() const {
    return m_values.size();
}
HRESULT ZEBTQAttribute::GetValue(int index, QELSharedHandle<ZEBTQValue>& value) const {
    return ZEBTQGetLink(m_values, index, value);
}

HRESULT ZEBTQAttribute::Serialize(ZEBTQSerializer* node) const {
    if (!node || FAILED(ZEBTQEntity::Serialize(node))) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    ZEBTQWriteReferenceList(node, u"Values", u"Value", m_values);
    return S_OK;
}

HRESULT ZEBTQAttribute::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    if (!node || FAILED(ZEBTQEntity::Deserialize(node, map))) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    ZEBTQReadLinkList<ZEBTQValue>(
        node, u"Values", u"Value", map,
        [this](const QELSharedHandle<ZEBTQValue>& target) { return AddValue(target); });
    return S_OK;
}

HRESULT ZEBTQAttribute::SerializeAttribute(ZEBTQSerializer* node, const char16_t* elementName,
                                           const char16_t* childListName, ZEBTQSerializer*& element) const {
    element = nullptr;
    if (!node || FAILED(node->AddElement(elementName, element)) ||
        FAILED(ZEBTQAttribute::Serialize(element))) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    if (IsParameter())
        ZEBTQWriteReferenceList(element, childListName, elementName, m_childParameters);
    else if (IsState())
        ZEBTQWriteReferenceList(element, childListName, elementName, m_childStates);
    return S_OK;
}

HRESULT ZEBTQAttribute::DeserializeAttribute(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map,
                                             const char16_t* elementName, const char16_t* childListName,
                                             const ZEBTQDeserializer*& element) {
    ZEBTQDeserializer* found = nullptr;
    if (node)
        node->GetElement(elementName, found);
    element = found;
    if (!found || FAILED(ZEBTQAttribute::Deserialize(found, map))) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    // A child of the other kind, or one that would close a cycle, is refused and reported.
    ZEBTQReadLinkList<ZEBTQAttribute>(
        found, childListName, elementName, map,
        [this](const QELSharedHandle<ZEBTQAttribute>& child) { return AddChild(child); });
    return S_OK;
}
