// Descriptions of kinds: each kind states the content of its element once, as a table of rows in
// write order, and one generic writer and one generic reader walk that table.
//
// A row names its key, the kind of value (a double, an int, a bool or a text as an element or an
// attribute, an enumeration by name or by number, a point, a vector, a transformation, a matrix by
// columns, a group of rows, a flagged optional value, a reference or a reference list), its version
// gate (from a tag, below a tag), how the value is fetched and stored (a member, or functions: a
// setter, or a hook with a rule of its own) and what a failure does:
//
//   ZEBTQQuiet          nothing more (the step that failed has reported, or the failure is no fault)
//   ZEBTQReport         reported; the walk goes on and the field keeps its value
//   ZEBTQReportFail     reported; the walk goes on, and the element then fails (reported once more)
//   ZEBTQReportAbort    reported; the element fails at once
//   ZEBTQQuietAbort, ZEBTQQuietFail   the same without the row's report
//   ZEBTQQuietPartial   the element answers S_FALSE
//
// The same row drives both directions, so a key, a gate or a layout cannot differ between writing and
// reading. A row may name what a missing item does apart from other failures (`missing`, checked
// before reading), and what a value that is not there does on writing (`absent`).
//
// A kind's description is the specialisation ZEBTQKind<T> in the kind's .cpp, a friend of the kind:
//
//   template <> struct ZEBTQKind<ZEBTQSupport> {
//       using Base = ZEBTQEntity;                       // whose part is written first (void: none)
//       using Form = ZEBTQElementForm;                  // how the element is opened and reported
//       static constexpr const char16_t* element = u"Support";   // null: the kind writes a part only
//       static constexpr auto target = ZEBTQPointerRole(...);    // link roles (ZEBTQLinkRoles.h)
//       static constexpr auto rows = std::tuple{target};
//       static constexpr auto roles = std::tuple{target};
//   };
//
// ZEBTQWriteKind / ZEBTQReadKind then do, for a kind with an element: open it (null node or failure:
// reported, E_FAIL), write or read the base part through the base's own Serialize or Deserialize (a
// failure: reported, E_FAIL; S_FALSE goes on), walk the rows, and answer E_FAIL when a row aborted or
// failed (reported once more), S_FALSE when a row was partial, S_OK otherwise. A kind without an
// element does the same in the node it is given (a null node: reported, E_FAIL, unless the kind says
// `nullNodeIsOk`). Rows are read in write order unless the kind gives `readOrder` (a permutation of
// the rows, for kinds whose setters must hear of the values in another order).
//
// Nothing is allocated and no std::function is made: rows are constant objects holding member
// pointers and captureless lambdas, walked by templates.
#pragma once

#include "Common/ZEBTQAssertionReporter.h"
#include "Common/ZEBTQEnumerationNames.h"
#include "Common/ZEBTQTransformElements.h"
#include "ZEBTQEntities/ZEBTQDeserializer.h"
#include "ZEBTQEntities/ZEBTQEntity.h"
#include "ZEBTQEntities/ZEBTQSerializationServices.h"
#include "ZEBTQEntities/ZEBTQSerializer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

// Version gates ----------------------------------------------------------------------------------

// Rows are written and read from `from` on and below `below` (null: no bound). Tags compare as texts.
struct ZEBTQGate {
    const char16_t* from = nullptr;
    const char16_t* below = nullptr;
    bool admits(const std::u16string& version) const {
        return (!from || version >= from) && (!below || version < below);
    }
};

// What a failed row does ---------------------------------------------------------------------------

enum class ZEBTQEffect : std::uint8_t { GoOn, FailAtEnd, Abort, Partial };
struct ZEBTQOnFail {
    bool report = false;
    ZEBTQEffect effect = ZEBTQEffect::GoOn;
};
inline constexpr ZEBTQOnFail ZEBTQQuiet{false, ZEBTQEffect::GoOn};
inline constexpr ZEBTQOnFail ZEBTQReport{true, ZEBTQEffect::GoOn};
inline constexpr ZEBTQOnFail ZEBTQReportFail{true, ZEBTQEffect::FailAtEnd};
inline constexpr ZEBTQOnFail ZEBTQReportAbort{true, ZEBTQEffect::Abort};
inline constexpr ZEBTQOnFail ZEBTQQuietFail{false, ZEBTQEffect::FailAtEnd};
inline constexpr ZEBTQOnFail ZEBTQQuietAbort{false, ZEBTQEffect::Abort};
inline constexpr ZEBTQOnFail ZEBTQQuietPartial{false, ZEBTQEffect::Partial};

