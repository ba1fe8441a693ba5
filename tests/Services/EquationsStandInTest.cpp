// The equation stand-in: parsing into models, filling factories, printing, variables.
#include "Equations/ZEBHXEquationPrinter.h"
#include "Equations/ZEBHXFactory.h"
#include "Equations/ZEBHXParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Exercises the equation library directly, without the services. Parse splits narrow text into a
// model of equation texts, FillFactory turns the model into equations numbered by the receiving
// factory, and the printer hands an equation's text back. One model can fill several factories, or
// the same one repeatedly. The helper here copies a model's texts in order, so that a whole parse
// result compares with one expected vector.
std::vector<std::string> texts(const ZEBHXModel& model) {
    std::vector<std::string> out;
    for (int i = 0; i < model.GetEquationCount(); ++i)
        out.emplace_back(model.GetEquationText(i).CastToCharPtr());
    return out;
}

TEST(EquationsStandIn, ParseSplitsTrimsAndDropsEmptyPieces) {
    struct Case {
        const char* text;
        std::vector<std::string> equations;
    };
    // The third row splits at its semicolons into four pieces: two are blank and vanish, the other
    // two lose their outer blanks. Blanks inside an equation stay, as the line breaks of the last
    // row show.
    const Case cases[] = {
        {"x = 1", {"x = 1"}},
        {"a;b", {"a", "b"}},
        {" a = 1 ; ;\tb = f(x, (y))\r\n; ", {"a = 1", "b = f(x, (y))"}},
        {"", {}},
        {";", {}},
        {" \t\n\r\f\v ", {}},
        {"x;", {"x"}},
        {";x", {"x"}},
        {"a\n=\n1", {"a\n=\n1"}},
    };
    for (const Case& c : cases) {
        ZEBHXModel model;
        ZEBRNQIntArray ids;
        // A marker value: Parse is handed the identifier list but must neither clear it nor add to
        // it. Identifiers arrive only with FillFactory.
        ids.Append(42);
        ZEBHXParserMessenger messenger;
        EXPECT_EQ(ZEBHXParser::Parse(c.text, model, ids, messenger, nullptr), 0) << c.text;
        EXPECT_EQ(texts(model), c.equations) << c.text;
        EXPECT_EQ(messenger.GetMessageCount(), 0) << c.text;
        ASSERT_EQ(ids.GetSize(), 1) << "the parse does not touch the identifiers";
        EXPECT_EQ(ids[0], 42);
    }
}

TEST(EquationsStandIn, ParseFailuresKeepTheModel) {
    struct Case {
        const char* text;
        int result;
    };
    // Equal numbers of brackets are not enough: ")(" closes before it opens. In the third row the
    // first equation is good, yet the whole text is refused and nothing of it reaches the model.
    const Case cases[] = {
        {nullptr, ZEBHXParser::NoText},
        {"a = (1", ZEBHXParser::UnbalancedBrackets},
        {"a = 1; b = 2)", ZEBHXParser::UnbalancedBrackets},
        {"a = )(", ZEBHXParser::UnbalancedBrackets},
    };
    for (const Case& c : cases) {
        ZEBHXModel model;
        ZEBRNQIntArray ids;
        ZEBHXParserMessenger messenger;
        // Fills the model first, so that the failing parse can be seen neither to empty it nor to
        // add to it.
        ASSERT_EQ(ZEBHXParser::Parse("kept", model, ids, messenger, nullptr), 0);
        EXPECT_EQ(ZEBHXParser::Parse(c.text, model, ids, messenger, nullptr), c.result);
        EXPECT_EQ(messenger.GetMessageCount(), 1);
        EXPECT_FALSE(messenger.GetMessage(0).IsEmpty());
        EXPECT_EQ(texts(model), std::vector<std::string>{"kept"});
    }
}

