// The typed loader of an entity kind: the entity's loader cast to the kind's interface.
#pragma once

#include "Common/ZEBTQAssertionReporter.h"
#include "ZEBTQEntities/ZEBTQEntity.h"

// Sets `loader` to null; a failed fetch of the entity's loader is reported and gives E_FAIL; no
// loader gives S_OK with null; otherwise the loader cast to L (null when the host's object does not
// implement L) and S_OK.
template <class L> HRESULT ZEBTQGetTypedLoader(const ZEBTQEntity& entity, L*& loader) {
    loader = nullptr;
    ZEBITQEntityLoader* entityLoader = nullptr;
    if (FAILED(entity.ZEBTQEntity::GetLoader(entityLoader))) {
        ZEBTQ_REPORT();
        return E_FAIL;
    }
    loader = dynamic_cast<L*>(entityLoader);
    return S_OK;
}
