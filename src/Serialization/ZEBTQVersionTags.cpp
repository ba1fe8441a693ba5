/*
 * Defines the texts of two version tags as constant UTF-16 strings.
 */
#include "ZEBTQEntities/ZEBTQExport.h"

const std::u16string ZEBTQOldestVersion = u"V1x.0";
const std::u16string ZEBTQNewestVersion = u"V4.1";
