// Writing expressions into the serialization tree and reading them back, in a world and outside.
#include "Expression/ExpressionSupport.h"
#include "support/RoundTrip.h"

#include "ObjectModel/QELExceptions.h"

#include <optional>
#include <variant>

using namespace zebtq_test;

namespace {

using Mapping = ZEBTQExpression::VariableMapping;
using Variables = std::vector<QELSharedHandle<ZEBTQVariable>>;

// Names are listed in child order, so comparing with a vector checks the order of the elements as
// well as their presence.
std::vector<std::u16string> childNames(const MemoryWriter* node) {
    std::vector<std::u16string> out;
    for (std::size_t i = 0; i < node->childCount(); ++i)
        out.push_back(node->child(i)->name());
    return out;
}

// findAttribute answers with a negative index when there is no such attribute. The marker text
// keeps that case apart from an attribute that is present but empty.
std::u16string attribute(const MemoryWriter* node, const std::u16string& name) {
    const long at = node->findAttribute(name);
    return at < 0 ? u"<missing>" : node->attributeString(static_cast<std::size_t>(at));
}

// A reader root (format "V4.1") with one "Expression" element carrying the entity part and, when
// given, the equation's text; tests add the rest.
struct ExpressionTree {
    // The default text is a single valid equation, so a test of the variables or the mapping can
    // expect S_OK and trace any report to its own additions. A null text leaves out the "Value"
    // element altogether, which differs from an empty text.
    explicit ExpressionTree(const char16_t* text = u"x = 1") {
        root->SetVersion(u"V4.1");
        element = root->addChild(u"Expression");
        element->addAttribute(u"id", u"idE");
        element->addAttribute(u"name", u"E");
        element->addAttribute(u"isActive", u"yes");
        if (text)
            element->addChild(u"Value")->setValue(text);
    }
    // Without an id the attribute is left out, not written empty. The name is the same for each
    // reference, so a variable that is found can only have been found by its id.
    MemoryReader* addReference(MemoryReader* list, const std::optional<std::u16string>& id) const {
        MemoryReader* reference = list->addChild(u"Variable");
        if (id)
            reference->addAttribute(u"id", *id);
        reference->addAttribute(u"name", u"whatever");
        return reference;
    }

