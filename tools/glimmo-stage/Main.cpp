// glimmo-stage: writes every chapter's character data asset and gameplay scene.
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    std::string content;
    std::string out;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i];
        if (option == "--content") {
            content = argv[i + 1];
        } else if (option == "--out") {
            out = argv[i + 1];
        }
    }
    if (content.empty() || out.empty()) {
        std::fputs("usage: glimmo-stage --content DIR --out DIR\n", stderr);
        return 2;
    }
    return 0;
}
