// A cone in space.
#pragma once

#include "Mathematics/ZEBMathDirection.h"
#include "Mathematics/ZEBMathPoint.h"
#include "ZEBTQEntities/ZEBTQGeometry.h"

// An origin, an axis and an angle, stored as the host gives them: the angle is a plain double, in
// no unit and no range, and no surface is evaluated.
//
// Written as "Cone": the base part, then "Coordinates" with "Ox", "Oy", "Oz" (origin), "Dx", "Dy", "Dz"
// (axis), "angle". Read back, the axis is normalised (ZEBTQNormalizeDirection); a missing "angle" leaves
// its field as it was.
class ZEBTQ_API ZEBTQCone : public ZEBTQGeometry {
    ZEBTQ_DECLARE_CLASS(ZEBTQCone, ZEBTQGeometry)
    ZEBTQ_DECLARE_CREATABLE(ZEBTQCone)
public:
    HRESULT Serialize(ZEBTQSerializer* node) const override;
    HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) override;

    // Each setter stores a copy of its value, unchecked, and each getter gives a copy; all answer S_OK.
    virtual HRESULT SetOrigin(const ZEBMathPoint& origin);
    virtual HRESULT GetOrigin(ZEBMathPoint& origin) const;
    virtual HRESULT SetAxis(const ZEBMathDirection& axis);
    virtual HRESULT GetAxis(ZEBMathDirection& axis) const;
    virtual HRESULT SetAngle(double angle);
    virtual HRESULT GetAngle(double& angle) const;

protected:
    // Origin (0, 0, 0); axis (1, 0, 0); angle 0.
    ZEBTQCone();
    // The copy keeps only the angle: a new base part, and the default origin and axis.
    ZEBTQCone(const ZEBTQCone& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQCone() override;

private:
    ZEBMathPoint m_origin;
    ZEBMathDirection m_axis;
    double m_angle = 0.0;
};
