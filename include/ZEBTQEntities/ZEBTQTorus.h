// A torus in space.
#pragma once

#include "Mathematics/ZEBMathDirection.h"
#include "Mathematics/ZEBMathPoint.h"
#include "ZEBTQEntities/ZEBTQGeometry.h"

// A centre, the normal of its mid-plane, a major and a minor radius, stored as the host gives them:
// nothing keeps the minor radius below the major one.
//
// Written as "Torus": the base part, then "Coordinates" with "Cx", "Cy", "Cz" (centre), "Nx", "Ny", "Nz"
// (normal), "major_radius", "minor_radius". Read back, the normal is normalised (ZEBTQNormalizeDirection);
// a missing "major_radius" or "minor_radius" leaves its field as it was.
class ZEBTQ_API ZEBTQTorus : public ZEBTQGeometry {
    ZEBTQ_DECLARE_CLASS(ZEBTQTorus, ZEBTQGeometry)
    ZEBTQ_DECLARE_CREATABLE(ZEBTQTorus)
public:
    HRESULT Serialize(ZEBTQSerializer* node) const override;
    HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) override;

    // Each setter stores a copy of its value, unchecked, and each getter gives a copy; all answer S_OK.
    virtual HRESULT SetCenter(const ZEBMathPoint& center);
    virtual HRESULT GetCenter(ZEBMathPoint& center) const;
    virtual HRESULT SetNormal(const ZEBMathDirection& normal);
    virtual HRESULT GetNormal(ZEBMathDirection& normal) const;
    virtual HRESULT SetMajorRadius(double radius);
    virtual HRESULT GetMajorRadius(double& radius) const;
    virtual HRESULT SetMinorRadius(double radius);
    virtual HRESULT GetMinorRadius(double& radius) const;

protected:
    // Centre (0, 0, 0); normal (1, 0, 0); major radius and minor radius 0.
    ZEBTQTorus();
    // The copy keeps only the major radius and minor radius: a new base part, and the default centre and
    // normal.
    ZEBTQTorus(const ZEBTQTorus& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQTorus() override;

private:
    ZEBMathPoint m_center;
    ZEBMathDirection m_normal;
    double m_majorRadius = 0.0;
    double m_minorRadius = 0.0;
};
