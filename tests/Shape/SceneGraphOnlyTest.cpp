// With DUMP_SCENEGRAPH_ONLY defined (empty) when the library was loaded, a representation shape
// writes the scene graph's structure only.
#include "support/MemoryTree.h"
#include "support/ModellerSamples.h"
#include "support/RoundTrip.h"

#include "ZEBTQEntities/ZEBTQ3DRep.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace zebtq_test;

namespace {

// Writes a representation with the structure-only setting in force, then checks the stream header
// and the object read back. The variable is read when the library is loaded, so the test cannot
// set it itself: it has to be present, and empty, in the environment of the process.
TEST(SceneGraphOnly, AnEmptyValueCountsAsDefined) {
    const char* value = std::getenv("DUMP_SCENEGRAPH_ONLY");
    ASSERT_NE(value, nullptr) << "run with DUMP_SCENEGRAPH_ONLY set";
    EXPECT_STREQ(value, "");
    // Taken outside the inner block, so that the round trip's results and the handles are gone
    // before the counts are compared.
    const PlatformCounts before;
    {
        auto shape = ZEBTQ3DRep::create(u"Look");
        ZEB3DBagRep* rep = newRepresentation("look");
        shape->Set3DRep(rep);
        const auto r = roundTrip({shape});
        ASSERT_EQ(r.results, std::vector<HRESULT>{S_OK});
        const MemoryWriter* element = r.written->findChild(u"All")->findChild(u"Rep3D");
        const std::vector<unsigned char> bytes =
            bytesOfText(element->attributeString(element->findAttribute(u"stream")));
        ZEBSettingVbf setting{};
        int content = -1;
        ASSERT_EQ(ZEBReadVbfHeader(bytes.data(), static_cast<int>(bytes.size()), setting, content), S_OK);
        // The setting is the same as for a full stream; the content value tells them apart, 1 here
        // and 0 when the coordinates are included.
        EXPECT_EQ(setting, 71);
        EXPECT_EQ(content, 1);
        // The structure comes back, the coordinates do not.
        const ZEB3DRep* back = QELSharedHandle<ZEBTQ3DRep>(r.of(shape))->Get3DRep();
        ASSERT_NE(back, nullptr);
        EXPECT_FALSE(back->IsEqual(*rep));
        EXPECT_EQ(static_cast<const ZEB3DBagRep*>(back)->GetChildCount(), 2);
        EXPECT_TRUE(static_cast<const ZEB3DBagRep*>(back)->GetChild(0)->GetCoordinates().empty());
        ZEBTQ3DRep::destroy(shape);
    }
    EXPECT_TRUE(before.same()) << before.text();
}

} // namespace
