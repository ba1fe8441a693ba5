// A curve of a sketch made of modeller curve segments.
#pragma once

#include "ZEBTQEntities/ZEBTQCurveSegments.h"
#include "ZEBTQEntities/ZEBTQGeometry2D.h"

// Holds segments as the 3D curve does (a reference on each curve object), but its limits blocks
// (ZEBCrvLimits made with new) are always freed with it, each distinct block once.
//
// Written as "Curve2D" with the planar base part only: the segments are neither written nor read,
// so a planar curve comes back from a file without them. A copy has no segments either.
class ZEBTQ_API ZEBTQCurve2D : public ZEBTQGeometry2D {
    ZEBTQ_DECLARE_CLASS(ZEBTQCurve2D, ZEBTQGeometry2D)
    ZEBTQ_DECLARE_CREATABLE(ZEBTQCurve2D)
public:
    HRESULT Serialize(ZEBTQSerializer* node) const override;
    HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) override;

    // As ZEBTQCurve's.
    virtual HRESULT AddCurve(ZEBBaseUnknown* curve, ZEBTQCurveOrientation::Enum orientation, void* limits);
    virtual HRESULT GetCurve(int index, ZEBBaseUnknown*& curve, ZEBTQCurveOrientation::Enum& orientation,
                             void*& limits) const;
    virtual int GetCurveCount() const;

protected:
    ZEBTQCurve2D();
    ZEBTQCurve2D(const ZEBTQCurve2D& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQCurve2D() override;

private:
    ZEBTQCurveSegments m_segments;
};
