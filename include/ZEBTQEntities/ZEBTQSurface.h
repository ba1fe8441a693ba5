// A surface of the geometric modeller.
#pragma once

#include "ZEBTQEntities/ZEBTQGeometry.h"

class ZEBBaseUnknown;

// Holds one modeller surface object, with one reference on it, and never evaluates it.
//
// Written as "Surface": the geometry part, then "SurfaceStream", the surface as base64 text of an
// object stream (an empty stream when there is no surface or it is no modeller object), with
// "length", the stream's number of bytes. Reading sets the loaded surface; a stream that does not
// decode or load is reported and leaves the surface as it was. A copy holds the same surface object,
// with a reference of its own.
class ZEBTQ_API ZEBTQSurface : public ZEBTQGeometry {
    ZEBTQ_DECLARE_CLASS(ZEBTQSurface, ZEBTQGeometry)
    ZEBTQ_DECLARE_CREATABLE(ZEBTQSurface)
public:
    HRESULT Serialize(ZEBTQSerializer* node) const override;
    HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) override;

    // A reference is added to the new surface before the held one is released, so that setting the
    // held one again keeps it; null lets go of the held one. S_OK.
    virtual HRESULT SetSurface(ZEBBaseUnknown* surface);
    // The held surface (possibly null), without a new reference; S_OK.
    virtual HRESULT GetSurface(ZEBBaseUnknown*& surface) const;

protected:
    ZEBTQSurface();
    // No surface; the copy step adds the source's.
    ZEBTQSurface(const ZEBTQSurface& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQSurface() override;

private:
    ZEBBaseUnknown* m_surface = nullptr;
};
