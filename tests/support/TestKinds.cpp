/*
 * Defines the members of seven test kinds through one macro. Each kind wraps its base's output in
 * an element of its own and, on reading, finds that element under the given node before handing it
 * to the base. The element name is a single macro argument used in both directions, so writing and
 * reading cannot drift apart.
 */
#include "support/TestKinds.h"

#include "ZEBTQEntities/ZEBTQDeserializer.h"
#include "ZEBTQEntities/ZEBTQFactory.h"

#include <string>

// The base gets the child, not the node, so its parts nest inside the kind's element. Writing
// answers E_FAIL for a null node or a failed add. Reading goes by the pointer alone: child starts
// null, so a null node or an element that is not found ends in E_FAIL without the base being
// called.
#define ZEBTQ_TEST_KIND_DEFINITIONS(T, Base, uuid, element)                                                  \
    ZEBTQ_DEFINE_CLASS(T, Base, uuid, ZEBTQ_ORPHAN_HANDOVER)                                                 \
    ZEBTQ_DEFINE_CREATABLE(T)                                                                                \
    ZEBTQ_DEFINE_COPY(T)                                                                                     \
    HRESULT T::Serialize(ZEBTQSerializer* node) const {                                                      \
        ZEBTQSerializer* child = nullptr;                                                                    \
        if (!node || FAILED(node->AddElement(element, child)))                                               \
            return E_FAIL;                                                                                   \
        return Base::Serialize(child);                                                                       \
    }                                                                                                        \
    HRESULT T::Deserialize(const ZEBTQDeserializer* node, const ZEBTQIdentifierMap& map) {                   \
        ZEBTQDeserializer* child = nullptr;                                                                  \
        if (node)                                                                                            \
            node->GetElement(element, child);                                                                \
        return child ? Base::Deserialize(child, map) : E_FAIL;                                               \
    }

// Given a node "All", this kind adds "TestGeometry" under it and ZEBTQGeometry writes inside that.
// Each kind has its own identifier, here ending in 1 to 7, so a new kind needs an unused one.
ZEBTQ_TEST_KIND_DEFINITIONS(ZEBTQTestGeometry, ZEBTQGeometry, "7E570000-0000-4000-8000-000000000001",
                            u"TestGeometry")
ZEBTQ_TEST_KIND_DEFINITIONS(ZEBTQTestShape, ZEBTQShape, "7E570000-0000-4000-8000-000000000002", u"TestShape")
ZEBTQ_TEST_KIND_DEFINITIONS(ZEBTQTestConstraint, ZEBTQConstraint, "7E570000-0000-4000-8000-000000000003",
                            u"TestConstraint")
ZEBTQ_TEST_KIND_DEFINITIONS(ZEBTQTestJoint, ZEBTQJoint, "7E570000-0000-4000-8000-000000000004", u"TestJoint")
ZEBTQ_TEST_KIND_DEFINITIONS(ZEBTQTestConnector, ZEBTQConnector, "7E570000-0000-4000-8000-000000000005",
                            u"TestConnector")
ZEBTQ_TEST_KIND_DEFINITIONS(ZEBTQTestShape2D, ZEBTQShape2D, "7E570000-0000-4000-8000-000000000006",
                            u"TestShape2D")
ZEBTQ_TEST_KIND_DEFINITIONS(ZEBTQTestJoint2D, ZEBTQJoint2D, "7E570000-0000-4000-8000-000000000007",
                            u"TestJoint2D")
