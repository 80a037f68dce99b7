// Placeholder until the consent sandbox is built.
#include <stdexcept>

#include "sdks/Sdks.h"

namespace Sdks {

ConsentSdk& Consent(Engine::Runtime& runtime) {
    if (auto attached = runtime.Extensions().Get<ConsentSdk>()) {
        return *attached;
    }
    throw std::logic_error("No consent SDK attached");
}

}  // namespace Sdks
