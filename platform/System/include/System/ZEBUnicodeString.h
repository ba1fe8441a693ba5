// Wide (UTF-16) and narrow (UTF-8) strings of the system framework, with number conversions.
#pragma once

#include "System/ZEBPlatformExport.h"
#include "System/ZEBStatus.h"

#include <cstddef>
#include <string>

// UTF-8 <-> UTF-16 conversions. Ill-formed input (a lone surrogate, a bad byte sequence) becomes
// U+FFFD; nothing is dropped silently and no input makes them read out of bounds.
ZEB_PLATFORM_API std::string ZEBToUTF8(const std::u16string& text);
ZEB_PLATFORM_API std::u16string ZEBFromUTF8(const std::string& text);
// Whether every surrogate of `text` belongs to a pair, so that it converts to UTF-8 unchanged.
ZEB_PLATFORM_API bool ZEBIsWellFormedUTF16(const std::u16string& text);

// Narrow string.
class ZEB_PLATFORM_API ZEBString {
public:
    ZEBString() = default;
    ZEBString(const char* text) : m_text(text ? text : "") {}
    ZEBString(std::string text) : m_text(std::move(text)) {}

    const char* CastToCharPtr() const { return m_text.c_str(); }
    const std::string& str() const { return m_text; }
    std::size_t GetLengthInByte() const { return m_text.size(); }
    bool operator==(const ZEBString& other) const { return m_text == other.m_text; }

private:
    std::string m_text;
};

// Wide string with the framework's conversions.
class ZEB_PLATFORM_API ZEBUnicodeString {
public:
    ZEBUnicodeString() = default;
    ZEBUnicodeString(const char* utf8) { *this = utf8; }
    explicit ZEBUnicodeString(std::u16string text) : m_text(std::move(text)) {}

    ZEBUnicodeString& operator=(const char* utf8);

    // Takes `length` units of `text` (up to the first NUL when length is npos).
    HRESULT BuildFromWChar(const char16_t* text, std::size_t length = std::u16string::npos);
    // The decimal (or other printf) form of a number. Format must match the argument's type:
    // "%d" for int, "%u" for unsigned, "%g"/"%le"/"%.17g" and similar for double.
    HRESULT BuildFromNum(int value, const char* format = "%d");
    HRESULT BuildFromNum(unsigned int value, const char* format = "%u");
    HRESULT BuildFromNum(double value, const char* format = "%g");

    // Scans the whole text as a number: optional leading white space, an optional sign, the
    // number, optional trailing white space, nothing else. "%d" takes a decimal int (out of range
    // fails); "%le" (or "%lf", "%g") takes a double, including "inf" and "nan". Returns 1 when a
    // number was converted, 0 otherwise (a double outside the range of doubles does not convert);
    // the output is only written on success.
    int ConvertToNum(int* value, const char* format = "%d") const;
    int ConvertToNum(double* value, const char* format = "%le") const;

    ZEBUnicodeString& Append(const ZEBUnicodeString& other);
    ZEBUnicodeString& Append(const char* utf8);

    // UTF-8 form.
    std::string ConvertToChar() const { return ZEBToUTF8(m_text); }
    ZEBString CastToString() const { return ZEBString(ConvertToChar()); }
    // Copies the text and a terminating NUL into `buffer` of `size` units, truncating when needed.
    void ConvertToWChar(char16_t* buffer, std::size_t size) const;

    const std::u16string& str() const { return m_text; }
    std::size_t GetLengthInChar() const { return m_text.size(); }
    bool operator==(const ZEBUnicodeString& other) const { return m_text == other.m_text; }

private:
    std::u16string m_text;
};
