// The fourteen kinds of entity that a world keeps, and the three orders in which it goes through
// them. This is the one list of the kinds: the world's registries, its writing, loading, key lookup
// and explicit instantiations, the observer's subscription and the fuzz target are made from it.
#pragma once

#include "ZEBTQEntities/ZEBTQActuator.h"
#include "ZEBTQEntities/ZEBTQAttribute.h"
#include "ZEBTQEntities/ZEBTQBody.h"
#include "ZEBTQEntities/ZEBTQConnector.h"
#include "ZEBTQEntities/ZEBTQConstraint.h"
#include "ZEBTQEntities/ZEBTQGeometry.h"
#include "ZEBTQEntities/ZEBTQInteraction.h"
#include "ZEBTQEntities/ZEBTQJoint.h"
#include "ZEBTQEntities/ZEBTQMaterial.h"
#include "ZEBTQEntities/ZEBTQSensor.h"
#include "ZEBTQEntities/ZEBTQShape.h"
#include "ZEBTQEntities/ZEBTQSupport.h"
#include "ZEBTQEntities/ZEBTQValue.h"
#include "ZEBTQEntities/ZEBTQVariable.h"

#include <cstddef>
#include <iterator>
#include <tuple>
#include <type_traits>
#include <utility>

// A kind passed as a value, for generic lambdas: visit(ZEBTQKindTag<T>{}).
template <class T> struct ZEBTQKindTag { using type = T; };

// A list of distinct types.
template <class... Ts> struct ZEBTQKindList {
    static constexpr std::size_t size = sizeof...(Ts);

    template <class T> using Append = ZEBTQKindList<Ts..., T>;

    // The place of T in the list; the list's size for a type that it does not hold.
    template <class T> static constexpr std::size_t indexOf() {
        std::size_t index = 0;
        static_cast<void>(((std::is_same_v<T, Ts> ? false : (++index, true)) && ...));
        return index;
    }

    // The type at place I.
    template <std::size_t I>
    using At = typename std::tuple_element_t<I, std::tuple<ZEBTQKindTag<Ts>...>>::type;

    // visit(ZEBTQKindTag<T>{}) for every T, in list order.
    template <class Visit> static void forEach(Visit&& visit) { (visit(ZEBTQKindTag<Ts>{}), ...); }
    // visit(ZEBTQKindTag<T>{}) for each T in list order until a visit answers true; whether one did.
    template <class Visit> static bool anyOf(Visit&& visit) { return (visit(ZEBTQKindTag<Ts>{}) || ...); }
};

// The kinds in registry order, each passed to X: the order of the world's registries, of
// ZEBTQWorld::GetKeys for a basic entity and of ZEBTQObserver::Subscribe(world). Places that need
// one declaration per kind (explicit instantiations) expand it; everything else uses the type list.
#define ZEBTQ_FOR_EACH_WORLD_KIND(X)                                                                         \
    X(ZEBTQActuator)                                                                                         \
    X(ZEBTQBody)                                                                                             \
    X(ZEBTQConnector)                                                                                        \
    X(ZEBTQConstraint)                                                                                       \
    X(ZEBTQGeometry)                                                                                         \
    X(ZEBTQInteraction)                                                                                      \
    X(ZEBTQJoint)                                                                                            \
    X(ZEBTQMaterial)                                                                                         \
    X(ZEBTQSensor)                                                                                           \
    X(ZEBTQValue)                                                                                            \
    X(ZEBTQVariable)                                                                                         \
    X(ZEBTQShape)                                                                                            \
    X(ZEBTQAttribute)                                                                                        \
    X(ZEBTQSupport)

#define ZEBTQ_APPEND_KIND(T) ::Append<T>
using ZEBTQWorldKinds = ZEBTQKindList<> ZEBTQ_FOR_EACH_WORLD_KIND(ZEBTQ_APPEND_KIND);
#undef ZEBTQ_APPEND_KIND

// The place of a kind in the registry order.
template <class T> inline constexpr std::size_t ZEBTQKindIndex = ZEBTQWorldKinds::indexOf<T>();

