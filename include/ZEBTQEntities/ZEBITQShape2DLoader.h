// The host's side of a planar shape.
#pragma once

#include "ZEBTQEntities/ZEBTQExport.h"
#include "ZEBTQEntities/ZEBTQShape.h"

// Implemented by the host; the library only casts an entity's loader to it. A planar shape is a
// shape, so its loader answers the shape's cast as well.
class ZEBTQ_API ZEBITQShape2DLoader : public virtual ZEBITQShapeLoader {};
