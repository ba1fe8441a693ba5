// Integer arrays of the equation library.
#pragma once

#include "System/ZEBPlatformExport.h"

#include <cstddef>
#include <vector>

// A growing array of ints, in the order of appending.
class ZEB_PLATFORM_API ZEBRNQIntArray {
public:
    int GetSize() const { return static_cast<int>(m_items.size()); }
    void Append(int value) { m_items.push_back(value); }
    void Clear() { m_items.clear(); }
    // Item i, which must lie in [0, GetSize()).
    int operator[](int i) const { return m_items[static_cast<std::size_t>(i)]; }
    int& operator[](int i) { return m_items[static_cast<std::size_t>(i)]; }

private:
    std::vector<int> m_items;
};
