// The typed loader getter of each kind that has one: the entity's loader cast to the kind's
// interface, with the getters of the bases still reachable on the kind.
#include "support/Recording.h"
#include "support/TestKinds.h"

#include "ZEBTQEntities/ZEBTQEntities.h"

#include <gtest/gtest.h>

using namespace zebtq_test;

namespace {

template <class L> struct KindLoader : RecordingEntityLoader, L {};

// Kind: the class whose getter is checked; Concrete: what is created; Loader: a host object that
// implements the kind's interface; Base: the interface that one level up already answers.
template <class KindT, class ConcreteT, class LoaderT, class InterfaceT, class BaseInterfaceT> struct Case {
    using Kind = KindT;
    using Concrete = ConcreteT;
    using Loader = LoaderT;
    using Interface = InterfaceT;
    using BaseInterface = BaseInterfaceT;
};

using Cases = ::testing::Types<
    Case<ZEBTQBody, ZEBTQBody, RecordingBodyLoader, ZEBITQBodyLoader, ZEBITQEntityLoader>,
    Case<ZEBTQVariable, ZEBTQVariable, RecordingVariableLoader, ZEBITQVariableLoader, ZEBITQEntityLoader>,
    Case<ZEBTQConstraint, ZEBTQTestConstraint, RecordingConstraintLoader, ZEBITQConstraintLoader,
         ZEBITQEntityLoader>,
    Case<ZEBTQGeometry, ZEBTQTestGeometry, KindLoader<ZEBITQGeometryLoader>, ZEBITQGeometryLoader,
         ZEBITQEntityLoader>,
    Case<ZEBTQJoint, ZEBTQTestJoint, KindLoader<ZEBITQJointLoader>, ZEBITQJointLoader, ZEBITQEntityLoader>,
    Case<ZEBTQShape, ZEBTQTestShape, KindLoader<ZEBITQShapeLoader>, ZEBITQShapeLoader, ZEBITQEntityLoader>,
    Case<ZEBTQValue, ZEBTQConstant, KindLoader<ZEBITQValueLoader>, ZEBITQValueLoader, ZEBITQEntityLoader>,
    Case<ZEBTQConstant, ZEBTQConstant, KindLoader<ZEBITQConstantLoader>, ZEBITQConstantLoader,
         ZEBITQValueLoader>,
    Case<ZEBTQExpression, ZEBTQExpression, KindLoader<ZEBITQExpressionLoader>, ZEBITQExpressionLoader,
         ZEBITQValueLoader>>;

template <class C> class TypedLoader : public ::testing::Test {};
TYPED_TEST_SUITE(TypedLoader, Cases);

// No loader, a loader of the entity interface only, then one of the kind's: the kind's getter
// answers S_OK each time, with the loader only when it implements the kind's interface; the
// entity's getter and the next base's answer through the kind's handle as well.
TYPED_TEST(TypedLoader, CastsTheEntitysLoaderAndKeepsTheBasesGetters) {
    using C = TypeParam;
    QELSharedHandle<typename C::Kind> entity(C::Concrete::create(u"E"));
    ASSERT_TRUE(entity);
    auto* stale = reinterpret_cast<typename C::Interface*>(1);

    typename C::Interface* typed = stale;
    EXPECT_EQ(entity->GetLoader(typed), S_OK);
    EXPECT_EQ(typed, nullptr) << "no loader";

    auto* plain = new RecordingEntityLoader;
    entity->SetLoader(plain);
    typed = stale;
    EXPECT_EQ(entity->GetLoader(typed), S_OK);
    EXPECT_EQ(typed, nullptr) << "a loader of another interface";

    auto* kind = new typename C::Loader;
    entity->SetLoader(kind);
    delete plain;
    EXPECT_EQ(entity->GetLoader(typed), S_OK);
    EXPECT_EQ(typed, static_cast<typename C::Interface*>(kind));
    ZEBITQEntityLoader* any = nullptr;
    EXPECT_EQ(entity->GetLoader(any), S_OK);
    EXPECT_EQ(any, static_cast<ZEBITQEntityLoader*>(kind));
    typename C::BaseInterface* base = nullptr;
    EXPECT_EQ(entity->GetLoader(base), S_OK);
    EXPECT_EQ(base, static_cast<typename C::BaseInterface*>(kind));

    QELSharedHandle<ZEBTQEntity> destroyed(entity);
    ZEBTQEntity::destroy(destroyed);
}

} // namespace
