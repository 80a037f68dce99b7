#pragma once

#include <string>
#include <vector>

namespace Engine {

// Problems found while reading content, each naming the file, the object path and the field.
class ContentErrors {
public:
    void Add(std::string message) { _messages.push_back(std::move(message)); }
    bool Empty() const { return _messages.empty(); }
    const std::vector<std::string>& Messages() const { return _messages; }

private:
    std::vector<std::string> _messages;
};

}  // namespace Engine
