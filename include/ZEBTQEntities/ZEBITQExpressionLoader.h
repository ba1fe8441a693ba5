// The host's side of an expression.
#pragma once

#include "ZEBTQEntities/ZEBITQValueLoader.h"
#include "ZEBTQEntities/ZEBTQExport.h"

// Implemented by the host; the library only casts an entity's loader to it.
class ZEBTQ_API ZEBITQExpressionLoader : public virtual ZEBITQValueLoader {};
