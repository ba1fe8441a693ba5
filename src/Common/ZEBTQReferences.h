// Reference elements: how an entity writes a link to another entity and reads it back.
//
// A reference element is named after the role of the link ("Parameter", "Body", ...) and carries
// the target's identifier ("id") and entity name ("name"); readers use only "id", which they look
// up in the identifier map.
#pragma once

#include "Common/ZEBTQAssertionReporter.h"
#include "Serialization/ZEBTQTreeReading.h"
#include "ZEBTQEntities/ZEBTQDeserializer.h"
#include "ZEBTQEntities/ZEBTQEntity.h"
#include "ZEBTQEntities/ZEBTQSerializer.h"

#include <string>
#include <string_view>
#include <type_traits>

// Adds a reference element `role` to `parent`. A failed addition is reported; the result tells it.
// `added`, when given, receives the reference element (null when none was added), for a caller that
// writes more into it.
HRESULT ZEBTQWriteReference(ZEBTQSerializer* parent, const std::u16string& role, const ZEBTQEntity& target,
                            ZEBTQSerializer** added = nullptr);

// The entity named by the "id" of a reference element, or null (reported when "id" is missing).
QELSharedHandle<ZEBTQEntity> ZEBTQResolveReference(const ZEBTQDeserializer* reference,
                                                   const ZEBTQIdentifierMap& map);

// The `role` children of the next `listName` child of `node`: none when `node` is null or has no
// such child, or the child has no `role` child.
ZEBTQTreeReading::Children ZEBTQReferenceRun(const ZEBTQDeserializer* node, std::u16string_view listName,
                                             std::u16string_view role);

// For each `role` child of the next `listName` child of `node`: reads its "id" (missing: reported,
// passed over), looks it up (not in the map, or null: passed over silently) and hands the entity
// found to `use`, with the reference element when `use` takes it too (for what else a reference
// carries). Nothing happens when `node` has no `listName` child.
template <class Use>
void ZEBTQReadReferenceList(const ZEBTQDeserializer* node, std::u16string_view listName,
                            std::u16string_view role, const ZEBTQIdentifierMap& map, Use use) {
    for (const ZEBTQDeserializer* reference : ZEBTQReferenceRun(node, listName, role)) {
        if (const QELSharedHandle<ZEBTQEntity> target = ZEBTQResolveReference(reference, map)) {
            if constexpr (std::is_invocable_v<Use&, const QELSharedHandle<ZEBTQEntity>&,
                                              const ZEBTQDeserializer*>)
                use(target, reference);
            else
                use(target);
        }
    }
}

// The list element `listName` added to `parent` for a reference list; null (reported) when it
// cannot be added.
ZEBTQSerializer* ZEBTQAddReferenceList(ZEBTQSerializer* parent, const std::u16string& listName);

// The entity named by the `role` reference child of `node`, or null: no such child gives null
// silently; a child that cannot be taken or has no "id" is reported; an identifier that is not in the
// map (or maps to null) gives null silently.
QELSharedHandle<ZEBTQEntity> ZEBTQReadReference(const ZEBTQDeserializer* node, std::u16string_view role,
                                                const ZEBTQIdentifierMap& map);
