#include "engine/net/HttpTransport.h"

#include <cctype>

namespace Engine {

bool IsWebAddress(std::string_view url) {
    size_t end = url.find("://");
    if (end == std::string_view::npos) {
        return false;
    }
    std::string scheme;
    // tolower takes no negative char, hence the cast.
    for (char c : url.substr(0, end)) {
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return scheme == "http" || scheme == "https";
}

}  // namespace Engine
