// Visibility of the platform stand-in's symbols. The platform libraries are linked whole into the
// shared ZEBTQEntities library, which re-exports them, so their classes keep default visibility even
// when the including unit is compiled with hidden visibility.
#pragma once

#define ZEB_PLATFORM_API __attribute__((visibility("default")))
