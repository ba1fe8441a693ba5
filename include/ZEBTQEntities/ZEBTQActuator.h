// The base of every actuator kind.
#pragma once

#include "ZEBTQEntities/ZEBTQEntity.h"

// Actuators keep their references in place when they are destroyed: their partners never hear of
// them.
class ZEBTQ_API ZEBTQActuator : public ZEBTQEntity {
    ZEBTQ_DECLARE_CLASS(ZEBTQActuator, ZEBTQEntity)
protected:
    ZEBTQActuator();
    ZEBTQActuator(const ZEBTQActuator& other, QELDynamicObject::CopyMode mode);
    ~ZEBTQActuator() override;
};
