// Steering of the system framework stand-in, for tests: the development stage and the handlers that
// receive fatal errors and abend entries. Part of the Testing component (ZEBTQEntities::Testing).
#pragma once

#include "Testing/ZEBTestingExport.h"

#include <functional>
#include <string>

struct ZEBFatalErrorRecord {
    std::string message; // UTF-8
    std::string file;    // empty when no file was given
    int line = 0;
};
using ZEBFatalErrorHandler = std::function<void(const ZEBFatalErrorRecord&)>;
using ZEBAbendHandler = std::function<void(const std::string& message)>;
// Each returns the handler it replaces; an empty handler restores the default.
ZEB_TESTING_API ZEBFatalErrorHandler ZEBSetFatalErrorHandler(ZEBFatalErrorHandler handler);
ZEB_TESTING_API ZEBAbendHandler ZEBSetAbendHandler(ZEBAbendHandler handler);
// Sets what ZEBDevelopmentStage answers (0 after start-up).
ZEB_TESTING_API void ZEBSetDevelopmentStage(int stage);
