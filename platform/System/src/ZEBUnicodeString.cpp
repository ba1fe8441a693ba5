/*
 * Converts text between UTF-8 and UTF-16, and numbers to and from text. The two conversion loops
 * work on single code points: they validate and replace, while the append helpers encode what they
 * are given without checking. Narrow text enters the wide string through ZEBFromUTF8, so
 * ill-formed bytes are replaced before they are stored. Numbers are written with snprintf and read
 * with from_chars, after shared steps that narrow the text to ASCII and trim it.
 */
#include "System/ZEBUnicodeString.h"

#include <charconv>
#include <cstdio>
#include <cstring>

namespace {

constexpr char32_t Replacement = 0xFFFD;

// Writes a lead byte that tells the length, then six bits per continuation byte: U+20AC gives E2
// 82 AC. Surrogates are not checked here; the caller has replaced them.
void appendUTF8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void appendUTF16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        // The 20 bits left are split over a surrogate pair: U+1F600 leaves 0xF600, which gives
        // D83D DE00.
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The ASCII text of a number, or false when the text holds anything else.
bool asciiText(const std::u16string& text, std::string& out) {
    out.clear();
    out.reserve(text.size());
    for (char16_t c : text) {
        // Must come before the narrowing cast, which would turn a wider unit into some other
        // character.
        if (c == 0 || c > 0x7F)
            return false;
        out += static_cast<char>(c);
    }
    return true;
}

// Trims white space on both sides and a leading '+'; false when nothing is left.
bool numberCore(const std::string& text, const char*& first, const char*& last) {
    // Both pointers point into text, so the caller's string must stay alive and unchanged while
    // they are used.
    first = text.data();
    last = text.data() + text.size();
    while (first < last && isSpace(*first))
        ++first;
    while (last > first && isSpace(last[-1]))
        --last;
    // from_chars takes a minus sign but no plus, so the plus is dropped here: "+5" becomes "5".
    // "+-5" and a lone "+" keep it and then fail to parse.
    if (first < last && *first == '+' && last - first > 1 && first[1] != '-')
        ++first;
    return first < last;
}

} // namespace

std::string ZEBToUTF8(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                // Joins the ten low bits of each half: D83D DE00 gives 0x10000 + 0xF400 + 0x200,
                // which is U+1F600.
                c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
                ++i;
            } else {
                c = Replacement;
            }
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            c = Replacement;
        }
        appendUTF8(out, c);
    }
    return out;
}

bool ZEBIsWellFormedUTF16(const std::u16string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
                return false;
            // Steps over the low half, which the next round would otherwise take for a lone
            // surrogate.
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

std::u16string ZEBFromUTF8(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        int extra;
        char32_t cp;
        char32_t min;
        if (b < 0x80) {
            out += static_cast<char16_t>(b);
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            // min is the smallest code point that needs this many bytes. A smaller result is an
            // overlong form, such as C0 80 for U+0000, and is refused below.
            extra = 1, cp = b & 0x1F, min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, cp = b & 0x0F, min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, cp = b & 0x07, min = 0x10000;
        } else {
            // A continuation byte without a lead, or a byte from F8 up: one replacement for this
            // one byte.
            appendUTF16(out, Replacement);
            ++i;
            continue;
        }
        std::size_t j = 1;
        // Stops at the end of the text or at the first byte that is no continuation; j then counts
        // the lead and the bytes taken.
        for (; j <= static_cast<std::size_t>(extra) && i + j < n && (p[i + j] & 0xC0) == 0x80; ++j)
            cp = (cp << 6) | (p[i + j] & 0x3F);
        if (j != static_cast<std::size_t>(extra) + 1 || cp < min || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF)) {
            appendUTF16(out, Replacement);
            // Skips only the bytes taken, so the one that broke the sequence is read afresh: E2 82
            // 41 gives one U+FFFD and then 'A'.
            i += j;
            continue;
        }
        appendUTF16(out, cp);
        i += j;
    }
    return out;
}

ZEBUnicodeString& ZEBUnicodeString::operator=(const char* utf8) {
    m_text = ZEBFromUTF8(utf8 ? utf8 : "");
    return *this;
}

HRESULT ZEBUnicodeString::BuildFromWChar(const char16_t* text, std::size_t length) {
    // Null gives the empty text and S_OK, whatever the length.
    if (!text) {
        m_text.clear();
        return S_OK;
    }
    if (length == std::u16string::npos)
        m_text.assign(text);
    else
        m_text.assign(text, length);
    return S_OK;
}

namespace {
template <class T> HRESULT formatNumber(std::u16string& out, const char* format, T value) {
    char buffer[512];
    const int written = std::snprintf(buffer, sizeof buffer, format ? format : "", value);
    // snprintf returns the length the full text needs, so 512 or more means that it was cut. The
    // call then fails and leaves the old text in place.
    if (written < 0 || static_cast<std::size_t>(written) >= sizeof buffer)
        return E_FAIL;
    out = ZEBFromUTF8(std::string(buffer, static_cast<std::size_t>(written)));
    return S_OK;
}
} // namespace

HRESULT ZEBUnicodeString::BuildFromNum(int value, const char* format) {
    return formatNumber(m_text, format, value);
}
HRESULT ZEBUnicodeString::BuildFromNum(unsigned int value, const char* format) {
    return formatNumber(m_text, format, value);
}
HRESULT ZEBUnicodeString::BuildFromNum(double value, const char* format) {
    return formatNumber(m_text, format, value);
}

// The format is not read: the pointer's type picks the overload, and the base is fixed at 10.
int ZEBUnicodeString::ConvertToNum(int* value, const char*) const {
    std::string text;
    const char* first;
    const char* last;
    if (!value || !asciiText(m_text, text) || !numberCore(text, first, last))
        return 0;
    int result = 0;
    const auto [end, ec] = std::from_chars(first, last, result, 10);
    // The parse must also reach the end: "12x" stops at the 'x' and fails, though 12 was read.
    if (ec != std::errc() || end != last)
        return 0;
    *value = result;
    return 1;
}

int ZEBUnicodeString::ConvertToNum(double* value, const char*) const {
    std::string text;
    const char* first;
    const char* last;
    if (!value || !asciiText(m_text, text) || !numberCore(text, first, last))
        return 0;
    double result = 0.0;
    // from_chars ignores the locale, so the decimal point is '.' in every process. The general
    // format takes both "1.5" and "1e3".
    const auto [end, ec] = std::from_chars(first, last, result, std::chars_format::general);
    // A text whose value lies outside the range of doubles does not convert.
    if (ec != std::errc() || end != last)
        return 0;
    *value = result;
    return 1;
}

ZEBUnicodeString& ZEBUnicodeString::Append(const ZEBUnicodeString& other) {
    m_text += other.m_text;
    return *this;
}

ZEBUnicodeString& ZEBUnicodeString::Append(const char* utf8) {
    m_text += ZEBFromUTF8(utf8 ? utf8 : "");
    return *this;
}

void ZEBUnicodeString::ConvertToWChar(char16_t* buffer, std::size_t size) const {
    if (!buffer || size == 0)
        return;
    // Keeps one unit for the NUL: with size 4, a text of 6 units gives its first 3.
    const std::size_t n = m_text.size() < size - 1 ? m_text.size() : size - 1;
    std::memcpy(buffer, m_text.data(), n * sizeof(char16_t));
    buffer[n] = 0;
}
