// Placeholder until the analytics sandbox is built.
#include <stdexcept>

#include "sdks/Sdks.h"

namespace Sdks {

AnalyticsSdk& Analytics(Engine::Runtime& runtime) {
    if (auto attached = runtime.Extensions().Get<AnalyticsSdk>()) {
        return *attached;
    }
    throw std::logic_error("No analytics SDK attached");
}

}  // namespace Sdks
