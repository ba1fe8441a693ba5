// A test that leaves no modeller object, geometry factory, curve limits or representation behind.
#pragma once

#include "support/ModellerSamples.h"

#include <gtest/gtest.h>

namespace zebtq_test {

// The counts are taken before the test's body (`before`, for checks of its own along the way) and
// compared once the body and its locals are gone.
class PlatformLeakTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_TRUE(before.same()) << before.text(); }

    const PlatformCounts before;
};

} // namespace zebtq_test
