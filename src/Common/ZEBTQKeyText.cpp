#include "Common/ZEBTQKeyText.h"

#include <array>
#include <cstdint>

namespace {

struct KeptName {
    const char16_t* name = nullptr;
    std::u16string text;
};

constexpr std::size_t Slots = 256;

// Whether `kept` holds the units of `name`, its terminator included.
bool holds(const std::u16string& kept, const char16_t* name) {
    for (std::size_t i = 0; i < kept.size(); ++i)
        if (name[i] != kept[i] || name[i] == 0)
            return false;
    return name[kept.size()] == 0;
}

} // namespace

const std::u16string& ZEBTQKeyText(const char16_t* name) {
    thread_local std::array<KeptName, Slots> kept;
    const auto address = reinterpret_cast<std::uintptr_t>(name);
    KeptName& slot = kept[((address >> 1) * 0x9E3779B97F4A7C15ULL) >> 56];
    if (slot.name != name || !holds(slot.text, name)) {
        slot.name = nullptr; // until the text is whole: assigning may throw
        slot.text = name;
        slot.name = name;
    }
    return slot.text;
}
