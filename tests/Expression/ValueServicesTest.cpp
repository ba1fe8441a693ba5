// The value services (numbers and equations wrapped into values of the owner's world) and the
// equation-library variable of a model variable.
#include "EntitiesServices/ZEBTQEntitiesServices.h"
#include "Expression/ExpressionSupport.h"

#include <cstring>

using namespace zebtq_test;

namespace {

using ValueHandle = QELSharedHandle<ZEBTQValue>;
using Mapping = ZEBTQExpression::VariableMapping;

ZEBTQPhysicalQuantity::Enum quantityOf(const ValueHandle& value) {
    ZEBTQPhysicalQuantity::Enum quantity = ZEBTQPhysicalQuantity::NoPhysicalQuantity;
    value->GetPhysicalQuantity(quantity);
    return quantity;
}

bool inWorld(const QELSharedHandle<ZEBTQEntity>& entity) {
    bool result = false;
    entity->IsInWorld(result);
    return result;
}

// An owner in the fixture's world, and one in none.
struct Owners : WorldFixture {
    Owners() { adopt(inside); }
    QELSharedHandle<ZEBTQEntity> inside = ZEBTQVariable::create(u"Owner");
    QELSharedHandle<ZEBTQEntity> outside = ZEBTQVariable::create(u"Loose");
    // Tells an output that was not touched.
    ValueHandle marker = ZEBTQConstant::create(u"marker");
};

// GetConstantValue ------------------------------------------------------------------------------------

TEST(GetConstantValue, OnlyAConstantGivesItsNumber) {
    ZEBHXFactory factory;
    auto constant = ZEBTQConstant::create(u"C");
    constant->SetValue(-2.5);
    auto expression = ZEBTQExpression::create(u"E");
    expression->SetValue(factory.CreateEquation("x = 2.5"));
    struct Case {
        const char* what;
        ValueHandle value;
        HRESULT status;
        double number;
    };
    const Case cases[] = {
        {"a constant", constant, S_OK, -2.5},
        {"an expression", expression, E_FAIL, 0.0},
        {"a flag", ZEBTQBoolean::create(u"B"), E_FAIL, 0.0},
        {"a text", ZEBTQString::create(u"S"), E_FAIL, 0.0},
        {"null", ValueHandle(), E_FAIL, 0.0},
    };
    for (const Case& c : cases) {
        ReportCapture reports;
        double number = 99.0;
        EXPECT_EQ(ZEBTQEntitiesServices::GetConstantValue(c.value, number), c.status) << c.what;
        EXPECT_EQ(number, c.number) << c.what;
        EXPECT_EQ(reports.count(), c.status == S_OK ? 0 : 1) << c.what;
    }
}

// CreateConstant ------------------------------------------------------------------------------------

TEST(CreateConstant, OutsideAWorldItBelongsToNone) {
    Owners f;
    ReportCapture reports;
    ValueHandle out = f.marker;
    ASSERT_EQ(ZEBTQEntitiesServices::CreateConstant(2.0, f.outside, ZEBTQPhysicalQuantity::Force, out), S_OK);
    EXPECT_EQ(reports.count(), 0);
    ASSERT_TRUE(out);
    EXPECT_TRUE(out->isInstanceOf(ZEBTQConstant::ClassInfo()));
    EXPECT_EQ(out->getEntityName(0), u"Constant");
    EXPECT_EQ(quantityOf(out), 14);
    double number = 0.0;
    EXPECT_EQ(ZEBTQEntitiesServices::GetConstantValue(out, number), S_OK);
    EXPECT_EQ(number, 2.0);
    EXPECT_FALSE(inWorld(out));
    EXPECT_EQ(f.world->Count<ZEBTQValue>(), 0);
}

TEST(CreateConstant, InAWorldEachCallRegistersANewConstant) {
    Owners f;
    ReportCapture reports;
    ValueHandle first, second;
    ASSERT_EQ(ZEBTQEntitiesServices::CreateConstant(1.0, f.inside, ZEBTQPhysicalQuantity::Length, first),
              S_OK);
    ASSERT_EQ(ZEBTQEntitiesServices::CreateConstant(1.0, f.inside, ZEBTQPhysicalQuantity::Length, second),
              S_OK);
    EXPECT_EQ(reports.count(), 0);
    EXPECT_NE(first, second);
    ASSERT_EQ(f.world->Count<ZEBTQValue>(), 2);
    ValueHandle registered;
    f.world->Get<ZEBTQValue>(0, registered);
    EXPECT_EQ(registered, first);
    f.world->Get<ZEBTQValue>(1, registered);
    EXPECT_EQ(registered, second);
    // Registered values find their world.
    QELSharedHandle<ZEBTQWorld> world;
    EXPECT_EQ(second->GetWorld(world), S_OK);
    EXPECT_EQ(world, f.world);
}

// A quantity of 0 fails before the owner is looked at; a null owner fails too; neither gives a value
// nor registers one.
TEST(CreateConstant, RefusedCallsGiveNothing) {
    Owners f;
    struct Case {
        const char* what;
        QELSharedHandle<ZEBTQEntity> owner;
        ZEBTQPhysicalQuantity::Enum quantity;
    };
    const Case cases[] = {
        {"no quantity, owner in a world", f.inside, ZEBTQPhysicalQuantity::NoPhysicalQuantity},
        {"no quantity, no owner", {}, ZEBTQPhysicalQuantity::NoPhysicalQuantity},
        {"no owner", {}, ZEBTQPhysicalQuantity::Force},
    };
    for (const Case& c : cases) {
        ReportCapture reports;
        ValueHandle out = f.marker;
        EXPECT_EQ(ZEBTQEntitiesServices::CreateConstant(3.0, c.owner, c.quantity, out), E_FAIL) << c.what;
        EXPECT_FALSE(out) << c.what;
        EXPECT_GT(reports.count(), 0) << c.what;
    }
    EXPECT_EQ(f.world->Count<ZEBTQValue>(), 0);
}

// CreateExpression ------------------------------------------------------------------------------------

TEST(CreateExpression, OutsideAWorldItHasNoVariable) {
    Owners f;
    ZEBHXFactory equations;
    ZEBHXEquation* equation = equations.CreateEquation("f = 3 * time");
    ReportCapture reports;
    ValueHandle out = f.marker;
    ASSERT_EQ(
        ZEBTQEntitiesServices::CreateExpression(&equations, f.outside, ZEBTQPhysicalQuantity::Force, out),
        S_OK);
    EXPECT_EQ(reports.count(), 0);
    ASSERT_TRUE(out->isInstanceOf(ZEBTQExpression::ClassInfo()));
    const QELSharedHandle<ZEBTQExpression> expression(out);
    EXPECT_EQ(expression->getEntityName(0), u"Expression");
    EXPECT_EQ(quantityOf(out), ZEBTQPhysicalQuantity::Force);
    ZEBHXEquation* held = nullptr;
    expression->GetValue(held);
    EXPECT_EQ(held, equation) << "the caller's equation, not a copy";
    EXPECT_EQ(expression->GetLinkedVariableCount(), 0);
    EXPECT_TRUE(mappingOf(*expression).empty());
    EXPECT_FALSE(inWorld(out));
    EXPECT_EQ(equations.GetNbOfEquations(), 1);
}

TEST(CreateExpression, InAWorldItIsRegisteredAndLinkedToTheGlobalTime) {
    Owners f;
    ZEBHXFactory equations;
    ZEBHXEquation* equation = equations.CreateEquation("v = time");
    ReportCapture reports;
    ValueHandle out;
    ASSERT_EQ(
        ZEBTQEntitiesServices::CreateExpression(&equations, f.inside, ZEBTQPhysicalQuantity::Length, out),
        S_OK);
    EXPECT_EQ(reports.count(), 0);
    const QELSharedHandle<ZEBTQExpression> expression(out);
    EXPECT_EQ(variablesOf(*expression), std::vector<QELSharedHandle<ZEBTQVariable>>{f.time()});
    EXPECT_EQ(mappingOf(*expression), (Mapping{{0, 0}}));
    ASSERT_EQ(f.world->Count<ZEBTQValue>(), 1);
    ValueHandle registered;
    f.world->Get<ZEBTQValue>(0, registered);
    EXPECT_EQ(registered, out);
    EXPECT_TRUE(inWorld(out));
    ZEBHXEquation* held = nullptr;
    expression->GetValue(held);
    EXPECT_EQ(held, equation) << "the caller's factory keeps it; the world's makes none";
    EXPECT_EQ(f.factory()->GetNbOfEquations(), 0);
}

TEST(CreateExpression, RefusedCallsGiveNothing) {
    Owners f;
    ZEBHXFactory none;
    ZEBHXFactory two;
    two.CreateEquation("a = 1");
    two.CreateEquation("b = 2");
    ZEBHXFactory one;
    one.CreateEquation("c = 3");
    struct Case {
        const char* what;
        ZEBHXFactory* equations;
        QELSharedHandle<ZEBTQEntity> owner;
        ZEBTQPhysicalQuantity::Enum quantity;
    };
    const Case cases[] = {
        {"no factory", nullptr, f.inside, ZEBTQPhysicalQuantity::Force},
        {"no equation", &none, f.inside, ZEBTQPhysicalQuantity::Force},
        {"two equations", &two, f.inside, ZEBTQPhysicalQuantity::Force},
        {"no quantity", &one, f.inside, ZEBTQPhysicalQuantity::NoPhysicalQuantity},
        {"no owner", &one, {}, ZEBTQPhysicalQuantity::Force},
    };
    for (const Case& c : cases) {
        ReportCapture reports;
        ValueHandle out = f.marker;
        EXPECT_EQ(ZEBTQEntitiesServices::CreateExpression(c.equations, c.owner, c.quantity, out), E_FAIL)
            << c.what;
        EXPECT_FALSE(out) << c.what;
        EXPECT_GT(reports.count(), 0) << c.what;
    }
    EXPECT_EQ(f.world->Count<ZEBTQValue>(), 0);
}

// When a world step fails the output holds the new expression, already registered.
TEST(CreateExpression, WithoutAGlobalTimeTheOutputKeepsTheExpression) {
    Owners f;
    const QELSharedHandle<ZEBTQVariable> time = f.time();
    f.world->SetGlobalTime({});
    ZEBHXFactory equations;
    equations.CreateEquation("w = 1");
    ReportCapture reports;
    ValueHandle out;
    EXPECT_EQ(
        ZEBTQEntitiesServices::CreateExpression(&equations, f.inside, ZEBTQPhysicalQuantity::Force, out),
        E_FAIL);
    EXPECT_GT(reports.count(), 0);
    ASSERT_TRUE(out);
    EXPECT_EQ(QELSharedHandle<ZEBTQExpression>(out)->GetLinkedVariableCount(), 0);
    EXPECT_EQ(f.world->Count<ZEBTQValue>(), 1);
    f.world->SetGlobalTime(time);
}

// An owner whose basic world carries no world: the new value is handed out and the call fails.
TEST(ValueCreators, AnOwnerInABasicWorldWithoutAWorldGetsTheValueAndAFailure) {
    const auto basic = QELBasicWorld::create(u"Bare");
    const QELSharedHandle<ZEBTQEntity> owner = ZEBTQVariable::create(u"Owner");
    basic->addLogicalChild(QELSharedHandle<QELBasicEntity>(owner));
    ZEBHXFactory equations;
    equations.CreateEquation("z = 1");

    ReportCapture reports;
    ValueHandle constant, expression;
    EXPECT_EQ(ZEBTQEntitiesServices::CreateConstant(4.0, owner, ZEBTQPhysicalQuantity::Mass, constant),
              E_FAIL);
    EXPECT_EQ(
        ZEBTQEntitiesServices::CreateExpression(&equations, owner, ZEBTQPhysicalQuantity::Mass, expression),
        E_FAIL);
    EXPECT_GT(reports.count(), 0);
    ASSERT_TRUE(constant);
    ASSERT_TRUE(expression);
    double number = 0.0;
    ZEBTQEntitiesServices::GetConstantValue(constant, number);
    EXPECT_EQ(number, 4.0);
    EXPECT_EQ(quantityOf(expression), ZEBTQPhysicalQuantity::Mass);
    EXPECT_FALSE(inWorld(constant)) << "registered nowhere";
}

// CreateHXVariable ------------------------------------------------------------------------------------

TEST(CreateHXVariable, NamesTheVariableAfterTheIdentifierAndFindsItAgain) {
    ZEBHXFactory factory;
    auto v = ZEBTQVariable::create(u"V");
    ReportCapture reports;
    ZEBHXVariable* first = nullptr;
    ASSERT_EQ(ZEBTQVariableHelper::CreateHXVariable(v, &factory, first), S_OK);
    ASSERT_NE(first, nullptr);
    // The generated identifier: "id" followed by a UUID text.
    const std::string identifier = ZEBToUTF8(identifierOf(v));
    EXPECT_EQ(identifier.rfind("id", 0), 0u);
    EXPECT_EQ(first->GetName().CastToCharPtr(), identifier);
    EXPECT_EQ(first->GetFactory(), &factory);

    ZEBHXVariable* second = nullptr;
    EXPECT_EQ(ZEBTQVariableHelper::CreateHXVariable(v, &factory, second), S_OK);
    EXPECT_EQ(second, first);
    EXPECT_EQ(factory.GetVariableCount(), 1);
    // A variable the factory already had under that name is the one given.
    auto w = ZEBTQVariable::create(u"W");
    w->SetIdentifier(u"idKnown");
    ZEBHXVariable* known = factory.CreateVariable("idKnown");
    ZEBHXVariable* found = nullptr;
    EXPECT_EQ(ZEBTQVariableHelper::CreateHXVariable(w, &factory, found), S_OK);
    EXPECT_EQ(found, known);
    EXPECT_EQ(reports.count(), 0);
}

// The whole identifier is taken to UTF-8: identifiers that differ only in characters outside ASCII,
// or only after many multi-byte characters, name different variables.
TEST(CreateHXVariable, NonAsciiIdentifiersKeepEveryCharacter) {
    const std::u16string longIdentifier = std::u16string(100, u'\u00E9') + u"1";
    struct Case {
        std::u16string identifier;
        std::string name;
    };
    const Case cases[] = {
        {u"id\u00E9", "id\xC3\xA9"},
        {u"id\u00E8", "id\xC3\xA8"},
        {u"v\u4E2D\U0001F600", "v\xE4\xB8\xAD\xF0\x9F\x98\x80"},
        {longIdentifier, ZEBToUTF8(longIdentifier)},
        {std::u16string(100, u'\u00E9') + u"2", ZEBToUTF8(std::u16string(100, u'\u00E9') + u"2")},
    };
    ZEBHXFactory factory;
    ReportCapture reports;
    for (const Case& c : cases) {
        auto v = ZEBTQVariable::create(u"V");
        v->SetIdentifier(c.identifier);
        ZEBHXVariable* out = nullptr;
        ASSERT_EQ(ZEBTQVariableHelper::CreateHXVariable(v, &factory, out), S_OK) << c.name;
        EXPECT_EQ(out->GetName().CastToCharPtr(), c.name);
    }
    EXPECT_EQ(ZEBToUTF8(longIdentifier).size(), 201u);
    EXPECT_EQ(factory.GetVariableCount(), static_cast<int>(std::size(cases)))
        << "one variable per identifier";
    EXPECT_EQ(reports.count(), 0);
}

// Nothing to name a variable by, or nothing to put it in: reported, E_FAIL, the output untouched and
// the factory unchanged.
TEST(CreateHXVariable, RefusedCalls) {
    ZEBHXFactory factory;
    auto variable = [](const std::u16string& identifier) {
        auto v = ZEBTQVariable::create(u"V");
        v->SetIdentifier(identifier);
        return v;
    };
    struct Case {
        const char* what;
        QELSharedHandle<ZEBTQVariable> variable;
        ZEBHXFactory* factory;
    };
    const Case cases[] = {
        {"no variable", {}, &factory},
        {"no factory", variable(u"idV"), nullptr},
        {"a lone surrogate", variable(u"id\xD800"), &factory},
        {"an empty identifier", variable(u""), &factory},
        {"a NUL inside", variable(std::u16string(u"id\0x", 4)), &factory},
    };
    ZEBHXVariable* marker = factory.CreateVariable("marker");
    for (const Case& c : cases) {
        ReportCapture reports;
        ZEBHXVariable* out = marker;
        EXPECT_EQ(ZEBTQVariableHelper::CreateHXVariable(c.variable, c.factory, out), E_FAIL) << c.what;
        EXPECT_EQ(out, marker) << c.what;
        EXPECT_GT(reports.count(), 0) << c.what;
    }
    EXPECT_EQ(factory.GetVariableCount(), 1);
}

// The equation stand-in's variables, as the helper uses them.
TEST(EquationsStandInVariables, NamingAndLookUp) {
    ZEBHXFactory factory;
    ZEBHXVariable* unnamed = factory.CreateVariable();
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(unnamed->GetId(), 0);
    EXPECT_TRUE(unnamed->GetName().IsEmpty());
    EXPECT_EQ(factory.GetVariable(ZEBRNQString("")), nullptr) << "the empty name finds nothing";

    EXPECT_EQ(unnamed->SetName(ZEBRNQString("a")), 0);
    EXPECT_EQ(factory.GetVariable(ZEBRNQString("a")), unnamed);
    ZEBHXVariable* b = factory.CreateVariable("b");
    EXPECT_EQ(b->SetName(ZEBRNQString("a")), -1) << "the name is taken";
    EXPECT_STREQ(b->GetName().CastToCharPtr(), "b");
    EXPECT_EQ(factory.GetVariable(ZEBRNQString("a")), unnamed);
    EXPECT_EQ(unnamed->SetName(ZEBRNQString("a")), 0) << "its own name";

    // A renamed variable is found by its new name only; its old one is free again.
    EXPECT_EQ(unnamed->SetName(ZEBRNQString("c")), 0);
    EXPECT_EQ(factory.GetVariable(ZEBRNQString("a")), nullptr);
    EXPECT_EQ(factory.GetVariable(ZEBRNQString("c")), unnamed);
    EXPECT_EQ(factory.CreateVariable("a")->GetId(), 2);
    EXPECT_EQ(unnamed->SetName(ZEBRNQString("")), 0);
    EXPECT_EQ(factory.GetVariable(ZEBRNQString("c")), nullptr);
    EXPECT_EQ(factory.GetVariableCount(), 3);

    factory.CreateEquation("x");
    EXPECT_EQ(factory.GetNbOfEquations(), 1);
}

} // namespace
