// Equations between their text and the equation library.
#include "Services/ServicesTestSupport.h"

#include "Equations/ZEBHXFactory.h"
#include "ZEBTQEntities/ZEBTQSerializationServices.h"

#include <gtest/gtest.h>

using namespace zebtq_test;

namespace {

using Services = ZEBTQSerializationServices;

// Takes equation text through ParseHXEquation and PrintHXEquation and back, and tries the inputs
// that both refuse. A parsed equation belongs to the factory passed in, which finds it again by
// its id, and printing returns its text without the outer blanks and empty pieces. The failures
// tried here return E_FAIL, file one service report and leave the output argument alone, so the
// tests start that argument from a recognisable value.
TEST(ServicesEquations, ParseThenPrintGivesTheEquationBack) {
    struct Case {
        std::u16string text;
        std::u16string printed;
    };
    const Case cases[] = {
        {u"x = 1", u"x = 1"},
        {u"  y = 2 * x ;", u"y = 2 * x"},
        {u";\n; z = sin(t)\t; ", u"z = sin(t)"},
        {u"\u03B1 = K\u00F6 + \u4E2D", u"\u03B1 = K\u00F6 + \u4E2D"},
    };
    ZEBHXFactory factory;
    // Runs on across the cases because they share one factory: the first equation gets 0, the
    // fourth 3, and the closing count of 4 shows that no parse left an extra equation behind.
    int id = 0;
    for (const Case& c : cases) {
        ReportCapture reports;
        ZEBHXEquation* equation = nullptr;
        ASSERT_EQ(Services::ParseHXEquation(c.text, &factory, equation), S_OK);
        ASSERT_NE(equation, nullptr);
        EXPECT_EQ(equation->GetFactory(), &factory);
        EXPECT_EQ(equation->GetId(), id) << "numbered per factory from 0";
        EXPECT_EQ(factory.GetEquationById(id++), equation);
        std::u16string printed = u"old";
        EXPECT_EQ(Services::PrintHXEquation(equation, printed), S_OK);
        EXPECT_EQ(printed, c.printed);
        EXPECT_EQ(reports.count(), 0);
    }
    EXPECT_EQ(factory.GetEquationCount(), id);

    ZEBHXFactory other;
    ZEBHXEquation* first = nullptr;
    ASSERT_EQ(Services::ParseHXEquation(u"w = 0", &other, first), S_OK);
    EXPECT_EQ(first->GetId(), 0) << "each factory numbers on its own";
}

TEST(ServicesEquations, ParseFailuresLeaveTheOutput) {
    struct Case {
        const char* label;
        std::u16string text;
        bool withFactory;
        int equationsLeft; // in the factory after the call
    };
    // Two equations are refused only after both have entered the factory, and they stay there,
    // hence 2 in the first row. The other rows fail before anything is created.
    const Case cases[] = {
        {"two equations", u"a = 1; b = 2", true, 2},
        {"no equation", u"", true, 0},
        {"only separators", u" ; ;\n", true, 0},
        {"refused by the parser", u"a = (1", true, 0},
        {"null factory", u"a = 1", false, 0},
        {"null factory, two equations", u"a = 1; b = 2", false, 0},
    };
    ZEBHXFactory spare;
    // A non-null output tells "left alone" from "reset to null". It comes from a separate factory
    // so that it does not disturb the counts checked below.
    ZEBHXEquation* const placeholder = spare.CreateEquation("placeholder");
    for (const Case& c : cases) {
        ZEBHXFactory factory;
        ZEBHXEquation* out = placeholder;
        ReportCapture reports;
        EXPECT_EQ(Services::ParseHXEquation(c.text, c.withFactory ? &factory : nullptr, out), E_FAIL)
            << c.label;
        EXPECT_EQ(out, placeholder) << c.label;
        EXPECT_EQ(serviceReports(reports), 1) << c.label;
        EXPECT_EQ(factory.GetEquationCount(), c.equationsLeft) << c.label;
    }
}

// The factory is looked at only once the text has parsed: a text the parser refuses fails at the
// parse, with or without a factory, and a good text without a factory fails later.
TEST(ServicesEquations, TheFactoryIsCheckedAfterTheParse) {
    // Gives the source line of the single report, or -1 if there was none or more than one. Equal
    // lines mean the same check refused the call, so the test needs no fixed line number.
    const auto failingLine = [](const std::u16string& text, ZEBHXFactory* factory) {
        ZEBHXEquation* out = nullptr;
        ReportCapture reports;
        EXPECT_EQ(Services::ParseHXEquation(text, factory, out), E_FAIL);
        const std::vector<int> lines = serviceReportLines(reports);
        return lines.size() == 1 ? lines[0] : -1;
    };
    ZEBHXFactory factory;
    const int parse = failingLine(u"a = (1", &factory);
    EXPECT_NE(parse, -1);
    EXPECT_EQ(failingLine(u"a = (1", nullptr), parse);
    const int noFactory = failingLine(u"a = 1", nullptr);
    EXPECT_NE(noFactory, -1);
    EXPECT_NE(noFactory, parse);
}

TEST(ServicesEquations, PrintingNoEquationFails) {
    std::u16string out = u"kept";
    ReportCapture reports;
    EXPECT_EQ(Services::PrintHXEquation(nullptr, out), E_FAIL);
    EXPECT_EQ(out, u"kept");
    EXPECT_EQ(serviceReports(reports), 1);
}

} // namespace
