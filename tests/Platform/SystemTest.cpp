/*
 * Checks the system layer's basic services: text conversion, number parsing, unique identifiers,
 * reference counting, environment lookup and stack traces. Most tests feed edge cases to one call
 * and compare both its status and its output, with outputs given a known start value where a
 * failure must be told apart. The identifier tests collect the texts in a set, whose size falls
 * short if any two are equal.
 */
#include "System/ZEBBaseUnknown.h"
#include "System/ZEBSystem.h"
#include "System/ZEBUnicodeString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(UnicodeString, Utf8RoundTripAndRepair) {
    // Covers each UTF-8 length: plain letters take one byte, U+00FC two, U+6F22 three, and
    // U+1F600, a surrogate pair in UTF-16, four.
    const std::u16string text = u"Gr\u00FC\u00DFe \u6F22\U0001F600";
    EXPECT_EQ(ZEBFromUTF8(ZEBToUTF8(text)), text);
    // 0xE9 is 11 101001 in bits: the upper part gives 0xC0 + 0x03 = 0xC3, the lower six 0x80 +
    // 0x29 = 0xA9.
    EXPECT_EQ(ZEBToUTF8(u"\u00E9"), "\xC3\xA9");
    // A lone surrogate and bad bytes become U+FFFD, nothing is dropped.
    EXPECT_EQ(ZEBToUTF8(std::u16string(1, char16_t(0xD800)) + u"a"), "\xEF\xBF\xBD"
                                                                     "a");
    EXPECT_EQ(ZEBFromUTF8("a\xFF"
                          "b"),
              u"a\uFFFDb");
    // A three-byte sequence cut after two bytes is replaced once as a whole, not once per byte.
    EXPECT_EQ(ZEBFromUTF8("\xE2\x82"), u"\uFFFD");
    EXPECT_EQ(ZEBFromUTF8("\xC0\x80"), u"\uFFFD"); // overlong
    EXPECT_TRUE(ZEBIsWellFormedUTF16(text));
    EXPECT_FALSE(ZEBIsWellFormedUTF16(std::u16string(1, char16_t(0xD83D))));
    EXPECT_FALSE(ZEBIsWellFormedUTF16(std::u16string(u"a") + char16_t(0xDE00)));
}

TEST(UnicodeString, ConvertToNum) {
    struct IntCase {
        std::u16string text;
        int converted;
        int value;
    };
    // Outer blanks and one sign are accepted, trailing letters are not. 2147483647 is the largest
    // 32-bit int, so one more must fail. U+0661 is a digit in Unicode but not an ASCII one.
    const IntCase ints[] = {
        {u"42", 1, 42},        {u"-7", 1, -7},    {u" 12 ", 1, 12}, {u"+5", 1, 5},
        {u"12x", 0, 0},        {u"", 0, 0},       {u"4.5", 0, 0},   {u"2147483647", 1, 2147483647},
        {u"2147483648", 0, 0}, {u"\u0661", 0, 0}, {u"+-1", 0, 0}};
    for (const auto& c : ints) {
        int value = 0;
        EXPECT_EQ(ZEBUnicodeString(c.text).ConvertToNum(&value, "%d"), c.converted) << ZEBToUTF8(c.text);
        EXPECT_EQ(value, c.value) << ZEBToUTF8(c.text);
    }
    struct DoubleCase {
        std::u16string text;
        int converted;
        double value;
    };
    const DoubleCase doubles[] = {{u"1.5", 1, 1.5},  {u"-2e3", 1, -2000.0}, {u"42", 1, 42.0},
                                  {u"0.1", 1, 0.1},  {u"1e999", 0, 0.0},    {u"x", 0, 0.0},
                                  {u"1.5 ", 1, 1.5}, {u"1,5", 0, 0.0}};
    for (const auto& c : doubles) {
        double value = 0.0;
        EXPECT_EQ(ZEBUnicodeString(c.text).ConvertToNum(&value, "%le"), c.converted) << ZEBToUTF8(c.text);
        // Exact comparison is intended: 0.1 must parse to the same double as the literal.
        EXPECT_EQ(value, c.value) << ZEBToUTF8(c.text);
    }
    // NaN is unequal to itself, so it cannot be a row in the table above.
    double nan = 0.0;
    EXPECT_EQ(ZEBUnicodeString(u"nan").ConvertToNum(&nan, "%le"), 1);
    EXPECT_TRUE(std::isnan(nan));
}

