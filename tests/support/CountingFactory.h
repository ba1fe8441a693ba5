// A factory that counts its deletions, for tests of the owners that delete their factories through
// the base class.
#pragma once

#include "Equations/ZEBHXFactory.h"

namespace zebtq_test {

// Every counting factory deleted in the process so far, whoever deleted it; a test compares the
// count before and after what it checks.
class CountingFactory : public ZEBHXFactory {
public:
    ~CountingFactory() override { ++s_deletions; }
    static long deletions() { return s_deletions; }

private:
    static inline long s_deletions = 0;
};

} // namespace zebtq_test