// What one row's step gave: done, failed, a missing item (read), or no value to write.
enum class ZEBTQStep : std::uint8_t { Done, Failed, Missing, Absent };

// The state of one element's walk.
struct ZEBTQWalk {
    std::u16string version;
    bool failed = false;
    bool partial = false;
    bool aborted = false;
};
struct ZEBTQWriteWalk : ZEBTQWalk {};
struct ZEBTQReadWalk : ZEBTQWalk {
    explicit ZEBTQReadWalk(const ZEBTQIdentifierMap& identifiers) : map(identifiers) {}
    const ZEBTQIdentifierMap& map;
};

// The default element form: opening an element, and the reports of the generic walk.
struct ZEBTQElementForm {
    // The new element `name` of `node`; null (reported) for a null node or a failed addition.
    static ZEBTQSerializer* AddElement(ZEBTQSerializer* node, const char16_t* name);
    // The next element `name` of `node`; null (reported) for a null node or no such element.
    static const ZEBTQDeserializer* GetElement(const ZEBTQDeserializer* node, const char16_t* name);
    static void Report();
};

// Applies a row's failure policy; false when the walk stops.
template <class Form> bool ZEBTQApply(ZEBTQWalk& walk, ZEBTQOnFail policy) {
    if (policy.report)
        Form::Report();
    switch (policy.effect) {
    case ZEBTQEffect::GoOn:
        return true;
    case ZEBTQEffect::FailAtEnd:
        walk.failed = true;
        return true;
    case ZEBTQEffect::Partial:
        walk.partial = true;
        return true;
    case ZEBTQEffect::Abort:
        break;
    }
    walk.aborted = true;
    return false;
}

// The settings every row has, with the modifiers that rows are declared with.
struct ZEBTQRowSettings {
    const char16_t* key = nullptr;
    ZEBTQOnFail onFail{};
    ZEBTQGate gate{};
    bool checksMissing = false;
    ZEBTQOnFail onMissing{};
    ZEBTQOnFail onAbsent = ZEBTQQuiet;
};

template <class Derived> struct ZEBTQRow : ZEBTQRowSettings {
    constexpr Derived from(const char16_t* version) const {
        Derived row = static_cast<const Derived&>(*this);
        row.gate.from = version;
        return row;
    }
    constexpr Derived below(const char16_t* version) const {
        Derived row = static_cast<const Derived&>(*this);
        row.gate.below = version;
        return row;
    }
    // On reading, a missing item does `policy` (checked before the read) instead of the failure's.
    constexpr Derived missing(ZEBTQOnFail policy) const {
        Derived row = static_cast<const Derived&>(*this);
        row.checksMissing = true;
        row.onMissing = policy;
        return row;
    }
    // On writing, a value that is not there does `policy`.
    constexpr Derived absent(ZEBTQOnFail policy) const {
        Derived row = static_cast<const Derived&>(*this);
        row.onAbsent = policy;
        return row;
    }
};

// How a row fetches and stores its value ----------------------------------------------------------

// Straight from and into a member.
template <class T, class V> struct ZEBTQField { V T::*member; };
template <class T, class V> constexpr ZEBTQField<T, V> ZEBTQMember(V T::*member) {
    return {member};
}

// Straight from and into a member; storing also raises a flag member.
template <class T, class V> struct ZEBTQFlaggingField {
    V T::*member;
    bool T::*flag;
};
template <class T, class V>
constexpr ZEBTQFlaggingField<T, V> ZEBTQMemberRaising(V T::*member, bool T::*flag) {
    return {member, flag};
}

