// A 3D curve of modeller curve segments.
#pragma once

#include "ZEBTQEntities/ZEBTQCurveSegments.h"
#include "ZEBTQEntities/ZEBTQGeometry.h"

// Segments of modeller curves, each with an orientation and its parameter limits. The curve holds
// a reference on each segment's curve object (which must be a modeller object, ZEBIPLXObject, to be
// written) and never evaluates it.
//
// Limits blocks are ZEBCrvLimits made with new. Those that the curve's own reading made belong to
// the curve and are freed with it; those that the host hands to AddCurve are freed with the curve
// only when DeleteCurveLimitsAtEnd(true) was called. Each distinct block is freed once, however many
// segments share it.
//
// Written as "Curve": the geometry part, then "CurveSegments" with one "CurveSegment" per segment
// ("curveOrientation", "curveLowLimit", "curveHighLimit" and a child "CurveStream": the segment's
// curve object as base64 text of an object stream, with "length", the stream's number of bytes).
// A curve without segments writes its element with the geometry part only and answers E_FAIL; a
// "Curve" without "CurveSegments" does not read. What fails inside a segment is reported and the
// segment skipped: a curve object that is no modeller object (writing), a stream that does not load
// or whose first object is no curve (reading).
//
// A copy holds the source's segments: a reference on each curve object and limits of its own.
class ZEBTQ_API ZEBTQCurve : public ZEBTQGeometry {
    ZEBTQ_DECLARE_CLASS(ZEBTQCurve, ZEBTQGeometry)
    ZEBTQ_DECLARE_CREATABLE(ZEBTQCurve)
public:
    HRESULT Serialize(ZEBTQSerializer* node) const override;
    HRESULT Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) override;

    // Null curve or limits: reported, E_FAIL, nothing added. Otherwise appended (the same curve may
    // serve several segments), a reference added to the curve; S_OK.
    virtual HRESULT AddCurve(ZEBBaseUnknown* curve, ZEBTQCurveOrientation::Enum orientation, void* limits);
    // The segment's values (the curve without a new reference); out of range: null curve and limits,
    // the orientation untouched, E_FAIL.
    virtual HRESULT GetCurve(int index, ZEBBaseUnknown*& curve, ZEBTQCurveOrientation::Enum& orientation,
                             void*& limits) const;
    virtual int GetCurveCount() const;
    // Whether destruction also frees the limits blocks that the host handed over.
    virtual HRESULT DeleteCurveLimitsAtEnd(bool deleteLimits);

protected:
    ZEBTQCurve();
    // No segments; the copy step adds them.
    ZEBTQCurve(const ZEBTQCurve& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQCurve() override;

private:
    ZEBTQCurveSegments m_segments;
    bool m_deleteLimitsAtEnd = false;
};
