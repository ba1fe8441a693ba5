/*
 * Turns names, type tags, numbers and text into the character forms an XML document holds, and
 * back again. The functions share no mutable state, so they can be called in any order. The number
 * formatters and toHex write into the caller's buffer and return the end without adding a
 * terminating NUL, so the length is that end minus the start. In the other direction, typeFromTag,
 * fromHex and the parse functions assign their result only on success, so a refused text leaves
 * the caller's value as it was.
 */
#include "XmlTreeText.h"

#include "System/ZEBUnicodeString.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace zebtq_xml::detail {

namespace {

struct TagEntry {
    ZEBTQSerializationVariable::Type type;
    std::string_view tag;
};

// Both directions of the type lookup scan this table, so a tag and its type cannot drift apart.
// The tags must stay string literals: typeTag returns data() as a C string, which relies on the
// NUL behind each one.
constexpr TagEntry kTags[] = {
    {ZEBTQSerializationVariable::Bool, "bool"},
    {ZEBTQSerializationVariable::Int, "int"},
    {ZEBTQSerializationVariable::Double, "double"},
    {ZEBTQSerializationVariable::String, "string"},
};

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The digit's value 0 to 15, or -1 for anything else, which fromHex tests before it uses the
// result.
int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

const char* typeTag(ZEBTQSerializationVariable::Type type) {
    for (const TagEntry& entry : kTags) {
        if (entry.type == type)
            return entry.tag.data();
    }
    return nullptr;
}

bool typeFromTag(std::string_view tag, ZEBTQSerializationVariable::Type& type) {
    for (const TagEntry& entry : kTags) {
        if (entry.tag == tag) {
            type = entry.type;
            return true;
        }
    }
    return false;
}

bool isXmlText(const std::u16string& text) {
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char16_t unit = text[k];
        if (isHighSurrogate(unit)) {
            if (k + 1 < text.size() && isLowSurrogate(text[k + 1])) {
                // Steps over the low half, which would otherwise be taken for a lone surrogate on
                // the next pass. D83D DE00 thus counts as one character.
                ++k;
                continue;
            }
            return false;
        }
        if (isLowSurrogate(unit))
            return false;
        if (unit < 0x20 && unit != u'\t' && unit != u'\n' && unit != u'\r')
            return false;
        if (unit == 0xFFFE || unit == 0xFFFF)
            return false;
    }
    return true;
}

char* toHex(const std::u16string& text, char* out) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (const char16_t unit : text) {
        // Highest four bits first: 0x00E9 gives 0, 0, E, 9.
        for (int shift = 12; shift >= 0; shift -= 4)
            *out++ = kDigits[(unit >> shift) & 0xF];
    }
    return out;
}

bool isElementName(const std::u16string& name) {
    const auto letter = [](char16_t c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
    };
    const std::size_t size = name.size();
    if (size == 0 || !letter(name[0]))
        return false;
    for (std::size_t k = 1; k < size; ++k) {
        const char16_t c = name[k];
        if (!letter(c) && !(c >= u'0' && c <= u'9') && c != u'-' && c != u'.')
            return false;
    }
    // Setting bit 0x20 folds ASCII upper case to lower, so "XmlData" is refused like "xml".
    if (size >= 3 && (name[0] | 0x20) == u'x' && (name[1] | 0x20) == u'm' && (name[2] | 0x20) == u'l')
        return false;
    // The format's own element names.
    const std::u16string_view view(name);
    // The comparison is case-sensitive: "Node" may still be an element name.
    return !((size == 4 && (view == u"node" || view == u"attr")) || (size == 10 && view == u"zebtq-tree"));
}

bool fromHex(std::string_view hex, std::u16string& text) {
    if (hex.size() % 4 != 0)
        return false;
    // Collected apart from `text`, so that a bad digit halfway through changes nothing there. Lone
    // surrogates are accepted, since the hexadecimal form exists to carry them.
    std::u16string units;
    units.reserve(hex.size() / 4);
    for (std::size_t k = 0; k < hex.size(); k += 4) {
        unsigned unit = 0;
        for (std::size_t d = 0; d < 4; ++d) {
            const int digit = hexDigit(hex[k + d]);
            if (digit < 0)
                return false;
            unit = unit << 4 | static_cast<unsigned>(digit);
        }
        units += static_cast<char16_t>(unit);
    }
    text = std::move(units);
    return true;
}

// The result is read from `error`, so it must be empty on entry; a message left from an earlier
// call would make a good name fail.
bool filePath(const std::u16string& name, std::string& path, std::string& error) {
    if (name.empty())
        error = "no file name given";
    else if (name.find(u'\0') != std::u16string::npos)
        error = "the file name holds a NUL character";
    else if (!ZEBIsWellFormedUTF16(name))
        error = "the file name has no UTF-8 form (a lone surrogate)";
    else
        path = ZEBToUTF8(name);
    return error.empty();
}

char* formatInt(char* out, int value) {
    return std::to_chars(out, out + kNumberChars, value).ptr;
}

char* formatDouble(char* out, double value) {
    // A whole number of at most four digits (models hold many: 0, 1, -1) is its digits, as to_chars
    // writes it: the exponent form would take at least five characters. Negative zero is not one.
    if (value >= -9999.0 && value <= 9999.0) {
        const int whole = static_cast<int>(value);
        if (whole == value && (whole != 0 || !std::signbit(value)))
            return formatInt(out, whole);
    }
    // Without a format or precision, to_chars gives the shortest text that reads back exactly.
    return std::to_chars(out, out + kNumberChars, value).ptr;
}

const char* formatBool(bool value) {
    return value ? "true" : "false";
}

bool parseInt(std::string_view text, int& value) {
    if (text.empty())
        return false;
    int parsed = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, parsed);
    // from_chars stops at the first character it cannot use, so "12a" is caught by the end check
    // and a number too large for int by the error code.
    if (result.ec != std::errc() || result.ptr != end)
        return false;
    value = parsed;
    return true;
}

bool parseDouble(std::string_view text, double& value) {
    if (text.empty())
        return false;
    // A whole number of up to 15 digits, the most common number of a model, is exactly the double of
    // its integer (a "-0" too, once negated).
    const std::size_t sign = text[0] == '-' ? 1 : 0;
    // Fifteen digits stay below 2^53 (9007199254740992), so neither the sum nor the conversion to
    // double loses anything. A lone "-" skips this path and is refused by from_chars.
    if (text.size() > sign && text.size() - sign <= 15) {
        std::uint64_t digits = 0;
        std::size_t k = sign;
        for (; k < text.size(); ++k) {
            // As unsigned, a character below '0' wraps to a huge number, so one comparison rejects
            // both sides. "1.5" stops at the '.', and from_chars then reads it from the start.
            const auto digit = static_cast<unsigned>(text[k] - '0');
            if (digit > 9)
                break;
            digits = digits * 10 + digit;
        }
        if (k == text.size()) {
            const auto whole = static_cast<double>(digits);
            value = sign != 0 ? -whole : whole;
            return true;
        }
    }
    double parsed = 0.0;
    const char* end = text.data() + text.size();
    // The general format takes fixed and exponent notation as well as "inf" and "nan", which
    // formatDouble can write.
    const auto result = std::from_chars(text.data(), end, parsed, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != end)
        return false;
    value = parsed;
    return true;
}

bool parseBool(std::string_view text, bool& value) {
    if (text == "true") {
        value = true;
        return true;
    }
    if (text == "false") {
        value = false;
        return true;
    }
    return false;
}

} // namespace zebtq_xml::detail
