#pragma once

#include <filesystem>
#include <string>

namespace GlimmoApp {

// What the command line's defaults depend on outside the arguments, gathered once so the
// parser reads no process state of its own.
struct Environment {
    std::string XdgDataHome;
    std::string Home;
    bool HasDisplay = false;

    static Environment FromProcess();
    // $XDG_DATA_HOME/glimmo-encore (when it is an absolute path, as the convention asks), else
    // ~/.local/share/glimmo-encore; empty when neither is known.
    std::filesystem::path DefaultDataDir() const;
};

}  // namespace GlimmoApp
