// Names of elements and attributes as the trees' string parameters take them.
#pragma once

#include <string>

// The text of a zero-terminated name (a literal of a description, mostly) as a std::u16string,
// without making a string per call: the strings of the names met last are kept by the thread, by
// address, and a kept string is handed out only after its units were checked against the name, so
// that a buffer that held another name before is never mistaken for it. Most names of a model are
// longer than a short string holds, so each call would otherwise allocate.
//
// The reference holds until the thread's next call: use it as the argument of one call, never two
// in one expression.
const std::u16string& ZEBTQKeyText(const char16_t* name);
