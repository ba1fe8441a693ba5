// A parabola in space.
#pragma once

#include "Mathematics/ZEBMathDirection.h"
#include "Mathematics/ZEBMathPoint.h"
#include "ZEBTQEntities/ZEBTQGeometry.h"

// A centre, a major direction, a normal and a curvature, stored as the host gives them: nothing
// keeps the two directions perpendicular, and nothing is evaluated.
//
// Written as "Parabola": the base part, then "Coordinates" with "Cx", "Cy", "Cz" (centre), "Dx", "Dy",
// "Dz" (major direction), "Nx", "Ny", "Nz" (normal), "curvature". Read back, the major direction and
// normal are normalised (ZEBTQNormalizeDirection); a missing "curvature" leaves its field as it was.
class ZEBTQ_API ZEBTQParabola : public ZEBTQGeometry {
    ZEBTQ_DECLARE_CLASS(ZEBTQParabola, ZEBTQGeometry)
    ZEBTQ_DECLARE_CREATABLE(ZEBTQParabola)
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
    virtual HRESULT SetCurvature(double curvature);
    virtual HRESULT GetCurvature(double& curvature) const;

protected:
    // Centre (0, 0, 0); major direction and normal (1, 0, 0); curvature 0.
    ZEBTQParabola();
    // The copy keeps only the curvature: a new base part, and the default centre, major direction and normal.
    ZEBTQParabola(const ZEBTQParabola& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQParabola() override;

private:
    ZEBMathPoint m_center;
    ZEBMathDirection m_majorDirection;
    ZEBMathDirection m_normal;
    double m_curvature = 0.0;
};
