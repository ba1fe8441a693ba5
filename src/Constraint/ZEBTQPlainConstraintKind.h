// The description shared by the constraint kinds that add nothing to the constraint part.
#pragma once

#include "Common/ZEBTQDescription.h"
#include "ZEBTQEntities/ZEBTQConstraint.h"

#include <tuple>

// The kind's element holds the constraint part only; each kind names its element:
//   template <> struct ZEBTQKind<ZEBTQ0DoF> : ZEBTQPlainConstraintKind {
//       static constexpr const char16_t* element = u"ZeroDoF";
//   };
struct ZEBTQPlainConstraintKind {
    using Base = ZEBTQConstraint;
    using Form = ZEBTQElementForm;
    static constexpr std::tuple<> rows{};
};
