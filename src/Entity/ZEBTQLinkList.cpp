#include "ZEBTQEntities/ZEBTQLinkList.h"

#include <algorithm>
#include <vector>

namespace {

// The handles waiting to be let go while the outermost ZEBTQReleaseLastLink of this thread runs;
// null otherwise. The stack itself lives in that call.
thread_local std::vector<QELSharedHandle<QELCountedObject>>* waiting = nullptr;

} // namespace

void ZEBTQReleaseLastLink(QELSharedHandle<QELCountedObject> handle) noexcept {
    if (waiting) {
        try {
            waiting->push_back(std::move(handle));
        } catch (...) {
            // No room to wait: let go here, one call level deeper.
            handle.detach();
        }
        return;
    }
    std::vector<QELSharedHandle<QELCountedObject>> stack;
    waiting = &stack;
    QELSharedHandle<QELCountedObject> next = std::move(handle);
    for (;;) {
        // What destroying this referent let go goes on top, its first handle uppermost, so that it
        // is destroyed before anything that waited already, as a nested call would have done.
        const std::size_t below = stack.size();
        next.detach();
        std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(below), stack.end());
        if (stack.empty())
            break;
        next = std::move(stack.back());
        stack.pop_back();
    }
    waiting = nullptr;
}
