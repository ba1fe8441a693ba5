/*
 * Turns a failed check into a message with a stack trace and hands it to the system, but only in a
 * development stage or under the test harness. AssertionFailed always reports as non-fatal and
 * with its location; ReportAssertion applies the cached process flags, has the text built and
 * picks the output.
 */
#include "Common/ZEBTQAssertionReporter.h"

#include "System/ZEBSystem.h"

namespace {

// Decided once per process, at the first report.
enum : unsigned char { Decided = 1, TestHarness = 2, DevelopmentStage = 4, NoAbend = 8 };
unsigned char reporterFlags = 0;

void decide() {
    if (reporterFlags & Decided)
        return;
    // Marked before the queries, so a report raised inside them would not start the decision
    // again.
    reporterFlags |= Decided;
    if (ZEBDevelopmentStage(0) != 0)
        reporterFlags |= DevelopmentStage;
    // Only the presence of the variables counts; their value is not read.
    const char* value = nullptr;
    if (SUCCEEDED(ZEBGetEnv("QMT_WKS_IN", &value)))
        reporterFlags |= TestHarness;
    if (SUCCEEDED(ZEBGetEnv("FJ_NO_ABEND", &value)))
        reporterFlags |= NoAbend;
}

} // namespace

void AssertionFailed(const char* expression, const char* file, int line) {
    ReportAssertion(expression, file, line, false, false);
}

void ReportAssertion(const char* expression, const char* file, int line, bool hideLocation, bool fatal) {
    decide();
    // NoAbend wins over the other two: flags 1|4 go on, while 1|4|8 return here.
    if (!(reporterFlags & (DevelopmentStage | TestHarness)) || (reporterFlags & NoAbend))
        return;
    ZEBUnicodeString message;
    BuildAssertionMessage(expression, file, line, hideLocation, message);
    const char* reportedFile = hideLocation ? nullptr : file;
    const int reportedLine = hideLocation ? 0 : line;
    if (fatal) {
        ZEBSmartMutex mutex;
        mutex.Lock();
        ZEBFatalError(message, nullptr, nullptr, nullptr, reportedFile, reportedLine);
        mutex.Unlock();
    } else if (reporterFlags & TestHarness) {
        ZEBFatalError(message, nullptr, nullptr, nullptr, reportedFile, reportedLine);
    } else {
        ZEBSysLogAbend(message);
    }
}

void BuildAssertionMessage(const char* expression, const char* file, int line, bool hideLocation,
                           ZEBUnicodeString& message) {
    message = "AssertionFailed: ";
    // Hiding the location also leaves out the expression; the stack trace is added either way.
    if (!hideLocation) {
        ZEBUnicodeString number;
        number.BuildFromNum(line, "%d");
        message.Append(expression).Append("\n").Append("File: ").Append(file).Append("\n").Append("Line: ");
        message.Append(number);
    }
    message.Append("\n");
    // The first three frames are the reporter's own.
    const ZEBBasicStackTrace trace = ZEBStackTrace::GetTrace();
    char buffer[1024];
    for (int frame = 3; frame < trace.GetDepth(); ++frame) {
        if (trace.Read(frame, buffer, sizeof buffer))
            message.Append(buffer);
        // Added even when a frame cannot be read, so each frame keeps its line.
        message.Append("\n");
    }
}
