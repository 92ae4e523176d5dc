// Reading the global function tables' rows in tests: their flags, parameter types and the
// signature text under which the object model indexes the record.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "compiler/type_library/declaration.h"

namespace table_rows {

inline bool has(const type_library::MethodDecl& row, object_model::MethodAttributes bit) {
    return (row.attributes & bit) != 0;
}
inline bool isVariadic(const type_library::MethodDecl& row) { return has(row, object_model::MethodAttribute::Variadic); }
inline bool isRemoved(const type_library::MethodDecl& row) { return has(row, object_model::MethodAttribute::Removed); }

inline std::vector<std::string_view> parameterTypes(const type_library::MethodDecl& row) {
    std::vector<std::string_view> types;
    for (const type_library::ArgumentDecl& argument : row.arguments) types.emplace_back(argument.type);
    return types;
}

// name(TYPE, TYPE) with " ... " before the parenthesis of a variadic row.
inline std::string signatureText(const type_library::MethodDecl& row) {
    std::string text = std::string(row.name) + "(";
    bool first = true;
    for (const std::string_view type : parameterTypes(row)) {
        if (!first) text += ", ";
        text += type;
        first = false;
    }
    if (isVariadic(row)) text += " ... ";
    return text + ")";
}

// The symbol the record gets (global functions have no class).
inline std::string effectiveSymbol(const type_library::MethodDecl& row) { return type_library::engineSymbolOf(row); }

}  // namespace table_rows
