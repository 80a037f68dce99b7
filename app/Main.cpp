#include <malloc.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/cli/Environment.h"
#include "app/session/Session.h"

int main(int argc, char** argv) {
    // Pictures are read through buffers of several megabytes that live a moment. Once one is
    // freed glibc would raise its mmap threshold and serve the next from the heap, which then
    // keeps the most it ever held; a fixed threshold gives each back to the system when freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return GlimmoApp::Session::Main(arguments, GlimmoApp::Environment::FromProcess(), std::cout,
                                    std::cerr);
}
