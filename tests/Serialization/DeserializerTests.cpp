// The reader node: attributes, conversions, missing entries, read cursors, child lists, versions
// and ownership.
#include "support/MemoryTree.h"
#include "support/ReportCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace {

using zebtq_test::MemoryReader;
using zebtq_test::ReportCapture;

// ---------------------------------------------------------------------------------------------
// Conversions

using Stored = std::variant<bool, int, double, std::u16string>;

// The type a case asks for, kept apart from the type it stores, so the table can pair a stored Int
// with a wanted Double. The switch in TableThroughEveryGetter turns it into the template argument
// of checkRead.
enum class Want { Int, Double, String, Bool };

// One row of the table. When `expected` is set, it must hold the alternative that belongs to
// `want`, because checkRead takes it out with std::get<V>, which throws on another alternative.
// That is why the double read from the text "42" expects Stored(42.0) and not Stored(42).
struct ConversionCase {
    const char* label;
    // The u"..." literals of the table have to land in the u16string alternative. This relies on a
    // std::variant whose converting constructor does not let a pointer turn into bool; otherwise
    // the text rows would store true.
    Stored stored;
    Want want;
    std::optional<Stored> expected; // empty: the read fails
    // Looked at for failing rows only, since a successful read must report nothing. It can be 0
    // beside an empty `expected`: text that is no known bool word fails silently.
    int reports = 0;                // reports of a failed GetAttribute / GetValue
};

// Text converts to int, double and bool, but stored numbers and bools are read only as their own
// type: 42 is not readable as a double, nor 42.0 as an int. Bool words count in all lower or all
// upper case, so "yes" and "YES" are read and "Yes" is not. The row with the NUL passes length 4,
// as the string would otherwise end at "12" and convert. Its literal is split because \0 followed
// directly by 3 would be one octal escape.
const ConversionCase conversionCases[] = {
    // int
    {"int from Int", 42, Want::Int, Stored(42)},
    {"int from negative Int", -1, Want::Int, Stored(-1)},
    {"int from text", u"42", Want::Int, Stored(42)},
    {"int from signed text", u"-17", Want::Int, Stored(-17)},
    {"int from text with a fraction", u"4.2", Want::Int, std::nullopt, 1},
    {"int from a word", u"abc", Want::Int, std::nullopt, 1},
    {"int from empty text", u"", Want::Int, std::nullopt, 1},
    {"int from text out of range", u"99999999999", Want::Int, std::nullopt, 1},
    {"int from text with a NUL inside",
     std::u16string(u"12\0"
                    u"3",
                    4),
     Want::Int, std::nullopt, 1},
    {"int from Double", 42.0, Want::Int, std::nullopt, 1},
    {"int from Bool", true, Want::Int, std::nullopt, 1},
    // double
    {"double from Double", 2.5, Want::Double, Stored(2.5)},
    {"double from Double below the writer's precision", 0.4e-12, Want::Double, Stored(0.4e-12)},
    {"double from text", u"2.5", Want::Double, Stored(2.5)},
    {"double from exponent text", u"-1e-3", Want::Double, Stored(-1e-3)},
    {"double from integer text", u"42", Want::Double, Stored(42.0)},
    {"double from a word", u"x", Want::Double, std::nullopt, 1},
    {"double from empty text", u"", Want::Double, std::nullopt, 1},
    {"double from Int", 42, Want::Double, std::nullopt, 1},
    {"double from Bool", false, Want::Double, std::nullopt, 1},
    // string
    {"string from String", u"text", Want::String, Stored(u"text")},
    {"string from empty String", u"", Want::String, Stored(u"")},
    {"string from Int", 1, Want::String, std::nullopt, 1},
    {"string from Double", 1.0, Want::String, std::nullopt, 1},
    {"string from Bool", true, Want::String, std::nullopt, 1},
    // bool
    {"bool from Bool true", true, Want::Bool, Stored(true)},
    {"bool from Bool false", false, Want::Bool, Stored(false)},
    {"bool from 1", u"1", Want::Bool, Stored(true)},
    {"bool from true", u"true", Want::Bool, Stored(true)},
    {"bool from TRUE", u"TRUE", Want::Bool, Stored(true)},
    {"bool from yes", u"yes", Want::Bool, Stored(true)},
    {"bool from YES", u"YES", Want::Bool, Stored(true)},
    {"bool from 0", u"0", Want::Bool, Stored(false)},
    {"bool from false", u"false", Want::Bool, Stored(false)},
    {"bool from FALSE", u"FALSE", Want::Bool, Stored(false)},
    {"bool from no", u"no", Want::Bool, Stored(false)},
    {"bool from NO", u"NO", Want::Bool, Stored(false)},
    {"bool from True", u"True", Want::Bool, std::nullopt, 0},
    {"bool from Yes", u"Yes", Want::Bool, std::nullopt, 0},
    {"bool from No", u"No", Want::Bool, std::nullopt, 0},
    {"bool from leading blank", u" true", Want::Bool, std::nullopt, 0},
    {"bool from trailing blank", u"true ", Want::Bool, std::nullopt, 0},
    {"bool from 2", u"2", Want::Bool, std::nullopt, 0},
    {"bool from on", u"on", Want::Bool, std::nullopt, 0},
    {"bool from empty text", u"", Want::Bool, std::nullopt, 0},
    {"bool from Int", 1, Want::Bool, std::nullopt, 1},
    {"bool from Double", 1.0, Want::Bool, std::nullopt, 1},
};

