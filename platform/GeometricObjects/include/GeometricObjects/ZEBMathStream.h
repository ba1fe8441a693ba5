// The memory stream of the mathematics library: a growing block of bytes that is written at its
// end and read from a cursor, with stream headers that frame a section of it.
#pragma once

#include "System/ZEBPlatformExport.h"
#include "System/ZEBStatus.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Numbers are stored little-endian whatever the machine; doubles as their 64-bit pattern. Every
// read is checked against what the stream holds (and against the end of the innermost section
// opened for reading): a read past it fails, moves nothing and leaves the output untouched.
class ZEB_PLATFORM_API ZEBMathStream {
public:
    ZEBMathStream() = default;
    // A stream to read the `size` bytes of `block` (copied).
    ZEBMathStream(const void* block, std::size_t size);
    virtual ~ZEBMathStream();

    // The number of bytes the stream holds.
    std::size_t GetLength() const { return m_bytes.size(); }
    // Copies up to `size` of the stream's bytes into `buffer`; the number copied.
    std::size_t GetMemoryCopy(void* buffer, std::size_t size) const;
    const std::vector<unsigned char>& GetBytes() const { return m_bytes; }

    void WriteBytes(const void* bytes, std::size_t count);
    void WriteUInt16(std::uint16_t value);
    void WriteUInt32(std::uint32_t value);
    void WriteDouble(double value);

    HRESULT ReadBytes(void* bytes, std::size_t count);
    HRESULT ReadUInt16(std::uint16_t& value);
    HRESULT ReadUInt32(std::uint32_t& value);
    HRESULT ReadDouble(double& value);
    // The bytes left to read before the end of the stream or of the section being read.
    std::size_t GetRemaining() const { return m_limit - m_cursor; }

    // A header that frames what is written after it: the header holds a mark, `argument` and the
    // length of the section, filled in by CloseWriteStreamHeader. `position` and `check` are what
    // the close must be given back.
    HRESULT OpenWriteStreamHeader(int argument, std::size_t& position, std::uint16_t& check);
    // Fills in the length of the section opened at `position`; E_FAIL (nothing changed) when
    // `position` and `check` are not what an open of this stream gave.
    HRESULT CloseWriteStreamHeader(std::size_t position, std::uint16_t check);
    // Reads a header written with the same `argument` and limits the reads that follow to its
    // section; E_FAIL (nothing moved) for another mark or argument or a section longer than what
    // is left.
    HRESULT OpenReadStreamHeader(int argument);

private:
    static std::uint16_t checkOf(std::size_t position, std::uint16_t argument);

    std::vector<unsigned char> m_bytes;
    std::size_t m_cursor = 0;
    std::size_t m_limit = 0; // the end of what may be read
};