TEST(UnicodeString, BuildFromNumAndWChar) {
    ZEBUnicodeString s;
    s.BuildFromNum(384, "%d");
    EXPECT_EQ(s.str(), u"384");
    // This is 2^32 - 1, which would come out as -1 if it were treated as signed.
    s.BuildFromNum(4294967295u, "%u");
    EXPECT_EQ(s.str(), u"4294967295");
    const char16_t raw[] = u"abcdef";
    s.BuildFromWChar(raw, 3);
    EXPECT_EQ(s.str(), u"abc");
    char16_t buffer[3];
    // The size includes the terminator, so 3 units leave room for two characters.
    ZEBUnicodeString(u"wxyz").ConvertToWChar(buffer, 3);
    EXPECT_EQ(std::u16string(buffer), u"wx");
}

TEST(Uuid, TextIsUniqueAndWellFormed) {
    std::set<std::u16string> seen;
    for (int i = 0; i < 1000; ++i) {
        ZEBUnicodeString text;
        ZEBUuid().UUID_to_chaine(text, 0);
        ASSERT_EQ(text.GetLengthInChar(), 36u);
        EXPECT_EQ(text.str()[8], u'-');
        // In the 8-4-4-4-12 layout, index 14 opens the third group and holds the version, 4 for
        // random identifiers. Index 19 opens the fourth and holds the variant, one of 8, 9, A or
        // B.
        EXPECT_EQ(text.str()[14], u'4');
        EXPECT_NE(std::u16string(u"89AB").find(text.str()[19]), std::u16string::npos);
        seen.insert(text.str());
    }
    EXPECT_EQ(seen.size(), 1000u);
}

// Threads draw identifiers at the same time without sharing a generator: all distinct.
TEST(Uuid, ThreadsDrawDistinctIdentifiers) {
    constexpr int Threads = 4, PerThread = 2000;
    // Sized before the threads start: each thread appends to its own inner vector, so no lock is
    // needed as long as the outer one does not change.
    std::vector<std::vector<std::u16string>> drawn(Threads);
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&drawn, t] {
            for (int i = 0; i < PerThread; ++i) {
                ZEBUnicodeString text;
                ZEBUuid().UUID_to_chaine(text, 0);
                drawn[static_cast<std::size_t>(t)].push_back(text.str());
            }
        });
    // Joining must come before the texts are read below, or the reads would race with the appends.
    for (std::thread& thread : threads)
        thread.join();
    std::set<std::u16string> seen;
    for (const auto& texts : drawn)
        seen.insert(texts.begin(), texts.end());
    EXPECT_EQ(seen.size(), std::size_t{Threads * PerThread});
}

TEST(BaseUnknown, SmartPointerHoldsOneReference) {
    struct Counted : ZEBBaseUnknown {
        bool* gone;
        explicit Counted(bool* g) : gone(g) {}
        // The flag lives outside the object, so it can still be read after the deletion.
        ~Counted() override { *gone = true; }
    };
    bool gone = false;
    auto* object = new Counted(&gone);
    {
        ZEBBaseUnknown_var a(object);
        ZEBBaseUnknown_var b = a;
        // The creator's reference plus one each for a and b.
        EXPECT_EQ(object->GetRefCount(), 3u);
        EXPECT_EQ(object->GetIdentityObject(0), object);
    }
    EXPECT_EQ(object->GetRefCount(), 1u);
    // The smart pointers gave back just their own references; the creator's has to be released by
    // hand.
    object->Release();
    EXPECT_TRUE(gone);
}

TEST(Environment, GetEnv) {
    // Starts non-null to show that a failed lookup sets it to null.
    const char* value = "x";
    EXPECT_EQ(ZEBGetEnv("ZEBTQ_SURELY_NOT_SET_ANYWHERE", &value), E_FAIL);
    EXPECT_EQ(value, nullptr);
    setenv("ZEBTQ_TEST_SET_VARIABLE", "1", 1);
    EXPECT_EQ(ZEBGetEnv("ZEBTQ_TEST_SET_VARIABLE", &value), S_OK);
    EXPECT_STREQ(value, "1");
}

TEST(StackTrace, HasFramesAndBoundedReads) {
    const ZEBBasicStackTrace trace = ZEBStackTrace::GetTrace();
    ASSERT_GT(trace.GetDepth(), 1);
    char small[4];
    EXPECT_TRUE(trace.Read(0, small, sizeof small));
    // Four bytes hold at most three characters and the terminator, so a longer frame text must be
    // cut.
    EXPECT_LE(std::strlen(small), 3u);
    // Valid frames run from 0 to depth - 1, so the depth itself is already out of range.
    EXPECT_FALSE(trace.Read(trace.GetDepth(), small, sizeof small));
    EXPECT_FALSE(trace.Read(-1, small, sizeof small));
}

} // namespace
