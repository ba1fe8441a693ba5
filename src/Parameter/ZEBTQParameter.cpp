#include "ZEBTQEntities/ZEBTQParameter.h"

ZEBTQ_DEFINE_CLASS(ZEBTQParameter, ZEBTQAttribute, "6B1D2C3E-4F50-4A61-8B72-9C83D4E5F602",
                   ZEBTQ_ORPHAN_HANDOVER)
ZEBTQ_DEFINE_CREATABLE(ZEBTQParameter)

ZEBTQParameter::ZEBTQParameter() = default;
ZEBTQParameter::ZEBTQParameter(const ZEBTQParameter& other, QELDynamicObject::CopyMode mode)
    : ZEBTQAttribute(other, mode) {}
ZEBTQParameter::~ZEBTQParameter() = default;
