// The text forms shared by the XML writer and reader nodes: element and attribute names of the
// document, type tags, numbers, and the hexadecimal form of texts that XML cannot carry.
#pragma once

#include "ZEBTQEntities/ZEBTQSerializationVariable.h"

#include <string>
#include <string_view>

namespace zebtq_xml::detail {

// Names of the document's elements and XML attributes.
inline constexpr const char* kTreeElement = "zebtq-tree";
inline constexpr const char* kNodeElement = "node";
inline constexpr const char* kAttrElement = "attr";
inline constexpr const char* kFormatAttribute = "format";
inline constexpr const char* kFormatVersion = "1";
inline constexpr const char* kNameField = "name";
inline constexpr const char* kTypeField = "type";
inline constexpr const char* kValueField = "value";
inline constexpr const char* kVersionField = "version";
// Appended to a text field's name when the text is stored as UTF-16 code units in hexadecimal.
inline constexpr const char* kUtf16Suffix = "-utf16";

// The tag of a value type ("bool", "int", "double", "string"); null for None, which has no tag.
const char* typeTag(ZEBTQSerializationVariable::Type type);
// The value type of a tag; false for None's absence of a tag and for any unknown text.
bool typeFromTag(std::string_view tag, ZEBTQSerializationVariable::Type& type);

// Whether every character of `text` may appear in an XML 1.0 document: tab, line feed, carriage
// return, U+0020..U+D7FF, U+E000..U+FFFD and U+10000..U+10FFFF as well-formed surrogate pairs. A
// text with anything else (other control characters, NUL, U+FFFE, U+FFFF, a lone surrogate) has no
// XML form and is stored in hexadecimal instead.
bool isXmlText(const std::u16string& text);

// Four upper-case hexadecimal digits per UTF-16 code unit, with nothing between them.
std::string toHex(const std::u16string& text);
// The code units of a hexadecimal text (digits of either case, four per unit); false for anything
// else, leaving `text` untouched.
bool fromHex(std::string_view hex, std::u16string& text);

// The UTF-8 path of a file name given to Open or Load; false, with the reason in `error`, for an
// empty name, one holding a NUL (the file system would see a shorter name) and one with no UTF-8
// form (a lone surrogate).
bool filePath(const std::u16string& name, std::string& path, std::string& error);

// Numbers in a locale-independent form. Doubles are written like "%.17g" ("inf", "-inf", "nan",
// "-nan" for the non-finite ones), which reads back to the same bits for every finite value and
// every infinity; a NaN reads back as a NaN of the same sign (its payload is not kept).
std::string formatInt(int value);
std::string formatDouble(double value);
const char* formatBool(bool value);
// The whole text must be the number: no blanks, no '+', nothing after it, and in range.
bool parseInt(std::string_view text, int& value);
bool parseDouble(std::string_view text, double& value);
// Exactly "true" or "false".
bool parseBool(std::string_view text, bool& value);

} // namespace zebtq_xml::detail
