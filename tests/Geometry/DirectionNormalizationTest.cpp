// The normalisation of a direction read from a tree, compared bit for bit.
#include "Geometry/ZEBTQAnalyticElements.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

struct NormalizationCase {
    const char* what;
    double in[3];
    double out[3];
};

const NormalizationCase cases[] = {
    {"length 2 on an axis", {0, 0, 2}, {0, 0, 1}},
    {"multiplied by 1/5, not divided by 5", {3, 4, 0}, {0.6000000000000001, 0.8, 0}},
    {"squared length exactly 1 in doubles: unchanged", {0.6, 0.8, 0}, {0.6, 0.8, 0}},
    {"all zero", {0, 0, 0}, {1, 0, 0}},
    {"squares that underflow to 0", {0, 1e-200, 0}, {1, 0, 0}},
    // Squares whose sum overflows, every component finite: divided by the largest magnitude first.
    {"a square that overflows", {1e200, 0, 0}, {1, 0, 0}},
    {"squares that overflow, signs kept", {-1e200, 1e200, 0}, {-0.7071067811865475, 0.7071067811865475, 0}},
    {"scaled, then multiplied by 1/sqrt(s)", {3e200, -4e200, 0}, {0.6000000000000001, -0.8, 0}},
    {"finite squares whose sum overflows", {1e154, 1e154, 0}, {0.7071067811865475, 0.7071067811865475, 0}},
    {"the largest doubles",
     {1.7976931348623157e308, 1.7976931348623157e308, 1.7976931348623157e308},
     {0.5773502691896258, 0.5773502691896258, 0.5773502691896258}},
    {"a component that underflows once scaled", {0, 1e300, 1e-300}, {0, 1, 0}},
    {"the largest square that does not overflow: as before", {1e154, 0, 0}, {1, 0, 0}},
    {"no tolerance: 1 + 1 ulp is normalised", {1.0000000000000002, 0, 0}, {1, 0, 0}},
    {"negative components keep their sign", {0, -2, 0}, {0, -1, 0}},
    // (x*x + y*y) + z*z = 0.2616 exactly as summed in this order; summed as x*x + (y*y + z*z), or
    // fused into multiply-adds, it is 0.26160000000000005 and every component changes in its last
    // digits; dividing by the root instead of multiplying by its reciprocal changes them too.
    {"the sum's order, no fusion, one reciprocal",
     {0.1, 0.2, 0.46},
     {0.1955154717514438, 0.3910309435028876, 0.8993711700566414}},
};

TEST(DirectionNormalization, TableBitForBit) {
    for (const NormalizationCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ZEBMathDirection d = ZEBTQNormalizeDirection(c.in[0], c.in[1], c.in[2]);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(std::bit_cast<std::uint64_t>(d[i]), std::bit_cast<std::uint64_t>(c.out[i]))
                << "component " << i << ": " << d[i] << " instead of " << c.out[i];
    }
}

TEST(DirectionNormalization, NaNIsNotGuarded) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const ZEBMathDirection d = ZEBTQNormalizeDirection(nan, 1, 0);
    EXPECT_TRUE(std::isnan(d[0]) && std::isnan(d[1]) && std::isnan(d[2]));
    const ZEBMathDirection inf = ZEBTQNormalizeDirection(std::numeric_limits<double>::infinity(), 0, 0);
    EXPECT_TRUE(std::isnan(inf[0])) << "k = 0 times infinity";
    EXPECT_EQ(inf[1], 0.0);
}

} // namespace
