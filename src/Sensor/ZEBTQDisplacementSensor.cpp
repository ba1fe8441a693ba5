#include "ZEBTQEntities/ZEBTQDisplacementSensor.h"

#include "Common/ZEBTQAssertionReporter.h"
#include "Common/ZEBTQLinks.h"
#include "Common/ZEBTQLoaders.h"
#include "Common/ZEBTQReferences.h"
#include "Common/ZEBTQTransformElements.h"
#include "ZEBTQEntities/ZEBTQBody.h"

ZEBTQ_DEFINE_CLASS(ZEBTQDisplacementSensor, ZEBTQSensor, "C1FACC58-6FB0-4d0f-AEA9-04CCBF7EE9C5",
                   ZEBTQ_ORPHAN_REMOVE_PARENT)
ZEBTQ_DEFINE_CREATABLE(ZEBTQDisplacementSensor)

ZEBTQDisplacementSensor::ZEBTQDisplacementSensor() = default;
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
    body = m_body;
    return m_body ? S_OK : E_FAIL;
}

HRESULT ZEBTQDisplacementSensor::SetBody(const QELSharedHandle<ZEBTQBody>& body) {
    if (!body) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    m_body = body;
    return S_OK;
}

HRESULT ZEBTQDisplacementSensor::RemoveBody(const QELSharedHandle<ZEBTQBody>& body) {
    return ZEBTQDropLink(m_body, body);
}

HRESULT ZEBTQDisplacementSensor::Reset() {
    m_displacement = ZEBMathTransformation();
    return S_OK;
}

HRESULT ZEBTQDisplacementSensor::Update() {
    if (!IsActive())
        return S_OK;
    ZEBITQDisplacementSensorLoader* loader = nullptr;
    if (FAILED(ZEBTQGetTypedLoader(*this, loader)) || !loader) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    return loader->Update();
}

HRESULT ZEBTQDisplacementSensor::RemoveParent() {
    if (!m_body)
        return S_OK;
    const QELSharedHandle<ZEBTQBody> body = std::exchange(m_body, nullptr);
    return body->RemoveDisplacementSensor(QELSharedHandle<ZEBTQDisplacementSensor>(this));
}

HRESULT ZEBTQDisplacementSensor::Serialize(ZEBTQSerializer* node) const {
    ZEBTQSerializer* element = nullptr;
    if (!node || FAILED(node->AddElement(u"DisplacementSensor", element)) ||
        FAILED(ZEBTQSensor::Serialize(element))) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    QELSharedHandle<ZEBTQBody> body;
    if (SUCCEEDED(GetBody(body)))
        ZEBTQWriteReference(element, u"Body", *body);
    ZEBTQSerializer* displacement = nullptr;
    if (FAILED(element->AddElement(u"Displacement", displacement))) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    ZEBMathTransformation transformation;
    GetDisplacement(transformation);
    ZEBTQWriteTransformation(displacement, transformation);
    return S_OK;
}

HRESULT ZEBTQDisplacementSensor::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    ZEBTQDeserializer* element = nullptr;
    if (node)
        node->GetElement(u"DisplacementSensor", element);
    if (!element || FAILED(ZEBTQSensor::Deserialize(element, map))) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    if (const QELSharedHandle<ZEBTQBody> body{ZEBTQReadReference(element, u"Body", map)};
        body && FAILED(SetBody(body)))
        ZEBTQ_REPORT();
    ZEBTQDeserializer* displacement = nullptr;
    element->GetElement(u"Displacement", displacement);
    if (!displacement) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    SetDisplacement(ZEBTQReadTransformation(displacement));
    return S_OK;
}
