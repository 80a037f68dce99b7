// Placeholder until the popup sandbox is built.
#include <stdexcept>

#include "sdks/Sdks.h"

namespace Sdks {

PopupService& Popups(Engine::Runtime& runtime) {
    if (auto attached = runtime.Extensions().Get<PopupService>()) {
        return *attached;
    }
    throw std::logic_error("No popup service attached");
}

}  // namespace Sdks
