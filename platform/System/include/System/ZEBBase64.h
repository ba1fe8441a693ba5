// Base64 conversion of the string services, under the two names the platform gives it: the
// converter YRASysConverter and the code-page services ZEBSysGKCodePage. Both are one
// implementation: the standard alphabet ("A-Z a-z 0-9 + /"), '=' padding, no line breaks.
#pragma once

#include "System/ZEBPlatformExport.h"
#include "System/ZEBStatus.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The base64 text of `count` bytes. Null bytes with a count above 0: E_FAIL and an empty text.
// No bytes give the empty text (S_OK), which callers that need text treat as none.
ZEB_PLATFORM_API HRESULT ZEBBase64Encode(const void* bytes, std::size_t count, std::string& text);
// The bytes of a base64 text, up to its first NUL. The text must be whole: groups of four
// characters of the alphabet, with '=' only as the padding of the last group. Anything else (a
// character outside the alphabet, a cut group, bits left over in the padding) gives E_FAIL and no
// bytes.
ZEB_PLATFORM_API HRESULT ZEBBase64Decode(const char* text, std::vector<unsigned char>& bytes);

// Header-only: the two names add no exported symbol of their own.
class YRASysConverter {
public:
    static HRESULT ConvertToBase64(const void* buffer, std::size_t size, std::string& text) {
        return ZEBBase64Encode(buffer, size, text);
    }
    static HRESULT ConvertFromBase64(const char* text, std::vector<unsigned char>& block) {
        return ZEBBase64Decode(text, block);
    }
};

class ZEBSysGKCodePage {
public:
    static HRESULT ConvertToBase64(const unsigned char* bytes, std::uint32_t count, std::string& text) {
        return ZEBBase64Encode(bytes, count, text);
    }
    static HRESULT ConvertFromBase64(const char* text, std::vector<unsigned char>& block) {
        return ZEBBase64Decode(text, block);
    }
};
