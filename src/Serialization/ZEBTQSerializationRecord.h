// Construction of the records shared by the writer and the reader node.
#pragma once

#include "ZEBTQEntities/ZEBTQSerializationVariable.h"

#include <string>

// A record of that name and type with a default-constructed value; the caller sets the member that
// the type names.
inline ZEBTQSerializationVariable ZEBTQMakeRecord(const std::u16string& name,
                                                  ZEBTQSerializationVariable::Type type) {
    ZEBTQSerializationVariable record;
    record.name = name;
    record.type = type;
    return record;
}
