#include <iostream>
#include <string>
#include <vector>

#include "app/cli/Environment.h"
#include "app/session/Session.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return GlimmoApp::Session::Main(arguments, GlimmoApp::Environment::FromProcess(), std::cout,
                                    std::cerr);
}
