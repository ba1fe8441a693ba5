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
// `nullNodeIsOk`). A kind whose failed base part answers otherwise than E_FAIL gives that status as
// `basePartFailure`. Rows are read in write order unless the kind gives `readOrder` (a permutation of
// the rows, for kinds whose setters must hear of the values in another order).
//
// Nothing is allocated and no std::function is made: rows are constant objects holding member
// pointers and captureless lambdas, walked by templates.
//
// The same rows copy an entity's values into its duplicate (ZEBTQCopyRows, the copy step of a kind
// that has no `copy` of its own): each value row, as the newest version writes it, is read from the
// source and stored into the copy, with no tree between them. Rows that carry links (roles) and
// hooks copy nothing; a kind whose hooks carry values writes its own `copy`.
#pragma once

#include "Common/ZEBTQAssertionReporter.h"
#include "Common/ZEBTQEnumerationNames.h"
#include "Common/ZEBTQKeyText.h"
#include "Common/ZEBTQTransformElements.h"
#include "Serialization/ZEBTQTreeReading.h"
#include "ZEBTQEntities/ZEBTQDeserializer.h"
#include "ZEBTQEntities/ZEBTQEntity.h"
#include "ZEBTQEntities/ZEBTQSerializationServices.h"
#include "ZEBTQEntities/ZEBTQSerializer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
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
        return (!from || Compare(version, from) >= 0) && (!below || Compare(version, below) < 0);
    }
    constexpr bool bounded() const { return from || below; }
    // std::u16string's comparison with a zero-terminated text, without measuring the text first.
    static int Compare(const std::u16string& version, const char16_t* tag) {
        std::size_t i = 0;
        for (; i < version.size() && tag[i]; ++i)
            if (version[i] != tag[i])
                return version[i] < tag[i] ? -1 : 1;
        if (i < version.size())
            return 1;
        return tag[i] ? -1 : 0;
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
    std::u16string text; // the texts read, one after another, in one buffer
};

// Opening a kind's element: the new element `name` of `node`, or the next one that `node` holds;
// null, reported by `report` (the form's own), for a null node, a failed addition or no such element.
ZEBTQSerializer* ZEBTQOpenChild(ZEBTQSerializer* node, const char16_t* name, void (*report)());
const ZEBTQDeserializer* ZEBTQOpenChild(const ZEBTQDeserializer* node, const char16_t* name,
                                        void (*report)());

// The default element form: opening an element, and the reports of the generic walk.
struct ZEBTQElementForm {
    static void Report();
    template <class Node> static Node* Open(Node* node, const char16_t* name) {
        return ZEBTQOpenChild(node, name, &Report);
    }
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
    bool defaultOnFail = false;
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
    // On reading a value row, a value that cannot be read stores the value type's default (0) before
    // the failure's policy applies, instead of leaving the field as it was.
    constexpr Derived orDefault() const {
        Derived row = static_cast<const Derived&>(*this);
        row.defaultOnFail = true;
        return row;
    }
};

// How a row fetches and stores its value ----------------------------------------------------------

// Straight from and into a member; storing also raises the flag member, when there is one.
template <class T, class V> struct ZEBTQField {
    V T::*member;
    bool T::*flag = nullptr;
};
template <class T, class V> constexpr ZEBTQField<T, V> ZEBTQMember(V T::*member) {
    return {member};
}
template <class T, class V> constexpr ZEBTQField<T, V> ZEBTQMemberRaising(V T::*member, bool T::*flag) {
    return {member, flag};
}

