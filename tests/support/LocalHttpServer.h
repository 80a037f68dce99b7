#pragma once

#include <httplib.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace TestSupport {

// An HTTP server on 127.0.0.1 at a free port, for the lifetime of a test. It answers GET
// requests for the paths it was given and 404 for every other path. Paths may be added or
// changed while it runs; a test that needs more (redirects, slow answers) adds its own routes,
// which come first.
class LocalHttpServer {
public:
    struct Page {
        int Status = 200;
        std::string Body;
        std::string ContentType = "application/json";
    };

    using Routes = std::function<void(httplib::Server&)>;

    explicit LocalHttpServer(const Routes& routes = {});
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    void Serve(const std::string& path, std::string body, int status = 200,
               std::string contentType = "application/json");

    // "http://127.0.0.1:PORT/path".
    std::string Url(const std::string& path) const;
    // Requests answered so far, on any path and route.
    int Hits() const { return _hits; }

private:
    void Answer(const httplib::Request& request, httplib::Response& response);

    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
    std::atomic<int> _hits = 0;
    mutable std::mutex _mutex;
    std::map<std::string, Page> _pages;
};

// A port on 127.0.0.1 that is bound but never listened on, so a connection to it is refused.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    std::string Url(const std::string& path) const;

private:
    int _socket = -1;
    int _port = 0;
};

}  // namespace TestSupport