// Through functions, usually captureless lambdas. The getter is one of
//   V get(const T&)                      always a value
//   std::optional<V> get(const T&)       no value: the row is absent
//   HRESULT get(const T&, V&)            a failure fails the row
// and the setter one of
//   void set(T&, const V&)               never fails
//   HRESULT set(T&, const V&)            a failure fails the row
template <class G, class S> struct ZEBTQVia {
    G get;
    S set;
};
template <class G, class S> constexpr ZEBTQVia<G, S> ZEBTQAccess(G get, S set) {
    return {get, set};
}

template <class> inline constexpr bool ZEBTQIsOptional = false;
template <class V> inline constexpr bool ZEBTQIsOptional<std::optional<V>> = true;

template <class V, class T, class C, class M>
ZEBTQStep ZEBTQGetValue(const ZEBTQField<C, M>& access, const T& entity, V& out) {
    out = entity.*access.member;
    return ZEBTQStep::Done;
}
template <class V, class T, class C, class M>
ZEBTQStep ZEBTQGetValue(const ZEBTQFlaggingField<C, M>& access, const T& entity, V& out) {
    out = entity.*access.member;
    return ZEBTQStep::Done;
}
template <class V, class T, class G, class S>
ZEBTQStep ZEBTQGetValue(const ZEBTQVia<G, S>& access, const T& entity, V& out) {
    if constexpr (std::is_invocable_v<const G&, const T&, V&>) {
        return FAILED(access.get(entity, out)) ? ZEBTQStep::Failed : ZEBTQStep::Done;
    } else {
        auto value = access.get(entity);
        if constexpr (ZEBTQIsOptional<decltype(value)>) {
            if (!value)
                return ZEBTQStep::Absent;
            out = *value;
        } else {
            out = value;
        }
        return ZEBTQStep::Done;
    }
}

template <class V, class T, class C, class M>
ZEBTQStep ZEBTQSetValue(const ZEBTQField<C, M>& access, T& entity, const V& value) {
    entity.*access.member = value;
    return ZEBTQStep::Done;
}
template <class V, class T, class C, class M>
ZEBTQStep ZEBTQSetValue(const ZEBTQFlaggingField<C, M>& access, T& entity, const V& value) {
    entity.*access.member = value;
    entity.*access.flag = true;
    return ZEBTQStep::Done;
}
template <class V, class T, class G, class S>
ZEBTQStep ZEBTQSetValue(const ZEBTQVia<G, S>& access, T& entity, const V& value) {
    if constexpr (std::is_void_v<std::invoke_result_t<const S&, T&, const V&>>) {
        access.set(entity, value);
        return ZEBTQStep::Done;
    } else {
        return FAILED(access.set(entity, value)) ? ZEBTQStep::Failed : ZEBTQStep::Done;
    }
}

// The walk -----------------------------------------------------------------------------------------

template <class Form, class T, class Row>
bool ZEBTQWriteRow(const Row& row, const T& entity, ZEBTQSerializer* element, ZEBTQWriteWalk& walk) {
    if (!row.gate.admits(walk.version))
        return true;
    switch (row.template Write<Form>(entity, element, walk)) {
    case ZEBTQStep::Done:
        break;
    case ZEBTQStep::Absent:
        return ZEBTQApply<Form>(walk, row.onAbsent);
    case ZEBTQStep::Missing:
    case ZEBTQStep::Failed:
        return ZEBTQApply<Form>(walk, row.onFail);
    }
    return !walk.aborted;
}

template <class Form, class T, class Row>
bool ZEBTQReadRow(const Row& row, T& entity, const ZEBTQDeserializer* element, ZEBTQReadWalk& walk) {
    if (!row.gate.admits(walk.version))
        return true;
    if (row.checksMissing && row.key && !element->HasElement(row.key))
        return ZEBTQApply<Form>(walk, row.onMissing);
    switch (row.template Read<Form>(entity, element, walk)) {
    case ZEBTQStep::Done:
    case ZEBTQStep::Absent:
        break;
    case ZEBTQStep::Missing:
        return ZEBTQApply<Form>(walk, row.checksMissing ? row.onMissing : row.onFail);
    case ZEBTQStep::Failed:
        return ZEBTQApply<Form>(walk, row.onFail);
    }
    return !walk.aborted;
}

