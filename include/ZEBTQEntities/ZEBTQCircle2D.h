// A circle of a sketch.
#pragma once

#include "Mathematics/ZEBMathPoint2D.h"
#include "ZEBTQEntities/ZEBTQGeometry2D.h"

// Holds a centre and a radius in the coordinates of its sketch, stored as the host gives them (any
// radius, zero and negative ones included).
//
// Written as "Circle2D": the planar base part, then "Coordinates" with "Cx", "Cy", "radius". A
// missing "radius" leaves the radius as it was.
class ZEBTQ_API ZEBTQCircle2D : public ZEBTQGeometry2D {
    ZEBTQ_DECLARE_CLASS(ZEBTQCircle2D, ZEBTQGeometry2D)
    ZEBTQ_DECLARE_CREATABLE(ZEBTQCircle2D)
public:
    HRESULT Serialize(ZEBTQSerializer* node) const override;
    HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) override;

    // Each stores or gives a copy; S_OK.
    virtual HRESULT SetCenter(const ZEBMathPoint2D& center);
    virtual HRESULT GetCenter(ZEBMathPoint2D& center) const;
    virtual HRESULT SetRadius(double radius);
    virtual HRESULT GetRadius(double& radius) const;

protected:
    // Centre (0, 0), radius 0.
    ZEBTQCircle2D();
    // The copy has the source's centre and radius, and a new base part without links.
    ZEBTQCircle2D(const ZEBTQCircle2D& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQCircle2D() override;

private:
    ZEBMathPoint2D m_center;
    double m_radius = 0.0;
};
