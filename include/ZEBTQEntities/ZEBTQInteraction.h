// The base of the collision rules, collision layers and inter-layers.
#pragma once

#include "ZEBTQEntities/ZEBTQEntity.h"

class ZEBTQ_API ZEBTQInteraction : public ZEBTQEntity {
    ZEBTQ_DECLARE_CLASS(ZEBTQInteraction, ZEBTQEntity)
protected:
    ZEBTQInteraction();
    ZEBTQInteraction(const ZEBTQInteraction& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQInteraction() override;
};
