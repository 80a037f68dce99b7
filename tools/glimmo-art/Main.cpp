// glimmo-art: draws every sprite and writes every animation controller of the game's content.
#include <cstdio>

int main() {
    std::fputs("glimmo-art: not drawing anything yet\n", stderr);
    return 1;
}
