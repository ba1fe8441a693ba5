// Element names to class names, and the text conversions of the serialization services.
#include "Services/ServicesTestSupport.h"

#include "ZEBTQEntities/ZEBTQEntities.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>

using namespace zebtq_test;

namespace {

using Services = ZEBTQSerializationServices;

TEST(ServicesToType, ElementNamesGiveFactoryClassNames) {
    struct Case {
        std::u16string element;
        std::string className;
    };
    const Case cases[] = {
        {u"Parameter", "ZEBTQParameter"},
        {u"State", "ZEBTQState"},
        {u"Support", "ZEBTQSupport"},
        {u"Constant", "ZEBTQConstant"},
        {u"Boolean", "ZEBTQBoolean"},
        {u"String", "ZEBTQString"},
        {u"Expression", "ZEBTQExpression"},
        {u"Variable", "ZEBTQVariable"},
        {u"Body", "ZEBTQBody"},
        {u"Foo", "ZEBTQFoo"},
        {u"", "ZEBTQ"},
        // The three names that stand for class names beginning with a digit.
        {u"ZeroDoF", "ZEBTQ0DoF"},
        {u"SixDoF", "ZEBTQ6DoF"},
        {u"Rep3D", "ZEBTQ3DRep"},
        // The digit forms themselves pass unchanged.
        {u"6DoF", "ZEBTQ6DoF"},
        {u"0DoF", "ZEBTQ0DoF"},
        // Only exact matches are mapped.
        {u"zerodof", "ZEBTQzerodof"},
        {u"SIXDOF", "ZEBTQSIXDOF"},
        {u"SixDoFs", "ZEBTQSixDoFs"},
        {u"XRep3D", "ZEBTQXRep3D"},
        {u" Rep3D", "ZEBTQ Rep3D"},
        // The narrow class name is UTF-8.
        {u"K\u00F6rper", "ZEBTQK\xC3\xB6rper"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Services::to_type(c.element), c.className) << c.className;
}

// What the world's loading relies on: the name of the element an entity writes leads the factory
// back to the entity's class.
TEST(ServicesToType, WrittenElementNamesLeadTheFactoryToTheirClass) {
    const std::vector<QELSharedHandle<ZEBTQEntity>> entities = {
        ZEBTQParameter::create(u"P"), ZEBTQState::create(u"S"),  ZEBTQConstant::create(u"C"),
        ZEBTQBoolean::create(u"B"),   ZEBTQString::create(u"T"), ZEBTQSupport::create(u"U"),
    };
    for (const auto& entity : entities) {
        MemoryWriter root;
        root.SetVersion(u"V4.1");
        entity->Serialize(&root);
        ASSERT_GE(root.childCount(), 1u) << entity->getClassName();
        const std::string className = Services::to_type(root.child(0)->name());
        EXPECT_EQ(className, entity->getClassName());
        QELSharedHandle<ZEBTQEntity> made;
        EXPECT_EQ(ZEBTQFactory::Create(className, made), S_OK) << className;
        ASSERT_TRUE(made) << className;
        EXPECT_STREQ(made->getClassName(), entity->getClassName());
    }

    ReportCapture reports;
    QELSharedHandle<ZEBTQEntity> made;
    EXPECT_EQ(ZEBTQFactory::Create(Services::to_type(u"Foo"), made), E_FAIL);
    EXPECT_FALSE(made);
    EXPECT_EQ(reports.count(), 1) << "the factory refuses a name of no class";
}

TEST(ServicesToWString, DecimalTextOfNumbers) {
    const std::pair<int, std::u16string> cases[] = {
        {-12, u"-12"}, {0, u"0"}, {7, u"7"}, {INT_MAX, u"2147483647"}, {INT_MIN, u"-2147483648"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(Services::to_wstring(value), text) << value;
}

TEST(ServicesToWString, NarrowTextIsReadAsUTF8) {
    EXPECT_EQ(Services::to_wstring("Stiffness"), u"Stiffness");
    EXPECT_EQ(Services::to_wstring("\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80"), u"\u00E9t\u00E9 \U0001F600");
    EXPECT_EQ(Services::to_wstring(""), u"");
    EXPECT_EQ(Services::to_wstring(static_cast<const char*>(nullptr)), u"");
}

// The narrow copy: exactly the UTF-8 bytes and a terminating zero, in a buffer of new char[] that
// the caller releases with delete[] (the sanitizer build catches a mismatched release).
TEST(ServicesConvertToCString, CopiesTheWholeTextAsUTF8) {
    struct Case {
        std::u16string text;
        std::string bytes;
    };
    const Case cases[] = {
        {u"Stiffness", "Stiffness"},
        {u" !\"#$%&'()*+,-./09:;<=>?@AZ[\\]^_`az{|}~", " !\"#$%&'()*+,-./09:;<=>?@AZ[\\]^_`az{|}~"},
        {u"", ""},
        // More bytes than 16-bit units: two, three and four bytes per character.
        {u"\u00E9t\u00E9", "\xC3\xA9t\xC3\xA9"},
        {u"\u4E2D = 1", "\xE4\xB8\xAD = 1"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},
        {u"D\u00E4mpfung \u20AC", "D\xC3\xA4mpfung \xE2\x82\xAC"},
    };
    for (const Case& c : cases) {
        ReportCapture reports;
        const char* out = nullptr;
        ASSERT_EQ(Services::ConvertToCString(c.text, out), S_OK);
        ASSERT_NE(out, nullptr);
        const std::unique_ptr<const char[]> release(out);
        EXPECT_EQ(std::string(out), c.bytes);
        EXPECT_EQ(ZEBFromUTF8(out), c.text) << "the text comes back unchanged";
        EXPECT_EQ(reports.count(), 0);
    }
}

TEST(ServicesConvertToCString, TextWithoutAUtf8FormIsRefused) {
    for (const std::u16string& text :
         {std::u16string(u"a") + char16_t(0xD800) + u"b", std::u16string(1, char16_t(0xDC00)),
          std::u16string(u"x") + char16_t(0xDBFF)}) {
        zebtq_test::ReportCapture reports;
        const char* out = "untouched";
        EXPECT_EQ(Services::ConvertToCString(text, out), E_FAIL);
        EXPECT_STREQ(out, "untouched");
        EXPECT_EQ(reports.count(), 1);
    }
}

} // namespace
