// The program on the real Linux terminal is put together here.
#include <cstdio>

int main() {
    std::fputs("varno: the terminal layer is not built yet\n", stderr);
    return 2;
}
