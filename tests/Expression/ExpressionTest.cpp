// The expression's own operations: its equation, its linked variables and their mapping.
#include "Expression/ExpressionSupport.h"
#include "support/Recording.h"

using namespace zebtq_test;

namespace {

using Mapping = ZEBTQExpression::VariableMapping;

TEST(ExpressionClass, IsACreatableValue) {
    EXPECT_EQ(ZEBTQExpression::ClassID(), QELUUID("B27C3563-C7BF-4A03-B166-53D33BEA8552"));
    EXPECT_EQ(ZEBTQExpression::ClassInfo().getParent(), &ZEBTQValue::ClassInfo());
    QELSharedHandle<ZEBTQEntity> made;
    ASSERT_EQ(ZEBTQFactory::Create("ZEBTQExpression", made), S_OK);
    EXPECT_TRUE(made->isInstanceOf(ZEBTQExpression::ClassInfo()));
    EXPECT_TRUE(made->isDerivedFrom(ZEBTQValue::ClassInfo()));
    EXPECT_EQ(made->getEntityName(0), u"");
}

TEST(ExpressionEquation, SetReplacesAndNullIsRefused) {
    ReportCapture reports;
    ZEBHXFactory factory;
    ZEBHXEquation* first = factory.CreateEquation("x = 1");
    ZEBHXEquation* second = factory.CreateEquation("x = 2");
    auto e = ZEBTQExpression::create(u"E");

    ZEBHXEquation* out = first;
    EXPECT_EQ(e->GetValue(out), E_FAIL);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(reports.count(), 0) << "no equation is not reported";

    EXPECT_EQ(e->SetValue(first), S_OK);
    EXPECT_EQ(e->SetValue(second), S_OK);
    EXPECT_EQ(e->SetValue(nullptr), E_FAIL);
    EXPECT_EQ(reports.count(), 1);
    EXPECT_EQ(e->GetValue(out), S_OK);
    EXPECT_EQ(out, second) << "null keeps the equation";
    // The replaced equation still belongs to its factory.
    EXPECT_EQ(factory.GetEquationById(0), first);
    EXPECT_EQ(textOf(first), "x = 1");
}

TEST(ExpressionVariables, LinkingAppendsOnceAndEntersTheIndexInTheMapping) {
    ReportCapture reports;
    auto e = ZEBTQExpression::create(u"E");
    auto a = ZEBTQVariable::create(u"A");
    auto b = ZEBTQVariable::create(u"B");
    auto c = ZEBTQVariable::create(u"C");

    EXPECT_EQ(e->LinkToVariable(a), S_OK);
    EXPECT_EQ(e->LinkToVariable(b), S_OK);
    EXPECT_EQ(mappingOf(*e), (Mapping{{0, 0}, {1, 1}}));
    EXPECT_EQ(e->LinkToVariable(a), S_FALSE);
    EXPECT_EQ(variablesOf(*e), (std::vector<QELSharedHandle<ZEBTQVariable>>{a, b}));
    EXPECT_EQ(mappingOf(*e), (Mapping{{0, 0}, {1, 1}})) << "a second link changes nothing";
    EXPECT_EQ(reports.count(), 0);

    EXPECT_EQ(e->LinkToVariable(QELSharedHandle<ZEBTQVariable>()), E_FAIL);
    EXPECT_EQ(reports.count(), 1);
    EXPECT_EQ(e->GetLinkedVariableCount(), 2);

    // Linking sets key n to n and leaves the host's other entries alone.
    e->SetVariableMapping({{0, 7}, {2, 9}, {-4, 4}});
    EXPECT_EQ(e->LinkToVariable(c), S_OK);
    EXPECT_EQ(mappingOf(*e), (Mapping{{-4, 4}, {0, 7}, {2, 2}}));
}

TEST(ExpressionVariables, GetLinkedVariableOutOfRange) {
    ReportCapture reports;
    auto e = ZEBTQExpression::create(u"E");
    auto a = ZEBTQVariable::create(u"A");
    e->LinkToVariable(a);
    for (const int index : {-1, 1, 1000}) {
        QELSharedHandle<ZEBTQVariable> out = a;
        EXPECT_EQ(e->GetLinkedVariable(index, out), E_FAIL) << index;
        EXPECT_FALSE(out) << index;
    }
    EXPECT_EQ(reports.count(), 0);
}

TEST(ExpressionMapping, SetAndGetCopy) {
    auto e = ZEBTQExpression::create(u"E");
    Mapping given{{5, 2}, {-1, 3}};
    EXPECT_EQ(e->SetVariableMapping(given), S_OK);
    given[8] = 8;
    Mapping out{{100, 100}};
    EXPECT_EQ(e->GetVariableMapping(out), S_OK);
    EXPECT_EQ(out, (Mapping{{-1, 3}, {5, 2}})) << "the output's content is replaced";
    out[9] = 9;
    EXPECT_EQ(mappingOf(*e), (Mapping{{-1, 3}, {5, 2}}));
}

// The expression keeps no link that its variables know of: orphaning it, or destroying a variable,
// leaves the handles; they go with the expression.
TEST(ExpressionVariables, HandlesSurviveOrphaningAndGoWithTheExpression) {
    auto e = ZEBTQExpression::create(u"E");
    auto v = ZEBTQVariable::create(u"V");
    e->LinkToVariable(v);
    auto destroyed = v;
    ZEBTQVariable::destroy(destroyed);
    ASSERT_EQ(e->GetLinkedVariableCount(), 1);

    auto kept = e;
    ZEBTQExpression::destroy(kept);
    EXPECT_EQ(variablesOf(*e), std::vector<QELSharedHandle<ZEBTQVariable>>{v});
    EXPECT_EQ(mappingOf(*e), (Mapping{{0, 0}}));

    const long before = v->getRefCount();
    e = nullptr;
    EXPECT_EQ(v->getRefCount(), before - 1);
}

// The copy shares neither the equation nor the variables: its equation is parsed anew from the text
// into a factory of its own, so it is still read once the source's factory is gone.
TEST(ExpressionClone, CopiesTheEquationTextAndMappingButNoVariable) {
    auto v = ZEBTQVariable::create(u"V");
    QELSharedHandle<ZEBTQExpression> copy;
    ZEBHXEquation* original = nullptr;
    {
        ZEBHXFactory factory;
        auto e = ZEBTQExpression::create(u"E");
        original = factory.CreateEquation("y = t");
        e->SetValue(original);
        e->SetPhysicalQuantity(ZEBTQPhysicalQuantity::Length);
        e->LinkToVariable(v);
        e->SetVariableMapping({{0, 3}});
        copy = ZEBTQExpression::clone(e, QELDynamicObject::DeepCopy);
        ASSERT_TRUE(copy);
        EXPECT_NE(copy, e);
        ZEBHXEquation* equation = nullptr;
        ASSERT_EQ(copy->GetValue(equation), S_OK);
        EXPECT_NE(equation, original);
        EXPECT_NE(equation->GetFactory(), &factory);
        EXPECT_EQ(variablesOf(*copy), std::vector<QELSharedHandle<ZEBTQVariable>>{});
        EXPECT_EQ(variablesOf(*e), std::vector<QELSharedHandle<ZEBTQVariable>>{v})
            << "the source keeps its own";
    }
    // The source's factory is gone; the copy's equation is its own.
    EXPECT_EQ(equationText(*copy), "y = t");
    EXPECT_EQ(mappingOf(*copy), (Mapping{{0, 3}}));
    ZEBTQPhysicalQuantity::Enum quantity;
    copy->GetPhysicalQuantity(quantity);
    EXPECT_EQ(quantity, ZEBTQPhysicalQuantity::Length);
}

// Without an equation, the copy has none.
TEST(ExpressionClone, WithoutAnEquationTheCopyHasNone) {
    auto e = ZEBTQExpression::create(u"E");
    auto copy = ZEBTQExpression::clone(e, QELDynamicObject::DeepCopy);
    ASSERT_TRUE(copy);
    ZEBHXEquation* equation = reinterpret_cast<ZEBHXEquation*>(1);
    EXPECT_EQ(copy->GetValue(equation), E_FAIL);
    EXPECT_EQ(equation, nullptr);
}

class ExpressionLoader : public ZEBITQExpressionLoader, public RecordingEntityLoader {};

TEST(ExpressionLoaderCast, GivesTheLoaderOnlyWhenItIsAnExpressionLoader) {
    auto e = ZEBTQExpression::create(u"E");
    ZEBITQExpressionLoader* loader = reinterpret_cast<ZEBITQExpressionLoader*>(&e);
    EXPECT_EQ(e->GetLoader(loader), S_OK);
    EXPECT_EQ(loader, nullptr) << "no loader";

    e->SetLoader(new RecordingEntityLoader());
    EXPECT_EQ(e->GetLoader(loader), S_OK);
    EXPECT_EQ(loader, nullptr) << "a loader of another kind";

    auto f = ZEBTQExpression::create(u"F");
    auto* mine = new ExpressionLoader();
    f->SetLoader(mine);
    EXPECT_EQ(f->GetLoader(loader), S_OK);
    EXPECT_EQ(loader, static_cast<ZEBITQExpressionLoader*>(mine));
}

} // namespace
