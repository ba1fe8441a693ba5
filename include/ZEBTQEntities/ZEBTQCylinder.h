// A cylinder in space.
#pragma once

#include "Mathematics/ZEBMathDirection.h"
#include "Mathematics/ZEBMathPoint.h"
#include "ZEBTQEntities/ZEBTQGeometry.h"

// An origin, an axis and a radius, stored as the host gives them (a zero or negative radius too);
// no surface is evaluated.
//
// Written as "Cylinder": the base part, then "Coordinates" with "Ox", "Oy", "Oz" (origin), "Dx", "Dy",
// "Dz" (axis), "radius". Read back, the axis is normalised (ZEBTQNormalizeDirection); a missing "radius"
// leaves its field as it was.
class ZEBTQ_API ZEBTQCylinder : public ZEBTQGeometry {
    ZEBTQ_DECLARE_CLASS(ZEBTQCylinder, ZEBTQGeometry)
    ZEBTQ_DECLARE_CREATABLE(ZEBTQCylinder)
public:
    HRESULT Serialize(ZEBTQSerializer* node) const override;
    HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) override;

    // Each setter stores a copy of its value, unchecked, and each getter gives a copy; all answer S_OK.
    virtual HRESULT SetOrigin(const ZEBMathPoint& origin);
    virtual HRESULT GetOrigin(ZEBMathPoint& origin) const;
    virtual HRESULT SetAxis(const ZEBMathDirection& axis);
    virtual HRESULT GetAxis(ZEBMathDirection& axis) const;
    virtual HRESULT SetRadius(double radius);
    virtual HRESULT GetRadius(double& radius) const;

protected:
    // Origin (0, 0, 0); axis (1, 0, 0); radius 0.
    ZEBTQCylinder();
    // The copy keeps only the radius: a new base part, and the default origin and axis.
    ZEBTQCylinder(const ZEBTQCylinder& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQCylinder() override;

private:
    ZEBMathPoint m_origin;
    ZEBMathDirection m_axis;
    double m_radius = 0.0;
};
