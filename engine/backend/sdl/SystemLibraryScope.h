#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace Engine {

// The display, OpenGL and D-Bus libraries that SDL loads keep some allocations for the life of
// the process and are unloaded before the leak checker looks, so their leaks cannot even be
// named. Allocations made on this thread while a scope is alive are not reported; outside the
// address-sanitizer build it does nothing.
class SystemLibraryScope {
public:
#if defined(__SANITIZE_ADDRESS__)
    SystemLibraryScope() {
        __lsan_disable();
    }
    ~SystemLibraryScope() {
        __lsan_enable();
    }
#else
    SystemLibraryScope() = default;
#endif
    SystemLibraryScope(const SystemLibraryScope&) = delete;
    SystemLibraryScope& operator=(const SystemLibraryScope&) = delete;
};

}  // namespace Engine
