// A constraint's queries go to its host loader: without one they answer false or E_FAIL and touch
// nothing; with one, the loader's answers and statuses pass through unchanged, and a framework error
// raised by the plain satisfaction query becomes false.
#include "support/Recording.h"
#include "support/ReportCapture.h"
#include "support/TestKinds.h"

#include "System/ZEBError.h"
#include "ZEBTQEntities/ZEBTQEntities.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace zebtq_test;

namespace {

// Puts the same queries to one constraint while changing what stands behind it: no loader, one
// that records calls, one that raises, and one of an unsuitable kind. Each test attaches its
// loader through attach, calls the queries, then compares answers, output arguments and the shared
// log. Reports are counted in two tests to show that these situations are not reported as errors.
struct ConstraintQueries : ::testing::Test {
    QELSharedHandle<ZEBTQConstraint> constraint{ZEBTQTestConstraint::create(u"C")};
    // Shared with the loaders, so the log outlives any loader that attach deletes.
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    // Gives the constraint a loader; the one it replaces is the caller's again, and is freed here.
    template <class L> L* attach(L* loader) {
        ZEBITQEntityLoader* previous = nullptr;
        // Must come before SetLoader, which would otherwise make this return the new loader. With
        // none attached, previous stays null and the delete does nothing.
        constraint->GetLoader(previous);
        constraint->SetLoader(loader);
        delete previous;
        return loader;
    }
    RecordingConstraintLoader* attach() { return attach(new RecordingConstraintLoader(log)); }
    void TearDown() override { ZEBTQConstraint::destroy(constraint); }
};

TEST_F(ConstraintQueries, WithoutALoaderAnswerFalseOrFailAndTouchNothing) {
    ReportCapture reports;
    // Distinct non-zero values, so any write to an output argument would show in the checks below.
    double error = 7.0, v1 = 1.0, v2 = 2.0, v = 3.0;
    ZEBTQOptionsOrientation options{5, 6};
    EXPECT_FALSE(constraint->IsSatisfied(error));
    EXPECT_FALSE(constraint->IsSatisfied());
    EXPECT_EQ(constraint->CurrentValue(0, v1, v2), E_FAIL);
    EXPECT_EQ(constraint->CurrentValue(v), E_FAIL);
    EXPECT_EQ(constraint->CurrentOptions(options), E_FAIL);
    EXPECT_EQ(error, 7.0);
    EXPECT_EQ(v1, 1.0);
    EXPECT_EQ(v2, 2.0);
    EXPECT_EQ(v, 3.0);
    EXPECT_EQ(options.orientation, 5);
    EXPECT_EQ(reports.count(), 0);
}

TEST_F(ConstraintQueries, PassTheLoadersAnswersThrough) {
    struct Case {
        bool satisfied;
        double error;
        HRESULT status;
    };
    // The last case pairs a satisfied answer with E_FAIL: the answer and the status are passed on
    // independently, neither altering the other.
    for (const Case& c : {Case{true, 0.5, S_OK}, Case{false, 2.0, S_FALSE}, Case{true, -1.0, E_FAIL}}) {
        log->clear();
        // Each round attaches a new loader and frees the one from the round before.
        RecordingConstraintLoader* loader = attach();
        loader->satisfied = c.satisfied;
        loader->error = c.error;
        loader->statusResult = c.status;
        loader->value1 = 10.0;
        loader->value2 = 20.0;
        // The starting 0.25 reaches the loader, as the log entry "IsSatisfied 0.25" shows, and is
        // then overwritten with the case's error.
        double error = 0.25, v1 = 0, v2 = 0, v = 0;
        ZEBTQOptionsOrientation options;
        EXPECT_EQ(constraint->IsSatisfied(error), c.satisfied);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(constraint->IsSatisfied(), c.satisfied);
        EXPECT_EQ(constraint->CurrentValue(3, v1, v2), c.status);
        EXPECT_EQ(constraint->CurrentValue(v), c.status);
        EXPECT_EQ(constraint->CurrentOptions(options), c.status);
        // The outputs are filled even when the status is E_FAIL, so a caller must look at the
        // status before using them.
        EXPECT_EQ(v1, 10.0);
        EXPECT_EQ(v2, 20.0);
        EXPECT_EQ(v, 10.0);
        EXPECT_EQ(options.orientation, 1);
        // One entry per query, in call order: the plain IsSatisfied reaches its own loader method
        // and does not go through the one that takes an error.
        EXPECT_EQ(log->calls, (std::vector<std::string>{"IsSatisfied 0.25", "IsSatisfied", "CurrentValue 3",
                                                        "CurrentValue", "CurrentOptions"}));
    }
}

TEST_F(ConstraintQueries, AFrameworkErrorIsFalseAndAnyOtherErrorPassesOn) {
    RecordingConstraintLoader* loader = attach();
    loader->raise = true;
    ReportCapture reports;
    // The count is static and may already be above zero, so the test compares it with its earlier
    // value.
    const long flushed = ZEBError::FlushedCount();
    EXPECT_FALSE(constraint->IsSatisfied());
    EXPECT_EQ(ZEBError::FlushedCount(), flushed + 1);
    EXPECT_EQ(reports.count(), 0);

    struct OtherLoader : RecordingConstraintLoader {
        // Overriding one overload hides the other of that name; the using declaration below brings
        // it back.
        bool IsSatisfied() override { throw std::runtime_error("not the framework's"); }
        using RecordingConstraintLoader::IsSatisfied;
    };
    // Frees the first loader, so the variable loader must not be used from here on.
    attach(new OtherLoader);
    EXPECT_THROW(constraint->IsSatisfied(), std::runtime_error);
}

TEST_F(ConstraintQueries, ALoaderOfAnotherKindCountsAsNone) {
    // SetLoader accepts any entity loader. The query finds that this one cannot answer for
    // constraints, so it returns false without calling it, and the log stays empty.
    attach(new RecordingEntityLoader(log));
    double error = 4.0;
    EXPECT_FALSE(constraint->IsSatisfied(error));
    EXPECT_EQ(error, 4.0);
    EXPECT_TRUE(log->calls.empty());
}

} // namespace
