/*
 * Checks the Base64 conversions, which can be reached through two classes, and the cast that goes
 * by an object's meta object. Known texts and random bytes are turned into text and back, while
 * malformed texts must fail and leave the output empty. The cast test holds one reference to each
 * object it creates and releases it at the end.
 */
#include "GeometricObjects/ZEBCurve.h"
#include "GeometricObjects/ZEBSurface.h"
#include "System/ZEBBase64.h"
#include "System/ZEBBaseUnknown.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

TEST(Base64, KnownTexts) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xFF\xFE\x00", "//4A"},
    };
    for (const auto& [plain, coded] : cases) {
        // A std::string made from a literal ends at the first zero byte, so plain holds only FF
        // FE, and the third byte is put back here with an explicit length. FF FE 00 splits into
        // the six-bit values 63, 63, 56 and 0, written as //4A.
        const std::string bytes = plain == "\xFF\xFE\x00" ? std::string("\xFF\xFE\x00", 3) : plain;
        std::string text;
        EXPECT_EQ(ZEBSysGKCodePage::ConvertToBase64(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                    static_cast<std::uint32_t>(bytes.size()), text),
                  S_OK);
        EXPECT_EQ(text, coded);
        std::vector<unsigned char> back;
        EXPECT_EQ(YRASysConverter::ConvertFromBase64(coded.c_str(), back), S_OK);
        EXPECT_EQ(back, bytesOf(bytes)) << coded;
    }
}

TEST(Base64, BothNamesAgreeOnEveryLength) {
    // The fixed seed gives the same bytes on each run. Sizes 0 to 69 take in every remainder of
    // division by 3, and so every form of padding.
    std::mt19937 random(7);
    for (std::size_t size = 0; size < 70; ++size) {
        std::vector<unsigned char> bytes(size);
        for (auto& b : bytes)
            b = static_cast<unsigned char>(random());
        std::string a, b;
        ZEBSysGKCodePage::ConvertToBase64(bytes.data(), static_cast<std::uint32_t>(size), a);
        YRASysConverter::ConvertToBase64(bytes.data(), size, b);
        EXPECT_EQ(a, b);
        std::vector<unsigned char> back;
        ASSERT_EQ(ZEBSysGKCodePage::ConvertFromBase64(a.c_str(), back), S_OK);
        EXPECT_EQ(back, bytes);
    }
}

TEST(Base64, RefusesTextsThatAreNotWhole) {
    // Two of these fail only for stray bits. In Zh== the h stands for 33, binary 100001, whose
    // last four bits belong to no byte and must be zero, as they are in Zg==.
    for (const char* text : {"Zg=", "Zg", "Z===", "====", "Zg==Zg==", "Zh==", "Zm9=", "Zm9v!A==", "Zm 9v",
                             "Zm9v\n", "Zm-v", "=Zm9"}) {
        // Filled beforehand, so that finding it empty shows that a failure clears the output.
        std::vector<unsigned char> bytes{1, 2};
        EXPECT_EQ(YRASysConverter::ConvertFromBase64(text, bytes), E_FAIL) << text;
        EXPECT_TRUE(bytes.empty()) << text;
    }
    std::vector<unsigned char> bytes;
    EXPECT_EQ(YRASysConverter::ConvertFromBase64(nullptr, bytes), E_FAIL);
    std::string text = "x";
    EXPECT_EQ(YRASysConverter::ConvertToBase64(nullptr, 3, text), E_FAIL);
    EXPECT_EQ(text, "");
}

TEST(DynamicCast, FollowsTheMetaObjects) {
    auto* curve = new ZEBPolylineCurve({{0, 0, 0}, {1, 0, 0}});
    auto* body = new ZEBBody({{0, 0, 0}}, {});
    // Declares no meta object of its own, so the cast knows it only as a ZEBBaseUnknown.
    struct Plain : ZEBBaseUnknown {};
    auto* plain = new Plain;
    EXPECT_EQ(ZEBSysDynamicCast(curve, ZEBIPLXObject::MetaObject()), curve);
    EXPECT_EQ(ZEBSysDynamicCast<ZEBCurve>(curve), curve);
    EXPECT_EQ(ZEBSysDynamicCast<ZEBBody>(curve), nullptr);
    EXPECT_EQ(ZEBSysDynamicCast<ZEBSurface>(body), nullptr);
    EXPECT_EQ(ZEBSysDynamicCast<ZEBIPLXObject>(body), body);
    EXPECT_EQ(ZEBSysDynamicCast<ZEBIPLXObject>(plain), nullptr);
    EXPECT_EQ(ZEBSysDynamicCast(plain, ZEBBaseUnknown::MetaObject()), plain);
    EXPECT_EQ(ZEBSysDynamicCast<ZEBIPLXObject>(nullptr), nullptr);
    // The cast adds no reference.
    EXPECT_EQ(curve->GetRefCount(), 1u);
    curve->Release();
    body->Release();
    plain->Release();
}

} // namespace
