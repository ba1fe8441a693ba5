// The byte scanner that runs before libxml2: what it refuses, and that it finds the same in a
// document however the document is cut into chunks.
#include "XmlInputGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using zebtq_xml::detail::XmlInputGuard;

// Names differ and values are in single quotes, so the tag holds exactly as many equals signs as
// attributes. It is all on one line, and a count of 0 gives "<node/>".
std::string attributes(int count) {
    std::string tag = "<node";
    for (int k = 0; k < count; ++k)
        tag += " a" + std::to_string(k) + "='1'";
    return tag + "/>";
}

struct GuardCase {
    const char* what;
    std::string document;
    const char* refusal; // null when the guard lets the document through
};

TEST(XmlInputGuard, RefusesDeclarationsAndCrowdedTagsInAnyChunking) {
    // The largest tag the guard accepts. Placed after comments, quoted values or other tags, it
    // shows that none of their equals signs were carried over, since a single extra one would make
    // 17.
    const std::string sixteen = attributes(16);
    const GuardCase cases[] = {
        {"sixteen attributes", "<t>" + sixteen + "</t>", nullptr},
        {"seventeen attributes", "<t>\n" + attributes(17) + "</t>", "line 2: an element has more than 16"},
        {"equals signs in values", "<t a=\"=====\" b='\"=\"=\"=' c=\"'='='\">" + sixteen + "</t>", nullptr},
        {"values hide quotes of the other kind", "<t a=\"'\" b='\"'>" + sixteen + "</t>", nullptr},
        {"comment", "<t><!-- = = = = = = = = = = = = = = = = = <!DOCTYPE x> - -> ->--></t>", nullptr},
        {"processing instruction",
         "<?xml version='1.0'?><?p a=1 b=2 c=3 d=4 e=5 f=6 g=7 h=8 i=9 j=1 k=1 l=1 m=1 "
         "n=1 o=1 p=1 q=1 ? > <!DOCTYPE?><t/>",
         nullptr},
        {"CDATA section",
         "<t><![CDATA[ <!DOCTYPE x> a=1 b=2 c=3 d=4 e=5 f=6 g=7 h=8 i=9 j=1 k=1 l=1 m=1 n=1 o=1 p=1 q=1 ] ]] "
         ">]]></t>",
         nullptr},
        {"count starts again at each tag", "<t a='1'>" + sixteen + sixteen + "</t>", nullptr},
        {"document type declaration", "<?xml version='1.0'?>\n\n<!DOCTYPE t><t/>",
         "line 3: a document type declaration is not allowed"},
        {"entity declaration", "<t><!ENTITY e 'x'></t>", "a document type declaration is not allowed"},
        {"after a comment", "<!-- x --><!DOCTYPE t><t/>", "a document type declaration is not allowed"},
        {"after a CDATA section", "<t><![CDATA[x]]></t><!DOCTYPE t>",
         "a document type declaration is not allowed"},
        {"crowded tag after a comment", "<t><!-- a -->" + attributes(17) + "</t>", "more than 16"},
        {"crowded tag after a bad CDATA opening",
         "<t><![CDAT a=1 b=2 c=3 d=4 e=5 f=6 g=7 h=8 i=9 j=1 k=1 l=1 m=1 "
         "n=1 o=1 p=1 q=1></t>",
         "more than 16"},
    };
    for (const GuardCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Feeds the document to a new guard in pieces and stops at the first refusal, since the
        // guard keeps its state between calls. The last piece may be shorter: 10 bytes in chunks
        // of 4 are scanned as 4, 4 and 2.
        const auto verdict = [&](std::size_t chunk) {
            XmlInputGuard guard;
            bool accepted = true;
            for (std::size_t at = 0; at < c.document.size() && accepted; at += chunk)
                accepted = guard.scan(c.document.data() + at, std::min(chunk, c.document.size() - at));
            return accepted ? std::string("accepted") : guard.error();
        };
        const std::string whole = verdict(c.document.size());
        if (c.refusal == nullptr)
            EXPECT_EQ(whole, "accepted");
        else
            EXPECT_NE(whole.find(c.refusal), std::string::npos) << whole;
        // Chunks of one byte split every marker, such as "<!DOCTYPE", "-->" and "]]>", between all
        // its characters. Comparing the full text means that the line number has to agree too, not
        // just the verdict.
        for (std::size_t chunk = 1; chunk < c.document.size(); ++chunk)
            EXPECT_EQ(verdict(chunk), whole) << "chunks of " << chunk;
    }
}

TEST(XmlInputGuard, StaysRefusedOnceItRefused) {
    XmlInputGuard guard;
    // The lengths are passed by hand and have to match the literals, 12 and 4 bytes. The second
    // chunk is harmless by itself, so its refusal comes from the first, whose message must still
    // be there afterwards.
    EXPECT_FALSE(guard.scan("<!DOCTYPE t>", 12));
    EXPECT_FALSE(guard.scan("<t/>", 4));
    EXPECT_NE(guard.error().find("document type declaration"), std::string::npos);
}

} // namespace
