#pragma once

#include <string>
#include <vector>

namespace Engine {

// Hands a web address to whatever the platform opens addresses with.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when the platform could not be asked.
    virtual bool Open(const std::string& url) = 0;
};

// Headless: nothing leaves the process; the addresses are kept for tests and the trace.
class RecordingUrlOpener final : public UrlOpener {
public:
    bool Open(const std::string& url) override {
        _opened.push_back(url);
        return true;
    }
    const std::vector<std::string>& Opened() const { return _opened; }

private:
    std::vector<std::string> _opened;
};

// Desktop: starts the system's opener (xdg-open) with the address as its only argument, so no
// shell ever reads the address.
class SystemUrlOpener final : public UrlOpener {
public:
    bool Open(const std::string& url) override;
};

}  // namespace Engine
