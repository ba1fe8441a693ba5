// The library's failure reporter. Every failed check calls AssertionFailed with an empty expression,
// its unit's source path and the line, then goes on as the operation says: a report never changes
// the caller's result or flow.
#pragma once

#include "System/ZEBUnicodeString.h"

void AssertionFailed(const char* expression, const char* file, int line);
void ReportAssertion(const char* expression, const char* file, int line, bool hideLocation, bool fatal);
void BuildAssertionMessage(const char* expression, const char* file, int line, bool hideLocation,
                           ZEBUnicodeString& message);

// Reports a failed check at this place of the source.
#define ZEBTQ_REPORT() AssertionFailed("", __FILE__, __LINE__)
