/*
 * Appends numbers to a byte block and reads them back through a cursor, building each byte by
 * shifts so that the layout does not depend on the machine. All typed writes end in WriteBytes and
 * all typed reads in ReadBytes, which alone does the bounds check. Throughout, the cursor stays at
 * or below m_limit, and m_limit at or below the block's size, so the remaining count cannot wrap.
 * Section headers are written with a zero length that the close fills in; opening one for reading
 * lowers m_limit to the section's end.
 */
#include "GeometricObjects/ZEBMathStream.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {
// "HD": the mark of a stream header.
constexpr std::uint16_t HeaderMark = 0x4448;
constexpr std::size_t HeaderSize = 2 + 2 + 4;
} // namespace

ZEBMathStream::ZEBMathStream(const void* block, std::size_t size) {
    if (block && size > 0) {
        const auto* bytes = static_cast<const unsigned char*>(block);
        m_bytes.assign(bytes, bytes + size);
    }
    m_limit = m_bytes.size();
}

ZEBMathStream::~ZEBMathStream() = default;

// Copies from the start of the block, wherever the cursor stands; a null buffer gives 0.
std::size_t ZEBMathStream::GetMemoryCopy(void* buffer, std::size_t size) const {
    const std::size_t count = std::min(size, m_bytes.size());
    if (buffer && count > 0)
        std::memcpy(buffer, m_bytes.data(), count);
    return buffer ? count : 0;
}

void ZEBMathStream::WriteBytes(const void* bytes, std::size_t count) {
    const auto* in = static_cast<const unsigned char*>(bytes);
    // A stream that is written to is read to its end.
    const bool readsToEnd = m_limit == m_bytes.size();
    m_bytes.insert(m_bytes.end(), in, in + count);
    if (readsToEnd)
        m_limit = m_bytes.size();
}

void ZEBMathStream::WriteUInt16(std::uint16_t value) {
    const unsigned char bytes[2] = {static_cast<unsigned char>(value),
                                    static_cast<unsigned char>(value >> 8)};
    WriteBytes(bytes, 2);
}

void ZEBMathStream::WriteUInt32(std::uint32_t value) {
    unsigned char bytes[4];
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(value >> (8 * i));
    WriteBytes(bytes, 4);
}

void ZEBMathStream::WriteDouble(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    unsigned char bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
    WriteBytes(bytes, 8);
}

HRESULT ZEBMathStream::ReadBytes(void* bytes, std::size_t count) {
    if (count > GetRemaining())
        return E_FAIL;
    // An empty read succeeds without touching `bytes`, which may then be null.
    if (count > 0)
        std::memcpy(bytes, m_bytes.data() + m_cursor, count);
    m_cursor += count;
    return S_OK;
}

HRESULT ZEBMathStream::ReadUInt16(std::uint16_t& value) {
    unsigned char bytes[2];
    if (FAILED(ReadBytes(bytes, 2)))
        return E_FAIL;
    value = static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
    return S_OK;
}

HRESULT ZEBMathStream::ReadUInt32(std::uint32_t& value) {
    unsigned char bytes[4];
    if (FAILED(ReadBytes(bytes, 4)))
        return E_FAIL;
    value = 0;
    for (int i = 0; i < 4; ++i)
        value |= std::uint32_t(bytes[i]) << (8 * i);
    return S_OK;
}

HRESULT ZEBMathStream::ReadDouble(double& value) {
    unsigned char bytes[8];
    if (FAILED(ReadBytes(bytes, 8)))
        return E_FAIL;
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= std::uint64_t(bytes[i]) << (8 * i);
    value = std::bit_cast<double>(bits);
    return S_OK;
}

// Ties a close to its open: position 4 with argument 11 gives 162012 ^ 11 ^ 0x5A5A, cut to 16 bits
// as 0x228D.
std::uint16_t ZEBMathStream::checkOf(std::size_t position, std::uint16_t argument) {
    return static_cast<std::uint16_t>((position * 40503u) ^ argument ^ 0x5A5Au);
}

HRESULT ZEBMathStream::OpenWriteStreamHeader(int argument, std::size_t& position, std::uint16_t& check) {
    if (argument < 0 || argument > 0xFFFF)
        return E_FAIL;
    WriteUInt16(HeaderMark);
    WriteUInt16(static_cast<std::uint16_t>(argument));
    // Points at the length field, just after the mark and argument; on an empty stream that is 4.
    position = m_bytes.size();
    WriteUInt32(0);
    check = checkOf(position, static_cast<std::uint16_t>(argument));
    return S_OK;
}

HRESULT ZEBMathStream::CloseWriteStreamHeader(std::size_t position, std::uint16_t check) {
    // Four bytes must lie before `position` for the mark and argument, and four after it for the
    // length.
    if (position < 4 || position + 4 > m_bytes.size())
        return E_FAIL;
    const std::uint16_t mark =
        static_cast<std::uint16_t>(m_bytes[position - 4] | (m_bytes[position - 3] << 8));
    const std::uint16_t argument =
        static_cast<std::uint16_t>(m_bytes[position - 2] | (m_bytes[position - 1] << 8));
    if (mark != HeaderMark || check != checkOf(position, argument))
        return E_FAIL;
    // The section runs to the present end of the stream, so close it before writing anything that
    // belongs after it. With position 4 and 18 bytes in all, the length is 18 - 8 = 10. An outer
    // section's length includes the headers of sections inside it.
    const std::size_t length = m_bytes.size() - (position + 4);
    if (length > 0xFFFFFFFFu)
        return E_FAIL;
    for (int i = 0; i < 4; ++i)
        m_bytes[position + i] = static_cast<unsigned char>(length >> (8 * i));
    return S_OK;
}

HRESULT ZEBMathStream::OpenReadStreamHeader(int argument) {
    if (GetRemaining() < HeaderSize)
        return E_FAIL;
    const std::size_t start = m_cursor;
    std::uint16_t mark = 0, stored = 0;
    std::uint32_t length = 0;
    // These reads cannot fail, as the eight header bytes were checked above, so their results are
    // not examined.
    ReadUInt16(mark);
    ReadUInt16(stored);
    ReadUInt32(length);
    // The length is compared with what remains after the header. Any refusal puts the cursor back,
    // so the caller can try another argument.
    if (mark != HeaderMark || stored != argument || length > GetRemaining()) {
        m_cursor = start;
        return E_FAIL;
    }
    m_limit = m_cursor + length;
    return S_OK;
}