// The ways by which one stored value can be reached. They should agree on status and output; only
// the number of reports differs for Element.
enum class Route { Attribute, Value, Element };

// A node holding `stored` as its own value, as attribute "a" and as the value of child "e".
struct ConversionFixture {
    // Declared before `element`, which points to a node that this root owns.
    MemoryReader root;
    // Borrowed: the root deletes its children, so the fixture must not.
    MemoryReader* element = nullptr;

    // std::visit hands the lambda the value in its concrete type, so overload resolution picks the
    // setter for bool, int, double or text. The same value goes to three places, and a difference
    // between routes therefore comes from the getters and not from the data.
    explicit ConversionFixture(const Stored& stored) {
        element = root.addChild(u"e");
        std::visit(
            [&](const auto& v) {
                root.setValue(v);
                root.addAttribute(u"a", v);
                element->setValue(v);
            },
            stored);
    }

    // Gives the three getters one shape, so that checkRead can be written once. The overload is
    // chosen by V, the type of `out`, and not by the type that was stored.
    template <class V> HRESULT read(Route route, V& out) {
        switch (route) {
        case Route::Attribute:
            return root.GetAttribute(u"a", out);
        case Route::Value:
            return root.GetValue(out);
        case Route::Element: {
            ZEBTQDeserializer* child = nullptr;
            // The child is compared whatever the status is. The typed GetElement hands out the
            // node it found even when that node's value does not convert, so E_FAIL does not imply
            // a null child.
            const HRESULT hr = root.GetElement(u"e", child, out);
            EXPECT_EQ(child, element);
            return hr;
        }
        }
        // Reached only by a value outside the enumerators, as each of them returns above.
        return S_OK;
    }
};

// Reads as V starting from `initial`; checks the status, the output and the number of reports.
template <class V> void checkRead(const ConversionCase& c, Route route, V initial) {
    // The fixture is filled before the capture exists, so the read is the only call made on the
    // node during the life of the capture.
    ConversionFixture fixture(c.stored);
    V out = initial;
    ReportCapture capture;
    const HRESULT hr = fixture.read(route, out);
    if (c.expected) {
        EXPECT_EQ(hr, S_OK);
        // Doubles are compared exactly here, with no tolerance: a stored 0.4e-12 has to come back
        // as it is and not as a rounded neighbour.
        EXPECT_EQ(out, std::get<V>(*c.expected));
        EXPECT_EQ(capture.count(), 0);
    } else {
        // A failing row is checked against its own report count plus one for the Element route.
        // "int from a word" gives 1 report by attribute, 1 by value and 2 by element; "bool from
        // on" gives 0, 0 and 1.
        EXPECT_EQ(hr, E_FAIL);
        EXPECT_EQ(out, initial) << "a failed read keeps the output";
        // The typed GetElement reports every failure once more.
        EXPECT_EQ(capture.count(), c.reports + (route == Route::Element ? 1 : 0));
    }
}

