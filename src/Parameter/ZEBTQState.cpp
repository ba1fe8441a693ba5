#include "ZEBTQEntities/ZEBTQState.h"

ZEBTQ_DEFINE_CLASS(ZEBTQState, ZEBTQAttribute, "6B1D2C3E-4F50-4A61-8B72-9C83D4E5F603", ZEBTQ_ORPHAN_HANDOVER)
ZEBTQ_DEFINE_CREATABLE(ZEBTQState)

ZEBTQState::ZEBTQState() = default;
ZEBTQState::ZEBTQState(const ZEBTQState& other, QELDynamicObject::CopyMode mode)
    : ZEBTQAttribute(other, mode) {}
ZEBTQState::~ZEBTQState() = default;
