// The host's solver-side object attached to an entity.
#pragma once

#include "System/ZEBStatus.h"
#include "ZEBTQEntities/ZEBTQExport.h"

// Implemented by the host. Every kind's loader interface derives from this one (virtually where a
// loader offers several interfaces). The entity that holds a loader owns it and deletes it when the
// entity is destroyed.
class ZEBTQ_API ZEBITQEntityLoader {
public:
    virtual ~ZEBITQEntityLoader() = default;
    // The entity became active or inactive; the status becomes the entity's result.
    virtual HRESULT Activate() = 0;
    virtual HRESULT Deactivate() = 0;
};