// Runs each row by three routes and from two starting values, six reads in total. A fresh fixture
// is built for each read, so no cursor position or earlier output carries over from one to the
// next.
TEST(DeserializerConversions, TableThroughEveryGetter) {
    const std::pair<Route, const char*> routes[] = {
        {Route::Attribute, "GetAttribute"}, {Route::Value, "GetValue"}, {Route::Element, "typed GetElement"}};
    for (const ConversionCase& c : conversionCases) {
        for (const auto& [route, routeName] : routes) {
            // Many reads share the same few assertions in checkRead, so this trace is what tells
            // which row and route failed.
            SCOPED_TRACE(std::string(c.label) + " via " + routeName);
            // Two starting values, so that both a kept and an overwritten output show.
            switch (c.want) {
            case Want::Int:
                checkRead<int>(c, route, -7);
                checkRead<int>(c, route, 1234567);
                break;
            case Want::Double:
                checkRead<double>(c, route, -7.5);
                checkRead<double>(c, route, 8.25);
                break;
            // The row with an empty String shows its effect only from "untouched": starting from
            // empty text, a getter that wrote nothing would look the same.
            case Want::String:
                checkRead<std::u16string>(c, route, u"untouched");
                checkRead<std::u16string>(c, route, u"");
                break;
            // With only two possible values, one start always equals the expected result. "bool
            // from no" proves a write only when it starts from true, and "bool from yes" only from
            // false.
            case Want::Bool:
                checkRead<bool>(c, route, false);
                checkRead<bool>(c, route, true);
                break;
            }
        }
    }
}

// A node without a value fails for every type with one report, bool included. That differs from a
// bool read of unknown text, which fails without a report.
TEST(DeserializerConversions, NodeWithoutValueReadsAsNothing) {
    MemoryReader root;
    root.addChild(u"e");
    int i = 5;
    double d = 5.5;
    std::u16string s = u"keep";
    bool b = true;
    ReportCapture capture;
    EXPECT_EQ(root.GetValue(i), E_FAIL);
    EXPECT_EQ(root.GetValue(d), E_FAIL);
    EXPECT_EQ(root.GetValue(s), E_FAIL);
    EXPECT_EQ(root.GetValue(b), E_FAIL);
    EXPECT_EQ(capture.count(), 4);
    ZEBTQDeserializer* child = nullptr;
    EXPECT_EQ(root.GetElement(u"e", child, b), E_FAIL);
    // The typed GetElement adds two to the four reports above: one from reading the child's
    // missing value and one of its own.
    EXPECT_EQ(capture.count(), 6);
    EXPECT_EQ(i, 5);
    EXPECT_EQ(d, 5.5);
    EXPECT_EQ(s, u"keep");
    EXPECT_TRUE(b);
}

// The reader's setters store a double as given, while the writer rounds to multiples of 1e-12.
// Passed through a writer, 0.4e-12 would become 0 and 0.1 would become 0.09999999999999999, so the
// exact comparisons here hold only for values put into the reader directly.
TEST(DeserializerConversions, DoublesAreStoredUnrounded) {
    MemoryReader root;
    root.setValue(0.4e-12);
    root.addAttribute(u"a", 0.1);
    double value = 0;
    ASSERT_EQ(root.GetValue(value), S_OK);
    EXPECT_EQ(value, 0.4e-12);
    ASSERT_EQ(root.GetAttribute(u"a", value), S_OK);
    EXPECT_EQ(value, 0.1);
}

// ---------------------------------------------------------------------------------------------
// Attributes and missing entries

TEST(DeserializerAttributes, ALaterValueOfTheSameNameReplacesRecordAndType) {
    // Attribute "a" goes from the text "7" to the int 5 and then to the text "two". Its type
    // changes with the value, so each step is read back with the matching getter. "b" is added
    // between the first two and must survive both replacements.
    MemoryReader root;
    root.addAttribute(u"a", u"7");
    root.addAttribute(u"b", true);
    root.addAttribute(u"a", 5);

    int i = 0;
    EXPECT_EQ(root.GetAttribute(u"a", i), S_OK);
    EXPECT_EQ(i, 5);
    std::u16string s = u"keep";
    {
        // Had the old text been left beside the new int, this string read would have found "7" and
        // succeeded.
        ReportCapture capture;
        EXPECT_EQ(root.GetAttribute(u"a", s), E_FAIL) << "the text record is gone";
        EXPECT_EQ(capture.count(), 1);
    }
    EXPECT_EQ(s, u"keep");

    root.addAttribute(u"a", u"two");
    EXPECT_EQ(root.GetAttribute(u"a", s), S_OK);
    EXPECT_EQ(s, u"two");
    bool b = false;
    EXPECT_EQ(root.GetAttribute(u"b", b), S_OK);
    EXPECT_TRUE(b);
}

