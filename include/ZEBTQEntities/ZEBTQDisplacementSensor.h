// A sensor that accumulates the motion of one body as a rigid transformation.
#pragma once

#include "Mathematics/ZEBMathTransformation.h"
#include "ZEBTQEntities/ZEBITQDisplacementSensorLoader.h"
#include "ZEBTQEntities/ZEBTQSensor.h"

class ZEBTQBody;

// The body drives the sensor: each UpdatePosition of the body composes its motion into the
// displacement (the motion on the left). The link with the body is two-sided, each side set
// separately (SetBody here, ZEBTQBody::SetDisplacementSensor there); orphaning asks the body to
// drop the sensor.
class ZEBTQ_API ZEBTQDisplacementSensor : public ZEBTQSensor {
    ZEBTQ_DECLARE_CLASS(ZEBTQDisplacementSensor, ZEBTQSensor)
    ZEBTQ_DECLARE_CREATABLE(ZEBTQDisplacementSensor)
public:
    // The element "DisplacementSensor" with "Body" and "Displacement".
    HRESULT Serialize(ZEBTQSerializer* node) const override;
    HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) override;
    // Inactive: S_OK. Otherwise the loader's status; no usable loader: reported, E_FAIL.
    HRESULT Update() override;
    // The displacement becomes the identity.
    HRESULT Reset() override;

    virtual void SetDisplacement(const ZEBMathTransformation& displacement);
    virtual void GetDisplacement(ZEBMathTransformation& displacement) const;
    // E_FAIL and null without a body.
    virtual HRESULT GetBody(QELSharedHandle<ZEBTQBody>& body) const;
    // Null: reported, E_FAIL. The body is not told.
    virtual HRESULT SetBody(const QELSharedHandle<ZEBTQBody>& body);

    // Null: reported, E_FAIL. Not the sensed body: S_FALSE. Otherwise the body is cleared.
    HRESULT RemoveBody(const QELSharedHandle<ZEBTQBody>& body);

protected:
    ZEBTQDisplacementSensor();
    ZEBTQDisplacementSensor(const ZEBTQDisplacementSensor& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQDisplacementSensor() override;

    HRESULT RemoveParent() override;

private:
    QELSharedHandle<ZEBTQBody> m_body;
    ZEBMathTransformation m_displacement;
};
