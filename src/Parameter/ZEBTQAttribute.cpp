#include "ZEBTQEntities/ZEBTQAttribute.h"

#include "Common/ZEBTQAssertionReporter.h"
#include "ZEBTQEntities/ZEBTQParameter.h"
#include "ZEBTQEntities/ZEBTQState.h"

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
    child = nullptr;
    if (index < 0 || index >= GetChildrenCount())
        return E_FAIL;
    if (IsParameter())
        child = m_childParameters[index];
    else
        child = m_childStates[index];
    return S_OK;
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