// To the caller a missing attribute looks like one that does not convert: E_FAIL with the output
// untouched. The five calls make five reports, the bool read included.
TEST(DeserializerAttributes, MissingAttributeReportsAndKeepsOutput) {
    MemoryReader root;
    root.addAttribute(u"present", 1);
    int i = 3;
    double d = 3.5;
    std::u16string s = u"keep";
    bool b = true;
    ReportCapture capture;
    EXPECT_EQ(root.GetAttribute(u"missing", i), E_FAIL);
    EXPECT_EQ(root.GetAttribute(u"missing", d), E_FAIL);
    EXPECT_EQ(root.GetAttribute(u"missing", s), E_FAIL);
    EXPECT_EQ(root.GetAttribute(u"missing", b), E_FAIL);
    EXPECT_EQ(root.GetAttribute(u"Present", i), E_FAIL) << "names are compared exactly";
    EXPECT_EQ(capture.count(), 5);
    EXPECT_EQ(i, 3);
    EXPECT_EQ(d, 3.5);
    EXPECT_EQ(s, u"keep");
    EXPECT_TRUE(b);
}

// Absence means different things to the two forms of GetElement. The untyped one treats it as a
// normal answer, S_OK with a null child and no report, so callers must test the pointer. The typed
// one has no value to deliver and therefore fails.
TEST(DeserializerElements, MissingElement) {
    MemoryReader root;
    root.addChild(u"other")->setValue(1);
    MemoryReader stray;

    {
        // Starts at another node, so that a null afterwards can only have been written by the
        // call.
        ZEBTQDeserializer* child = &stray;
        ReportCapture capture;
        EXPECT_EQ(root.GetElement(u"missing", child), S_OK);
        EXPECT_EQ(child, nullptr);
        EXPECT_EQ(capture.count(), 0);
    }

    ReportCapture capture;
    ZEBTQDeserializer* child = &stray;
    int i = 9;
    EXPECT_EQ(root.GetElement(u"missing", child, i), E_FAIL);
    EXPECT_EQ(child, nullptr);
    EXPECT_EQ(i, 9);
    double d = 9.5;
    EXPECT_EQ(root.GetElement(u"missing", child, d), E_FAIL);
    EXPECT_EQ(d, 9.5);
    std::u16string s = u"keep";
    EXPECT_EQ(root.GetElement(u"missing", child, s), E_FAIL);
    EXPECT_EQ(s, u"keep");
    bool b = true;
    EXPECT_EQ(root.GetElement(u"missing", child, b), E_FAIL);
    EXPECT_TRUE(b);
    // One report for each typed call. With no child there is no value read to report as well,
    // unlike a child that exists but does not convert, which makes two for an int.
    EXPECT_EQ(capture.count(), 4);
}

// ---------------------------------------------------------------------------------------------
// Read cursors

// Children X1, X2, X3 of name X and Y1 of name Y, each with its number as value.
struct CursorFixture {
    // Members are initialised in the order of their declaration, so the root has to come first,
    // and the order of the pointers is the order in which the children are added. Y1 sits between
    // X1 and X2 to show that a cursor skips other names.
    MemoryReader root;
    MemoryReader* x1 = root.addChild(u"X");
    MemoryReader* y1 = root.addChild(u"Y");
    MemoryReader* x2 = root.addChild(u"X");
    MemoryReader* x3 = root.addChild(u"X");

    // Moves the cursor of that name by one step. The status is S_OK even when no such child
    // exists, so a missing name shows up as a null result.
    ZEBTQDeserializer* next(const std::u16string& name) {
        ZEBTQDeserializer* child = nullptr;
        EXPECT_EQ(root.GetElement(name, child), S_OK);
        return child;
    }
};

// One round over three children takes four calls. Calls 0 to 2 give X1, X2 and X3, call 3 finds
// the end and gives X1 again, and call 4 starts the next round with X1 once more. Null does not
// mark the end, so a reading loop has to recognise the first child or know the count.
TEST(DeserializerCursor, HandsOutChildrenOfOneNameInTurn) {
    CursorFixture f;
    const ZEBTQDeserializer* expected[] = {f.x1, f.x2, f.x3, f.x1, f.x1, f.x2, f.x3, f.x1, f.x1};
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(f.next(u"X"), expected[i]) << "call " << i;
}

// With one child a round is two calls, the child and its repetition, so four calls cover two
// rounds.
TEST(DeserializerCursor, SingleChildEveryTime) {
    CursorFixture f;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(f.next(u"Y"), f.y1) << "call " << i;
}

