/*
 * Runs an HTTP server on its own thread and answers GET requests from a table of pages keyed by
 * path. A request that no route of the test's takes reaches Answer, which waits while the path is
 * held, copies the page and passes it to Send, which picks the delivery. The test's thread and the
 * server's threads share the pages, the held paths and the stopping flag under one mutex, and one
 * condition variable announces both a release and the stop. RefusingPort stands apart and only
 * keeps a port bound.
 */
#include "tests/support/LocalHttpServer.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace TestSupport {

using namespace std::chrono_literals;

LocalHttpServer::LocalHttpServer(const Routes& routes) {
    // An empty std::function would throw when called. httplib takes the first registered pattern
    // that matches, so these routes must go in before the catch-all below.
    if (routes) {
        routes(_server);
    }
    _server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        Answer(request, response);
    });
    _server.set_logger([this](const httplib::Request&, const httplib::Response&) { ++_hits; });
    // Binding here, not on the thread, makes the port known before Url can be called.
    _port = _server.bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { _server.listen_after_bind(); });
    // stop() does nothing before the accept loop runs, and then the join would hang.
    auto deadline = std::chrono::steady_clock::now() + 10s;
    // A failed bind gives a port below zero; the loop is then skipped, as the server would never
    // report that it runs.
    while (_port > 0 && !_server.is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
}

LocalHttpServer::~LocalHttpServer() {
    {
        // Held and stalled answers end first, or stop() would wait on them.
        std::lock_guard lock(_mutex);
        // Set under the mutex, so that a waiter cannot check the flag, miss the notification and
        // then sleep for good.
        _stopping = true;
        _changed.notify_all();
    }
    _server.stop();
    _thread.join();
}

void LocalHttpServer::Serve(const std::string& path, std::string body, int status,
                            std::string contentType) {
    Page page;
    page.Status = status;
    page.Body = std::move(body);
    page.ContentType = std::move(contentType);
    Serve(path, std::move(page));
}

void LocalHttpServer::Serve(const std::string& path, Page page) {
    std::lock_guard lock(_mutex);
    _pages[path] = std::move(page);
}

void LocalHttpServer::ServeRedirect(const std::string& path, std::string location) {
    Page page;
    page.Status = 302;
    page.Location = std::move(location);
    Serve(path, std::move(page));
}

void LocalHttpServer::ServeGenerated(const std::string& path, size_t size, bool declareLength) {
    Page page;
    page.How = Delivery::Generated;
    // Not a type the server compresses, so every byte crosses the connection.
    page.ContentType = "application/octet-stream";
    page.Size = size;
    page.DeclareLength = declareLength;
    Serve(path, std::move(page));
}

void LocalHttpServer::Hold(const std::string& path) {
    std::lock_guard lock(_mutex);
    // Holding a path twice keeps the count of the requests already waiting there.
    _held.try_emplace(path, 0);
}

void LocalHttpServer::Release(const std::string& path) {
    std::lock_guard lock(_mutex);
    _held.erase(path);
    _changed.notify_all();
}

bool LocalHttpServer::Waiting(const std::string& path) const {
    std::lock_guard lock(_mutex);
    auto held = _held.find(path);
    return held != _held.end() && held->second > 0;
}

std::string LocalHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
}

void LocalHttpServer::Answer(const httplib::Request& request, httplib::Response& response) {
    std::unique_lock lock(_mutex);
    if (auto held = _held.find(request.path); held != _held.end()) {
        // The iterator must not be used after the wait, since Release erases its entry.
        ++held->second;
        _changed.wait(lock, [&] { return _stopping || !_held.contains(request.path); });
    }
    // Looked up after the wait, so a page served while its path was held is the one sent.
    auto page = _pages.find(request.path);
    if (_stopping) {
        response.status = 503;
    } else if (page == _pages.end()) {
        response.status = 404;
        response.set_content("no page at " + request.path, "text/plain");
    } else {
        // A copy lets the lock go before sending, and a later Serve for the path cannot change
        // this answer.
        Page answer = page->second;
        lock.unlock();
        Send(answer, response);
    }
}

void LocalHttpServer::Send(const Page& page, httplib::Response& response) {
    response.status = page.Status;
    if (!page.Location.empty()) {
        response.set_header("Location", page.Location);
    }
    switch (page.How) {
        case Delivery::Whole:
            response.set_content(page.Body, page.ContentType);
            return;
        case Delivery::Stalled:
            response.set_chunked_content_provider(
                page.ContentType, [this](size_t, httplib::DataSink&) {
                    std::unique_lock lock(_mutex);
                    _changed.wait(lock, [this] { return _stopping; });
                    return false;
                });
            return;
        case Delivery::Truncated:
            // httplib calls the providers after the handler has returned and the page is gone, so
            // they capture copies. A body of 10 bytes is announced as 10 and sends 5.
            response.set_content_provider(
                page.Body.size(), page.ContentType,
                [body = page.Body](size_t, size_t, httplib::DataSink& sink) {
                    sink.write(body.data(), body.size() / 2);
                    return false;  // ends the connection short of the promised length
                });
            return;
        case Delivery::Generated: {
            // Sends at most 64 KiB from the offset reached: a size of 150000 goes out as 65536,
            // 65536 and 18928 bytes.
            auto piece = [size = page.Size](size_t offset, httplib::DataSink& sink) {
                static const std::string filler(64 * 1024, 'x');
                return sink.write(filler.data(), std::min(filler.size(), size - offset));
            };
            if (page.DeclareLength) {
                response.set_content_provider(
                    page.Size, page.ContentType,
                    [piece](size_t offset, size_t, httplib::DataSink& sink) {
                        return piece(offset, sink);
                    });
            } else {
                response.set_chunked_content_provider(
                    page.ContentType,
                    [piece, size = page.Size](size_t offset, httplib::DataSink& sink) {
                        // Without a length only done() ends the body. Checking first also keeps
                        // size - offset from wrapping below zero.
                        if (offset >= size) {
                            sink.done();
                            return true;
                        }
                        return piece(offset, sink);
                    });
            }
            return;
        }
    }
}

RefusingPort::RefusingPort() : _socket(::socket(AF_INET, SOCK_STREAM, 0)) {
    // The zeroed port asks the system for a free one, which getsockname then reads back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length);
    _port = ntohs(address.sin_port);
}

RefusingPort::~RefusingPort() {
    if (_socket >= 0) {
        ::close(_socket);
    }
}

std::string RefusingPort::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
}

}  // namespace TestSupport
