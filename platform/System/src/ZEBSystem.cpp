#include "System/ZEBSystem.h"

#include "ZEBSystemDiagnostics.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <execinfo.h>
#include <new>
#include <sched.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <system_error>
#include <type_traits>
#include <utility>

HRESULT ZEBGetEnv(const char* name, const char** value) {
    const char* found = name ? std::getenv(name) : nullptr;
    if (value)
        *value = found;
    return found ? S_OK : E_FAIL;
}

namespace {

// Fills the bytes from the kernel's random source.
void drawRandomBytes(unsigned char* bytes, std::size_t size) {
    std::size_t drawn = 0;
    while (drawn < size) {
        const ssize_t got = getrandom(bytes + drawn, size - drawn, 0);
        if (got > 0)
            drawn += static_cast<std::size_t>(got);
        else if (got < 0 && errno != EINTR)
            throw std::system_error(errno, std::generic_category(), "getrandom");
    }
}

// Bytes drawn from the kernel a page at a time and handed out once each, in order, since a system
// call per identifier costs more than writing the entity. The page is wiped in a forked child
// (MADV_WIPEONFORK): the child starts with nothing drawn and its lock free, so it never hands out
// what its parent had. The lock lives in the page and lets threads draw at once. Where the kernel
// cannot wipe the page, every draw goes to the kernel.
class RandomPool {
public:
    // Null when the page could not be made.
    static RandomPool* get() {
        static RandomPool* const pool = make();
        return pool;
    }

    void draw(unsigned char* bytes, std::size_t size) {
        while (m_locked.exchange(true, std::memory_order_acquire))
            sched_yield();
        try {
            if (m_left < size) {
                drawRandomBytes(m_bytes, sizeof m_bytes);
                m_left = sizeof m_bytes;
            }
            unsigned char* next = m_bytes + (sizeof m_bytes - m_left);
            std::memcpy(bytes, next, size);
            std::memset(next, 0, size); // handed out once
            m_left -= size;
        } catch (...) {
            m_locked.store(false, std::memory_order_release);
            throw;
        }
        m_locked.store(false, std::memory_order_release);
    }

private:
    static constexpr std::size_t PageSize = 4096;

    static RandomPool* make() {
        void* page = mmap(nullptr, PageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (page == MAP_FAILED)
            return nullptr;
        if (madvise(page, PageSize, MADV_WIPEONFORK) != 0) {
            munmap(page, PageSize);
            return nullptr;
        }
        // A wiped page reads as zeros: a pool that is unlocked and has nothing left.
        return new (page) RandomPool();
    }

    std::atomic<bool> m_locked{false};
    std::size_t m_left = 0;
    unsigned char m_bytes[PageSize - 64];
};

static_assert(sizeof(RandomPool) <= 4096 && std::is_trivially_destructible_v<RandomPool>);

} // namespace

ZEBUuid::ZEBUuid() {
    if (RandomPool* pool = RandomPool::get())
        pool->draw(m_bytes, sizeof m_bytes);
    else
        drawRandomBytes(m_bytes, sizeof m_bytes);
    m_bytes[6] = static_cast<unsigned char>((m_bytes[6] & 0x0F) | 0x40);
    m_bytes[8] = static_cast<unsigned char>((m_bytes[8] & 0x3F) | 0x80);
}

void ZEBUuid::UUID_to_chaine(ZEBUnicodeString& text, int) const {
    static const char digits[] = "0123456789ABCDEF";
    char buffer[37];
    int at = 0;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            buffer[at++] = '-';
        buffer[at++] = digits[m_bytes[i] >> 4];
        buffer[at++] = digits[m_bytes[i] & 0x0F];
    }
    buffer[at] = 0;
    text = buffer;
}

ZEBSystemDiagnostics& ZEBProcessDiagnostics() {
    static ZEBSystemDiagnostics state;
    return state;
}

int ZEBDevelopmentStage(int) {
    return ZEBProcessDiagnostics().developmentStage;
}

void ZEBFatalError(const ZEBUnicodeString& message, const char*, const char*, const char*, const char* file,
                   int line) {
    const std::string text = message.ConvertToChar();
    if (const auto& handler = ZEBProcessDiagnostics().fatalError) {
        handler(text, file, line);
        return;
    }
    std::fprintf(stderr, "Fatal error: %s\n", text.c_str());
}

void ZEBSysLogAbend(const ZEBUnicodeString& message) {
    const std::string text = message.ConvertToChar();
    if (const auto& handler = ZEBProcessDiagnostics().abend) {
        handler(text);
        return;
    }
    std::fprintf(stderr, "Abend: %s\n", text.c_str());
}

bool ZEBBasicStackTrace::Read(int index, char* buffer, int size) const {
    if (index < 0 || index >= GetDepth() || !buffer || size <= 0)
        return false;
    const std::string& frame = m_frames[static_cast<std::size_t>(index)];
    const std::size_t n = frame.size() < static_cast<std::size_t>(size - 1) ? frame.size() : size - 1;
    std::memcpy(buffer, frame.data(), n);
    buffer[n] = 0;
    return true;
}

ZEBBasicStackTrace ZEBStackTrace::GetTrace() {
    ZEBBasicStackTrace trace;
    void* addresses[64];
    const int depth = backtrace(addresses, 64);
    char** symbols = backtrace_symbols(addresses, depth);
    // Frame 0 of backtrace is this function: leave it out so that frame 0 is our caller.
    for (int i = 1; i < depth; ++i)
        trace.m_frames.emplace_back(symbols ? symbols[i] : "?");
    std::free(symbols);
    return trace;
}