TEST(DeserializerCursor, NamesAdvanceIndependently) {
    MemoryReader root;
    MemoryReader* x1 = root.addChild(u"X");
    MemoryReader* x2 = root.addChild(u"X");
    MemoryReader* y1 = root.addChild(u"Y");
    // Two children of name X make a round of three calls: x1, x2 and x1 again, after which the
    // fourth X call starts over with x1. The Y call falls in the middle of that round, and the
    // next X call still gives x2.
    const std::pair<const char16_t*, const ZEBTQDeserializer*> calls[] = {
        {u"X", x1}, {u"Y", y1}, {u"X", x2}, {u"X", x1}, {u"X", x1}};
    for (const auto& [name, expected] : calls) {
        ZEBTQDeserializer* child = nullptr;
        root.GetElement(name, child);
        EXPECT_EQ(child, expected);
    }
}

// After X1 and X2 the next child would be X3, but an added child sends the cursor back to X1, even
// though the new child has another name. Children should therefore not be added while a loop is
// reading through GetElement.
TEST(DeserializerCursor, AddingAChildRestartsEveryName) {
    CursorFixture f;
    EXPECT_EQ(f.next(u"X"), f.x1);
    EXPECT_EQ(f.next(u"X"), f.x2);
    f.root.addChild(u"Z");
    EXPECT_EQ(f.next(u"X"), f.x1);
    EXPECT_EQ(f.next(u"X"), f.x2);

    // A refused null child still drops the cursors.
    ReportCapture capture;
    // The cursor stands after X2 here as well, so the X1 that follows shows the restart. The
    // refusal is reported once, and the five nodes counted below are X1, Y1, X2, X3 and Z.
    f.root.addChild(u"X", nullptr);
    EXPECT_EQ(capture.count(), 1);
    EXPECT_FALSE(f.root.HasElement(u"W"));
    EXPECT_EQ(f.next(u"X"), f.x1);
    ZEBTQDeserializer::ChildList all;
    f.root.GetElements(all);
    EXPECT_EQ(all.size(), 5u) << "nothing added for the null child";
}

// The values are the int 1, the text "2" and the int 3, so conversion happens while the cursor
// moves. The values seen follow the same round of four calls as with the untyped form.
TEST(DeserializerCursor, TypedGetElementMovesTheSameCursor) {
    MemoryReader root;
    root.addChild(u"n")->setValue(1);
    root.addChild(u"n")->setValue(u"2");
    root.addChild(u"n")->setValue(3);
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        ZEBTQDeserializer* child = nullptr;
        // Reset for each call, so a read that wrote nothing would show as 0 in the list instead of
        // repeating the previous number.
        int value = 0;
        EXPECT_EQ(root.GetElement(u"n", child, value), S_OK);
        seen.push_back(value);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 1, 1}));
}

// The final X2 rules out two mistakes at once: X1 would mean that a listing had restarted the
// cursor, and X3 that it had moved it.
TEST(DeserializerCursor, ListingsAndHasElementLeaveCursorsAlone) {
    CursorFixture f;
    EXPECT_EQ(f.next(u"X"), f.x1);
    ZEBTQDeserializer::ChildList all;
    f.root.GetElements(all);
    ZEBTQDeserializer::ChildList::const_iterator begin, end;
    f.root.GetElements(u"X", begin, end);
    EXPECT_TRUE(f.root.HasElement(u"X"));
    EXPECT_EQ(f.next(u"X"), f.x2);
}

// ---------------------------------------------------------------------------------------------
// Child listings

TEST(DeserializerElements, GetElementsAppendsNamesInOrderThenOrderOfAddition) {
    MemoryReader root;
    MemoryReader* y1 = root.addChild(u"Y");
    MemoryReader* x1 = root.addChild(u"X");
    MemoryReader* y2 = root.addChild(u"Y");
    MemoryReader* lower = root.addChild(u"a"); // code unit order: upper case sorts first

    // Already in the list before the call and still first afterwards, which shows that GetElements
    // appends. A caller that reuses a list has to clear it first.
    MemoryReader sentinel;
    ZEBTQDeserializer::ChildList list{&sentinel};
    EXPECT_EQ(root.GetElements(list), S_OK);
    EXPECT_EQ(list, (ZEBTQDeserializer::ChildList{&sentinel, x1, y1, y2, lower}));
}

