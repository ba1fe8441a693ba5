// Helpers of the modeller objects' data: lists of three doubles.
#pragma once

#include "GeometricObjects/ZEBMathStream.h"

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

using ZEBTriple = std::array<double, 3>;

// u32 count, then three doubles each.
inline void ZEBSaveTriples(ZEBMathStream& stream, const std::vector<ZEBTriple>& triples) {
    stream.WriteUInt32(static_cast<std::uint32_t>(triples.size()));
    for (const ZEBTriple& t : triples)
        for (double c : t)
            stream.WriteDouble(c);
}

// Reads what ZEBSaveTriples wrote within the next `length` bytes: the count must fit in them (and,
// when `exact`, fill them). E_FAIL otherwise.
inline HRESULT ZEBLoadTriples(ZEBMathStream& stream, std::uint32_t length, std::vector<ZEBTriple>& triples,
                              bool exact = true) {
    std::uint32_t count = 0;
    if (length < 4 || FAILED(stream.ReadUInt32(count)))
        return E_FAIL;
    const std::uint64_t needed = std::uint64_t(count) * 24;
    if (needed > length - 4 || (exact && needed != length - 4))
        return E_FAIL;
    triples.resize(count);
    for (ZEBTriple& t : triples)
        for (double& c : t)
            if (FAILED(stream.ReadDouble(c)))
                return E_FAIL;
    return S_OK;
}

// Equal bit for bit (so that a stored NaN equals itself).
inline bool ZEBSameTriples(const std::vector<ZEBTriple>& a, const std::vector<ZEBTriple>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t k = 0; k < 3; ++k)
            if (std::bit_cast<std::uint64_t>(a[i][k]) != std::bit_cast<std::uint64_t>(b[i][k]))
                return false;
    return true;
}
