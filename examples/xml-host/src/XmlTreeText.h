// The text forms shared by the XML writer and reader nodes: element and attribute names of the
// document, type tags, numbers, and the hexadecimal form of texts that XML cannot carry.
#pragma once

#include "ZEBTQEntities/ZEBTQSerializationVariable.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace zebtq_xml::detail {

// The document element, and its XML attribute that names the format.
inline constexpr const char* kTreeElement = "zebtq-tree";
inline constexpr const char* kFormatAttribute = "format";
// The format the writer writes; the reader reads this one and kFormat1.
inline constexpr const char* kFormat2 = "2";
inline constexpr const char* kFormat1 = "1";

// Format 1: every node a <node>, every attribute an <attr>, with the fields below.
inline constexpr const char* kNodeElement = "node";
inline constexpr const char* kAttrElement = "attr";
inline constexpr const char* kNameField = "name";
inline constexpr const char* kTypeField = "type";
inline constexpr const char* kValueField = "value";
inline constexpr const char* kVersionField = "version";
// The text fields holding UTF-16 code units in hexadecimal.
inline constexpr const char* kNameHexField = "name-utf16";
inline constexpr const char* kValueHexField = "value-utf16";
inline constexpr const char* kVersionHexField = "version-utf16";

// Format 2: a node is an element named by the node's name, or a <node> (kNodeElement) with the
// name in "n" when the name is not an ASCII XML name or is one of the format's own element names;
// an attribute is an <attr> (kAttrElement) with its name in "n". A value is one XML attribute named
// by its type; a version is "v". Text that XML cannot carry goes into the "x" forms (hexadecimal
// UTF-16 code units).
inline constexpr const char* kName2 = "n";
inline constexpr const char* kNameHex2 = "nx";
inline constexpr const char* kVersion2 = "v";
inline constexpr const char* kVersionHex2 = "vx";
inline constexpr const char* kBool2 = "b";
inline constexpr const char* kInt2 = "i";
inline constexpr const char* kDouble2 = "d";
inline constexpr const char* kString2 = "s";
inline constexpr const char* kStringHex2 = "x";

// Whether format 2 writes a node of this name as an element of that name: an ASCII XML name
// ([A-Za-z_][A-Za-z0-9_.-]*) that neither starts with "xml" in any case (XML keeps those) nor is
// "node", "attr" or "zebtq-tree".
bool isElementName(const std::u16string& name);

// The tag of a value type ("bool", "int", "double", "string"); null for None, which has no tag.
const char* typeTag(ZEBTQSerializationVariable::Type type);
// The value type of a tag; false for None's absence of a tag and for any unknown text.
bool typeFromTag(std::string_view tag, ZEBTQSerializationVariable::Type& type);

// Whether every character of `text` may appear in an XML 1.0 document: tab, line feed, carriage
// return, U+0020..U+D7FF, U+E000..U+FFFD and U+10000..U+10FFFF as well-formed surrogate pairs. A
// text with anything else (other control characters, NUL, U+FFFE, U+FFFF, a lone surrogate) has no
// XML form and is stored in hexadecimal instead.
bool isXmlText(const std::u16string& text);

// Four upper-case hexadecimal digits per UTF-16 code unit, with nothing between them, written at
// `out` (room for four per unit), returning the end.
char* toHex(const std::u16string& text, char* out);
// The code units of a hexadecimal text (digits of either case, four per unit); false for anything
// else, leaving `text` untouched.
bool fromHex(std::string_view hex, std::u16string& text);

// The UTF-8 path of a file name given to Open or Load; false, with the reason in `error`, for an
// empty name, one holding a NUL (the file system would see a shorter name) and one with no UTF-8
// form (a lone surrogate).
bool filePath(const std::u16string& name, std::string& path, std::string& error);

// Numbers in a locale-independent form, written at `out` (room for kNumberChars), returning the
// end. Doubles take the shortest text that reads back to the same bits ("inf", "-inf", "nan",
// "-nan" for the non-finite ones); a NaN reads back as a NaN of the same sign (its payload is not
// kept).
inline constexpr std::size_t kNumberChars = 32;
char* formatInt(char* out, int value);
char* formatDouble(char* out, double value);
const char* formatBool(bool value);
// The whole text must be the number: no blanks, no '+', nothing after it, and in range.
bool parseInt(std::string_view text, int& value);
bool parseDouble(std::string_view text, double& value);
// Exactly "true" or "false".
bool parseBool(std::string_view text, bool& value);

} // namespace zebtq_xml::detail
