// The standard library text as a file beside the executable, so that the document the server
// names to the editor exists.
#pragma once

#include <string>

namespace type_library {

// Writes `text` to DIRECTORY/stdlib.k unless the file already holds exactly that text. The file
// is replaced whole (written beside it, then renamed), so a reader never sees half of it.
// Returns false when it cannot be written, with `error` naming the file, whether it is missing
// or out of date, the system's reason and what the editor shows meanwhile.
bool installStdLib(const std::string& directory, const std::string& text, std::string& error);

}  // namespace type_library
