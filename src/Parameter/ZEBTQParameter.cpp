#include "ZEBTQEntities/ZEBTQParameter.h"

#include "Common/ZEBTQAssertionReporter.h"
#include "Common/ZEBTQLinks.h"
#include "Common/ZEBTQReferences.h"
#include "ZEBTQEntities/ZEBTQSupport.h"

ZEBTQ_DEFINE_CLASS(ZEBTQParameter, ZEBTQAttribute, "6B1D2C3E-4F50-4A61-8B72-9C83D4E5F602",
                   ZEBTQ_ORPHAN_HANDOVER)
ZEBTQ_DEFINE_CREATABLE(ZEBTQParameter)

ZEBTQParameter::ZEBTQParameter() = default;
ZEBTQParameter::ZEBTQParameter(const ZEBTQParameter& other, QELDynamicObject::CopyMode mode)
    : ZEBTQAttribute(other, mode) {}
ZEBTQParameter::~ZEBTQParameter() = default;

HRESULT ZEBTQParameter::AddSupport(const QELSharedHandle<ZEBTQSupport>& support) {
    return ZEBTQAddLink(m_supports, support);
}
int ZEBTQParameter::GetSupportsCount() const {
    return m_supports.size();
}
HRESULT ZEBTQParameter::GetSupport(int index, QELSharedHandle<ZEBTQSupport>& support) const {
    return ZEBTQGetLink(m_supports, index, support);
}

HRESULT ZEBTQParameter::Serialize(ZEBTQSerializer* node) const {
    ZEBTQSerializer* element = nullptr;
    if (FAILED(SerializeAttribute(node, u"Parameter", u"ChildrenParameters", element)))
        return E_FAIL;
    ZEBTQWriteReferenceList(element, u"Supports", u"Support", m_supports);
    return S_OK;
}

HRESULT ZEBTQParameter::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    const ZEBTQDeserializer* element = nullptr;
    if (FAILED(DeserializeAttribute(node, map, u"Parameter", u"ChildrenParameters", element)))
        return E_FAIL;
    ZEBTQReadLinkList<ZEBTQSupport>(
        element, u"Supports", u"Support", map,
        [this](const QELSharedHandle<ZEBTQSupport>& target) { return AddSupport(target); });
    return S_OK;
}