// A node with a few names and one with many (which the node indexes) answer alike: attributes with
// replacement, cursors per name, listings in name order.
TEST(DeserializerElements, ManyNamesBehaveAsFew) {
    for (const int names : {3, 40}) {
        SCOPED_TRACE(names);
        MemoryReader root;
        // The letters are 'A' + (i * 7) % names. As 7 shares no factor with 3 or 40, no name comes
        // up twice. With 40 names they start A, H, O and so are not added in sorted order; with 3
        // they are A, B, C.
        std::vector<std::u16string> named;
        for (int i = 0; i < names; ++i)
            named.push_back(u"n" + std::u16string(1, static_cast<char16_t>(u'A' + (i * 7) % names)));
        std::vector<std::pair<std::u16string, MemoryReader*>> added; // two children per name, interleaved
        // Adding in two rounds places the children of named[i] at added[i] and added[i + names],
        // which the cursor checks below use as the expected first and second child.
        for (int round = 0; round < 2; ++round)
            for (const auto& name : named)
                added.emplace_back(name, root.addChild(name));
        for (int i = 0; i < names; ++i)
            root.addAttribute(named[static_cast<std::size_t>(i)], i);
        // Replaces an int by text after the other attributes are in place. The last attribute is
        // then read too, to see that replacing one entry did not disturb another.
        root.addAttribute(named[1], u"replaced");

        std::u16string text;
        EXPECT_EQ(root.GetAttribute(named[1], text), S_OK);
        EXPECT_EQ(text, u"replaced");
        int value = -1;
        EXPECT_EQ(root.GetAttribute(named.back(), value), S_OK);
        EXPECT_EQ(value, names - 1);

        for (std::size_t i = 0; i < named.size(); ++i) {
            ZEBTQDeserializer* first = nullptr;
            ZEBTQDeserializer* second = nullptr;
            ZEBTQDeserializer* again = nullptr;
            root.GetElement(named[i], first);
            root.GetElement(named[i], second);
            root.GetElement(named[i], again);
            EXPECT_EQ(first, added[i].second);
            EXPECT_EQ(second, added[i + named.size()].second);
            EXPECT_EQ(again, first) << "past the last child the first comes back";
        }

        std::vector<std::pair<std::u16string, MemoryReader*>> expected = added;
        // The sort must be stable: two children of one name compare equal, and the one added in
        // the first round has to stay ahead of the other. u16string compares by code unit, the
        // order in which GetElements lists names.
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        ZEBTQDeserializer::ChildList all;
        root.GetElements(all);
        ZEBTQDeserializer::ChildList wanted;
        for (const auto& [name, child] : expected)
            wanted.push_back(child);
        EXPECT_EQ(all, wanted);
        EXPECT_FALSE(root.HasElement(u"absent"));
    }
}

// A range by name covers the children of that name in order of addition. A missing name also
// answers S_OK and leaves both iterators as they were, so a caller that may ask for one should
// pass in an empty range.
TEST(DeserializerElements, GetElementsByName) {
    CursorFixture f;
    ZEBTQDeserializer::ChildList::const_iterator begin, end;
    EXPECT_EQ(f.root.GetElements(u"X", begin, end), S_OK);
    EXPECT_EQ(ZEBTQDeserializer::ChildList(begin, end), (ZEBTQDeserializer::ChildList{f.x1, f.x2, f.x3}));

    const ZEBTQDeserializer::ChildList other{f.y1};
    auto keptBegin = other.cbegin();
    auto keptEnd = other.cend();
    EXPECT_EQ(f.root.GetElements(u"missing", keptBegin, keptEnd), S_OK);
    EXPECT_EQ(keptBegin, other.cbegin());
    EXPECT_EQ(keptEnd, other.cend());
}

// Names are matched exactly and by case, and an empty name matches nothing here. GetId returns the
// node's own name, as given by setName.
TEST(DeserializerElements, HasElementAndGetId) {
    MemoryReader root;
    root.setName(u"root");
    root.addChild(u"X");
    EXPECT_TRUE(root.HasElement(u"X"));
    EXPECT_FALSE(root.HasElement(u"x"));
    EXPECT_FALSE(root.HasElement(u""));
    std::u16string name;
    EXPECT_EQ(root.GetId(name), S_OK);
    EXPECT_EQ(name, u"root");
}

// ---------------------------------------------------------------------------------------------
// Versions

