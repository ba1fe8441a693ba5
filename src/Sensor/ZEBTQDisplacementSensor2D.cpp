/*
 * Holds a planar transformation as the sensor's displacement and a link to one 2D body. An active
 * sensor is refreshed through its own 2D loader type, whose result goes back to the caller
 * unchanged. Serialize and Deserialize read the same rows, so element names stay matched in both
 * directions, and RemoveParent walks the roles taken from the same table. Renaming an element
 * there changes what is written and what is accepted at once.
 */
#include "ZEBTQEntities/ZEBTQDisplacementSensor2D.h"

#include "Common/ZEBTQAssertionReporter.h"
#include "Common/ZEBTQLinkRoles.h"
#include "Common/ZEBTQLoaders.h"
#include "ZEBTQEntities/ZEBTQBody2D.h"

ZEBTQ_DEFINE_CLASS(ZEBTQDisplacementSensor2D, ZEBTQSensor, "2A3F1D87-50F3-41B0-9C2B-6671CDD9F4B5",
                   ZEBTQ_ORPHAN_REMOVE_PARENT)
ZEBTQ_DEFINE_CREATABLE(ZEBTQDisplacementSensor2D)

// "DisplacementSensor2D": the sensor part, "Body2D" and "Displacement2D" with "Translation2D" and
// "Rotation2D" (a missing or unwritable displacement fails the element). The body link is two-sided.
template <> struct ZEBTQKind<ZEBTQDisplacementSensor2D> {
    using Base = ZEBTQSensor;
    using Form = ZEBTQElementForm;
    using D = ZEBTQDisplacementSensor2D;
    static constexpr const char16_t* element = u"DisplacementSensor2D";

    // The partner's method is ZEBTQBody2D::RemoveDisplacementSensor, without the 2D suffix that
    // the role and element names carry.
    static constexpr auto body =
        ZEBTQSingleRole(&D::m_body, {"body", "displacementSensor2D", nullptr, u"Body2D"}, &D::SetBody,
                        &ZEBTQBody2D::RemoveDisplacementSensor, ZEBTQUnlink::Ask);
    // The body row stands before the displacement row. The transformation type is given
    // explicitly, and the extra last argument supplies the names of the nested 2D elements.
    static constexpr auto rows = std::tuple{
        body,
        ZEBTQTransformationRow<ZEBMathTransformation2D>(
            u"Displacement2D",
            ZEBTQAccess(
                [](const D& d) {
                    ZEBMathTransformation2D displacement;
                    d.GetDisplacement(displacement);
                    return displacement;
                },
                [](D& d, const ZEBMathTransformation2D& displacement) { d.SetDisplacement(displacement); }),
            ZEBTQReportAbort, ZEBTQDisplacement2DNames)};
    static constexpr auto roles = std::tuple{body};
};
ZEBTQ_REGISTER_ROLES(ZEBTQDisplacementSensor2D)

ZEBTQDisplacementSensor2D::ZEBTQDisplacementSensor2D() = default;
// The new sensor gets its displacement and body from their own initialisation, not from other;
// only the base constructor receives it.
ZEBTQDisplacementSensor2D::ZEBTQDisplacementSensor2D(const ZEBTQDisplacementSensor2D& other,
                                                     QELDynamicObject::CopyMode mode)
    : ZEBTQSensor(other, mode) {}
ZEBTQDisplacementSensor2D::~ZEBTQDisplacementSensor2D() = default;

void ZEBTQDisplacementSensor2D::SetDisplacement(const ZEBMathTransformation2D& displacement) {
    m_displacement = displacement;
}
void ZEBTQDisplacementSensor2D::GetDisplacement(ZEBMathTransformation2D& displacement) const {
    displacement = m_displacement;
}

HRESULT ZEBTQDisplacementSensor2D::GetBody(QELSharedHandle<ZEBTQBody2D>& body) const {
    return ZEBTQReadLink(m_body, body);
}

HRESULT ZEBTQDisplacementSensor2D::SetBody(const QELSharedHandle<ZEBTQBody2D>& body) {
    return ZEBTQSetLink(m_body, body);
}

HRESULT ZEBTQDisplacementSensor2D::RemoveBody(const QELSharedHandle<ZEBTQBody2D>& body) {
    return ZEBTQDropLink(m_body, body);
}

// Only the stored value goes back to its default; a linked body stays linked, and the result is
// S_OK in every case.
HRESULT ZEBTQDisplacementSensor2D::Reset() {
    m_displacement = ZEBMathTransformation2D();
    return S_OK;
}

HRESULT ZEBTQDisplacementSensor2D::Update() {
    if (!IsActive())
        return S_OK;
    // Starts as null so that the test below also catches a lookup that leaves it unset. Either
    // failure is reported and returned as E_FAIL, but only for an active sensor.
    ZEBITQDisplacementSensor2DLoader* loader = nullptr;
    if (FAILED(ZEBTQGetTypedLoader(*this, loader)) || !loader) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    return loader->Update();
}

// Only links listed in roles are handed over here; a link missing from that tuple would be passed
// by.
HRESULT ZEBTQDisplacementSensor2D::RemoveParent() {
    return ZEBTQAskPartnersToDrop(*this, ZEBTQKind<ZEBTQDisplacementSensor2D>::roles);
}

HRESULT ZEBTQDisplacementSensor2D::Serialize(ZEBTQSerializer* node) const {
    return ZEBTQWriteKind(*this, node);
}

HRESULT ZEBTQDisplacementSensor2D::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    return ZEBTQReadKind(*this, node, map);
}

ZEBTQ_DEFINE_COPY(ZEBTQDisplacementSensor2D)
