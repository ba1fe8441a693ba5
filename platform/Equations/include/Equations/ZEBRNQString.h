// Narrow strings of the equation library.
#pragma once

#include "System/ZEBPlatformExport.h"

#include <string>

// A narrow text (bytes, UTF-8 by convention). It may be empty; it never holds a null pointer.
class ZEB_PLATFORM_API ZEBRNQString {
public:
    ZEBRNQString() = default;
    // A null text gives the empty string.
    ZEBRNQString(const char* text);

    // The bytes followed by a terminating zero; valid until the string changes.
    const char* CastToCharPtr() const { return m_text.c_str(); }
    // The number of bytes, without the terminating zero.
    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }

    // Replaces the text (null: the empty string).
    void Assign(const char* text);
    // Appends the text (null: nothing).
    ZEBRNQString& Append(const char* text);

    bool operator==(const ZEBRNQString& other) const { return m_text == other.m_text; }

private:
    std::string m_text;
};
