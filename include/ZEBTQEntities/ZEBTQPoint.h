// A point in space.
#pragma once

#include "Mathematics/ZEBMathPoint.h"
#include "ZEBTQEntities/ZEBTQGeometry.h"

// Holds one ZEBMathPoint, stored as the host gives it; the joint frame computation takes frame
// origins from it. Moving the carrying body does not move it.
//
// Written as "Point": the base part, then "Coordinates" with "Ox", "Oy", "Oz".
class ZEBTQ_API ZEBTQPoint : public ZEBTQGeometry {
    ZEBTQ_DECLARE_CLASS(ZEBTQPoint, ZEBTQGeometry)
    ZEBTQ_DECLARE_CREATABLE(ZEBTQPoint)
public:
    HRESULT Serialize(ZEBTQSerializer* node) const override;
    HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) override;

    // Stores a copy; S_OK.
    virtual HRESULT SetPoint(const ZEBMathPoint& point);
    // Gives a copy; S_OK.
    virtual HRESULT GetPoint(ZEBMathPoint& point) const;

protected:
    // (0, 0, 0).
    ZEBTQPoint();
    // The copy holds defaults only: a new base part and (0, 0, 0).
    ZEBTQPoint(const ZEBTQPoint& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQPoint() override;

private:
    ZEBMathPoint m_point;
};
