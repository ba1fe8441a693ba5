// Errors of the system framework and the context that catches them.
#pragma once

#include "System/ZEBPlatformExport.h"

#include <string>
#include <utility>

// An error raised by the system framework (thrown by value). A handler that has dealt with one
// flushes it, which discards it; the count of flushed errors lets callers see that it happened.
class ZEB_PLATFORM_API ZEBError {
public:
    explicit ZEBError(std::string message = {}) : m_message(std::move(message)) {}
    virtual ~ZEBError();

    const std::string& GetMessage() const { return m_message; }
    // Discards the error: it has been handled and is reported nowhere.
    void Flush();
    bool IsFlushed() const { return m_flushed; }

    // The number of errors flushed in this process so far.
    static long FlushedCount();

private:
    std::string m_message;
    bool m_flushed = false;
};

// The framework's error context: Run calls `call` and returns true when it completed; when it
// raised a ZEBError (or an error derived from it), the error is flushed and Run returns false.
// Any other exception passes through unchanged.
class ZEB_PLATFORM_API ZEBXHContext {
public:
    template <class Call> bool Run(Call&& call) {
        try {
            std::forward<Call>(call)();
            return true;
        } catch (ZEBError& error) {
            error.Flush();
            return false;
        }
    }
};
