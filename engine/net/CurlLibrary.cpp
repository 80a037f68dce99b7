#include "engine/net/CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace Engine {

namespace {

// The name of the shared library the headers were written for (libcurl4's).
constexpr const char* CurlFile = "libcurl.so.4";

template <class Function>
bool Find(void* library, const char* name, Function& into, std::string& missing) {
    into = reinterpret_cast<Function>(dlsym(library, name));
    if (into == nullptr && missing.empty()) {
        missing = name;
    }
    return into != nullptr;
}

}  // namespace

const CurlLibrary* CurlLibrary::Open(std::string& error) {
    static std::once_flag once;
    static CurlLibrary curl;
    static std::string why;
    static bool ready = false;
    std::call_once(once, [] {
        void* library = dlopen(CurlFile, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            const char* said = dlerror();
            why = std::string("cannot open ") + CurlFile + (said != nullptr ? ": " : "") +
                  (said != nullptr ? said : "");
            return;
        }
        std::string missing;
        Find(library, "curl_global_init", curl.GlobalInit, missing);
        Find(library, "curl_easy_init", curl.EasyInit, missing);
        Find(library, "curl_easy_cleanup", curl.EasyCleanup, missing);
        Find(library, "curl_easy_setopt", curl.EasySetopt, missing);
        Find(library, "curl_easy_getinfo", curl.EasyGetinfo, missing);
        Find(library, "curl_easy_strerror", curl.EasyStrerror, missing);
        Find(library, "curl_multi_init", curl.MultiInit, missing);
        Find(library, "curl_multi_cleanup", curl.MultiCleanup, missing);
        Find(library, "curl_multi_add_handle", curl.MultiAddHandle, missing);
        Find(library, "curl_multi_remove_handle", curl.MultiRemoveHandle, missing);
        Find(library, "curl_multi_perform", curl.MultiPerform, missing);
        Find(library, "curl_multi_poll", curl.MultiPoll, missing);
        Find(library, "curl_multi_info_read", curl.MultiInfoRead, missing);
        Find(library, "curl_multi_wakeup", curl.MultiWakeup, missing);
        if (!missing.empty()) {
            why = std::string(CurlFile) + " has no " + missing + " (libcurl older than 7.68)";
            return;
        }
        if (curl.GlobalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            why = "libcurl could not set itself up";
            return;
        }
        ready = true;
    });
    if (!ready) {
        error = why;
        return nullptr;
    }
    return &curl;
}

}  // namespace Engine
