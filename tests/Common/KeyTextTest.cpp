#include "Common/ZEBTQKeyText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A name kept by its address is handed out again only while the buffer at that address still holds
// it: a buffer rewritten with another name, longer, shorter or empty, gives the new name.
TEST(KeyText, ABufferRewrittenGivesItsNewName) {
    char16_t buffer[32] = u"LinearVelocity";
    EXPECT_EQ(ZEBTQKeyText(buffer), u"LinearVelocity");
    EXPECT_EQ(ZEBTQKeyText(buffer), u"LinearVelocity");
    for (const std::u16string name : {u"LinearVelocitz", u"LinearVelocityAndMore", u"Linear", u"", u"L"}) {
        std::char_traits<char16_t>::copy(buffer, name.c_str(), name.size() + 1);
        EXPECT_EQ(ZEBTQKeyText(buffer), name);
    }
}

// Many names at once, more than the thread keeps: each call gives its own name.
TEST(KeyText, ManyNamesEachGiveTheirOwn) {
    std::vector<std::u16string> names;
    for (int i = 0; i < 2000; ++i)
        names.push_back(u"Name" + std::u16string(static_cast<std::size_t>(i % 37), u'x') +
                        char16_t(u'A' + i % 26));
    for (int round = 0; round < 2; ++round)
        for (const std::u16string& name : names)
            ASSERT_EQ(ZEBTQKeyText(name.c_str()), name);
}

} // namespace
