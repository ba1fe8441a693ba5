/*
 * Turns bytes into base64 text and back, one group of three bytes or four characters at a time,
 * packed into a 24-bit number. Encoding indexes the alphabet with each 6-bit slice; decoding uses
 * a reverse table built from that same alphabet at compile time, so the two directions cannot
 * disagree. Both functions clear their output first, and every failure leaves it empty.
 */
#include "System/ZEBBase64.h"

#include <array>

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The value of each character of the alphabet; -1 for every other byte.
constexpr std::array<signed char, 256> decodeTable() {
    std::array<signed char, 256> table{};
    for (auto& entry : table)
        entry = -1;
    // Stops at 64 so that the literal's terminating NUL gets no value.
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(Alphabet[i])] = static_cast<signed char>(i);
    return table;
}
constexpr std::array<signed char, 256> DecodeTable = decodeTable();

} // namespace

HRESULT ZEBBase64Encode(const void* bytes, std::size_t count, std::string& text) {
    text.clear();
    if (!bytes && count > 0)
        return E_FAIL;
    const auto* in = static_cast<const unsigned char*>(bytes);
    text.reserve((count + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= count; i += 3) {
        const std::uint32_t group =
            (std::uint32_t(in[i]) << 16) | (std::uint32_t(in[i + 1]) << 8) | in[i + 2];
        text += Alphabet[(group >> 18) & 63];
        text += Alphabet[(group >> 12) & 63];
        text += Alphabet[(group >> 6) & 63];
        text += Alphabet[group & 63];
    }
    // One or two bytes remain; the missing ones count as zero bits and '=' stands in their place.
    // The single byte 0x4D gives the group 0x4D0000, slices 19 and 16, hence "TQ==".
    if (const std::size_t left = count - i; left > 0) {
        std::uint32_t group = std::uint32_t(in[i]) << 16;
        if (left == 2)
            group |= std::uint32_t(in[i + 1]) << 8;
        text += Alphabet[(group >> 18) & 63];
        text += Alphabet[(group >> 12) & 63];
        text += left == 2 ? Alphabet[(group >> 6) & 63] : '=';
        text += '=';
    }
    return S_OK;
}

HRESULT ZEBBase64Decode(const char* text, std::vector<unsigned char>& bytes) {
    bytes.clear();
    if (!text)
        return E_FAIL;
    std::size_t length = 0;
    while (text[length])
        ++length;
    if (length % 4 != 0)
        return E_FAIL;
    bytes.reserve(length / 4 * 3);
    for (std::size_t at = 0; at < length; at += 4) {
        const bool last = at + 4 == length;
        int padding = 0;
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const auto c = static_cast<unsigned char>(text[at + k]);
            int value = DecodeTable[c];
            // Elsewhere '=' has the table value -1 and fails. Once padding was seen, another
            // character fails too, so "TQ=A" is refused.
            if (c == '=' && last && k >= 2) {
                ++padding;
                value = 0;
            } else if (value < 0 || padding > 0) {
                bytes.clear();
                return E_FAIL;
            }
            group = (group << 6) | static_cast<std::uint32_t>(value);
        }
        // The padding's bits must be zero, so that every text decodes from one byte sequence only.
        if ((padding == 1 && (group & 0xFF)) || (padding == 2 && (group & 0xFFFF))) {
            // "TR==" ends here: its group is 0x4D1000, and the bits 0x1000 belong to no output
            // byte.
            bytes.clear();
            return E_FAIL;
        }
        bytes.push_back(static_cast<unsigned char>(group >> 16));
        if (padding < 2)
            bytes.push_back(static_cast<unsigned char>(group >> 8));
        if (padding < 1)
            bytes.push_back(static_cast<unsigned char>(group));
    }
    return S_OK;
}
