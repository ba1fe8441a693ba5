// The host's side of a constant.
#pragma once

#include "ZEBTQEntities/ZEBITQValueLoader.h"
#include "ZEBTQEntities/ZEBTQExport.h"

// Implemented by the host; the library only casts an entity's loader to it.
class ZEBTQ_API ZEBITQConstantLoader : public virtual ZEBITQValueLoader {};
