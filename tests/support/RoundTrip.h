// Round trips of entities through the serialization tree, the way the world loads a model: every
// entity writes its element under one plural element; the writer tree is copied into a reader tree;
// a fresh entity is made by the factory for every element (the class that
// ZEBTQSerializationServices::to_type names for the element) and
// recorded under the element's "id"; then each fresh entity reads the plural element, in the order
// in which the originals were written.
#pragma once

#include "support/MemoryTree.h"

#include "ZEBTQEntities/ZEBTQEntity.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zebtq_test {

// Destroys the given entities when it goes. Two-sided links hold their partners both ways, so a
// test that links entities destroys them (undoing the links) for them to be freed.
class DestroyOnExit {
public:
    DestroyOnExit(std::initializer_list<QELSharedHandle<ZEBTQEntity>> entities) : m_entities(entities) {}
    explicit DestroyOnExit(std::vector<QELSharedHandle<ZEBTQEntity>> entities)
        : m_entities(std::move(entities)) {}
    DestroyOnExit(const DestroyOnExit&) = delete;
    DestroyOnExit& operator=(const DestroyOnExit&) = delete;
    ~DestroyOnExit() {
        for (auto& entity : m_entities)
            ZEBTQEntity::destroy(entity);
    }
    void add(const QELSharedHandle<ZEBTQEntity>& entity) { m_entities.push_back(entity); }

private:
    std::vector<QELSharedHandle<ZEBTQEntity>> m_entities;
};

struct RoundTripResult {
    std::unique_ptr<MemoryWriter> written;           // the first writer tree
    std::unique_ptr<MemoryReader> read;              // its copy
    ZEBTQIdentifierMap map;                          // identifier -> fresh entity
    std::vector<QELSharedHandle<ZEBTQEntity>> fresh; // the fresh entities, in the originals' order
    std::vector<HRESULT> results;                    // what each fresh entity's Deserialize answered
                                                     // (S_FALSE for one that did not read)
    int reports = 0;                                 // reports made while reading

    RoundTripResult() = default;
    RoundTripResult(RoundTripResult&&) = default;
    // The fresh entities are destroyed with the result, undoing the links that reading made.
    ~RoundTripResult() {
        for (auto& [id, entity] : map)
            ZEBTQEntity::destroy(entity);
    }

    // The fresh counterpart of an original entity.
    QELSharedHandle<ZEBTQEntity> of(const QELSharedHandle<ZEBTQEntity>& original) const;
    // Writes the fresh entities again, into a tree of the same version: for comparison with `written`.
    std::unique_ptr<MemoryWriter> rewrite() const;
};

// Which originals' fresh counterparts read the tree (given the original). Every fresh entity is made
// and mapped either way, so a test can show which element each side of a link comes back from.
using ReadsFilter = std::function<bool(const QELSharedHandle<ZEBTQEntity>&)>;

// Which fresh entities read, for a round trip that shows which element each side of a link comes
// back from: every one, only the counterpart of one original, or every one but it.
enum class Reading { All, Only, AllBut };
ReadsFilter reading(Reading which, const QELSharedHandle<ZEBTQEntity>& original);
const char* readingName(Reading which);

// Every fresh entity reads, unless `reads` is given.
RoundTripResult roundTrip(const std::vector<QELSharedHandle<ZEBTQEntity>>& entities,
                          const std::u16string& version = u"V4.1", const ReadsFilter& reads = {});

// Writes entities under a plural element "All" of a new root of that version.
std::unique_ptr<MemoryWriter> writeAll(const std::vector<QELSharedHandle<ZEBTQEntity>>& entities,
                                       const std::u16string& version = u"V4.1");

} // namespace zebtq_test
