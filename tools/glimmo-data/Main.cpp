// Placeholder until the stage issue fills it in; the owner replaces this file whole.
#include <cstdio>

int main() {
    std::fprintf(stderr, "glimmo-data: not built yet\n");
    return 1;
}
