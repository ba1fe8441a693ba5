// The host's solver side of a constraint.
#pragma once

#include "ZEBTQEntities/ZEBITQEntityLoader.h"
#include "ZEBTQEntities/ZEBTQExport.h"

// Implemented by the host: the solver side of a constraint.
class ZEBTQ_API ZEBITQConstraintLoader : public virtual ZEBITQEntityLoader {};
