// A place in a document as the analysis counts it: a 1-based line and a 1-based UTF-16 column.
#pragma once

#include <cstdint>

namespace compiler::features {

struct Place { uint64_t line = 0; uint64_t column = 0; bool operator==(const Place&) const = default; };

}  // namespace compiler::features
