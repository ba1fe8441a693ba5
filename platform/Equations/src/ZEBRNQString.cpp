/*
 * Keeps text in m_text, taking a null pointer as empty text, or as nothing to append.
 */
#include "Equations/ZEBRNQString.h"

ZEBRNQString::ZEBRNQString(const char* text) : m_text(text ? text : "") {}

void ZEBRNQString::Assign(const char* text) {
    m_text.assign(text ? text : "");
}

ZEBRNQString& ZEBRNQString::Append(const char* text) {
    if (text)
        m_text.append(text);
    return *this;
}
