// The position with which every line of the code-model dump begins: the node's file, line and
// column, then "(0)" in place of an offset that the dump does not track.
#pragma once

#include <ostream>

#include "compiler/token.h"

namespace compiler::code_model {

inline void writeDumpPosition(std::ostream& out, const Token* token) {
    if (!token) {
        out << ":0:0(0)";
        return;
    }
    out << token->fileName() << ':' << token->position.line() << ':' << token->position.column << "(0)";
}

}  // namespace compiler::code_model