// Through functions: member functions or captureless lambdas. The getter is one of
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
template <class V, class T, class G, class S>
ZEBTQStep ZEBTQGetValue(const ZEBTQVia<G, S>& access, const T& entity, V& out) {
    if constexpr (std::is_invocable_v<const G&, const T&, V&>) {
        return FAILED(std::invoke(access.get, entity, out)) ? ZEBTQStep::Failed : ZEBTQStep::Done;
    } else {
        auto value = std::invoke(access.get, entity);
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
    if (access.flag)
        entity.*access.flag = true;
    return ZEBTQStep::Done;
}
template <class V, class T, class G, class S>
ZEBTQStep ZEBTQSetValue(const ZEBTQVia<G, S>& access, T& entity, const V& value) {
    if constexpr (std::is_void_v<std::invoke_result_t<const S&, T&, const V&>>) {
        std::invoke(access.set, entity, value);
        return ZEBTQStep::Done;
    } else {
        return FAILED(std::invoke(access.set, entity, value)) ? ZEBTQStep::Failed : ZEBTQStep::Done;
    }
}

// A value from `source` into `copy`: a member as it stands, with its flag as it stands (a copy has
// the flag only when the source had it); through functions, the getter's value given to the setter
// (a value that is absent or whose getter fails is left as the copy has it).
template <class V, class T, class C, class M>
void ZEBTQCopyValue(const ZEBTQField<C, M>& access, T& copy, const T& source) {
    copy.*access.member = source.*access.member;
    if (access.flag)
        copy.*access.flag = source.*access.flag;
}
template <class V, class T, class G, class S>
void ZEBTQCopyValue(const ZEBTQVia<G, S>& access, T& copy, const T& source) {
    V value{};
    if (ZEBTQGetValue(access, source, value) == ZEBTQStep::Done)
        ZEBTQSetValue(access, copy, value);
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
    if (row.checksMissing && row.key && !ZEBTQTreeReading::Has(*element, row.key))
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

// A row's value into a duplicate, when the row carries one and the newest version writes it.
template <class T, class Row> void ZEBTQCopyRow(const Row& row, T& copy, const T& source) {
    if constexpr (requires { row.Copy(copy, source); }) {
        if (row.gate.admits(ZEBTQNewestVersion))
            row.Copy(copy, source);
    }
}
template <class T, class Rows> void ZEBTQCopyEachRow(const Rows& rows, T& copy, const T& source) {
    std::apply([&](const auto&... row) { (ZEBTQCopyRow(row, copy, source), ...); }, rows);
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

// Whether any row (a group's rows included) has a version gate: only then is the version fetched.
template <class Row> constexpr bool ZEBTQRowIsGated(const Row& row) {
    if constexpr (requires { row.entry.gate; })
        return row.gate.bounded() || row.entry.gate.bounded();
    else if constexpr (requires { row.rows; })
        return row.gate.bounded() ||
               std::apply([](const auto&... inner) { return (ZEBTQRowIsGated(inner) || ... || false); },
                          row.rows);
    else
        return row.gate.bounded();
}
template <class Rows> constexpr bool ZEBTQAnyRowGated(const Rows& rows) {
    return std::apply([](const auto&... row) { return (ZEBTQRowIsGated(row) || ... || false); }, rows);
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

// What a kind answers when its base part fails (reported, nothing more written or read): E_FAIL,
// unless the kind gives `basePartFailure`.
template <class K> constexpr HRESULT ZEBTQBasePartFailure() {
    if constexpr (requires { K::basePartFailure; })
        return K::basePartFailure;
    else
        return E_FAIL;
}

// The kind's part (base part and rows) in `element`, which is not null.
template <class K, class T> HRESULT ZEBTQWritePart(const T& entity, ZEBTQSerializer* element) {
    using Form = typename K::Form;
    ZEBTQWriteWalk walk;
    if constexpr (ZEBTQAnyRowGated(K::rows))
        element->GetVersion(walk.version);
    if constexpr (!std::is_void_v<typename K::Base>) {
        if (FAILED(entity.K::Base::Serialize(element))) {
            Form::Report();
            return ZEBTQBasePartFailure<K>();
        }
    }
    ZEBTQWriteRows<Form>(K::rows, entity, element, walk);
    return ZEBTQFinish<Form>(walk);
}

template <class K, class T>
HRESULT ZEBTQReadPart(T& entity, const ZEBTQDeserializer* element, const ZEBTQIdentifierMap& map) {
    using Form = typename K::Form;
    ZEBTQReadWalk walk(map);
    if constexpr (ZEBTQAnyRowGated(K::rows))
        element->GetVersion(walk.version);
    if constexpr (!std::is_void_v<typename K::Base>) {
        if (FAILED(entity.K::Base::Deserialize(element, map))) {
            Form::Report();
            return ZEBTQBasePartFailure<K>();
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

// The copy step of a kind without a `copy` of its own: its rows' values from `source` into `copy`,
// in the order in which reading stores them (the kind's `readOrder`, when it has one).
template <class K, class T> void ZEBTQCopyRows(T& copy, const T& source) {
    if constexpr (ZEBTQHasReadOrder<K>) {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (ZEBTQCopyRow(std::get<K::readOrder[I]>(K::rows), copy, source), ...);
        }
        (std::make_index_sequence<K::readOrder.size()>());
    } else {
        ZEBTQCopyEachRow(K::rows, copy, source);
    }
}

// The element that a kind's part goes into: the kind's own element, opened by its form (a null node
// or a failure: reported, E_FAIL), or, for a kind without one, the node it is given (a null node:
// reported, E_FAIL, unless the kind says `nullNodeIsOk`). Null, with the status, when there is none.
template <class K, class Node> Node ZEBTQOpenElement(Node node, HRESULT& status) {
    using Form = typename K::Form;
    if constexpr (ZEBTQHasElement<K>) {
        const Node element = Form::Open(node, K::element);
        status = element ? S_OK : E_FAIL;
        return element;
    } else {
        status = S_OK;
        if (!node && !ZEBTQNullNodeIsOk<K>()) {
            Form::Report();
            status = E_FAIL;
        }
        return node;
    }
}

// A kind's Serialize and Deserialize: the element, with the base part and the rows.
template <class T> HRESULT ZEBTQWriteKind(const T& entity, ZEBTQSerializer* node) {
    HRESULT status = S_OK;
    ZEBTQSerializer* element = ZEBTQOpenElement<ZEBTQKind<T>>(node, status);
    return element ? ZEBTQWritePart<ZEBTQKind<T>>(entity, element) : status;
}
template <class T>
HRESULT ZEBTQReadKind(T& entity, const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {
    HRESULT status = S_OK;
    const ZEBTQDeserializer* element = ZEBTQOpenElement<ZEBTQKind<T>>(node, status);
    return element ? ZEBTQReadPart<ZEBTQKind<T>>(entity, element, map) : status;
}

// Value rows --------------------------------------------------------------------------------------

// A row holding one value, written and read by its codec: Write(element, key, value) and
// Read(element, key, value, walk) answer the node's status.
template <class Codec, class A> struct ZEBTQValueItem : ZEBTQRow<ZEBTQValueItem<Codec, A>> {
    Codec codec;
    A access;
    template <class T> void Copy(T& copy, const T& source) const {
        ZEBTQCopyValue<typename Codec::Value>(access, copy, source);
    }
    template <class Form, class T>
    ZEBTQStep Write(const T& entity, ZEBTQSerializer* element, ZEBTQWriteWalk&) const {
        if constexpr (std::is_same_v<typename Codec::Value, std::u16string>) {
            // A text is read into a string kept by the thread: identifiers are too long for a short
            // string, and a getter that fills a string (rather than making one) then costs no
            // allocation. Nothing is written between the reading and the writing of the value.
            thread_local std::u16string text;
            text.clear();
            if (const ZEBTQStep got = ZEBTQGetValue(access, entity, text); got != ZEBTQStep::Done)
                return got;
            return FAILED(codec.Write(element, this->key, text)) ? ZEBTQStep::Failed : ZEBTQStep::Done;
        } else {
            typename Codec::Value value{};
            if (const ZEBTQStep got = ZEBTQGetValue(access, entity, value); got != ZEBTQStep::Done)
                return got;
            return FAILED(codec.Write(element, this->key, value)) ? ZEBTQStep::Failed : ZEBTQStep::Done;
        }
    }
    template <class Form, class T>
    ZEBTQStep Read(T& entity, const ZEBTQDeserializer* element, ZEBTQReadWalk& walk) const {
        if constexpr (std::is_same_v<typename Codec::Value, std::u16string>) {
            if (FAILED(codec.Read(element, this->key, walk.text, walk)))
                return ZEBTQStep::Failed;
            return ZEBTQSetValue(access, entity, walk.text);
        } else {
            typename Codec::Value value{};
            if (FAILED(codec.Read(element, this->key, value, walk))) {
                if (this->defaultOnFail)
                    ZEBTQSetValue(access, entity, typename Codec::Value{});
                return ZEBTQStep::Failed;
            }
            return ZEBTQSetValue(access, entity, value);
        }
    }
};
template <class Codec, class A>
constexpr ZEBTQValueItem<Codec, A> ZEBTQRowOf(const char16_t* key, Codec codec, A access,
                                              ZEBTQOnFail onFail) {
    return {{{key, onFail}}, codec, access};
}

// A double, an int, a bool or a text as a child element (Attribute false) or an attribute.
template <class V, bool Attribute> struct ZEBTQPlainCodec {
    using Value = V;
    HRESULT Write(ZEBTQSerializer* element, const char16_t* key, const V& value) const {
        ZEBTQSerializer* child = nullptr;
        return Attribute ? element->AddAttribute(ZEBTQKeyText(key), value)
                         : element->AddElement(ZEBTQKeyText(key), child, value);
    }
    HRESULT Read(const ZEBTQDeserializer* element, const char16_t* key, V& value, ZEBTQReadWalk&) const {
        ZEBTQDeserializer* child = nullptr;
        return Attribute ? ZEBTQTreeReading::Attribute(*element, key, value)
                         : ZEBTQTreeReading::Element(*element, key, child, value);
    }
};
template <class V, class A> constexpr auto ZEBTQValueRow(const char16_t* key, A access, ZEBTQOnFail onFail) {
    return ZEBTQRowOf(key, ZEBTQPlainCodec<V, false>{}, access, onFail);
}
template <class V, class A>
constexpr auto ZEBTQAttributeRow(const char16_t* key, A access, ZEBTQOnFail onFail) {
    return ZEBTQRowOf(key, ZEBTQPlainCodec<V, true>{}, access, onFail);
}

// An enumeration as a child element: by the name its table gives (named) or as its number. A number
// that no row of the table holds fails the row and leaves the field as it was.
template <class E> struct ZEBTQEnumCodec {
    using Value = E;
    std::span<const ZEBTQEnumNameRow> names;
    bool named = true;
    HRESULT Write(ZEBTQSerializer* element, const char16_t* key, const E& value) const {
        ZEBTQSerializer* child = nullptr;
        return named ? element->AddElement(ZEBTQKeyText(key), child, ZEBTQEnumToString(names, value))
                     : element->AddElement(ZEBTQKeyText(key), child, static_cast<int>(value));
    }
    HRESULT Read(const ZEBTQDeserializer* element, const char16_t* key, E& value, ZEBTQReadWalk& walk) const {
        ZEBTQDeserializer* child = nullptr;
        if (named) {
            const HRESULT read = ZEBTQTreeReading::Element(*element, key, child, walk.text);
            value = ZEBTQEnumFromString<E>(names, walk.text);
            return read;
        }
        int number = 0;
        if (FAILED(ZEBTQTreeReading::Element(*element, key, child, number)))
            return E_FAIL;
        if (!ZEBTQEnumHoldsValue(names, number))
            return E_FAIL;
        value = static_cast<E>(number);
        return S_OK;
    }
};
template <class E, class A, std::size_t N>
constexpr auto ZEBTQEnumNameRow(const char16_t* key, const ZEBTQEnumNameRow (&names)[N], A access,
                                ZEBTQOnFail onFail) {
    return ZEBTQRowOf(key, ZEBTQEnumCodec<E>{names}, access, onFail);
}
template <class E, class A, std::size_t N>
constexpr auto ZEBTQEnumNumberRow(const char16_t* key, const struct ZEBTQEnumNameRow (&names)[N], A access,
                                  ZEBTQOnFail onFail) {
    return ZEBTQRowOf(key, ZEBTQEnumCodec<E>{names, false}, access, onFail);
}

// A point or a vector, spatial (as the serialization services write it) or planar, or a planar angle
// ("Px".., "Vx".. or "Va" children, ZEBTQTransformElements.h). The helpers report their own
// failures; reading starts from the default value, so that a missing component counts as 0, and
// stores nothing when the element is missing.
template <class V> struct ZEBTQCoordinatesCodec {
    using Value = V;
    HRESULT Write(ZEBTQSerializer* element, const char16_t* key, const V& value) const {
        return ZEBTQWriteCoordinates(element, ZEBTQKeyText(key), value);
    }
    HRESULT Read(const ZEBTQDeserializer* element, const char16_t* key, V& value, ZEBTQReadWalk&) const {
        return ZEBTQReadCoordinates(element, key, value);
    }
};
template <class V, class A>
constexpr auto ZEBTQCoordinatesRow(const char16_t* key, A access, ZEBTQOnFail onFail) {
    return ZEBTQRowOf(key, ZEBTQCoordinatesCodec<V>{}, access, onFail);
}

// A transformation ("Translation" and "Rotation") or a matrix by columns, spatial or planar, in a
// child element of its own (ZEBTQTransformElements.h); a missing element fails the row. A planar
// transformation's children are named as `names` says.
template <class V> struct ZEBTQMatrixCodec {
    using Value = V;
    static constexpr bool Transformation =
        std::is_same_v<V, ZEBMathTransformation> || std::is_same_v<V, ZEBMathTransformation2D>;
    ZEBTQTransformationNames names = ZEBTQPlacementNames;
    HRESULT Write(ZEBTQSerializer* element, const char16_t* key, const V& value) const {
        ZEBTQSerializer* child = nullptr;
        if (FAILED(element->AddElement(ZEBTQKeyText(key), child)) || !child)
            return E_FAIL;
        if constexpr (std::is_same_v<V, ZEBMathTransformation2D>)
            ZEBTQWriteTransformation(child, value, names);
        else if constexpr (Transformation)
            ZEBTQWriteTransformation(child, value);
        else
            ZEBTQWriteMatrixColumns(child, value);
        return S_OK;
    }
    HRESULT Read(const ZEBTQDeserializer* element, const char16_t* key, V& value, ZEBTQReadWalk&) const {
        const ZEBTQDeserializer* child = ZEBTQTreeReading::Next(*element, key);
        if (!child)
            return E_FAIL;
        if constexpr (std::is_same_v<V, ZEBMathTransformation>)
            value = ZEBTQReadTransformation(child);
        else if constexpr (std::is_same_v<V, ZEBMathTransformation2D>)
            value = ZEBTQReadTransformation2D(child, names);
        else if constexpr (std::is_same_v<V, ZEBMath3x3Matrix>)
            value = ZEBTQReadMatrixColumns(child);
        else
            value = ZEBTQReadMatrixColumns2D(child);
        return S_OK;
    }
};
// `names` names a planar transformation's children.
template <class V = ZEBMathTransformation, class A>
constexpr auto ZEBTQTransformationRow(const char16_t* key, A access, ZEBTQOnFail onFail,
                                      const ZEBTQTransformationNames& names = ZEBTQPlacementNames) {
    static_assert(ZEBTQMatrixCodec<V>::Transformation);
    return ZEBTQRowOf(key, ZEBTQMatrixCodec<V>{names}, access, onFail);
}
template <class V = ZEBMath3x3Matrix, class A>
constexpr auto ZEBTQMatrixRow(const char16_t* key, A access, ZEBTQOnFail onFail) {
    static_assert(!ZEBTQMatrixCodec<V>::Transformation);
    return ZEBTQRowOf(key, ZEBTQMatrixCodec<V>{}, access, onFail);
}

// A child element holding rows of its own. A group that cannot be added or is missing fails the row
// (its rows are not walked); the failures of its rows count as the element's.
template <class Rows> struct ZEBTQGroupItem : ZEBTQRow<ZEBTQGroupItem<Rows>> {
    Rows rows;
    template <class T> void Copy(T& copy, const T& source) const { ZEBTQCopyEachRow(rows, copy, source); }
    template <class Form, class T>
    ZEBTQStep Write(const T& entity, ZEBTQSerializer* element, ZEBTQWriteWalk& walk) const {
        ZEBTQSerializer* group = nullptr;
        if (FAILED(element->AddElement(ZEBTQKeyText(this->key), group)) || !group)
            return ZEBTQStep::Failed;
        ZEBTQWriteRows<Form>(rows, entity, group, walk);
        return ZEBTQStep::Done;
    }
    template <class Form, class T>
    ZEBTQStep Read(T& entity, const ZEBTQDeserializer* element, ZEBTQReadWalk& walk) const {
        const ZEBTQDeserializer* group = ZEBTQTreeReading::Next(*element, this->key);
        if (!group)
            return ZEBTQStep::Failed;
        ZEBTQReadRows<Form>(rows, entity, group, walk);
        return ZEBTQStep::Done;
    }
};
template <class... Rows>
constexpr ZEBTQGroupItem<std::tuple<Rows...>> ZEBTQGroupRow(const char16_t* key, ZEBTQOnFail onFail,
                                                            Rows... rows) {
    return {{{key, onFail}}, std::tuple<Rows...>(rows...)};
}

// A group holding a flag (`hasKey`) and, when the flag is raised, a double (`valueKey`). The getter
// gives std::optional<double> (no value: the flag is written lowered); reading calls the setter only
// when the flag is raised and the value was read. Each failed step is one failure of the row.
template <class G, class S> struct ZEBTQFlaggedItem : ZEBTQRow<ZEBTQFlaggedItem<G, S>> {
    const char16_t* hasKey = nullptr;
    const char16_t* valueKey = nullptr;
    G get;
    S set;
    // The value when the source has one; a copy without it keeps the flag its constructor gave.
    template <class T> void Copy(T& copy, const T& source) const {
        if (const std::optional<double> value = std::invoke(get, source))
            ZEBTQSetValue(ZEBTQAccess(get, set), copy, *value);
    }
    template <class Form, class T>
    ZEBTQStep Write(const T& entity, ZEBTQSerializer* element, ZEBTQWriteWalk& walk) const {
        ZEBTQSerializer* group = nullptr;
        if (FAILED(element->AddElement(ZEBTQKeyText(this->key), group)) || !group)
            return ZEBTQStep::Failed;
        const std::optional<double> value = std::invoke(get, entity);
        ZEBTQSerializer* child = nullptr;
        if (FAILED(group->AddElement(ZEBTQKeyText(hasKey), child, value.has_value())) &&
            !ZEBTQApply<Form>(walk, this->onFail))
            return ZEBTQStep::Done;
        child = nullptr;
        if (value && FAILED(group->AddElement(ZEBTQKeyText(valueKey), child, *value)))
            return ZEBTQStep::Failed;
        return ZEBTQStep::Done;
    }
    template <class Form, class T>
    ZEBTQStep Read(T& entity, const ZEBTQDeserializer* element, ZEBTQReadWalk&) const {
        const ZEBTQDeserializer* group = ZEBTQTreeReading::Next(*element, this->key);
        if (!group)
            return ZEBTQStep::Failed;
        ZEBTQDeserializer* child = nullptr;
        bool has = false;
        if (FAILED(ZEBTQTreeReading::Element(*group, hasKey, child, has)))
            return ZEBTQStep::Failed;
        if (!has)
            return ZEBTQStep::Done;
        double value = 0.0;
        if (FAILED(ZEBTQTreeReading::Element(*group, valueKey, child, value)))
            return ZEBTQStep::Failed;
        return ZEBTQSetValue(ZEBTQAccess(get, set), entity, value);
    }
};
template <class G, class S>
constexpr ZEBTQFlaggedItem<G, S> ZEBTQFlaggedRow(const char16_t* group, const char16_t* hasKey,
                                                 const char16_t* valueKey, G get, S set, ZEBTQOnFail onFail) {
    return {{{group, onFail}}, hasKey, valueKey, get, set};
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
    return {{{key, onFail}}, write, read};
}
