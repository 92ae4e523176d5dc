// The standard library text "stdlib.k": the registry rendered as a source file of the language.
#include "compiler/timing_scope.h"
#include "compiler/token.h"
#include "compiler/type_library/type_library.h"

namespace type_library {

void TypeLibraryImpl::buildStdLibK() {
    const compiler::TimingScope timing(core::String("Generating stdlib.k"), core::Log::ENGINE, core::Log::DEBUG,
                                       core::SourceInfo("src/compiler/type_library/stdlib_text", __LINE__,
                                                        "type_library::TypeLibraryImpl::buildStdLibK"));
    m_stdLibText = "// Kestro Standard Library\n";
}

}  // namespace type_library
