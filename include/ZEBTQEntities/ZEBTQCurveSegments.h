// The segments of a modeller curve, shared by the spatial and the planar curve.
#pragma once

#include "System/ZEBBaseUnknown.h"
#include "System/ZEBStatus.h"
#include "ZEBTQEntities/ZEBTQEnumerations.h"

#include <vector>

// For each segment, in the order of addition: a modeller curve object (on which one reference is
// held), an orientation and a limits block (a ZEBCrvLimits made with new). A block is freed by
// Release, once however many segments share it: those that the curve made itself always, the
// others when the holder says so.
class ZEBTQCurveSegments {
public:
    ZEBTQCurveSegments() = default;
    ZEBTQCurveSegments(const ZEBTQCurveSegments&) = delete;
    ZEBTQCurveSegments& operator=(const ZEBTQCurveSegments&) = delete;
    // Releases what Release has not (the host's blocks are kept).
    ~ZEBTQCurveSegments() { Release(false); }

    // Null curve or null limits: reported, E_FAIL, nothing added. Otherwise the curve gets a
    // reference and the segment is appended; `owned` marks a block the curve made.
    HRESULT Add(ZEBBaseUnknown* curve, ZEBTQCurveOrientation::Enum orientation, void* limits, bool owned);
    // The segment at `index`, bounded by `count` (the holder's virtual count) and by the segments
    // held. Out of range: null curve and limits, the orientation untouched, E_FAIL.
    HRESULT Get(int index, int count, ZEBBaseUnknown*& curve, ZEBTQCurveOrientation::Enum& orientation,
                void*& limits) const;
    int Count() const { return static_cast<int>(m_curves.size()); }
    // Marks the block of the last segment as made by the curve.
    void OwnLast() { m_owned.back() = true; }

    // Releases every curve object once per segment and frees each distinct block once: the owned
    // ones, and the host's too when `hostBlocks`. Leaves no segment.
    void Release(bool hostBlocks);
    // The segments of `source` in place of none: each curve object gets a reference, each segment
    // a limits block of its own, a copy of the source's.
    void CopyFrom(const ZEBTQCurveSegments& source);

private:
    std::vector<ZEBBaseUnknown*> m_curves;
    std::vector<ZEBTQCurveOrientation::Enum> m_orientations;
    std::vector<void*> m_limits;
    std::vector<bool> m_owned;
};
