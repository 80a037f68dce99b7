#pragma once

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace TestSupport {

// An HTTP server on 127.0.0.1 at a free port, for the lifetime of a test. It answers GET
// requests for the paths it was given and 404 for every other path. Paths may be added or
// changed while it runs, with answers that misbehave as real servers do (held back, stalled,
// cut short, redirected, huge); a test that needs more adds its own routes, which come first.
class LocalHttpServer {
public:
    // How a page's answer goes out.
    enum class Delivery {
        Whole,      // status, headers and body at once
        Stalled,    // status and headers, then nothing until the server stops
        Truncated,  // headers that promise the whole body, half of it, then the connection ends
        Generated,  // a body of Size bytes made piece by piece as it is sent
    };
    struct Page {
        int Status = 200;
        std::string Body;
        std::string ContentType = "application/json";
        Delivery How = Delivery::Whole;
        size_t Size = 0;            // for Generated
        bool DeclareLength = true;  // for Generated: Content-Length, else chunked
        std::string Location;       // a redirect's target
    };

    using Routes = std::function<void(httplib::Server&)>;

    explicit LocalHttpServer(const Routes& routes = {});
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    void Serve(const std::string& path, std::string body, int status = 200,
               std::string contentType = "application/json");
    void Serve(const std::string& path, Page page);
    // Answers 302 to `location`, which may be any address (another path, a file:// one).
    void ServeRedirect(const std::string& path, std::string location);
    // A body of `size` bytes that the server never holds whole, sent uncompressed; without a
    // declared length it goes chunked.
    void ServeGenerated(const std::string& path, size_t size, bool declareLength);

    // Requests for the path wait, unanswered, until it is released (or the server stops, when
    // they get 503).
    void Hold(const std::string& path);
    void Release(const std::string& path);
    // Whether a request for the path has arrived and waits.
    bool Waiting(const std::string& path) const;

    // "http://127.0.0.1:PORT/path".
    std::string Url(const std::string& path) const;
    // Requests answered so far, on any path and route.
    int Hits() const { return _hits; }

private:
    void Answer(const httplib::Request& request, httplib::Response& response);
    void Send(const Page& page, httplib::Response& response);

    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
    std::atomic<int> _hits = 0;
    mutable std::mutex _mutex;
    std::condition_variable _changed;
    bool _stopping = false;
    std::map<std::string, Page> _pages;
    std::map<std::string, int> _held;  // path: requests waiting (0: held, none arrived yet)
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