std::u16string versionOf(const ZEBTQDeserializer* node) {
    std::u16string version;
    EXPECT_EQ(node->GetVersion(version), S_OK);
    return version;
}

// The version travels one level with each GetElement call: the root stamps V3.1 on c, and c then
// stamps it on g. Setting it on the root alone changes no node below, so it has to be set before
// the descent begins.
TEST(DeserializerVersions, GetElementPassesTheVersionDown) {
    MemoryReader root;
    EXPECT_EQ(versionOf(&root), u"V4.1");
    MemoryReader* child = root.addChild(u"c");
    MemoryReader* grandchild = child->addChild(u"g");
    grandchild->setValue(4);
    EXPECT_EQ(root.SetVersion(u"V3.1"), S_OK);

    ZEBTQDeserializer* c = nullptr;
    ZEBTQDeserializer* g = nullptr;
    root.GetElement(u"c", c);
    int value = 0;
    // An assertion that stops the test, because g is dereferenced below and would still be null if
    // nothing had been handed out.
    ASSERT_EQ(c->GetElement(u"g", g, value), S_OK);
    EXPECT_EQ(g, grandchild);
    EXPECT_EQ(versionOf(c), u"V3.1");
    EXPECT_EQ(versionOf(g), u"V3.1");

    // The parent's version at the moment of the call.
    root.SetVersion(u"V2.0");
    root.GetElement(u"c", c);
    EXPECT_EQ(versionOf(c), u"V2.0");
    EXPECT_EQ(versionOf(g), u"V3.1") << "not reached again yet";
}

// Neither kind of listing, nor HasElement, writes a version. The root is at V3.1, yet the listed
// child keeps its initial V4.1 and the tagged one its own V2.0, so code that walks a listing sees
// whatever version each node already had.
TEST(DeserializerVersions, ListingsDoNotPassTheVersion) {
    MemoryReader root;
    MemoryReader* listed = root.addChild(u"c");
    MemoryReader* below = listed->addChild(u"g");
    MemoryReader* tagged = root.addChild(u"t");
    MemoryReader* belowTagged = tagged->addChild(u"g");
    tagged->SetVersion(u"V2.0");
    root.SetVersion(u"V3.1");

    ZEBTQDeserializer::ChildList all;
    root.GetElements(all);
    ZEBTQDeserializer::ChildList::const_iterator begin, end;
    root.GetElements(u"c", begin, end);
    EXPECT_TRUE(root.HasElement(u"c"));
    EXPECT_EQ(versionOf(listed), u"V4.1");
    EXPECT_EQ(versionOf(tagged), u"V2.0");

    // Below a listed child, GetElement passes that child's own version on.
    ZEBTQDeserializer* g = nullptr;
    listed->GetElement(u"g", g);
    EXPECT_EQ(g, below);
    EXPECT_EQ(versionOf(below), u"V4.1");
    // The branch under `listed` ends at V4.1, which is also what a new node starts with, so it
    // cannot prove that anything was passed on. This branch can: belowTagged moves from V4.1 to
    // V2.0.
    tagged->GetElement(u"g", g);
    EXPECT_EQ(g, belowTagged);
    EXPECT_EQ(versionOf(belowTagged), u"V2.0");
}

// ---------------------------------------------------------------------------------------------
// Ownership

class CountingReader : public MemoryReader {
public:
    // Shared by all instances, so it has to be 0 again when a test ends.
    static inline int live = 0;
    CountingReader() { ++live; }
    // The count drops only if this destructor runs, so a final 0 also shows that the tree deletes
    // its nodes through a virtual destructor.
    ~CountingReader() override { --live; }
};

// The nodes are made with new and handed to addChild, after which the tree owns them and the test
// must not delete them. The five are the root, two children named "a", one "b" and the "c" below
// the first "a". The inner block ends the root's life before the last check.
TEST(DeserializerOwnership, DeletingTheRootDeletesEveryNode) {
    {
        CountingReader root;
        auto* a = new CountingReader;
        root.addChild(u"a", a);
        root.addChild(u"a", new CountingReader);
        root.addChild(u"b", new CountingReader);
        a->addChild(u"c", new CountingReader);
        EXPECT_EQ(CountingReader::live, 5);
        ZEBTQDeserializer* child = nullptr;
        root.GetElement(u"a", child); // a live cursor does not keep anything alive
    }
    EXPECT_EQ(CountingReader::live, 0);
}

} // namespace
