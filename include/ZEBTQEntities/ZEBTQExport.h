// Export macro and the version tags shared by every unit of the library.
#pragma once

#include <string>

#define ZEBTQ_API __attribute__((visibility("default")))

// The oldest and the newest format version tags of the serialization tree. Each unit that includes
// this header holds its own copy, built when the library is loaded.
static const std::u16string ZEBTQOldestVersion = u"V1x.0";
static const std::u16string ZEBTQNewestVersion = u"V4.1";
