// The description of the attribute part, shared by the attribute, parameter and state units.
#pragma once

#include "Common/ZEBTQLinkRoles.h"
#include "ZEBTQEntities/ZEBTQAttribute.h"
#include "ZEBTQEntities/ZEBTQParameter.h"
#include "ZEBTQEntities/ZEBTQState.h"
#include "ZEBTQEntities/ZEBTQValue.h"

// The entity part, then "Values". Values and children are held: a forest refuses cycles, and a value
// never lists an attribute that holds it.
template <> struct ZEBTQKind<ZEBTQAttribute> {
    using Base = ZEBTQEntity;
    using Form = ZEBTQElementForm;

    static constexpr auto values =
        ZEBTQListRole(&ZEBTQAttribute::m_values, {"values", nullptr, u"Values", u"Value"},
                      &ZEBTQAttribute::AddValue, nullptr, ZEBTQUnlink::No, ZEBTQHold::Holds);
    static constexpr auto rows = std::tuple{values};
    static constexpr auto roles = std::tuple{values};

    // The children lists, for the parameters' and the states' descriptions.
    static constexpr ZEBTQLinkList<ZEBTQParameter> ZEBTQParameter::*childParameters =
        &ZEBTQAttribute::m_childParameters;
    static constexpr ZEBTQLinkList<ZEBTQState> ZEBTQState::*childStates = &ZEBTQAttribute::m_childStates;
};
