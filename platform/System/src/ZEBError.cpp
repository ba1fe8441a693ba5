/*
 * Marks an error as flushed and adds it to a process-wide atomic count, once however often Flush
 * runs.
 */
#include "System/ZEBError.h"

#include <atomic>

namespace {
std::atomic<long> flushedErrors{0};
}

ZEBError::~ZEBError() = default;

void ZEBError::Flush() {
    if (!m_flushed) {
        m_flushed = true;
        flushedErrors.fetch_add(1, std::memory_order_relaxed);
    }
}

long ZEBError::FlushedCount() {
    return flushedErrors.load(std::memory_order_relaxed);
}
