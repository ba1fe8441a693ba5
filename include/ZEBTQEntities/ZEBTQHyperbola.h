// A hyperbola in space.
#pragma once

#include "Mathematics/ZEBMathDirection.h"
#include "Mathematics/ZEBMathPoint.h"
#include "ZEBTQEntities/ZEBTQGeometry.h"

// A centre, a major direction, a normal, a major and a minor radius, stored as the host gives them:
// nothing keeps the directions perpendicular or relates the two radii.
//
// Written as "Hyperbola": the base part, then "Coordinates" with "Cx", "Cy", "Cz" (centre), "Dx", "Dy",
// "Dz" (major direction), "Nx", "Ny", "Nz" (normal), "major_radius", "minor_radius". Read back, the major
// direction and normal are normalised (ZEBTQNormalizeDirection); a missing "major_radius" or
// "minor_radius" leaves its field as it was.
class ZEBTQ_API ZEBTQHyperbola : public ZEBTQGeometry {
    ZEBTQ_DECLARE_CLASS(ZEBTQHyperbola, ZEBTQGeometry)
    ZEBTQ_DECLARE_CREATABLE(ZEBTQHyperbola)
public:
    HRESULT Serialize(ZEBTQSerializer* node) const override;
    HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) override;

    // Each setter stores a copy of its value, unchecked, and each getter gives a copy; all answer S_OK.
    virtual HRESULT SetCenter(const ZEBMathPoint& center);
    virtual HRESULT GetCenter(ZEBMathPoint& center) const;
    virtual HRESULT SetMajorDirection(const ZEBMathDirection& direction);
    virtual HRESULT GetMajorDirection(ZEBMathDirection& direction) const;
    virtual HRESULT SetNormal(const ZEBMathDirection& normal);
    virtual HRESULT GetNormal(ZEBMathDirection& normal) const;
    virtual HRESULT SetMajorRadius(double radius);
    virtual HRESULT GetMajorRadius(double& radius) const;
    virtual HRESULT SetMinorRadius(double radius);
    virtual HRESULT GetMinorRadius(double& radius) const;

protected:
    // Centre (0, 0, 0); major direction and normal (1, 0, 0); major radius and minor radius 0.
    ZEBTQHyperbola();
    // The copy keeps only the major radius and minor radius: a new base part, and the default centre, major
    // direction and normal.
    ZEBTQHyperbola(const ZEBTQHyperbola& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQHyperbola() override;

private:
    ZEBMathPoint m_center;
    ZEBMathDirection m_majorDirection;
    ZEBMathDirection m_normal;
    double m_majorRadius = 0.0;
    double m_minorRadius = 0.0;
};