template <class Form, class T, class Rows>
void ZEBTQWriteRows(const Rows& rows, const T& entity, ZEBTQSerializer* element, ZEBTQWriteWalk& walk) {
    std::apply(
        [&](const auto&... row) {
            static_cast<void>((ZEBTQWriteRow<Form>(row, entity, element, walk) && ...));
        },
        rows);
}

template <class Form, class T, class Rows>
void ZEBTQReadRows(const Rows& rows, T& entity, const ZEBTQDeserializer* element, ZEBTQReadWalk& walk) {
    std::apply(
        [&](const auto&... row) {
            static_cast<void>((ZEBTQReadRow<Form>(row, entity, element, walk) && ...));
        },
        rows);
}

template <class N, std::size_t Size> constexpr bool ZEBTQIsPermutation(const std::array<N, Size>& order) {
    std::array<bool, Size> seen{};
    for (const N at : order) {
        if (at >= Size || seen[at])
            return false;
        seen[at] = true;
    }
    return true;
}

template <class Form> HRESULT ZEBTQFinish(const ZEBTQWalk& walk) {
    if (walk.aborted)
        return E_FAIL;
    if (walk.failed) {
        Form::Report();
        return E_FAIL;
    }
    return walk.partial ? S_FALSE : S_OK;
}

// What a kind's description may leave out.
template <class K>
concept ZEBTQHasElement = requires {
    K::element;
};
template <class K>
concept ZEBTQHasReadOrder = requires {
    K::readOrder;
};
template <class K> constexpr bool ZEBTQNullNodeIsOk() {
    if constexpr (requires { K::nullNodeIsOk; })
        return K::nullNodeIsOk;
    else
        return false;
}

// The kind's part (base part and rows) in `element`, which is not null.
template <class K, class T> HRESULT ZEBTQWritePart(const T& entity, ZEBTQSerializer* element) {
    using Form = typename K::Form;
    ZEBTQWriteWalk walk;
    element->GetVersion(walk.version);
    if constexpr (!std::is_void_v<typename K::Base>) {
        using Base = typename K::Base;
        if (FAILED(entity.Base::Serialize(element))) {
            Form::Report();
            return E_FAIL;
        }
    }
    ZEBTQWriteRows<Form>(K::rows, entity, element, walk);
    return ZEBTQFinish<Form>(walk);
}

template <class K, class T>
HRESULT ZEBTQReadPart(T& entity, const ZEBTQDeserializer* element, const ZEBTQIdentifierMap& map) {
    using Form = typename K::Form;
    ZEBTQReadWalk walk(map);
    element->GetVersion(walk.version);
    if constexpr (!std::is_void_v<typename K::Base>) {
        using Base = typename K::Base;
        if (FAILED(entity.Base::Deserialize(element, map))) {
            Form::Report();
            return E_FAIL;
        }
    }
    if constexpr (ZEBTQHasReadOrder<K>) {
        static_assert(K::readOrder.size() == std::tuple_size_v<std::remove_cvref_t<decltype(K::rows)>>);
        static_assert(ZEBTQIsPermutation(K::readOrder), "the read order names every row once");
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (ZEBTQReadRow<Form>(std::get<K::readOrder[I]>(K::rows), entity, element, walk) && ...);
        }
        (std::make_index_sequence<K::readOrder.size()>());
    } else {
        ZEBTQReadRows<Form>(K::rows, entity, element, walk);
    }
    return ZEBTQFinish<Form>(walk);
}

// A kind's Serialize: its element (or the node it is given) with the base part and the rows.
template <class T> HRESULT ZEBTQWriteKind(const T& entity, ZEBTQSerializer* node) {
    using K = ZEBTQKind<T>;
    using Form = typename K::Form;
    if constexpr (ZEBTQHasElement<K>) {
        ZEBTQSerializer* element = Form::AddElement(node, K::element);
        return element ? ZEBTQWritePart<K>(entity, element) : E_FAIL;
    } else {
        if (!node) {
            if constexpr (ZEBTQNullNodeIsOk<K>())
                return S_OK;
            Form::Report();
            return E_FAIL;
        }
        return ZEBTQWritePart<K>(entity, node);
    }
}