// The document order: the plural element of each kind, in the order in which a model writes them
// under "World" and loading reads them.
struct ZEBTQPluralElement {
    std::size_t kind;
    const char16_t* name;
};
inline constexpr ZEBTQPluralElement ZEBTQDocumentOrder[] = {
    {ZEBTQKindIndex<ZEBTQBody>, u"Bodies"},          {ZEBTQKindIndex<ZEBTQShape>, u"Shapes"},
    {ZEBTQKindIndex<ZEBTQJoint>, u"Joints"},         {ZEBTQKindIndex<ZEBTQConstraint>, u"Constraints"},
    {ZEBTQKindIndex<ZEBTQGeometry>, u"Geometries"},  {ZEBTQKindIndex<ZEBTQVariable>, u"Variables"},
    {ZEBTQKindIndex<ZEBTQValue>, u"Values"},         {ZEBTQKindIndex<ZEBTQActuator>, u"Actuators"},
    {ZEBTQKindIndex<ZEBTQSensor>, u"Sensors"},       {ZEBTQKindIndex<ZEBTQMaterial>, u"Materials"},
    {ZEBTQKindIndex<ZEBTQConnector>, u"Connectors"}, {ZEBTQKindIndex<ZEBTQInteraction>, u"Interactions"},
    {ZEBTQKindIndex<ZEBTQAttribute>, u"Attributes"}, {ZEBTQKindIndex<ZEBTQSupport>, u"Supports"},
};

// The registration order: a loaded entity is registered as the first of these kinds that its
// class derives from.
inline constexpr std::size_t ZEBTQRegistrationOrder[] = {
    ZEBTQKindIndex<ZEBTQJoint>,       ZEBTQKindIndex<ZEBTQBody>,     ZEBTQKindIndex<ZEBTQConstraint>,
    ZEBTQKindIndex<ZEBTQVariable>,    ZEBTQKindIndex<ZEBTQGeometry>, ZEBTQKindIndex<ZEBTQMaterial>,
    ZEBTQKindIndex<ZEBTQInteraction>, ZEBTQKindIndex<ZEBTQActuator>, ZEBTQKindIndex<ZEBTQConnector>,
    ZEBTQKindIndex<ZEBTQSensor>,      ZEBTQKindIndex<ZEBTQShape>,    ZEBTQKindIndex<ZEBTQValue>,
    ZEBTQKindIndex<ZEBTQAttribute>,   ZEBTQKindIndex<ZEBTQSupport>,
};

namespace zebtq_kinds {

constexpr std::size_t kindOf(std::size_t kind) {
    return kind;
}
constexpr std::size_t kindOf(const ZEBTQPluralElement& element) {
    return element.kind;
}

// Whether an order names every kind exactly once.
template <class Order> constexpr bool namesEveryKindOnce(const Order& order) {
    if (std::size(order) != ZEBTQWorldKinds::size)
        return false;
    bool seen[ZEBTQWorldKinds::size] = {};
    for (const auto& place : order) {
        const std::size_t kind = kindOf(place);
        if (kind >= ZEBTQWorldKinds::size || seen[kind])
            return false;
        seen[kind] = true;
    }
    return true;
}

} // namespace zebtq_kinds

static_assert(ZEBTQWorldKinds::size == 14);
static_assert(zebtq_kinds::namesEveryKindOnce(ZEBTQDocumentOrder));
static_assert(zebtq_kinds::namesEveryKindOnce(ZEBTQRegistrationOrder));

// visit(ZEBTQKindTag<T>{}, place) for the kind T at each place of an order (ZEBTQDocumentOrder or
// ZEBTQRegistrationOrder), in that order, until a visit answers true; whether one did. A visit that
// answers nothing goes through every place.
template <const auto& Order, class Visit> bool ZEBTQVisitInOrder(Visit&& visit) {
    const auto at = [&]<std::size_t I>(std::integral_constant<std::size_t, I>) -> bool {
        using Kind = ZEBTQWorldKinds::At<zebtq_kinds::kindOf(Order[I])>;
        if constexpr (std::is_void_v<decltype(visit(ZEBTQKindTag<Kind>{}, Order[I]))>) {
            visit(ZEBTQKindTag<Kind>{}, Order[I]);
            return false;
        } else {
            return visit(ZEBTQKindTag<Kind>{}, Order[I]);
        }
    };
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return (at(std::integral_constant<std::size_t, I>{}) || ...);
    }
    (std::make_index_sequence<std::size(Order)>{});
}

// One Of<T> for every kind T, held in registry order: built in that order and destroyed in the
// reverse, as members declared in that order would be.
template <template <class> class Of, class Kinds = ZEBTQWorldKinds> class ZEBTQKindTuple;

namespace zebtq_kinds {
template <class E> struct Element { E value; };
} // namespace zebtq_kinds

template <template <class> class Of, class... Ts>
class ZEBTQKindTuple<Of, ZEBTQKindList<Ts...>> : private zebtq_kinds::Element<Of<Ts>>... {
public:
    template <class T> Of<T>& get() { return static_cast<zebtq_kinds::Element<Of<T>>&>(*this).value; }
    template <class T> const Of<T>& get() const {
        return static_cast<const zebtq_kinds::Element<Of<T>>&>(*this).value;
    }
};
