// A sensor that accumulates the motion of one planar body as a planar rigid transformation.
#pragma once

#include "Mathematics/ZEBMathTransformation2D.h"
#include "ZEBTQEntities/ZEBITQDisplacementSensor2DLoader.h"
#include "ZEBTQEntities/ZEBTQSensor.h"

class ZEBTQBody2D;

// The planar twin of ZEBTQDisplacementSensor: each planar UpdatePosition of the body composes its
// motion into the displacement (the motion on the left). The link with the planar body is two-sided,
// each side set separately (SetBody here, the planar body's SetDisplacementSensor there); orphaning
// asks the body to drop the sensor.
class ZEBTQ_API ZEBTQDisplacementSensor2D : public ZEBTQSensor {
    ZEBTQ_DECLARE_CLASS(ZEBTQDisplacementSensor2D, ZEBTQSensor)
    ZEBTQ_DECLARE_CREATABLE(ZEBTQDisplacementSensor2D)
public:
    // The element "DisplacementSensor2D" with "Body2D" and "Displacement2D".
    HRESULT Serialize(ZEBTQSerializer* node) const override;
    HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) override;
    // Inactive: S_OK. Otherwise the loader's status; no usable loader: reported, E_FAIL.
    HRESULT Update() override;
    // The displacement becomes the identity.
    HRESULT Reset() override;

    virtual void SetDisplacement(const ZEBMathTransformation2D& displacement);
    virtual void GetDisplacement(ZEBMathTransformation2D& displacement) const;
    // E_FAIL and null without a body.
    virtual HRESULT GetBody(QELSharedHandle<ZEBTQBody2D>& body) const;
    // Null: reported, E_FAIL. The body is not told.
    virtual HRESULT SetBody(const QELSharedHandle<ZEBTQBody2D>& body);

    // Null: reported, E_FAIL. Not the sensed body: S_FALSE. Otherwise the body is cleared.
    HRESULT RemoveBody(const QELSharedHandle<ZEBTQBody2D>& body);

protected:
    ZEBTQDisplacementSensor2D();
    ZEBTQDisplacementSensor2D(const ZEBTQDisplacementSensor2D& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQDisplacementSensor2D() override;

    HRESULT RemoveParent() override;

private:
    QELSharedHandle<ZEBTQBody2D> m_body;
    ZEBMathTransformation2D m_displacement;
};