// A kind's Deserialize: the next element of the kind's name (or the node it is given) read back.
template <class T>
HRESULT ZEBTQReadKind(T& entity, const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    using K = ZEBTQKind<T>;
    using Form = typename K::Form;
    if constexpr (ZEBTQHasElement<K>) {
        const ZEBTQDeserializer* element = Form::GetElement(node, K::element);
        return element ? ZEBTQReadPart<K>(entity, element, map) : E_FAIL;
    } else {
        if (!node) {
            if constexpr (ZEBTQNullNodeIsOk<K>())
                return S_OK;
            Form::Report();
            return E_FAIL;
        }
        return ZEBTQReadPart<K>(entity, node, map);
    }
}

// Value rows --------------------------------------------------------------------------------------

// The value types that the tree stores as they are.
template <class V>
concept ZEBTQPlainValue = std::is_same_v<V, double> || std::is_same_v<V, int> || std::is_same_v<V, bool> ||
    std::is_same_v<V, std::u16string>;

// An attribute of the element.
template <ZEBTQPlainValue V, class A> struct ZEBTQAttributeItem : ZEBTQRow<ZEBTQAttributeItem<V, A>> {
    A access;
    template <class Form, class T>
    ZEBTQStep Write(const T& entity, ZEBTQSerializer* element, ZEBTQWriteWalk&) const {
        V value{};
        if (const ZEBTQStep got = ZEBTQGetValue(access, entity, value); got != ZEBTQStep::Done)
            return got;
        return FAILED(element->AddAttribute(this->key, value)) ? ZEBTQStep::Failed : ZEBTQStep::Done;
    }
    template <class Form, class T>
    ZEBTQStep Read(T& entity, const ZEBTQDeserializer* element, ZEBTQReadWalk&) const {
        V value{};
        if (FAILED(element->GetAttribute(this->key, value)))
            return ZEBTQStep::Failed;
        return ZEBTQSetValue(access, entity, value);
    }
};
template <ZEBTQPlainValue V, class A>
constexpr ZEBTQAttributeItem<V, A> ZEBTQAttributeRow(const char16_t* key, A access, ZEBTQOnFail onFail) {
    ZEBTQAttributeItem<V, A> row{};
    row.key = key;
    row.onFail = onFail;
    row.access = access;
    return row;
}

// A child element holding the value.
template <ZEBTQPlainValue V, class A> struct ZEBTQValueItem : ZEBTQRow<ZEBTQValueItem<V, A>> {
    A access;
    template <class Form, class T>
    ZEBTQStep Write(const T& entity, ZEBTQSerializer* element, ZEBTQWriteWalk&) const {
        V value{};
        if (const ZEBTQStep got = ZEBTQGetValue(access, entity, value); got != ZEBTQStep::Done)
            return got;
        ZEBTQSerializer* child = nullptr;
        return FAILED(element->AddElement(this->key, child, value)) ? ZEBTQStep::Failed : ZEBTQStep::Done;
    }
    template <class Form, class T>
    ZEBTQStep Read(T& entity, const ZEBTQDeserializer* element, ZEBTQReadWalk&) const {
        V value{};
        ZEBTQDeserializer* child = nullptr;
        if (FAILED(element->GetElement(this->key, child, value)))
            return ZEBTQStep::Failed;
        return ZEBTQSetValue(access, entity, value);
    }
};
template <ZEBTQPlainValue V, class A>
constexpr ZEBTQValueItem<V, A> ZEBTQValueRow(const char16_t* key, A access, ZEBTQOnFail onFail) {
    ZEBTQValueItem<V, A> row{};
    row.key = key;
    row.onFail = onFail;
    row.access = access;
    return row;
}

