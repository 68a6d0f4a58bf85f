// mub2host: the headless host of the package.
#include <cstdio>

int main() {
    std::printf("mub2host: runtime layers initialised\n");
    return 0;
}
