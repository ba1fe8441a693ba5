// An axis system: a frame in space.
#pragma once

#include "Mathematics/ZEBMathAxis.h"
#include "ZEBTQEntities/ZEBTQGeometry.h"

// Holds one ZEBMathAxis (an origin and a first, second and third direction), the frame that the
// joint frame computation takes from it. The axis is stored as the host gives it: nothing is
// normalised or checked, and moving the carrying body does not move it. The world keeps one of its
// own, "GlobalAxisSystem", on its global body.
//
// Written as "AxisSystem": the base part, then "Coordinates" with "Ox", "Oy", "Oz" (the origin)
// and "D1x" .. "D3z" (the three directions, as the axis holds them). Read back, the origin goes to
// ZEBMathAxis::SetOrigin and the three directions, as read, to ZEBMathAxis::SetDirections.
class ZEBTQ_API ZEBTQAxisSystem : public ZEBTQGeometry {
    ZEBTQ_DECLARE_CLASS(ZEBTQAxisSystem, ZEBTQGeometry)
    ZEBTQ_DECLARE_CREATABLE(ZEBTQAxisSystem)
public:
    HRESULT Serialize(ZEBTQSerializer* node) const override;
    HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) override;

    // Stores a copy; S_OK.
    virtual HRESULT SetAxisSystem(const ZEBMathAxis& axis);
    // Gives a copy; S_OK.
    virtual HRESULT GetAxisSystem(ZEBMathAxis& axis) const;

protected:
    // The default axis of the mathematics library.
    ZEBTQAxisSystem();
    // The copy holds defaults only: a new base part and the default axis.
    ZEBTQAxisSystem(const ZEBTQAxisSystem& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQAxisSystem() override;

private:
    ZEBMathAxis m_axis;
};
