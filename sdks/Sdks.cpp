// Placeholder until the sandboxes are built.
#include "sdks/Sdks.h"

#include <stdexcept>

namespace Sdks {

// Attaches nothing itself: a service must be in place before the call, or it throws. The reference
// lasts only while the service is kept alive, so ask again after replacing it.
AnalyticsSdk& Analytics(Engine::Runtime& runtime) {
    if (auto attached = runtime.Extensions().Get<AnalyticsSdk>()) {
        return *attached;
    }
    throw std::logic_error("No analytics SDK attached");
}
ConsentSdk& Consent(Engine::Runtime& runtime) {
    if (auto attached = runtime.Extensions().Get<ConsentSdk>()) {
        return *attached;
    }
    throw std::logic_error("No consent SDK attached");
}
// Returns the service itself, not a copy, so callers share its state.
PopupService& Popups(Engine::Runtime& runtime) {
    if (auto attached = runtime.Extensions().Get<PopupService>()) {
        return *attached;
    }
    throw std::logic_error("No popup service attached");
}

}  // namespace Sdks