// An enumeration as a child element: by the name its table gives (Named) or as its number. A number
// that no row of the table holds fails the row and leaves the field as it was.
template <class E, bool Named, class A> struct ZEBTQEnumItem : ZEBTQRow<ZEBTQEnumItem<E, Named, A>> {
    std::span<const ZEBTQEnumNameRow> names;
    A access;
    template <class Form, class T>
    ZEBTQStep Write(const T& entity, ZEBTQSerializer* element, ZEBTQWriteWalk&) const {
        E value{};
        if (const ZEBTQStep got = ZEBTQGetValue(access, entity, value); got != ZEBTQStep::Done)
            return got;
        ZEBTQSerializer* child = nullptr;
        const HRESULT added = Named ? element->AddElement(this->key, child, ZEBTQEnumToString(names, value))
                                    : element->AddElement(this->key, child, static_cast<int>(value));
        return FAILED(added) ? ZEBTQStep::Failed : ZEBTQStep::Done;
    }
    template <class Form, class T>
    ZEBTQStep Read(T& entity, const ZEBTQDeserializer* element, ZEBTQReadWalk&) const {
        ZEBTQDeserializer* child = nullptr;
        if constexpr (Named) {
            std::u16string name;
            if (FAILED(element->GetElement(this->key, child, name)))
                return ZEBTQStep::Failed;
            return ZEBTQSetValue(access, entity, ZEBTQEnumFromString<E>(names, name));
        } else {
            int number = 0;
            if (FAILED(element->GetElement(this->key, child, number)))
                return ZEBTQStep::Failed;
            if (!ZEBTQEnumHoldsValue(names, number))
                return ZEBTQStep::Failed;
            return ZEBTQSetValue(access, entity, static_cast<E>(number));
        }
    }
};
template <class E, class A, std::size_t N>
constexpr ZEBTQEnumItem<E, true, A> ZEBTQEnumNameRow(const char16_t* key, const ZEBTQEnumNameRow (&names)[N],
                                                     A access, ZEBTQOnFail onFail) {
    ZEBTQEnumItem<E, true, A> row{};
    row.key = key;
    row.onFail = onFail;
    row.names = names;
    row.access = access;
    return row;
}
template <class E, class A, std::size_t N>
constexpr ZEBTQEnumItem<E, false, A> ZEBTQEnumNumberRow(const char16_t* key,
                                                        const struct ZEBTQEnumNameRow (&names)[N], A access,
                                                        ZEBTQOnFail onFail) {
    ZEBTQEnumItem<E, false, A> row{};
    row.key = key;
    row.onFail = onFail;
    row.names = names;
    row.access = access;
    return row;
}

// A point or a vector, spatial (as the serialization services write it) or planar, or a planar angle
// ("Px".., "Vx".. or "Va" children, ZEBTQTransformElements.h). The helpers report their own failures; reading
// starts from the default value, so that a missing component counts as 0, and stores nothing when the element
// is missing.
template <class V, class A> struct ZEBTQCoordinatesItem : ZEBTQRow<ZEBTQCoordinatesItem<V, A>> {
    A access;
    template <class Form, class T>
    ZEBTQStep Write(const T& entity, ZEBTQSerializer* element, ZEBTQWriteWalk&) const {
        V value;
        if (const ZEBTQStep got = ZEBTQGetValue(access, entity, value); got != ZEBTQStep::Done)
            return got;
        return FAILED(ZEBTQWriteCoordinates(element, this->key, value)) ? ZEBTQStep::Failed : ZEBTQStep::Done;
    }
    template <class Form, class T>
    ZEBTQStep Read(T& entity, const ZEBTQDeserializer* element, ZEBTQReadWalk&) const {
        V value{};
        if (FAILED(ZEBTQReadCoordinates(element, this->key, value)))
            return ZEBTQStep::Failed;
        return ZEBTQSetValue(access, entity, value);
    }
};
template <class V, class A>
constexpr ZEBTQCoordinatesItem<V, A> ZEBTQCoordinatesRow(const char16_t* key, A access, ZEBTQOnFail onFail) {
    ZEBTQCoordinatesItem<V, A> row{};
    row.key = key;
    row.onFail = onFail;
    row.access = access;
    return row;
}

