// Entry point of the kestrols language server.
#include <cstdio>
#include <cstring>

#include "core/locale.h"
#include "core/log.h"

int main(int argc, char** argv) {
    // Before anything else reads the locale: case mapping, collation and character boundaries.
    core::string::setLocale("en_US.UTF-8");
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0 || std::strcmp(argv[i], "-v") == 0) {
            std::printf("KestroLS %s\n", KESTROLS_VERSION);
            return 0;
        }
    }
    std::fprintf(stderr, "kestrols: the language server is not available in this build yet; try --version\n");
    return 1;
}
