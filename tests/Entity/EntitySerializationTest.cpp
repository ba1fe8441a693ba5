/*
 * Checks what the base part of an entity writes into an element and what it takes back from one,
 * with in-memory trees in place of a real document. The writing tests look at the attributes and
 * child lists of a MemoryWriter tree. The reading tests hand over a MemoryReader node, built by
 * hand or copied from a writer, together with a map from identifier to entity. Lists of other
 * entities are resolved through that map, so it must hold the targets before reading starts.
 * Versions are set on the root of a tree and decide whether the active flag takes part.
 */
#include "support/MemoryTree.h"
#include "support/ReportCapture.h"

#include "ZEBTQEntities/ZEBTQEntities.h"

#include <gtest/gtest.h>

using namespace zebtq_test;

namespace {

// The entity part is what ZEBTQEntity::Serialize and ZEBTQEntity::Deserialize write and read; the
// kinds call them on their own element. Parameters and states stand in for any entity here, so the
// tests call the base operations by name.

// Writes the entity part of `entity` into a fresh element "E" under a root of the given version.
std::unique_ptr<MemoryWriter> writeEntity(const ZEBTQEntity& entity,
                                          const std::u16string& version = u"V4.1") {
    // The version goes on the root before the entity is written, because the element takes it from
    // there to decide about the active flag. The root is returned rather than the element, so that
    // the caller keeps the tree alive.
    auto root = std::make_unique<MemoryWriter>();
    root->SetVersion(version);
    ZEBTQSerializer* element = nullptr;
    root->AddElement(u"E", element);
    EXPECT_EQ(entity.ZEBTQEntity::Serialize(element), S_OK);
    return root;
}

// Turns the negative index for an absent attribute into the text "<missing>", so that a comparison
// can tell an absent attribute from an empty one.
std::u16string attribute(const MemoryWriter* node, const std::u16string& name) {
    const long at = node->findAttribute(name);
    return at < 0 ? u"<missing>" : node->attributeString(static_cast<std::size_t>(at));
}

TEST(EntityWrite, ActiveFlagFromV31Only) {
    auto entity = ZEBTQParameter::create(u"P");
    entity->SetIdentifier(u"idP");
    entity->Deactivate();
    struct Case {
        std::u16string version;
        std::u16string isActive;
    };
    // V3.0 and V3.1 lie on the two sides of the boundary. The entity is inactive, so "no" also
    // shows that the real flag is written and not a fixed "yes".
    for (const Case& c : {Case{u"V3.0", u"<missing>"}, Case{u"V3.1", u"no"}, Case{u"V4.1", u"no"}}) {
        auto root = writeEntity(*entity, c.version);
        const MemoryWriter* e = root->child(0);
        EXPECT_EQ(attribute(e, u"id"), u"idP");
        EXPECT_EQ(attribute(e, u"name"), u"P");
        EXPECT_EQ(attribute(e, u"isActive"), c.isActive) << std::string(c.version.begin(), c.version.end());
        EXPECT_EQ(e->childCount(), 0u) << "empty lists write nothing";
    }
    entity->Activate();
    // The temporary root lives until the end of the full expression, and attribute() returns its
    // text by value, so nothing dangles.
    EXPECT_EQ(attribute(writeEntity(*entity)->child(0), u"isActive"), u"yes");
}

TEST(EntityWrite, ReferenceListsCarryIdAndName) {
    auto entity = ZEBTQParameter::create(u"E");
    auto p1 = ZEBTQParameter::create(u"P1");
    auto p2 = ZEBTQParameter::create(u"P2");
    auto s = ZEBTQState::create(u"S");
    p1->SetIdentifier(u"idP1");
    entity->AddParameter(p1);
    entity->AddParameter(p2);
    entity->AddState(s);
    // p1 is now in two lists of the same entity. Each list is written on its own, so its
    // identifier appears under both "Parameters" and "AggregatedElements".
    entity->AddAggregatedElement(p1);
    auto root = writeEntity(*entity);
    const MemoryWriter* e = root->child(0);
    ASSERT_EQ(e->childCount(), 3u);
    const MemoryWriter* params = e->findChild(u"Parameters");
    ASSERT_NE(params, nullptr);
    ASSERT_EQ(params->countChildren(u"Parameter"), 2u);
    // The position of the attributes is checked too: "id" comes before "name".
    EXPECT_EQ(params->child(0)->attributeName(0), u"id");
    EXPECT_EQ(params->child(0)->attributeName(1), u"name");
    EXPECT_EQ(attribute(params->child(0), u"id"), u"idP1");
    EXPECT_EQ(attribute(params->child(1), u"name"), u"P2");
    std::u16string id2;
    // p2 was never given an identifier. Asking for it after the writing must give the text already
    // written, so Serialize has to store the identifier it makes in the target.
    p2->GetIdentifier(id2);
    EXPECT_EQ(attribute(params->child(1), u"id"), id2) << "the target's identifier is made when it has none";
    EXPECT_EQ(e->findChild(u"States")->countChildren(u"State"), 1u);
    EXPECT_EQ(attribute(e->findChild(u"AggregatedElements")->findChild(u"Element"), u"id"), u"idP1");
    EXPECT_EQ(ZEBTQEntity::ClassInfo().getClassName(), std::string("ZEBTQEntity"));
    // A null element is accepted as nothing to do.
    EXPECT_EQ(entity->ZEBTQEntity::Serialize(nullptr), S_OK);
}

TEST(EntityRoundTrip, EntityPartSurvivesWriteCopyRead) {
    auto p1 = ZEBTQParameter::create(u"P1");
    auto s1 = ZEBTQState::create(u"S1");
    auto entity = ZEBTQParameter::create(u"E \u00E9");
    entity->AddParameter(p1);
    entity->AddState(s1);
    entity->AddAggregatedElement(s1);
    entity->Deactivate();
    auto root = writeEntity(*entity);
    auto reader = copyTree(*root);

    // Fresh entities made by the factory, recorded by identifier.
    ZEBTQIdentifierMap map;
    for (const auto& original : std::vector<QELSharedHandle<ZEBTQEntity>>{p1, s1}) {
        QELSharedHandle<ZEBTQEntity> fresh;
        ASSERT_EQ(ZEBTQFactory::Create(original->getClassName(), fresh), S_OK);
        std::u16string id;
        original->GetIdentifier(id);
        // This must come before anything asks the fresh entity for its identifier, since a
        // generated one can no longer be replaced.
        fresh->SetIdentifier(id);
        fresh->setEntityName(original->getEntityName(0)); // as reading their own elements would
        map[id] = fresh;
    }
    QELSharedHandle<ZEBTQEntity> copy;
    ASSERT_EQ(ZEBTQFactory::Create("ZEBTQParameter", copy), S_OK);
    ZEBTQDeserializer* element = nullptr;
    reader->GetElement(u"E", element);
    ASSERT_NE(element, nullptr);
    ReportCapture reports;
    EXPECT_EQ(copy->ZEBTQEntity::Deserialize(element, map), S_OK);
    EXPECT_EQ(reports.count(), 0);

    std::u16string originalId, copyId;
    entity->GetIdentifier(originalId);
    copy->GetIdentifier(copyId);
    EXPECT_EQ(copyId, originalId);
    EXPECT_EQ(copy->getEntityName(0), u"E \u00E9");
    EXPECT_FALSE(copy->IsActive());
    ASSERT_EQ(copy->GetParameterCount(), 1);
    ASSERT_EQ(copy->GetStateCount(), 1);
    ASSERT_EQ(copy->GetAggregatedElementCount(), 1);
    QELSharedHandle<ZEBTQParameter> p;
    copy->GetParameter(0, p);
    std::u16string p1Id;
    p1->GetIdentifier(p1Id);
    // The copy must refer to the very object in the map, not to another parameter with equal
    // contents.
    EXPECT_EQ(p, map[p1Id]);

    // Writing the copy gives the same tree.
    EXPECT_EQ(dump(*writeEntity(*copy)), dump(*root));
}

TEST(EntityRead, MissingAndUnknownKeys) {
    ReportCapture reports;
    MemoryReader node;
    node.addAttribute(u"isActive", u"YES");
    MemoryReader* list = node.addChild(u"Parameters");
    list->addChild(u"Parameter")->addAttribute(u"id", u"nowhere");
    list->addChild(u"Parameter"); // no "id"
    auto entity = ZEBTQParameter::create(u"keep");
    EXPECT_EQ(entity->ZEBTQEntity::Deserialize(&node, {}), S_OK);
    // "id", "name" and the second reference's "id" are missing, each reported by the reader node and
    // by the entity; an unknown identifier is not reported.
    EXPECT_EQ(reports.count(), 6);
    // A missing "name" leaves the earlier name in place instead of clearing it.
    EXPECT_EQ(entity->getEntityName(0), u"keep");
    EXPECT_TRUE(entity->IsActive()) << "only \"yes\" and \"no\" are understood";
    EXPECT_EQ(entity->GetParameterCount(), 0);
    EXPECT_EQ(entity->ZEBTQEntity::Deserialize(nullptr, {}), S_OK);
}

TEST(EntityRead, AnExistingIdentifierStays) {
    ReportCapture reports;
    MemoryReader node;
    node.addAttribute(u"id", u"fromFile");
    node.addAttribute(u"name", u"N");
    node.addAttribute(u"isActive", u"no");
    auto entity = ZEBTQParameter::create(u"");
    std::u16string before;
    // Asking for the identifier generates it, so the "fromFile" read later comes too late: it is
    // refused with one report, while the other attributes are still read.
    entity->GetIdentifier(before);
    entity->ZEBTQEntity::Deserialize(&node, {});
    EXPECT_EQ(reports.count(), 1);
    std::u16string after;
    entity->GetIdentifier(after);
    EXPECT_EQ(after, before);
    // This node was given no version, and its flag is read all the same, unlike under the V3.0
    // root of the next test.
    EXPECT_FALSE(entity->IsActive());
}

TEST(EntityRead, BelowV31TheActiveFlagIsNotRead) {
    ReportCapture reports;
    auto root = std::make_unique<MemoryReader>();
    root->SetVersion(u"V3.0");
    MemoryReader* e = root->addChild(u"E");
    e->addAttribute(u"id", u"x");
    e->addAttribute(u"name", u"N");
    e->addAttribute(u"isActive", u"no");
    ZEBTQDeserializer* element = nullptr;
    // The element is fetched through the root so that the root's version applies to it. The "no"
    // it carries is then ignored without a report.
    root->GetElement(u"E", element);
    auto entity = ZEBTQParameter::create(u"");
    entity->ZEBTQEntity::Deserialize(element, {});
    EXPECT_TRUE(entity->IsActive());
    EXPECT_EQ(reports.count(), 0);
}

TEST(EntityRead, AReferenceOfTheWrongKindThrowsInvalidCast) {
    MemoryReader node;
    node.addAttribute(u"id", u"E");
    node.addAttribute(u"name", u"E");
    node.addChild(u"Parameters")->addChild(u"Parameter")->addAttribute(u"id", u"S");
    // The identifier is known, but it leads to a state where the list needs a parameter. Unlike an
    // unknown identifier, this leaves Deserialize as an exception and not as a status.
    ZEBTQIdentifierMap map{{u"S", ZEBTQState::create(u"S")}};
    auto entity = ZEBTQParameter::create(u"");
    EXPECT_THROW(entity->ZEBTQEntity::Deserialize(&node, map), QELEInvalidCast);
}

} // namespace
