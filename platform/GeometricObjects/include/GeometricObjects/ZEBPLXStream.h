// The geometric modeller's object stream.
#pragma once

#include "GeometricObjects/ZEBMathStream.h"

// The kinds of object stream. The stand-in writes the type into the stream and reads any type.
enum ZEBPLXStreamType : int {
    ZEBPLXStreamTypeNone = 0,
    // A stream of geometric objects to be kept outside the modeller (in a model file).
    ZEBPLXStreamTypeExternal = 11,
};

class ZEB_PLATFORM_API ZEBPLXStream : public ZEBMathStream {
public:
    // An empty stream to write, without a stream type (ZEBPLXStreamTypeNone) or of `type`.
    ZEBPLXStream() = default;
    explicit ZEBPLXStream(ZEBPLXStreamType type) : m_type(type) {}
    // A stream to read over the `size` bytes of `block` (copied).
    ZEBPLXStream(const void* block, std::size_t size) : ZEBMathStream(block, size) {}

    ZEBPLXStreamType GetStreamType() const { return m_type; }

private:
    ZEBPLXStreamType m_type = ZEBPLXStreamTypeNone;
};
