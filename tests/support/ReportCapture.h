// Observes the library's failure reports through the platform's fatal-error and abend services.
#pragma once

#include <string>
#include <vector>

namespace zebtq_test {

struct Report {
    std::string message;
    std::string file; // empty for abend entries
    int line = 0;
    bool fatal = false;
};

// Installs recording handlers for the fatal-error and abend services (once per process) and gives
// the reports made since this object was constructed.
class ReportCapture {
public:
    ReportCapture();
    ReportCapture(const ReportCapture&) = delete;
    ReportCapture& operator=(const ReportCapture&) = delete;

    int count() const;
    std::vector<Report> reports() const;
    void reset();

private:
    std::size_t m_start;
};

// Every report of the process so far.
const std::vector<Report>& allReports();

} // namespace zebtq_test
