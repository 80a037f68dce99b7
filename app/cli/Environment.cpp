/*
 * Reads the process environment into plain strings and picks the data folder from them, treating
 * an unset variable and an empty one alike.
 */
#include "app/cli/Environment.h"

#include <cstdlib>

namespace GlimmoApp {

namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    // getenv returns null for an unset variable, and a std::string must not be built from null.
    return value ? std::string(value) : std::string();
}

}  // namespace

Environment Environment::FromProcess() {
    Environment environment;
    environment.XdgDataHome = Variable("XDG_DATA_HOME");
    environment.Home = Variable("HOME");
    environment.HasDisplay = !Variable("DISPLAY").empty() || !Variable("WAYLAND_DISPLAY").empty();
    return environment;
}

std::filesystem::path Environment::DefaultDataDir() const {
    constexpr const char* Folder = "glimmo-encore";
    if (!XdgDataHome.empty() && std::filesystem::path(XdgDataHome).is_absolute()) {
        return std::filesystem::path(XdgDataHome) / Folder;
    }
    // With a relative or empty XdgDataHome, a Home of "/home/u" gives
    // "/home/u/.local/share/glimmo-encore".
    if (!Home.empty()) {
        return std::filesystem::path(Home) / ".local" / "share" / Folder;
    }
    return {};
}

}  // namespace GlimmoApp
