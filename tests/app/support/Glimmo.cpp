/*
 * Builds one shell command line out of `env`, an optional `timeout` and the quoted executable with
 * its arguments, and runs it through popen. Standard output comes back through the pipe, standard
 * error through a file in a temporary folder that lives as long as the call.
 */
#include "tests/app/support/Glimmo.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "tests/engine/support/TempFolder.h"

namespace AppTests {

namespace {

// Nothing can be escaped inside single quotes, so a quote in the text closes the string, adds an
// escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& argument) {
    std::string quoted = "'";
    for (char c : argument) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

}  // namespace

GlimmoRun RunGlimmo(const std::vector<std::string>& arguments) {
    return RunGlimmo(arguments, {});
}

GlimmoRun RunGlimmo(const std::vector<std::string>& arguments,
                    const GlimmoEnvironment& environment) {
    EngineTests::TempFolder folder;
    const std::string errFile = (folder.Path / "stderr").string();
    // The unsets come before the assignments, so a DISPLAY among the variables still reaches the
    // program.
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY";
    for (const auto& [name, value] : environment.Variables) {
        command += " " + Quoted(name + "=" + value);
    }
    if (environment.TimeoutSeconds > 0) {
        // A polite stop first (the session ends at the next frame), a kill if that hangs.
        command += " timeout -k 5 " + std::to_string(environment.TimeoutSeconds);
    }
    command += " " + Quoted(GLIMMO_EXE);
    for (const std::string& argument : arguments) {
        command += " " + Quoted(argument);
    }
    command += " 2>" + Quoted(errFile);

    GlimmoRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return run;
    }
    char buffer[4096];
    for (size_t read; (read = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        run.Out.append(buffer, read);
    }
    // pclose waits for the command to end, so the stderr file is complete when it is read below.
    const int status = pclose(pipe);
    run.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::stringstream err;
    err << std::ifstream(errFile).rdbuf();
    run.Err = err.str();
    return run;
}

}  // namespace AppTests
