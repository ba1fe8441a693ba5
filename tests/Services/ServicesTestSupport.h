// Helpers shared by the tests of the serialization services.
#pragma once

#include "support/MemoryTree.h"
#include "support/ReportCapture.h"

#include "Mathematics/ZEBMathPoint.h"
#include "Mathematics/ZEBMathVector.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace zebtq_test {

// The source lines of the reports made since `reports` started that come from the serialization
// services themselves (reports of the writer and reader nodes are left out), in order.
inline std::vector<int> serviceReportLines(const ReportCapture& reports) {
    const std::string file = "ZEBTQSerializationServices.cpp\nLine: ";
    std::vector<int> lines;
    for (const Report& report : reports.reports()) {
        const std::size_t at = report.message.find(file);
        if (at != std::string::npos)
            lines.push_back(std::stoi(report.message.substr(at + file.size())));
    }
    return lines;
}

inline int serviceReports(const ReportCapture& reports) {
    return static_cast<int>(serviceReportLines(reports).size());
}

// A writer whose whole tree can make only `budget` more nodes; CreateChild gives null after that.
class LimitedWriter : public MemoryWriter {
public:
    explicit LimitedWriter(int budget) : m_budget(std::make_shared<int>(budget)) {}
    ZEBTQSerializer* CreateChild() override {
        if (*m_budget <= 0)
            return nullptr;
        --*m_budget;
        auto* child = new LimitedWriter(0);
        child->m_budget = m_budget;
        return child;
    }

private:
    std::shared_ptr<int> m_budget;
};

} // namespace zebtq_test

// Readable failure messages for the mathematics types.
inline void PrintTo(const ZEBMathPoint& p, std::ostream* os) {
    *os << "point(" << p.GetX() << ", " << p.GetY() << ", " << p.GetZ() << ")";
}
inline void PrintTo(const ZEBMathVector& v, std::ostream* os) {
    *os << "vector(" << v.GetX() << ", " << v.GetY() << ", " << v.GetZ() << ")";
}
