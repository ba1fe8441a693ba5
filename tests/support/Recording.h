// Recording host objects for tests: loaders that log the calls they receive and answer settable
// statuses, and host objects that count their references.
#pragma once

#include "System/ZEBBaseUnknown.h"
#include "ZEBTQEntities/ZEBITQEntityLoader.h"

#include <memory>
#include <string>
#include <vector>

namespace zebtq_test {

// The calls that recording loaders received, in order, shared by every loader of a test.
struct CallLog {
    std::vector<std::string> calls;
    void add(std::string call) { calls.push_back(std::move(call)); }
    void clear() { calls.clear(); }
};

// An entity loader that logs "Activate" and "Deactivate", answers the statuses set on it, and
// records its own destruction in `destroyed` when given one.
class RecordingEntityLoader : public virtual ZEBITQEntityLoader {
public:
    explicit RecordingEntityLoader(std::shared_ptr<CallLog> log = std::make_shared<CallLog>(),
                                   bool* destroyed = nullptr)
        : m_log(std::move(log)), m_destroyed(destroyed) {}
    ~RecordingEntityLoader() override {
        if (m_destroyed)
            *m_destroyed = true;
    }

    HRESULT Activate() override {
        m_log->add("Activate");
        return activateResult;
    }
    HRESULT Deactivate() override {
        m_log->add("Deactivate");
        return deactivateResult;
    }

    HRESULT activateResult = 0;
    HRESULT deactivateResult = 0;
    const std::shared_ptr<CallLog>& log() const { return m_log; }

protected:
    std::shared_ptr<CallLog> m_log;

private:
    bool* m_destroyed;
};

// A host object whose live instances are counted, so that tests can check that every reference
// the library took was given back.
class CountingUnknown : public ZEBBaseUnknown {
public:
    CountingUnknown() { ++liveCount(); }
    static int& liveCount() {
        static int count = 0;
        return count;
    }

protected:
    ~CountingUnknown() override { --liveCount(); }
};

} // namespace zebtq_test
