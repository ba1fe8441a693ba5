#include "Testing/ZEBSystemTesting.h"

#include "ZEBSystemDiagnostics.h"

#include <utility>

namespace {
// What the platform's fatal-error slot holds while a test handler is installed: the handler itself,
// so that the next ZEBSetFatalErrorHandler can hand it back. The state stays in the platform
// library; this library keeps none.
struct FatalErrorForwarder {
    ZEBFatalErrorHandler handler;
    void operator()(const std::string& message, const char* file, int line) const {
        handler(ZEBFatalErrorRecord{message, file ? file : "", line});
    }
};
} // namespace

void ZEBSetDevelopmentStage(int stage) {
    ZEBProcessDiagnostics().developmentStage = stage;
}

ZEBFatalErrorHandler ZEBSetFatalErrorHandler(ZEBFatalErrorHandler handler) {
    auto& slot = ZEBProcessDiagnostics().fatalError;
    ZEBFatalErrorHandler previous;
    if (auto* forwarder = slot.target<FatalErrorForwarder>())
        previous = std::move(forwarder->handler);
    if (handler)
        slot = FatalErrorForwarder{std::move(handler)};
    else
        slot = nullptr;
    return previous;
}

ZEBAbendHandler ZEBSetAbendHandler(ZEBAbendHandler handler) {
    return std::exchange(ZEBProcessDiagnostics().abend, std::move(handler));
}
