/*
 * Collects failure reports from both platform handlers in one process-wide list that is only ever
 * appended to. A capture holds just a start index into that list. Captures can therefore overlap,
 * and resetting one moves its own index without hiding reports from another.
 */
#include "support/ReportCapture.h"

#include "Testing/ZEBSystemTesting.h"

namespace zebtq_test {

namespace {
std::vector<Report>& store() {
    static std::vector<Report> reports;
    return reports;
}

void install() {
    static const bool installed = [] {
        ZEBSetFatalErrorHandler([](const ZEBFatalErrorRecord& r) {
            store().push_back(Report{r.message, r.file, r.line, true});
        });
        ZEBSetAbendHandler([](const std::string& message) {
            store().push_back(Report{message, {}, 0, false});
        });
        return true;
    }();
    (void)installed;
}
} // namespace

ReportCapture::ReportCapture() {
    install();
    m_start = store().size();
}

int ReportCapture::count() const {
    return static_cast<int>(store().size() - m_start);
}

std::vector<Report> ReportCapture::reports() const {
    return {store().begin() + static_cast<std::ptrdiff_t>(m_start), store().end()};
}

void ReportCapture::reset() {
    m_start = store().size();
}

// Refers to the live list, so a later report can invalidate iterators into it.
const std::vector<Report>& allReports() {
    install();
    return store();
}

} // namespace zebtq_test
