// A point of a sketch.
#pragma once

#include "Mathematics/ZEBMathPoint2D.h"
#include "ZEBTQEntities/ZEBTQGeometry2D.h"

// Holds one ZEBMathPoint2D in the coordinates of its sketch, stored as the host gives it.
//
// Written as "Point2D": the planar base part, then "Coordinates" with "Ox", "Oy".
class ZEBTQ_API ZEBTQPoint2D : public ZEBTQGeometry2D {
    ZEBTQ_DECLARE_CLASS(ZEBTQPoint2D, ZEBTQGeometry2D)
    ZEBTQ_DECLARE_CREATABLE(ZEBTQPoint2D)
public:
    HRESULT Serialize(ZEBTQSerializer* node) const override;
    HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) override;

    // Stores a copy; S_OK.
    virtual HRESULT SetPoint(const ZEBMathPoint2D& point);
    // Gives a copy; S_OK.
    virtual HRESULT GetPoint(ZEBMathPoint2D& point) const;

protected:
    // (0, 0).
    ZEBTQPoint2D();
    // The copy holds defaults only: a new base part and (0, 0).
    ZEBTQPoint2D(const ZEBTQPoint2D& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQPoint2D() override;

private:
    ZEBMathPoint2D m_point;
};
