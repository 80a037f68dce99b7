#pragma once

#include <curl/curl.h>

#include <string>

namespace Engine {

// libcurl, opened when the first HTTP worker starts rather than with the program: it brings
// its TLS, Kerberos, LDAP and other libraries, whose loading would add to every start before
// the first frame. Only the worker's thread needs it.
struct CurlLibrary {
    decltype(&curl_global_init) GlobalInit = nullptr;
    decltype(&curl_easy_init) EasyInit = nullptr;
    decltype(&curl_easy_cleanup) EasyCleanup = nullptr;
    decltype(&curl_easy_setopt) EasySetopt = nullptr;
    decltype(&curl_easy_getinfo) EasyGetinfo = nullptr;
    decltype(&curl_easy_strerror) EasyStrerror = nullptr;
    decltype(&curl_multi_init) MultiInit = nullptr;
    decltype(&curl_multi_cleanup) MultiCleanup = nullptr;
    decltype(&curl_multi_add_handle) MultiAddHandle = nullptr;
    decltype(&curl_multi_remove_handle) MultiRemoveHandle = nullptr;
    decltype(&curl_multi_perform) MultiPerform = nullptr;
    decltype(&curl_multi_poll) MultiPoll = nullptr;
    decltype(&curl_multi_info_read) MultiInfoRead = nullptr;
    decltype(&curl_multi_wakeup) MultiWakeup = nullptr;

    // Opened and set up (curl_global_init) once per process, from whichever thread comes
    // first; none when it cannot be, `error` then saying why. Kept open for the process's life.
    static const CurlLibrary* Open(std::string& error);
};

}  // namespace Engine
