// The host's side of a value.
#pragma once

#include "ZEBTQEntities/ZEBITQEntityLoader.h"
#include "ZEBTQEntities/ZEBTQExport.h"

// Implemented by the host; the library only casts an entity's loader to it.
class ZEBTQ_API ZEBITQValueLoader : public virtual ZEBITQEntityLoader {};
