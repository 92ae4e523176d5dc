// Build step: renders the standard library text and writes stdlib.k into the folder given as
// the only argument (beside the server executable), so the file exists before the first start.
#include <utime.h>

#include <exception>
#include <iostream>
#include <string>

#include "compiler/type_library/stdlib_file.h"
#include "compiler/type_library/type_library.h"
#include "core/log.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: kestro_write_stdlib FOLDER\n";
        return 2;
    }
    // The build shows only what went wrong.
    core::Log::instance().setLevel(core::String("warning"));
    try {
        const type_library::TypeLibraryImpl& library = type_library::TypeLibraryImpl::processLibrary();
        std::string error;
        if (!type_library::installStdLib(argv[1], library.stdLibText(), error)) {
            std::cerr << error << '\n';
            return 1;
        }
        // The build knows the step ran from the file's time, also when the text was current.
        ::utime((std::string(argv[1]) + "/stdlib.k").c_str(), nullptr);
    } catch (const std::exception& failure) {
        std::cerr << "cannot render stdlib.k: " << failure.what() << '\n';
        return 1;
    }
    return 0;
}
