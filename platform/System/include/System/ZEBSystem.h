// System framework services: environment, UUIDs, development stage, fatal errors, abend logging,
// stack traces and mutexes.
#pragma once

#include "System/ZEBPlatformExport.h"
#include "System/ZEBStatus.h"
#include "System/ZEBUnicodeString.h"

#include <mutex>
#include <string>
#include <vector>

// Looks up an environment variable: S_OK and its value when it is set, E_FAIL and null otherwise.
ZEB_PLATFORM_API HRESULT ZEBGetEnv(const char* name, const char** value);

// A 128-bit universally unique identifier.
class ZEB_PLATFORM_API ZEBUuid {
public:
    // A newly generated random (version 4) identifier, of bytes drawn from the operating system's
    // random source (getrandom, a page at a time) and never handed out twice, also across fork and
    // threads; throws std::system_error when the source fails.
    ZEBUuid();
    // Its text: mode 0 gives "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" in upper-case hexadecimal.
    void UUID_to_chaine(ZEBUnicodeString& text, int mode = 0) const;

private:
    unsigned char m_bytes[16];
};

// Non-zero when the process runs in the development stage. `level` is reserved (0).
ZEB_PLATFORM_API int ZEBDevelopmentStage(int level);

// A fatal error of the framework. The stand-in hands it to the installed handler; without one it
// writes it to standard error and returns (it never ends the process unless a handler does).
ZEB_PLATFORM_API void ZEBFatalError(const ZEBUnicodeString& message, const char* text1, const char* text2,
                                    const char* text3, const char* file, int line);
// An abnormal-end entry of the system log: handed to the installed handler, or written to standard
// error without one.
ZEB_PLATFORM_API void ZEBSysLogAbend(const ZEBUnicodeString& message);
// Tests set the development stage and install the handlers through the Testing component
// (Testing/ZEBSystemTesting.h); the stage is 0 and no handler is installed otherwise.

// A captured call stack: frame 0 is the caller of GetTrace.
class ZEB_PLATFORM_API ZEBBasicStackTrace {
public:
    int GetDepth() const { return static_cast<int>(m_frames.size()); }
    // Copies the text of frame `index` (NUL-terminated, truncated to fit) into `buffer`; false for an
    // index out of range or a buffer of no room.
    bool Read(int index, char* buffer, int size) const;

private:
    friend class ZEBStackTrace;
    std::vector<std::string> m_frames;
};

class ZEB_PLATFORM_API ZEBStackTrace {
public:
    static ZEBBasicStackTrace GetTrace();
};

// Mutexes of the multithreading services.
class ZEB_PLATFORM_API ZEBMutex {
public:
    void Lock() { m_mutex.lock(); }
    void Unlock() { m_mutex.unlock(); }

private:
    std::recursive_mutex m_mutex;
};
class ZEB_PLATFORM_API ZEBSmartMutex : public ZEBMutex {};
