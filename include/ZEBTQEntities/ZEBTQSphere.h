// A sphere in space.
#pragma once

#include "Mathematics/ZEBMathPoint.h"
#include "ZEBTQEntities/ZEBTQGeometry.h"

// A centre and a radius, stored as the host gives them (a zero or negative radius too).
//
// Written as "Sphere": the base part, then "Coordinates" with "Cx", "Cy", "Cz" (centre), "radius". Read
// back, a missing "radius" leaves its field as it was.
class ZEBTQ_API ZEBTQSphere : public ZEBTQGeometry {
    ZEBTQ_DECLARE_CLASS(ZEBTQSphere, ZEBTQGeometry)
    ZEBTQ_DECLARE_CREATABLE(ZEBTQSphere)
public:
    HRESULT Serialize(ZEBTQSerializer* node) const override;
    HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) override;

    // Each setter stores a copy of its value, unchecked, and each getter gives a copy; all answer S_OK.
    virtual HRESULT SetCenter(const ZEBMathPoint& center);
    virtual HRESULT GetCenter(ZEBMathPoint& center) const;
    virtual HRESULT SetRadius(double radius);
    virtual HRESULT GetRadius(double& radius) const;

protected:
    // Centre (0, 0, 0); radius 0.
    ZEBTQSphere();
    // The copy keeps only the radius: a new base part, and the default centre.
    ZEBTQSphere(const ZEBTQSphere& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQSphere() override;

private:
    ZEBMathPoint m_center;
    double m_radius = 0.0;
};