TEST(EquationsStandIn, FillFactoryNumbersPerFactoryAndAppendsIdentifiers) {
    ZEBHXModel model;
    ZEBRNQIntArray ids;
    ZEBHXParserMessenger messenger;
    ASSERT_EQ(ZEBHXParser::Parse("a = 1; b = 2", model, ids, messenger, nullptr), 0);

    ZEBHXFactory factory;
    // Already in the list before the first fill, so the expected -5, 0, 1, 2, 3 shows that both
    // fills append.
    ids.Append(-5);
    EXPECT_EQ(model.FillFactory(&factory, ids, 0, nullptr, nullptr), 2);
    // A second fill of the same model makes new equations with new ids instead of finding the
    // existing ones.
    EXPECT_EQ(model.FillFactory(&factory, ids, 0, nullptr, nullptr), 2);
    ASSERT_EQ(ids.GetSize(), 5);
    const int expected[] = {-5, 0, 1, 2, 3};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ids[i], expected[i]);
    ASSERT_EQ(factory.GetEquationCount(), 4);
    for (int id = 0; id < 4; ++id) {
        ZEBHXEquation* equation = factory.GetEquationById(id);
        ASSERT_NE(equation, nullptr);
        EXPECT_EQ(equation->GetId(), id);
        EXPECT_EQ(equation->GetFactory(), &factory);
        // The model holds two texts and was filled twice, so even ids carry the first text and odd
        // ids the second.
        EXPECT_STREQ(equation->GetText().CastToCharPtr(), id % 2 ? "b = 2" : "a = 1");
    }
    EXPECT_EQ(factory.GetEquationById(-1), nullptr);
    EXPECT_EQ(factory.GetEquationById(4), nullptr);

    ZEBHXFactory other;
    ZEBRNQIntArray otherIds;
    EXPECT_EQ(model.FillFactory(&other, otherIds, 0, nullptr, nullptr), 2);
    EXPECT_EQ(otherIds[0], 0);

    // Either a null factory or a third argument of 1 gives -1, and then neither the list nor the
    // factory changes.
    ZEBRNQIntArray untouched;
    EXPECT_EQ(model.FillFactory(nullptr, untouched, 0, nullptr, nullptr), -1);
    EXPECT_EQ(model.FillFactory(&other, untouched, 1, nullptr, nullptr), -1);
    EXPECT_EQ(untouched.GetSize(), 0);
    EXPECT_EQ(other.GetEquationCount(), 2);
}

TEST(EquationsStandIn, PrinterGivesTheText) {
    ZEBHXFactory factory;
    ZEBHXEquation* equation = factory.CreateEquation("v = \xC3\xA9");
    ZEBRNQString out("old");
    EXPECT_EQ(ZEBHXEquationPrinter::Print(equation, out), 0);
    EXPECT_STREQ(out.CastToCharPtr(), "v = \xC3\xA9");
    // The length counts bytes: four for "v = " and two for the accented letter in UTF-8.
    EXPECT_EQ(out.GetLength(), 6);
    EXPECT_EQ(ZEBHXEquationPrinter::Print(nullptr, out), -1);
    EXPECT_STREQ(out.CastToCharPtr(), "v = \xC3\xA9");
    // A null text still makes an equation, with empty text, whereas CreateVariable below refuses a
    // null name.
    EXPECT_STREQ(factory.CreateEquation(nullptr)->GetText().CastToCharPtr(), "");
}

TEST(EquationsStandIn, VariablesAreNamedAndNumbered) {
    ZEBHXFactory factory;
    ZEBHXVariable* x = factory.CreateVariable("x");
    ZEBHXVariable* y = factory.CreateVariable("y");
    ASSERT_NE(x, nullptr);
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(x->GetId(), 0);
    EXPECT_EQ(y->GetId(), 1);
    EXPECT_EQ(y->GetFactory(), &factory);
    EXPECT_STREQ(y->GetName().CastToCharPtr(), "y");
    // A refused name uses up no id: the count stays at 2 and id 2 finds nothing.
    EXPECT_EQ(factory.CreateVariable("x"), nullptr) << "a name is used once";
    EXPECT_EQ(factory.CreateVariable(""), nullptr);
    EXPECT_EQ(factory.CreateVariable(nullptr), nullptr);
    EXPECT_EQ(factory.GetVariableCount(), 2);
    EXPECT_EQ(factory.GetVariableByName("x"), x);
    EXPECT_EQ(factory.GetVariableByName("z"), nullptr);
    EXPECT_EQ(factory.GetVariableByName(nullptr), nullptr);
    EXPECT_EQ(factory.GetVariableById(1), y);
    EXPECT_EQ(factory.GetVariableById(2), nullptr);
    EXPECT_EQ(factory.GetEquationCount(), 0) << "variables and equations are numbered apart";
}

TEST(EquationsStandIn, NarrowStrings) {
    ZEBRNQString text(nullptr);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_STREQ(text.CastToCharPtr(), "");
    // Append returns the string, so calls chain, and a null adds nothing: "ab" then "c" gives
    // "abc". Assigning null, further down, empties the string.
    text.Append("ab").Append(nullptr).Append("c");
    EXPECT_EQ(text, ZEBRNQString("abc"));
    EXPECT_EQ(text.GetLength(), 3);
    text.Assign(nullptr);
    EXPECT_EQ(text.GetLength(), 0);
}

} // namespace