    // The element points into the tree under root, so it is usable only as long as root lives.
    std::unique_ptr<MemoryReader> root = std::make_unique<MemoryReader>();
    MemoryReader* element = nullptr;
};

// An expression made by the factory, as a load makes it, and placed in the fixture's world.
QELSharedHandle<ZEBTQExpression> freshIn(const WorldFixture& f) {
    // The factory hands out a handle of the base type, which is converted to an expression handle
    // on return. Adoption comes before any Deserialize because the equation can only be read when
    // the expression is in a world.
    QELSharedHandle<ZEBTQEntity> made;
    ZEBTQFactory::Create("ZEBTQExpression", made);
    f.adopt(made);
    return made;
}

// Writing ------------------------------------------------------------------------------------------

TEST(ExpressionWrite, LayoutInOrder) {
    // No world is needed for writing, so a bare factory makes the equation. It is declared before
    // the expression and is therefore destroyed after it.
    ZEBHXFactory factory;
    auto e = ZEBTQExpression::create(u"E");
    e->SetPhysicalQuantity(ZEBTQPhysicalQuantity::Angle);
    e->SetValue(factory.CreateEquation("phi = 2 * time"));
    auto a = ZEBTQVariable::create(u"A");
    auto b = ZEBTQVariable::create(u"B \u00E9");
    // Fixed identifiers let the written references be compared with known texts.
    a->SetIdentifier(u"idA");
    b->SetIdentifier(u"idB");
    e->LinkToVariable(a);
    e->LinkToVariable(b);
    // The entries are given out of key order on purpose; the element must list them as -1, 0, 1,
    // 12.
    e->SetVariableMapping({{12, 4}, {-1, 5}, {0, 0}, {1, 1}});

    ReportCapture reports;
    MemoryWriter root;
    root.SetVersion(u"V4.1");
    ASSERT_EQ(e->Serialize(&root), S_OK);
    EXPECT_EQ(reports.count(), 0);
    ASSERT_EQ(root.childCount(), 1u);
    const MemoryWriter* element = root.child(0);
    EXPECT_EQ(element->name(), u"Expression");
    EXPECT_EQ(attribute(element, u"name"), u"E");
    EXPECT_EQ(childNames(element),
              (std::vector<std::u16string>{u"PhysicalQuantity", u"Value", u"Variables", u"VariableMapping"}));
    EXPECT_EQ(element->findChild(u"Value")->type(), ZEBTQSerializationVariable::String);
    EXPECT_EQ(element->findChild(u"Value")->valueString(), u"phi = 2 * time");

    const MemoryWriter* variables = element->findChild(u"Variables");
    ASSERT_EQ(childNames(variables), (std::vector<std::u16string>{u"Variable", u"Variable"}));
    EXPECT_EQ(attribute(variables->child(0), u"id"), u"idA");
    EXPECT_EQ(attribute(variables->child(0), u"name"), u"A");
    EXPECT_EQ(attribute(variables->child(1), u"id"), u"idB");
    EXPECT_EQ(attribute(variables->child(1), u"name"), u"B \u00E9");

    // One int child per entry, keys ascending, negative keys with their sign.
    const MemoryWriter* mapping = element->findChild(u"VariableMapping");
    EXPECT_EQ(childNames(mapping), (std::vector<std::u16string>{u"Var-1", u"Var0", u"Var1", u"Var12"}));
    // The values follow the order of the keys: -1 gives 5, 0 gives 0, 1 gives 1 and 12 gives 4.
    std::vector<int> values;
    for (std::size_t i = 0; i < mapping->childCount(); ++i) {
        EXPECT_EQ(mapping->child(i)->type(), ZEBTQSerializationVariable::Int);
        values.push_back(mapping->child(i)->valueInt());
    }
    EXPECT_EQ(values, (std::vector<int>{5, 0, 1, 4}));
}

// The missing equation makes the status E_FAIL, yet it must not cut the write short: the mapping
// comes after the place of "Value" and still has to appear. The physical quantity is written only
// when one was set, so both layouts are tried.
TEST(ExpressionWrite, WithoutAnEquationTheRestIsWrittenAndTheWriteFails) {
    for (const bool withQuantity : {false, true}) {
        auto e = ZEBTQExpression::create(u"E");
        if (withQuantity)
            e->SetPhysicalQuantity(ZEBTQPhysicalQuantity::Force);
        ReportCapture reports;
        MemoryWriter root;
        root.SetVersion(u"V4.1");
        EXPECT_EQ(e->Serialize(&root), E_FAIL);
        EXPECT_GT(reports.count(), 0);
        const MemoryWriter* element = root.findChild(u"Expression");
        ASSERT_NE(element, nullptr);
        // The test sets no identifier, so only the presence of the attribute can be checked, not
        // its text.
        EXPECT_NE(attribute(element, u"id"), u"<missing>");
        EXPECT_EQ(childNames(element),
                  withQuantity ? (std::vector<std::u16string>{u"PhysicalQuantity", u"VariableMapping"})
                               : (std::vector<std::u16string>{u"VariableMapping"}));
        EXPECT_EQ(element->findChild(u"VariableMapping")->childCount(), 0u) << "written empty";
    }
}

TEST(ExpressionWrite, NullNode) {
    ReportCapture reports;
    EXPECT_EQ(ZEBTQExpression::create(u"E")->Serialize(nullptr), E_FAIL);
    EXPECT_EQ(reports.count(), 1);
}

// Round trips ---------------------------------------------------------------------------------------

// Written from one world and read into another: the equation is parsed into the reading world's
// factory, the variables resolve to their fresh counterparts, and every mapping entry survives,
// whatever its keys.
TEST(ExpressionRoundTrip, ReadInAWorldGivesTheSameExpression) {
    // Each fixture has its own factory and its own global time, so anything still tied to the
    // source world shows up as a wrong pointer or handle in the checks below.
    WorldFixture source;
    WorldFixture target;
    auto v = ZEBTQVariable::create(u"V");
    v->SetPhysicalQuantity(ZEBTQPhysicalQuantity::Length);
    auto e = ZEBTQExpression::create(u"E \u4E2D");
    e->SetPhysicalQuantity(ZEBTQPhysicalQuantity::Length);
    ZEBHXEquation* equation = nullptr;
    // The text holds a character outside ASCII, so the comparison of the equation texts after the
    // trip also covers the conversion between encodings.
    ASSERT_EQ(ZEBTQSerializationServices::ParseHXEquation(u"s = v * time + (1 - \u00E9)", source.factory(),
                                                          equation),
              S_OK);
    e->SetValue(equation);
    e->LinkToVariable(source.time());
    e->LinkToVariable(v);
    // Linking has already made the entries {0, 0} and {1, 1}, and this call replaces them. Key 1
    // must stay absent after the read too, although reading the two references links the variables
    // again: the "VariableMapping" element has the last word.
    e->SetVariableMapping({{0, 0}, {2, 1}, {5, -3}});

    // The variables travel together with the expression, because its references are resolved by
    // identifier among the entities that were read. An unknown identifier is passed over silently,
    // so a variable left out here would simply be absent from the result.
    const auto r = roundTripInWorld({source.time(), v, e}, target);
    ASSERT_EQ(r.results, (std::vector<HRESULT>{S_OK, S_OK, S_OK}));
    EXPECT_EQ(r.reports, 0);
    const QELSharedHandle<ZEBTQExpression> read(r.of(e));
    ZEBHXEquation* readEquation = nullptr;
    ASSERT_EQ(read->GetValue(readEquation), S_OK);
    EXPECT_EQ(readEquation->GetText(), equation->GetText());
    EXPECT_EQ(readEquation->GetFactory(), target.factory()) << "made in the reading world's factory";
    EXPECT_EQ(variablesOf(*read), (Variables{QELSharedHandle<ZEBTQVariable>(r.of(source.time())),
                                             QELSharedHandle<ZEBTQVariable>(r.of(v))}));
    EXPECT_EQ(mappingOf(*read), (Mapping{{0, 0}, {2, 1}, {5, -3}}));
    EXPECT_EQ(read->getEntityName(0), u"E \u4E2D");
    // Written again, the fresh entities give the same tree.
    EXPECT_EQ(dump(*writeAll({r.of(source.time()), r.of(v), read})), dump(*r.written));
}

// Outside a world the equation cannot be read: the variables and the mapping still are.
TEST(ExpressionRoundTrip, ReadOutsideAWorldTakesAllButTheEquation) {
    WorldFixture source;
    // This expression gets a valid equation, so the failure on reading comes from the absent world
    // and not from the text.
    auto e = ZEBTQExpression::create(u"E");
    e->SetValue(source.factory()->CreateEquation("y = 1"));
    auto v = ZEBTQVariable::create(u"V");
    e->LinkToVariable(v);
    e->LinkToVariable(source.time());

    const auto r = roundTrip({v, source.time(), e});
    // Only the expression fails; the two variables do not depend on a world to be read.
    EXPECT_EQ(r.results, (std::vector<HRESULT>{S_OK, S_OK, E_FAIL}));
    EXPECT_GT(r.reports, 0);
    const QELSharedHandle<ZEBTQExpression> read(r.of(e));
    EXPECT_EQ(equationText(*read), "<none>");
    EXPECT_EQ(variablesOf(*read), (Variables{QELSharedHandle<ZEBTQVariable>(r.of(v)),
                                             QELSharedHandle<ZEBTQVariable>(r.of(source.time()))}));
    // No mapping was set by hand: linking v and then the time gave the entries {0, 0} and {1, 1}.
    EXPECT_EQ(mappingOf(*read), (Mapping{{0, 0}, {1, 1}}));
}

// A world to load a model into. Loading replaces its globals, and the global body and axis system
// (its own and the loaded ones) hold each other: everything it holds is destroyed with it.
struct LoadTarget : WorldFixture {
    // The original globals are fetched before any load, since the world no longer hands them out
    // once loading has replaced them.
    LoadTarget() {
        world->GetGlobalBody(body);
        world->GetGlobalAxisSystem(axisSystem);
    }
    // This body runs before the base fixture is torn down, so the world can still be asked for its
    // contents. Everything is gathered first and destroyed afterwards, so that collect walks the
    // world while nothing in it has been destroyed yet. The handles in held keep the entities
    // alive until the loop reaches them.
    ~LoadTarget() {
        std::vector<QELSharedHandle<ZEBTQEntity>> held{body, axisSystem};
        collect<ZEBTQBody>(held);
        collect<ZEBTQGeometry>(held);
        collect<ZEBTQVariable>(held);
        collect<ZEBTQValue>(held);
        for (auto& entity : held)
            ZEBTQEntity::destroy(entity);
    }
    // Loads what the source world writes.
    HRESULT load(const WorldFixture& source) const {
        // The source is written to memory first; if that fails, the target world is left
        // untouched.
        MemoryWriter root;
        root.SetVersion(u"V4.1");
        if (FAILED(source.world->Serialize(&root)))
            return E_FAIL;
        // The reader tree lives only until this method returns, so nothing that was loaded may go
        // on pointing into it.
        const auto reader = copyTree(root);
        return world->Deserialize(reader.get());
    }
    // T selects which of the world's lists is walked. The handles are stored as entity handles, so
    // that one vector can hold all four kinds.
    template <class T> void collect(std::vector<QELSharedHandle<ZEBTQEntity>>& held) const {
        for (int i = 0; i < world->Count<T>(); ++i) {
            QELSharedHandle<T> entity;
            world->Get<T>(i, entity);
            held.push_back(entity);
        }
    }
    // These are the globals from before the load; the loaded ones are found by collect.
    QELSharedHandle<ZEBTQBody> body;
    QELSharedHandle<ZEBTQAxisSystem> axisSystem;
};

// The whole model: written by the world, loaded by another.
TEST(ExpressionRoundTrip, ThroughAWholeWorld) {
    WorldFixture source;
    auto v = ZEBTQVariable::create(u"Speed");
    v->SetPhysicalQuantity(ZEBTQPhysicalQuantity::Length);
    auto e = ZEBTQExpression::create(u"Position");
    e->SetPhysicalQuantity(ZEBTQPhysicalQuantity::Length);
    e->SetValue(source.factory()->CreateEquation("x = Speed * (time - 1)"));
    e->LinkToVariable(source.time());
    e->LinkToVariable(v);
    // The entry {7, 3} matches neither of the two links, which shows that the mapping is carried
    // as given and not rebuilt from the variables.
    e->SetVariableMapping({{0, 0}, {1, 1}, {7, 3}});
    // The variable has to be in the world as well as linked: the expression writes only a
    // reference to it, and the load must find an entity with that identifier. The global time is
    // already there.
    ASSERT_EQ(source.world->Add<ZEBTQVariable>(v), S_OK);
    ASSERT_EQ(source.world->Add<ZEBTQValue>(e), S_OK);

    LoadTarget target;
    ReportCapture reports;
    ASSERT_EQ(target.load(source), S_OK);
    EXPECT_EQ(reports.count(), 0);

    ASSERT_EQ(target.world->Count<ZEBTQValue>(), 1);
    QELSharedHandle<ZEBTQValue> value;
    target.world->Get<ZEBTQValue>(0, value);
    // The class is checked before the handle is converted, because converting an entity of the
    // wrong class throws.
    ASSERT_TRUE(value->isInstanceOf(ZEBTQExpression::ClassInfo()));
    const QELSharedHandle<ZEBTQExpression> read(value);
    EXPECT_EQ(read->getEntityName(0), u"Position");
    EXPECT_EQ(identifierOf(read), identifierOf(e));
    ZEBHXEquation* equation = nullptr;
    ASSERT_EQ(read->GetValue(equation), S_OK);
    EXPECT_EQ(textOf(equation), "x = Speed * (time - 1)");
    EXPECT_EQ(equation->GetFactory(), target.factory());

    const Variables variables = variablesOf(*read);
    ASSERT_EQ(variables.size(), 2u);
    // The target is asked for its time after the load, so this is the loaded global, and it
    // carries the identifier of the source's time. The link must lead to that very entity, not to
    // a second copy.
    EXPECT_EQ(variables[0], target.time()) << "linked to the loaded world's global time";
    EXPECT_EQ(identifierOf(variables[0]), identifierOf(source.time()));
    EXPECT_EQ(identifierOf(variables[1]), identifierOf(v));
    EXPECT_EQ(variables[1]->getEntityName(0), u"Speed");
    EXPECT_EQ(mappingOf(*read), (Mapping{{0, 0}, {1, 1}, {7, 3}}));
}

// A host that keeps a loaded value and destroys the world can still write and print it, and so can
// a copy made of it: the equation lives in the world's factory, which the expression shares.
TEST(ExpressionRoundTrip, ReadValueOutlivesItsWorld) {
    // Both handles are declared outside the block so that they outlive the two worlds made in it.
    QELSharedHandle<ZEBTQExpression> kept, copy;
    {
        WorldFixture source;
        auto e = ZEBTQExpression::create(u"Position");
        e->SetPhysicalQuantity(ZEBTQPhysicalQuantity::Length);
        e->SetValue(source.factory()->CreateEquation("x = 2 * time"));
        ASSERT_EQ(source.world->Add<ZEBTQValue>(e), S_OK);
        LoadTarget target;
        ASSERT_EQ(target.load(source), S_OK);
        QELSharedHandle<ZEBTQValue> value;
        ASSERT_EQ(target.world->Get<ZEBTQValue>(0, value), S_OK);
        kept = QELSharedHandle<ZEBTQExpression>(value);
        // The copy is made while the world still exists. Leaving the block then runs the
        // destructor of LoadTarget, which calls destroy on the loaded value that kept still holds,
        // so the checks below cover an expression that has been through that as well as a copy
        // that has not.
        copy = ZEBTQExpression::clone(kept, QELDynamicObject::DeepCopy);
    }
    for (const auto& expression : {kept, copy}) {
        ASSERT_TRUE(expression);
        EXPECT_EQ(equationText(*expression), "x = 2 * time");
        MemoryWriter root;
        root.SetVersion(u"V4.1");
        EXPECT_EQ(expression->Serialize(&root), S_OK);
        const MemoryWriter* element = root.findChild(u"Expression");
        ASSERT_NE(element, nullptr);
        ASSERT_NE(element->findChild(u"Value"), nullptr);
        EXPECT_EQ(element->findChild(u"Value")->valueString(), u"x = 2 * time");
    }
}

// Reading: the equation ---------------------------------------------------------------------------

TEST(ExpressionRead, TextsThatAreNotOneEquationLeaveItUnset) {
    // The expressions are placed in a world so that the failure can only come from the text.
    WorldFixture f;
    // The cases are an empty text, a lone separator, an unclosed bracket, two equations where one
    // is expected, and no "Value" element at all. The cast is needed because a bare nullptr has
    // another type than the literals, and the element type of the list could not be deduced.
    for (const char16_t* text :
         {u"", u" ; ", u"a = (1", u"a = 1; b = 2", static_cast<const char16_t*>(nullptr)}) {
        ExpressionTree tree(text);
        // This entry is a marker: it comes after the equation, so finding {3, 4} proves that the
        // read did not stop at the failure.
        tree.element->addChild(u"VariableMapping")->addChild(u"Var3")->setValue(4);
        auto e = freshIn(f);
        ReportCapture reports;
        EXPECT_EQ(e->Deserialize(tree.root.get(), {}), E_FAIL);
        EXPECT_GT(reports.count(), 0);
        EXPECT_EQ(equationText(*e), "<none>");
        EXPECT_EQ(mappingOf(*e), (Mapping{{3, 4}})) << "the read goes on after the equation";
    }
}

TEST(ExpressionRead, NoElementOrNullNode) {
    ReportCapture reports;
    auto e = ZEBTQExpression::create(u"E");
    // The empty root has no "Expression" child. That case and the null node each fail with exactly
    // one report, which gives the total of 2.
    MemoryReader empty;
    EXPECT_EQ(e->Deserialize(&empty, {}), E_FAIL);
    EXPECT_EQ(e->Deserialize(nullptr, {}), E_FAIL);
    EXPECT_EQ(reports.count(), 2);
}

// Reading: the mapping --------------------------------------------------------------------------------

// Each child of "VariableMapping" names its key: any set of keys is read back, and a child whose
// name is not "Var" and a decimal int, or whose value is not an int, is reported and passed over.
TEST(ExpressionRead, MappingKeysComeFromTheChildNames) {
    using Value = std::variant<int, const char16_t*>;
    // The value is either an int or a text, as a reader node can hold both. The children are a
    // vector of pairs and not a map, so that a case can repeat a key and fix the order.
    struct Case {
        const char* what;
        std::vector<std::pair<std::u16string, Value>> children;
        Mapping expected;
        bool reported;
    };
    // Entries beside a bad one must survive: with 5, "twelve" and "1.5" under keys 0 to 2, only
    // {0, 5} is left. The lowest int is spelled -2147483647 - 1 because the literal 2147483648
    // does not fit an int.
    const Case cases[] = {
        {"keys 0..n-1, as written by linking", {{u"Var0", 0}, {u"Var1", 1}}, {{0, 0}, {1, 1}}, false},
        {"keys with gaps", {{u"Var0", 7}, {u"Var2", 2}, {u"Var5", 9}}, {{0, 7}, {2, 2}, {5, 9}}, false},
        {"a single key that is not 0", {{u"Var5", 2}}, {{5, 2}}, false},
        {"negative and large keys", {{u"Var-1", 3}, {u"Var12", 4}}, {{-1, 3}, {12, 4}}, false},
        {"the int range's ends",
         {{u"Var2147483647", 1}, {u"Var-2147483648", 2}},
         {{2147483647, 1}, {-2147483647 - 1, 2}},
         false},
        {"a value given as decimal text", {{u"Var1", u"12"}}, {{1, 12}}, false},
        {"no children", {}, {}, false},
        {"a value that is not an int",
         {{u"Var0", 5}, {u"Var1", u"twelve"}, {u"Var2", u"1.5"}},
         {{0, 5}},
         true},
        {"the same key twice: the first counts", {{u"Var1", 1}, {u"Var1", 2}}, {{1, 1}}, true},
    };
    // Prefix and number must match exactly: a plus sign, a space, other letter case or trailing
    // characters disqualify the name. The two long numbers lie one step outside the int range on
    // either side, so they must be refused and not wrap around.
    const std::u16string badNames[] = {u"Var",
                                       u"Var-",
                                       u"Var+1",
                                       u"Var1x",
                                       u"Var 1",
                                       u"var1",
                                       u"VAR1",
                                       u"Var2147483648",
                                       u"Var-2147483649",
                                       u"X3",
                                       u"Va",
                                       u"Var\uFF11" /* a full-width digit */,
                                       u"Var1.0"};

    WorldFixture f;
    auto run = [&](const std::vector<std::pair<std::u16string, Value>>& children, const char* what,
                   const Mapping& expected, bool reported) {
        // The tree has a valid equation, so the status S_OK below shows that a child passed over
        // in the mapping does not fail the read.
        ExpressionTree tree;
        MemoryReader* list = tree.element->addChild(u"VariableMapping");
        for (const auto& [name, value] : children) {
            MemoryReader* child = list->addChild(name);
            if (std::holds_alternative<int>(value))
                child->setValue(std::get<int>(value));
            else
                child->setValue(std::get<const char16_t*>(value));
        }
        auto e = freshIn(f);
        // Without this earlier entry, the case with no children could not tell an emptied mapping
        // from one that was never touched.
        e->SetVariableMapping({{99, 99}}); // replaced by what is read
        ReportCapture reports;
        EXPECT_EQ(e->Deserialize(tree.root.get(), {}), S_OK) << what;
        EXPECT_EQ(mappingOf(*e), expected) << what;
        // Only whether something was reported is compared, since a case can hold more than one bad
        // child.
        EXPECT_EQ(reports.count() > 0, reported) << what;
    };
    for (const Case& c : cases)
        run(c.children, c.what, c.expected, c.reported);
    // The good entry in front shows that just the bad child is dropped. The converted name is a
    // temporary that lives until the call has returned, so passing its pointer is fine here.
    for (const std::u16string& name : badNames)
        run({{u"Var0", 5}, {name, 6}}, ZEBToUTF8(name).c_str(), {{0, 5}}, true);
}

TEST(ExpressionRead, WithoutMappingElementTheLinkedIndicesStay) {
    WorldFixture f;
    auto a = ZEBTQVariable::create(u"A");
    auto b = ZEBTQVariable::create(u"B");
    // The keys are the ids used in the tree; they need not be the identifiers of the variables
    // themselves.
    const ZEBTQIdentifierMap map{{u"idA", a}, {u"idB", b}};
    ExpressionTree tree;
    MemoryReader* list = tree.element->addChild(u"Variables");
    tree.addReference(list, u"idA");
    tree.addReference(list, u"idB");

    auto e = freshIn(f);
    e->SetVariableMapping({{5, 5}});
    ReportCapture reports;
    EXPECT_EQ(e->Deserialize(tree.root.get(), map), S_OK);
    EXPECT_EQ(reports.count(), 1) << "the missing mapping";
    // Linking adds 0 and 1 beside the earlier entry 5. With no element to read, nothing replaces
    // the mapping, so all three remain.
    EXPECT_EQ(mappingOf(*e), (Mapping{{0, 0}, {1, 1}, {5, 5}}));
}

// Reading: the variables --------------------------------------------------------------------------------

TEST(ExpressionRead, VariableReferences) {
    WorldFixture f;
    auto a = ZEBTQVariable::create(u"A");
    auto b = ZEBTQVariable::create(u"B");
    const ZEBTQIdentifierMap map{{u"idA", a}, {u"idB", b}, {u"idNull", {}}};
    ExpressionTree tree;
    MemoryReader* list = tree.element->addChild(u"Variables");
    // Traced in order: the unknown id is skipped, B is linked, the null entry is skipped, B is
    // already linked, and A is linked. The result is B, A, in order of first reference and not of
    // the map.
    tree.addReference(list, u"idUnknown");
    tree.addReference(list, u"idB");
    tree.addReference(list, u"idNull");
    tree.addReference(list, u"idB");
    tree.addReference(list, u"idA");
    // An empty element is enough here; leaving it out would be reported and spoil the count of 0
    // below.
    tree.element->addChild(u"VariableMapping");

    // Unknown and null identifiers are passed over silently, and so is a second link (S_FALSE).
    {
        auto e = freshIn(f);
        ReportCapture reports;
        EXPECT_EQ(e->Deserialize(tree.root.get(), map), S_OK);
        EXPECT_EQ(reports.count(), 0);
        EXPECT_EQ(variablesOf(*e), (Variables{b, a}));
    }
    // A reference without "id" is reported and passed over.
    tree.addReference(list, std::nullopt);
    {
        // A fresh expression is used for each read, so links from the previous one cannot hide a
        // reference that was lost.
        auto e = freshIn(f);
        ReportCapture reports;
        EXPECT_EQ(e->Deserialize(tree.root.get(), map), S_OK);
        EXPECT_GT(reports.count(), 0);
        EXPECT_EQ(variablesOf(*e), (Variables{b, a}));
    }
    // A reference to an entity that is not a variable cannot be converted.
    tree.addReference(list, u"idC");
    // idNull is not in this map, so that reference now counts as unknown and is passed over. The
    // reference to the constant comes last in the list, so the read gets through the others before
    // the conversion throws. The exception leaves Deserialize instead of becoming a failure
    // status.
    const ZEBTQIdentifierMap withConstant{{u"idA", a}, {u"idB", b}, {u"idC", ZEBTQConstant::create(u"C")}};
    auto e = freshIn(f);
    EXPECT_THROW(e->Deserialize(tree.root.get(), withConstant), QELEInvalidCast);
}

} // namespace
