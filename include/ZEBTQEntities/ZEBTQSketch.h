// A sketch: a plane of the model that planar bodies and planar geometries lie on.
#pragma once

#include "Mathematics/ZEBMathPlane.h"
#include "ZEBTQEntities/ZEBTQGeometry.h"

// Holds one ZEBMathPlane, stored as the host gives it. A sketch keeps no list of the planar
// geometries or bodies that refer to it: they are never told of it, and destroying a sketch leaves
// their handles on it.
//
// Written and read as a plane, under "Sketch": the base part, then "Coordinates" with "Ox", "Oy",
// "Oz" and "Nx", "Ny", "Nz". Read back, the plane is rebuilt from the origin and the normal, so its
// in-plane directions are those the mathematics library chooses for that normal.
class ZEBTQ_API ZEBTQSketch : public ZEBTQGeometry {
    ZEBTQ_DECLARE_CLASS(ZEBTQSketch, ZEBTQGeometry)
    ZEBTQ_DECLARE_CREATABLE(ZEBTQSketch)
public:
    HRESULT Serialize(ZEBTQSerializer* node) const override;
    HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) override;

    // Stores a copy; S_OK.
    virtual HRESULT SetPlane(const ZEBMathPlane& plane);
    // Gives a copy; S_OK.
    virtual HRESULT GetPlane(ZEBMathPlane& plane) const;

protected:
    // The default plane of the mathematics library.
    ZEBTQSketch();
    // The copy holds defaults only: a new base part and the default plane.
    ZEBTQSketch(const ZEBTQSketch& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQSketch() override;

private:
    ZEBMathPlane m_plane;
};
