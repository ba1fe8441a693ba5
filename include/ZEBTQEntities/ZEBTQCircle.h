// A circle in space.
#pragma once

#include "Mathematics/ZEBMathCircle.h"
#include "ZEBTQEntities/ZEBTQGeometry.h"

// Holds one ZEBMathCircle (a centre, a first and a second direction, a radius), stored as the host
// gives it.
//
// Written as "Circle": the base part, then "Coordinates" with "Cx", "Cy", "Cz" (the centre),
// "Dx", "Dy", "Dz" (u x v of the circle's first direction u and second direction v, as computed and
// not normalised) and "radius"; the two directions themselves are not written. Read back, the
// circle is rebuilt from the ZEBMathPlane through the centre with that normal: the centre, the
// plane's first and second directions and the radius read, a missing "radius" giving 0. So a circle
// keeps its centre, its radius and its plane, and its directions become those the mathematics
// library's plane chooses for that normal.
class ZEBTQ_API ZEBTQCircle : public ZEBTQGeometry {
    ZEBTQ_DECLARE_CLASS(ZEBTQCircle, ZEBTQGeometry)
    ZEBTQ_DECLARE_CREATABLE(ZEBTQCircle)
public:
    HRESULT Serialize(ZEBTQSerializer* node) const override;
    HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) override;

    // Stores a copy; S_OK.
    virtual HRESULT SetCircle(const ZEBMathCircle& circle);
    // Gives a copy; S_OK.
    virtual HRESULT GetCircle(ZEBMathCircle& circle) const;

protected:
    // The default circle of the mathematics library.
    ZEBTQCircle();
    // The copy holds defaults only: a new base part and the default circle.
    ZEBTQCircle(const ZEBTQCircle& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQCircle() override;

private:
    ZEBMathCircle m_circle;
};
