/*
 * Writes entities to a memory tree, copies it into a reader and rebuilds fresh entities from the
 * copy. Reading takes two passes: the first creates and maps an entity per element, the second
 * lets them deserialize. Results are kept in the originals' order, so rewriting the fresh entities
 * gives a tree comparable with the first.
 */
#include "support/RoundTrip.h"

#include "support/ReportCapture.h"

#include "ZEBTQEntities/ZEBTQFactory.h"
#include "ZEBTQEntities/ZEBTQSerializationServices.h"

namespace zebtq_test {

std::unique_ptr<MemoryWriter> writeAll(const std::vector<QELSharedHandle<ZEBTQEntity>>& entities,
                                       const std::u16string& version) {
    auto root = std::make_unique<MemoryWriter>();
    root->SetVersion(version);
    ZEBTQSerializer* all = nullptr;
    root->AddElement(u"All", all);
    for (const auto& entity : entities)
        entity->Serialize(all);
    return root;
}

RoundTripResult roundTrip(const std::vector<QELSharedHandle<ZEBTQEntity>>& entities,
                          const std::u16string& version, const ReadsFilter& reads) {
    RoundTripResult result;
    result.written = writeAll(entities, version);
    result.read = copyTree(*result.written);
    ZEBTQDeserializer* all = nullptr;
    result.read->GetElement(u"All", all);
    // Without the plural element the result keeps both trees, but its map, fresh and results stay
    // empty.
    if (!all)
        return result;

    // Starts after the writing, so reports made by serializing are not counted.
    ReportCapture reports;
    ZEBTQDeserializer::ChildList elements;
    all->GetElements(elements);
    for (ZEBTQDeserializer* element : elements) {
        std::u16string name, id;
        element->GetId(name);
        element->GetAttribute(u"id", id);
        QELSharedHandle<ZEBTQEntity> fresh;
        // A failed creation leaves the id unmapped, which later gives a null fresh handle and
        // E_FAIL. A repeated id keeps the last entity made.
        if (SUCCEEDED(ZEBTQFactory::Create(ZEBTQSerializationServices::to_type(name), fresh)))
            result.map[id] = fresh;
    }
    // Runs once the map is complete, so an entity can find a partner whose element comes later.
    for (const auto& original : entities) {
        QELSharedHandle<ZEBTQEntity> fresh = result.of(original);
        result.fresh.push_back(fresh);
        if (reads && !reads(original))
            result.results.push_back(S_FALSE);
        else
            result.results.push_back(fresh ? fresh->Deserialize(all, result.map) : E_FAIL);
    }
    result.reports = reports.count();
    return result;
}

// For Only, the original gives true == true and reads, while another gives false == true and does
// not. For AllBut the right side is false, which swaps the two answers.
ReadsFilter reading(Reading which, const QELSharedHandle<ZEBTQEntity>& original) {
    return [which, original](const QELSharedHandle<ZEBTQEntity>& entity) {
        return which == Reading::All || (entity == original) == (which == Reading::Only);
    };
}

const char* readingName(Reading which) {
    return which == Reading::All    ? "every entity reading"
           : which == Reading::Only ? "one reading"
                                    : "the others reading";
}

QELSharedHandle<ZEBTQEntity> RoundTripResult::of(const QELSharedHandle<ZEBTQEntity>& original) const {
    std::u16string id;
    original->GetIdentifier(id);
    const auto found = map.find(id);
    return found == map.end() ? QELSharedHandle<ZEBTQEntity>() : found->second;
}

std::unique_ptr<MemoryWriter> RoundTripResult::rewrite() const {
    std::u16string version;
    written->GetVersion(version);
    return writeAll(fresh, version);
}

} // namespace zebtq_test
