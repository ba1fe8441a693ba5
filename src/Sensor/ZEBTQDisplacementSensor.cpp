/*
 * Keeps a transformation as the sensor's displacement together with a link to one body, and has a
 * loader refresh the sensor on request. Update looks up the loader for this object and passes the
 * call on, while Reset works on the stored value alone. One table, the ZEBTQKind specialisation,
 * drives both saving and loading, and its list of roles also drives RemoveParent. A new stored
 * field or link therefore has to be entered in that table as well as in the class.
 */
#include "ZEBTQEntities/ZEBTQDisplacementSensor.h"

#include "Common/ZEBTQAssertionReporter.h"
#include "Common/ZEBTQLinkRoles.h"
#include "Common/ZEBTQLoaders.h"
#include "ZEBTQEntities/ZEBTQBody.h"

ZEBTQ_DEFINE_CLASS(ZEBTQDisplacementSensor, ZEBTQSensor, "C1FACC58-6FB0-4d0f-AEA9-04CCBF7EE9C5",
                   ZEBTQ_ORPHAN_REMOVE_PARENT)
ZEBTQ_DEFINE_CREATABLE(ZEBTQDisplacementSensor)

// "DisplacementSensor": the sensor part, "Body" and "Displacement" (a missing or unwritable
// displacement fails the element). The body link is two-sided.
template <> struct ZEBTQKind<ZEBTQDisplacementSensor> {
    using Base = ZEBTQSensor;
    using Form = ZEBTQElementForm;
    using D = ZEBTQDisplacementSensor;
    static constexpr const char16_t* element = u"DisplacementSensor";

    // Used twice below: as a row it is saved and loaded, as a role it is visited by RemoveParent.
    // SetBody and the body's RemoveDisplacementSensor are the entry points for the two ends of the
    // link.
    static constexpr auto body =
        ZEBTQSingleRole(&D::m_body, {"body", "displacementSensor", nullptr, u"Body"}, &D::SetBody,
                        &ZEBTQBody::RemoveDisplacementSensor, ZEBTQUnlink::Ask);
    static constexpr auto rows =
        std::tuple{body, ZEBTQTransformationRow(u"Displacement",
                                                ZEBTQAccess(
                                                    [](const D& d) {
                                                        // GetDisplacement fills an out parameter, so a local
                                                        // turns it into the return value that the row needs.
                                                        ZEBMathTransformation displacement;
                                                        d.GetDisplacement(displacement);
                                                        return displacement;
                                                    },
                                                    [](D& d, const ZEBMathTransformation& displacement) {
                                                        d.SetDisplacement(displacement);
                                                    }),
                                                ZEBTQReportAbort)};
    // The displacement is left out because it is a plain value, not a link with a partner.
    static constexpr auto roles = std::tuple{body};
};
ZEBTQ_REGISTER_ROLES(ZEBTQDisplacementSensor)

ZEBTQDisplacementSensor::ZEBTQDisplacementSensor() = default;
// Passes only the base part on; m_displacement and m_body are not taken from other here.
ZEBTQDisplacementSensor::ZEBTQDisplacementSensor(const ZEBTQDisplacementSensor& other,
                                                 QELDynamicObject::CopyMode mode)
    : ZEBTQSensor(other, mode) {}
ZEBTQDisplacementSensor::~ZEBTQDisplacementSensor() = default;

void ZEBTQDisplacementSensor::SetDisplacement(const ZEBMathTransformation& displacement) {
    m_displacement = displacement;
}
void ZEBTQDisplacementSensor::GetDisplacement(ZEBMathTransformation& displacement) const {
    displacement = m_displacement;
}

HRESULT ZEBTQDisplacementSensor::GetBody(QELSharedHandle<ZEBTQBody>& body) const {
    return ZEBTQReadLink(m_body, body);
}

HRESULT ZEBTQDisplacementSensor::SetBody(const QELSharedHandle<ZEBTQBody>& body) {
    return ZEBTQSetLink(m_body, body);
}

HRESULT ZEBTQDisplacementSensor::RemoveBody(const QELSharedHandle<ZEBTQBody>& body) {
    return ZEBTQDropLink(m_body, body);
}

// Puts back a default-constructed transformation; the body link and the loader are not touched.
HRESULT ZEBTQDisplacementSensor::Reset() {
    m_displacement = ZEBMathTransformation();
    return S_OK;
}

HRESULT ZEBTQDisplacementSensor::Update() {
    // Tested before the loader lookup, so an inactive sensor succeeds even when it has no loader.
    if (!IsActive())
        return S_OK;
    ZEBITQDisplacementSensorLoader* loader = nullptr;
    // The null test covers a lookup that succeeds without giving a loader, which would otherwise
    // be dereferenced below.
    if (FAILED(ZEBTQGetTypedLoader(*this, loader)) || !loader) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    return loader->Update();
}

HRESULT ZEBTQDisplacementSensor::RemoveParent() {
    return ZEBTQAskPartnersToDrop(*this, ZEBTQKind<ZEBTQDisplacementSensor>::roles);
}

HRESULT ZEBTQDisplacementSensor::Serialize(ZEBTQSerializer* node) const {
    return ZEBTQWriteKind(*this, node);
}

HRESULT ZEBTQDisplacementSensor::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadKind(*this, node, map);
}

ZEBTQ_DEFINE_COPY(ZEBTQDisplacementSensor)
