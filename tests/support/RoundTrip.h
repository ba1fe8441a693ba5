// Round trips of entities through the serialization tree, the way the world loads a model: every
// entity writes its element under one plural element; the writer tree is copied into a reader tree;
// a fresh entity is made by the factory for every element (class "ZEBTQ" + element name) and
// recorded under the element's "id"; then each fresh entity reads the plural element, in the order
// in which the originals were written.
#pragma once

#include "support/MemoryTree.h"

#include "ZEBTQEntities/ZEBTQEntity.h"

#include <memory>
#include <string>
#include <vector>

namespace zebtq_test {

struct RoundTripResult {
    std::unique_ptr<MemoryWriter> written;           // the first writer tree
    std::unique_ptr<MemoryReader> read;              // its copy
    ZEBTQIdentifierMap map;                          // identifier -> fresh entity
    std::vector<QELSharedHandle<ZEBTQEntity>> fresh; // the fresh entities, in the originals' order
    std::vector<HRESULT> results;                    // what each fresh entity's Deserialize answered
    int reports = 0;                                 // reports made while reading

    // The fresh counterpart of an original entity.
    QELSharedHandle<ZEBTQEntity> of(const QELSharedHandle<ZEBTQEntity>& original) const;
    // Writes the fresh entities again, into a tree of the same version: for comparison with `written`.
    std::unique_ptr<MemoryWriter> rewrite() const;
};

RoundTripResult roundTrip(const std::vector<QELSharedHandle<ZEBTQEntity>>& entities,
                          const std::u16string& version = u"V4.1");

// Writes entities under a plural element "All" of a new root of that version.
std::unique_ptr<MemoryWriter> writeAll(const std::vector<QELSharedHandle<ZEBTQEntity>>& entities,
                                       const std::u16string& version = u"V4.1");

} // namespace zebtq_test
