// The Testing component's controls of the system framework stand-in: the development stage and the
// handlers that take the fatal errors and abend entries in place of standard error.
#include "System/ZEBSystem.h"
#include "System/ZEBUnicodeString.h"
#include "Testing/ZEBSystemTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

TEST(TestingControls, DevelopmentStageAnswersWhatWasSet) {
    const int before = ZEBDevelopmentStage(0);
    for (const int stage : {0, 3, 1}) {
        ZEBSetDevelopmentStage(stage);
        EXPECT_EQ(ZEBDevelopmentStage(0), stage);
    }
    ZEBSetDevelopmentStage(before);
}

// One service of the framework and the control that installs its handler.
template <class Handler> struct Control {
    Handler (*set)(Handler);
    // Reports "entry" through the service.
    void (*report)();
    // A handler that appends the text of each entry to `seen`.
    Handler (*recorder)(std::vector<std::string>& seen);
    // Hands `handler` a sample entry.
    void (*callSample)(const Handler& handler);
    std::string recorded;    // what the recorder keeps of "entry"
    std::string defaultText; // what standard error shows of it without a handler
};

template <class Handler> void checkControl(const Control<Handler>& control) {
    std::vector<std::string> first;
    std::vector<std::string> second;
    // The test main's report capture had the service; it goes back in at the end.
    const Handler original = control.set(control.recorder(first));
    ASSERT_TRUE(original);
    control.report();
    EXPECT_EQ(first, std::vector<std::string>{control.recorded});

    // Replacing a handler hands it back, still working.
    const Handler handedBack = control.set(control.recorder(second));
    ASSERT_TRUE(handedBack);
    control.callSample(handedBack);
    EXPECT_EQ(first.size(), 2u);
    control.report();
    EXPECT_EQ(second, std::vector<std::string>{control.recorded});

    // An empty handler restores standard error and hands back the one it replaced.
    testing::internal::CaptureStderr();
    const Handler last = control.set(nullptr);
    control.report();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), control.defaultText);
    EXPECT_EQ(second.size(), 1u);
    ASSERT_TRUE(last);
    control.callSample(last);
    EXPECT_EQ(second.size(), 2u);

    // From standard error there is no handler to hand back.
    EXPECT_FALSE(control.set(original));
}

TEST(TestingControls, FatalErrorHandlerTakesTheEntriesAndIsHandedBackWhenReplaced) {
    checkControl(Control<ZEBFatalErrorHandler>{
        &ZEBSetFatalErrorHandler,
        [] { ZEBFatalError(ZEBUnicodeString("entry"), nullptr, nullptr, nullptr, "here.cpp", 7); },
        [](std::vector<std::string>& seen) -> ZEBFatalErrorHandler {
            return [&seen](const ZEBFatalErrorRecord& r) {
                seen.push_back(r.message + "|" + r.file + "|" + std::to_string(r.line));
            };
        },
        [](const ZEBFatalErrorHandler& handler) {
            handler(ZEBFatalErrorRecord{"sample", "", 0});
        },
        "entry|here.cpp|7", "Fatal error: entry\n"});
}

TEST(TestingControls, FatalErrorWithoutAFileGivesAnEmptyFile) {
    std::vector<ZEBFatalErrorRecord> seen;
    const ZEBFatalErrorHandler original =
        ZEBSetFatalErrorHandler([&seen](const ZEBFatalErrorRecord& r) { seen.push_back(r); });
    ZEBFatalError(ZEBUnicodeString("no place"), nullptr, nullptr, nullptr, nullptr, 0);
    ZEBSetFatalErrorHandler(original);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].message, "no place");
    EXPECT_EQ(seen[0].file, "");
    EXPECT_EQ(seen[0].line, 0);
}

TEST(TestingControls, AbendHandlerTakesTheEntriesAndIsHandedBackWhenReplaced) {
    checkControl(Control<ZEBAbendHandler>{
        &ZEBSetAbendHandler, [] { ZEBSysLogAbend(ZEBUnicodeString("entry")); },
        [](std::vector<std::string>& seen) -> ZEBAbendHandler {
            return [&seen](const std::string& message) { seen.push_back(message); };
        },
        [](const ZEBAbendHandler& handler) { handler("sample"); }, "entry", "Abend: entry\n"});
}

} // namespace
