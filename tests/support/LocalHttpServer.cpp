#include "tests/support/LocalHttpServer.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace TestSupport {

using namespace std::chrono_literals;

LocalHttpServer::LocalHttpServer(const Routes& routes) {
    if (routes) {
        routes(_server);
    }
    _server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        Answer(request, response);
    });
    _server.set_logger([this](const httplib::Request&, const httplib::Response&) { ++_hits; });
    _port = _server.bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { _server.listen_after_bind(); });
    // stop() does nothing before the accept loop runs, and then the join would hang.
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (_port > 0 && !_server.is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
}

LocalHttpServer::~LocalHttpServer() {
    _server.stop();
    _thread.join();
}

void LocalHttpServer::Serve(const std::string& path, std::string body, int status,
                            std::string contentType) {
    std::lock_guard lock(_mutex);
    _pages[path] = Page{status, std::move(body), std::move(contentType)};
}

std::string LocalHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
}

void LocalHttpServer::Answer(const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(_mutex);
    auto page = _pages.find(request.path);
    if (page == _pages.end()) {
        response.status = 404;
        response.set_content("no page at " + request.path, "text/plain");
        return;
    }
    response.status = page->second.Status;
    response.set_content(page->second.Body, page->second.ContentType);
}

RefusingPort::RefusingPort() : _socket(::socket(AF_INET, SOCK_STREAM, 0)) {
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
