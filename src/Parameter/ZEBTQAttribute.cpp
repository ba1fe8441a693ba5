#include "ZEBTQEntities/ZEBTQAttribute.h"

#include "Common/ZEBTQAssertionReporter.h"
#include "Parameter/ZEBTQAttributeKind.h"

#include <unordered_set>
#include <vector>

ZEBTQ_DEFINE_CLASS(ZEBTQAttribute, ZEBTQEntity, "6B1D2C3E-4F50-4A61-8B72-9C83D4E5F601", ZEBTQ_ORPHAN_HANDOVER)
ZEBTQ_REGISTER_ROLES(ZEBTQAttribute)

namespace {
using AttributeKind = ZEBTQKind<ZEBTQAttribute>;
}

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
    HRESULT result = GetChildrenCount() == 0 ? S_FALSE : E_FAIL;
    for (int i = 0; i < GetChildrenCount(); ++i) {
        QELSharedHandle<ZEBTQAttribute> child;
        GetChild(i, child);
        if (!child) {
            ZEBTQ_REPORT();
            continue;
        }
        descendants.push_back(child);
        result = child->GetAllChildren(descendants);
    }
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
