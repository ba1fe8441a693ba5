// Typed values of the serialization tree.
#pragma once

#include "ZEBTQEntities/ZEBTQExport.h"

#include <cstdint>
#include <string>

// The value of a record; only the member named by the record's type is meaningful.
struct ZEBTQ_API ZEBTQSerializationVariant {
    std::uint64_t word = 0; // not used by the library
    bool b = false;
    std::int32_t i = -1;
    double d = -1.0;
    std::u16string s;

    ZEBTQSerializationVariant() = default;
    ZEBTQSerializationVariant(const ZEBTQSerializationVariant& other) = default;
    ZEBTQSerializationVariant& operator=(const ZEBTQSerializationVariant& other) = default;
    ~ZEBTQSerializationVariant() { word = 0; }
};

// A named typed value: an element's own value or an attribute.
struct ZEBTQ_API ZEBTQSerializationVariable {
    // One bit per type, so that readers can test a type against a mask of accepted types.
    enum Type : std::int32_t { None = 0, Bool = 1, Int = 2, Double = 4, String = 8 };

    std::u16string name;
    Type type = None;
    ZEBTQSerializationVariant value;

    ZEBTQSerializationVariable() = default;
    ZEBTQSerializationVariable(const ZEBTQSerializationVariable& other) = default;
    ZEBTQSerializationVariable& operator=(const ZEBTQSerializationVariable& other) = default;
    ~ZEBTQSerializationVariable() = default;
};
