// The process's diagnostics state: what ZEBDevelopmentStage answers and where ZEBFatalError and
// ZEBSysLogAbend send their entries. It lives in the platform library, once per process, and is no
// part of the installed interface: the test-support library (platform/Testing) steers it.
#pragma once

#include "System/ZEBPlatformExport.h"

#include <functional>
#include <string>

struct ZEBSystemDiagnostics {
    int developmentStage = 0;
    // Receives each fatal error (its message in UTF-8, the file or null, the line); standard error
    // takes it when empty.
    std::function<void(const std::string& message, const char* file, int line)> fatalError;
    // Receives each abend entry (UTF-8); standard error takes it when empty.
    std::function<void(const std::string& message)> abend;
};

// The one state of the process.
ZEB_PLATFORM_API ZEBSystemDiagnostics& ZEBProcessDiagnostics();
