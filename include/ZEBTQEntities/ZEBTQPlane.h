// A plane in space.
#pragma once

#include "Mathematics/ZEBMathPlane.h"
#include "ZEBTQEntities/ZEBTQGeometry.h"

// Holds one ZEBMathPlane, stored as the host gives it.
//
// Written as "Plane": the base part, then "Coordinates" with "Ox", "Oy", "Oz" and "Nx", "Ny", "Nz"
// (ZEBMathPlane::GetOrigin and GetNormal). Read back, the stored plane is replaced by the
// ZEBMathPlane built from the origin and the normal read, so its in-plane directions are those the
// mathematics library chooses for that normal.
class ZEBTQ_API ZEBTQPlane : public ZEBTQGeometry {
    ZEBTQ_DECLARE_CLASS(ZEBTQPlane, ZEBTQGeometry)
    ZEBTQ_DECLARE_CREATABLE(ZEBTQPlane)
public:
    HRESULT Serialize(ZEBTQSerializer* node) const override;
    HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) override;

    // Stores a copy; S_OK.
    virtual HRESULT SetPlane(const ZEBMathPlane& plane);
    // Gives a copy; S_OK.
    virtual HRESULT GetPlane(ZEBMathPlane& plane) const;

protected:
    // The default plane of the mathematics library.
    ZEBTQPlane();
    // The copy holds defaults only: a new base part and the default plane.
    ZEBTQPlane(const ZEBTQPlane& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQPlane() override;

private:
    ZEBMathPlane m_plane;
};
