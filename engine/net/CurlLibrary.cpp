/*
 * Fills a table of libcurl function pointers from the shared library at run time, so the program
 * can start without it. The opening helper is given the fill function, which looks up every entry,
 * then sets libcurl up; a failure at either step comes back as a reason in text.
 */
#include "engine/net/CurlLibrary.h"

#include "engine/core/SharedLibrary.h"

namespace Engine {

namespace {

// The name of the shared library the headers were written for (libcurl4's).
constexpr const char* CurlFile = "libcurl.so.4";

bool FillCurl(void* library, CurlLibrary& curl, std::string& why) {
    // Gathers what the lookups could not find; a function added to the table needs its lookup
    // here, or its pointer stays null.
    std::string missing;
    FindSharedFunction(library, "curl_global_init", curl.GlobalInit, missing);
    FindSharedFunction(library, "curl_easy_init", curl.EasyInit, missing);
    FindSharedFunction(library, "curl_easy_cleanup", curl.EasyCleanup, missing);
    FindSharedFunction(library, "curl_easy_setopt", curl.EasySetopt, missing);
    FindSharedFunction(library, "curl_easy_getinfo", curl.EasyGetinfo, missing);
    FindSharedFunction(library, "curl_easy_strerror", curl.EasyStrerror, missing);
    FindSharedFunction(library, "curl_multi_init", curl.MultiInit, missing);
    FindSharedFunction(library, "curl_multi_cleanup", curl.MultiCleanup, missing);
    FindSharedFunction(library, "curl_multi_add_handle", curl.MultiAddHandle, missing);
    FindSharedFunction(library, "curl_multi_remove_handle", curl.MultiRemoveHandle, missing);
    FindSharedFunction(library, "curl_multi_perform", curl.MultiPerform, missing);
    FindSharedFunction(library, "curl_multi_poll", curl.MultiPoll, missing);
    FindSharedFunction(library, "curl_multi_info_read", curl.MultiInfoRead, missing);
    // curl_multi_wakeup arrived in libcurl 7.68, which is where the version in the message below
    // comes from.
    FindSharedFunction(library, "curl_multi_wakeup", curl.MultiWakeup, missing);
    if (!missing.empty()) {
        why = std::string(CurlFile) + " has no " + missing + " (libcurl older than 7.68)";
        return false;
    }
    // Must follow the check above, since it calls through a pointer just looked up, and must
    // precede other use of libcurl.
    if (curl.GlobalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        why = "libcurl could not set itself up";
        return false;
    }
    return true;
}

}  // namespace

const CurlLibrary* CurlLibrary::Open(std::string& error) {
    return OpenSharedTable<CurlLibrary>(CurlFile, &FillCurl, error);
}

}  // namespace Engine
