// Enumerations of the model. Each is a scope holding an `Enum` type.
#pragma once

#include <cstdint>

// How the host built an entity; the library only stores it.
struct ZEBTQBuildingMode {
    enum Enum : std::int32_t { Default = 0 };
};
