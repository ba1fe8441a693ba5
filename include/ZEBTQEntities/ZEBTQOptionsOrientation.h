// What a constraint's loader tells of the constraint's current options.
#pragma once

#include <cstdint>

// Filled by the host's constraint loader only: the library hands it over by reference and never
// reads or writes it. The meaning of its members is the host solver's.
struct ZEBTQOptionsOrientation {
    std::int32_t orientation = 0;
    std::int32_t options = 0;
};
