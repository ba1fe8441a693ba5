// The host's side of a planar geometry.
#pragma once

#include "ZEBTQEntities/ZEBTQExport.h"
#include "ZEBTQEntities/ZEBTQGeometry.h"

// Implemented by the host; the library only casts an entity's loader to it. A planar geometry is a
// geometry, so its loader answers the geometry's cast as well.
class ZEBTQ_API ZEBITQGeometry2DLoader : public virtual ZEBITQGeometryLoader {};
