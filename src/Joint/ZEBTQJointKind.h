// The definitions of a concrete joint kind, shared by the thirteen kinds: their one description of
// the joint element, of which only the element name differs.
#pragma once

#include "Common/ZEBTQDescription.h"
#include "ZEBTQEntities/ZEBTQJoint.h"

#include <tuple>

// The description of a joint kind's element: the joint's part (entity part, bodies, constraints)
// and nothing of its own. Form gives the reports, which name the kind's own unit.
template <class Form_> struct ZEBTQJointKindDescription {
    using Base = ZEBTQJoint;
    using Form = Form_;
    static constexpr auto rows = std::tuple{};
};

// In the kind's unit: the class boilerplate, the element `elementName` and the kind's Serialize and
// Deserialize. Orphaning hands over to the joint's, which unlinks and empties the lists.
#define ZEBTQ_DEFINE_JOINT_KIND(T, elementName, uuidText)                                                    \
    ZEBTQ_DEFINE_CLASS(T, ZEBTQJoint, uuidText, ZEBTQ_ORPHAN_HANDOVER)                                       \
    ZEBTQ_DEFINE_CREATABLE(T)                                                                                \
    namespace {                                                                                              \
    struct T##Form {                                                                                         \
        static void Report() { ZEBTQ_REPORT(); }                                                             \
        template <class Node> static Node* Open(Node* node, const char16_t* name) {                          \
            return ZEBTQOpenChild(node, name, &Report);                                                      \
        }                                                                                                    \
    };                                                                                                       \
    }                                                                                                        \
    template <> struct ZEBTQKind<T> : ZEBTQJointKindDescription<T##Form> {                                   \
        static constexpr const char16_t* element = elementName;                                              \
    };                                                                                                       \
    T::T() = default;                                                                                        \
    T::T(const T&, QELDynamicObject::CopyMode) : ZEBTQJoint() {}                                             \
    T::~T() = default;                                                                                       \
    HRESULT T::Serialize(ZEBTQSerializer* node) const {                                                      \
        return ZEBTQWriteKind(*this, node);                                                                  \
    }                                                                                                        \
    HRESULT T::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {                   \
        return ZEBTQReadKind(*this, node, map);                                                              \
    }                                                                                                        \
    ZEBTQ_DEFINE_COPY(T)
