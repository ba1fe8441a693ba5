// The host's side of a shape.
#pragma once

#include "ZEBTQEntities/ZEBITQEntityLoader.h"
#include "ZEBTQEntities/ZEBTQExport.h"

// Implemented by the host; the library only casts an entity's loader to it.
class ZEBTQ_API ZEBITQShapeLoader : public virtual ZEBITQEntityLoader {};
