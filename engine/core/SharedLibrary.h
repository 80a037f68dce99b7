#pragma once

#include <dlfcn.h>

#include <mutex>
#include <string>

namespace Engine {

// A system library opened when first needed instead of linked with the program: what it brings
// then stays out of the start and out of the symbol lookups of every library loaded after it.
// Opened for good; its symbols stay its own (RTLD_LOCAL). None when it cannot be, `why` saying so.
inline void* OpenSharedLibrary(const char* file, std::string& why) {
    void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* said = dlerror();
        why = std::string("cannot open ") + file + (said != nullptr ? ": " : "") +
              (said != nullptr ? said : "");
    }
    return library;
}

// `into` set to the library's function `name`; the first name not found is kept in `missing`.
template <class Function>
bool FindSharedFunction(void* library, const char* name, Function& into, std::string& missing) {
    into = reinterpret_cast<Function>(dlsym(library, name));
    if (into == nullptr && missing.empty()) {
        missing = name;
    }
    return into != nullptr;
}

// The functions of `file`, gathered into a Table by `fill` (which says in `why` what it could not
// do), once per process and Table, from whichever thread comes first, and kept; none when that
// cannot be done, `error` then saying why.
template <class Table>
const Table* OpenSharedTable(const char* file, bool (*fill)(void*, Table&, std::string&),
                             std::string& error) {
    static std::once_flag once;
    static Table table;
    static std::string why;
    static bool ready = false;
    std::call_once(once, [&] {
        void* library = OpenSharedLibrary(file, why);
        ready = library != nullptr && fill(library, table, why);
    });
    if (!ready) {
        error = why;
        return nullptr;
    }
    return &table;
}

}  // namespace Engine