// A transformation ("Translation" and "Rotation") or a matrix by columns, spatial or planar
// (ZEBTQTransformElements.h), in a child element of its own.
// A planar transformation's children are named as `names` says.
template <class Value>
Value ZEBTQReadLayout(const ZEBTQDeserializer* element, const ZEBTQTransformationNames& names) {
    if constexpr (std::is_same_v<Value, ZEBMathTransformation>)
        return ZEBTQReadTransformation(element);
    else if constexpr (std::is_same_v<Value, ZEBMathTransformation2D>)
        return ZEBTQReadTransformation2D(element, names);
    else if constexpr (std::is_same_v<Value, ZEBMath3x3Matrix>)
        return ZEBTQReadMatrixColumns(element);
    else
        return ZEBTQReadMatrixColumns2D(element);
}
template <class Value, class A> struct ZEBTQMatrixItem : ZEBTQRow<ZEBTQMatrixItem<Value, A>> {
    static constexpr bool Transformation =
        std::is_same_v<Value, ZEBMathTransformation> || std::is_same_v<Value, ZEBMathTransformation2D>;
    A access;
    ZEBTQTransformationNames names = ZEBTQPlacementNames;

    // A planar transformation whose children have other names.
    constexpr ZEBTQMatrixItem named(const ZEBTQTransformationNames& layout) const {
        static_assert(std::is_same_v<Value, ZEBMathTransformation2D>);
        ZEBTQMatrixItem row = *this;
        row.names = layout;
        return row;
    }

    template <class Form, class T>
    ZEBTQStep Write(const T& entity, ZEBTQSerializer* element, ZEBTQWriteWalk&) const {
        Value value;
        if (const ZEBTQStep got = ZEBTQGetValue(access, entity, value); got != ZEBTQStep::Done)
            return got;
        ZEBTQSerializer* child = nullptr;
        if (FAILED(element->AddElement(this->key, child)) || !child)
            return ZEBTQStep::Failed;
        if constexpr (std::is_same_v<Value, ZEBMathTransformation2D>)
            ZEBTQWriteTransformation(child, value, names);
        else if constexpr (Transformation)
            ZEBTQWriteTransformation(child, value);
        else
            ZEBTQWriteMatrixColumns(child, value);
        return ZEBTQStep::Done;
    }
    template <class Form, class T>
    ZEBTQStep Read(T& entity, const ZEBTQDeserializer* element, ZEBTQReadWalk&) const {
        ZEBTQDeserializer* child = nullptr;
        element->GetElement(this->key, child);
        if (!child)
            return ZEBTQStep::Failed;
        return ZEBTQSetValue(access, entity, ZEBTQReadLayout<Value>(child, names));
    }
};
template <class Value = ZEBMathTransformation, class A>
constexpr ZEBTQMatrixItem<Value, A> ZEBTQTransformationRow(const char16_t* key, A access,
                                                           ZEBTQOnFail onFail) {
    static_assert(ZEBTQMatrixItem<Value, A>::Transformation);
    ZEBTQMatrixItem<Value, A> row{};
    row.key = key;
    row.onFail = onFail;
    row.access = access;
    return row;
}
template <class Value = ZEBMath3x3Matrix, class A>
constexpr ZEBTQMatrixItem<Value, A> ZEBTQMatrixRow(const char16_t* key, A access, ZEBTQOnFail onFail) {
    static_assert(!ZEBTQMatrixItem<Value, A>::Transformation);
    ZEBTQMatrixItem<Value, A> row{};
    row.key = key;
    row.onFail = onFail;
    row.access = access;
    return row;
}

// A child element holding rows of its own. A group that cannot be added or is missing fails the row
// (its rows are not walked); the failures of its rows count as the element's.
template <class Rows> struct ZEBTQGroupItem : ZEBTQRow<ZEBTQGroupItem<Rows>> {
    Rows rows;
    template <class Form, class T>
    ZEBTQStep Write(const T& entity, ZEBTQSerializer* element, ZEBTQWriteWalk& walk) const {
        ZEBTQSerializer* group = nullptr;
        if (FAILED(element->AddElement(this->key, group)) || !group)
            return ZEBTQStep::Failed;
        ZEBTQWriteRows<Form>(rows, entity, group, walk);
        return ZEBTQStep::Done;
    }
    template <class Form, class T>
    ZEBTQStep Read(T& entity, const ZEBTQDeserializer* element, ZEBTQReadWalk& walk) const {
        ZEBTQDeserializer* group = nullptr;
        element->GetElement(this->key, group);
        if (!group)
            return ZEBTQStep::Failed;
        ZEBTQReadRows<Form>(rows, entity, group, walk);
        return ZEBTQStep::Done;
    }
};
template <class... Rows>
constexpr ZEBTQGroupItem<std::tuple<Rows...>> ZEBTQGroupRow(const char16_t* key, ZEBTQOnFail onFail,
                                                            Rows... rows) {
    ZEBTQGroupItem<std::tuple<Rows...>> row{};
    row.key = key;
    row.onFail = onFail;
    row.rows = std::tuple<Rows...>(rows...);
    return row;
}

