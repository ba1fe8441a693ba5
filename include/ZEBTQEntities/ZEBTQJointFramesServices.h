// The computation of a joint's frames.
#pragma once

#include "Mathematics/ZEBMathAxis.h"
#include "System/ZEBStatus.h"
#include "ZEBTQEntities/ZEBTQExport.h"

#include <cstdint>
#include <vector>

class ZEBTQJoint;

// What a frame computed for a joint's linked body is expressed in, on the way: the identity (the
// world's global body), world coordinates, or the coordinates of the body that carries it.
struct ZEBTQFrameKind {
    enum Enum : std::int32_t { Identity, World, Local };
};

// The frames of a joint, one per linked body: built from the bodies' placements and the axis-system
// and point geometries that the joint's constraints reach, for the joint types that it knows, and
// taken from the joint's loader for every other type.
class ZEBTQ_API ZEBTQJointFramesServices {
public:
    // Appends to `frames` (never cleared) the joint's frame on each linked body, in world coordinates
    // (`local` 0) or in the coordinates of each frame's own body. By the joint's type:
    //   0, 8, 32    the axis of the body's first axis-system geometry among the geometries of the
    //               joint's constraints (in their order), else the body's placement frame;
    //   17, 23      the placement frame moved to the body's first point geometry found the same way;
    //   19, 21      the placement frame;
    //   otherwise   the loader's frames (world data), converted when `local` is set; a joint without
    //               a loader, or a type that the joint does not give, appends nothing.
    // The world's global body has the identity frame in either mode. A loader that answers other
    // than S_OK but delivers frames is reported and nothing is appended. S_OK whenever `frames`
    // holds a frame at the end; otherwise S_FALSE (a null joint is reported), or the loader's status.
    static HRESULT ComputeFrames(const ZEBTQJoint* joint, std::vector<ZEBMathAxis>& frames,
                                 unsigned char local);
};
