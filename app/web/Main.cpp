#include <iostream>
#include <string>
#include <vector>

#include "app/cli/Environment.h"
#include "app/session/Session.h"

// The page's game: the content and data folders are where the page's file system has them (the
// data folder in the browser's storage), every line goes to the console, and the page adds the
// options its address asks for (?device=tablet-10&seed=3).
int main(int argc, char** argv) {
    std::vector<std::string> arguments = {"--content",  "/content", "--generated", "/generated",
                                          "--data-dir", "/data",    "--verbose"};
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    GlimmoApp::Environment environment;
    environment.HasDisplay = true;
    return GlimmoApp::Session::Main(arguments, environment, std::cout, std::cerr);
}