// A group holding a flag (`hasKey`) and, when the flag is raised, a double (`valueKey`). The getter
// gives std::optional<double> (no value: the flag is written lowered); reading calls the setter only
// when the flag is raised and the value was read. Each failed step is one failure of the row.
template <class G, class S> struct ZEBTQFlaggedItem : ZEBTQRow<ZEBTQFlaggedItem<G, S>> {
    const char16_t* hasKey = nullptr;
    const char16_t* valueKey = nullptr;
    G get;
    S set;
    template <class Form, class T>
    ZEBTQStep Write(const T& entity, ZEBTQSerializer* element, ZEBTQWriteWalk& walk) const {
        ZEBTQSerializer* group = nullptr;
        if (FAILED(element->AddElement(this->key, group)) || !group)
            return ZEBTQStep::Failed;
        const std::optional<double> value = get(entity);
        ZEBTQSerializer* child = nullptr;
        if (FAILED(group->AddElement(hasKey, child, value.has_value())) &&
            !ZEBTQApply<Form>(walk, this->onFail))
            return ZEBTQStep::Done;
        child = nullptr;
        if (value && FAILED(group->AddElement(valueKey, child, *value)))
            return ZEBTQStep::Failed;
        return ZEBTQStep::Done;
    }
    template <class Form, class T>
    ZEBTQStep Read(T& entity, const ZEBTQDeserializer* element, ZEBTQReadWalk&) const {
        ZEBTQDeserializer* group = nullptr;
        element->GetElement(this->key, group);
        if (!group)
            return ZEBTQStep::Failed;
        ZEBTQDeserializer* child = nullptr;
        bool has = false;
        if (FAILED(group->GetElement(hasKey, child, has)))
            return ZEBTQStep::Failed;
        if (!has)
            return ZEBTQStep::Done;
        double value = 0.0;
        if (FAILED(group->GetElement(valueKey, child, value)))
            return ZEBTQStep::Failed;
        return ZEBTQSetValue(ZEBTQAccess(get, set), entity, value);
    }
};
template <class G, class S>
constexpr ZEBTQFlaggedItem<G, S> ZEBTQFlaggedRow(const char16_t* group, const char16_t* hasKey,
                                                 const char16_t* valueKey, G get, S set, ZEBTQOnFail onFail) {
    ZEBTQFlaggedItem<G, S> row{};
    row.key = group;
    row.onFail = onFail;
    row.hasKey = hasKey;
    row.valueKey = valueKey;
    row.get = get;
    row.set = set;
    return row;
}

// A row with a rule of its own: `write(const T&, ZEBTQSerializer* element)` and
// `read(T&, const ZEBTQDeserializer* element, const ZEBTQIdentifierMap&)` each give a ZEBTQStep and
// report their own failures; the row's policy then applies. Both halves sit in one row, under one
// key and one gate; the conformance test writes what the read half read back.
template <class W, class R> struct ZEBTQHookItem : ZEBTQRow<ZEBTQHookItem<W, R>> {
    W write;
    R read;
    template <class Form, class T>
    ZEBTQStep Write(const T& entity, ZEBTQSerializer* element, ZEBTQWriteWalk&) const {
        return write(entity, element);
    }
    template <class Form, class T>
    ZEBTQStep Read(T& entity, const ZEBTQDeserializer* element, ZEBTQReadWalk& walk) const {
        return read(entity, element, walk.map);
    }
};
template <class W, class R>
constexpr ZEBTQHookItem<W, R> ZEBTQHookRow(const char16_t* key, W write, R read, ZEBTQOnFail onFail) {
    ZEBTQHookItem<W, R> row{};
    row.key = key;
    row.onFail = onFail;
    row.write = write;
    row.read = read;
    return row;
}
