// The engine's link names, computed from the declared names so that the tables carry only the
// exceptions.
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "compiler/object_model/type.h"
#include "compiler/type_library/declaration.h"
#include "compiler/type_library/type_slots.h"

namespace type_library {
namespace {

// The types passed by value or by pointer; every other type is passed by constant reference.
constexpr std::array<std::pair<std::string_view, std::string_view>, 15> kPlainCodes{{
    {"bool", "b"},
    {"int8", "a"},
    {"uint8", "h"},
    {"int16", "s"},
    {"uint16", "t"},
    {"int32", "i"},
    {"uint32", "j"},
    {"int64", "x"},
    {"uint64", "y"},
    {"real32", "f"},
    {"real64", "d"},
    {"__voidptr", "PKv"},
    {"__charptr", "PKc"},
    {"__vtableptr", "PKy"},  // the engine's virtual table: a pointer to constant words
    {"__delayed_call", "P14__delayed_call"},
}};

std::string_view plainCode(std::string_view typeName) {
    for (const auto& [name, code] : kPlainCodes) {
        if (name == typeName) return code;
    }
    return {};
}

// Whether the name is that of an engine object class (baseobj and the classes below it), which
// the engine passes by pointer.
bool isObjectClass(std::string_view typeName) {
    for (const TypeSlot& slot : typeSlots()) {
        if (slot.name == typeName) return slot.type->kind == object_model::TypeKind::Object;
    }
    return false;
}

void appendName(std::string& out, std::string_view name) {
    out += std::to_string(name.size());
    out += name;
}

// Operators and the special members of value types go by the ABI's operator codes; the
// approximate comparisons, which the ABI lacks, by its vendor form: "v", the operand count, the
// length-prefixed word.
constexpr std::pair<std::string_view, std::string_view> kMemberCodes[] = {
    {"[]", "ix"},
    {"!", "nt"},
    {"~", "co"},
    {"--", "mm"},
    {"++", "pp"},
    {"==", "eq"},
    {"!=", "ne"},
    {"<", "lt"},
    {"<=", "le"},
    {">", "gt"},
    {">=", "ge"},
    {"+", "pl"},
    {"+=", "pL"},
    {"-", "mi"},
    {"*", "ml"},
    {"/", "dv"},
    {"%", "rm"},
    {"-=", "mI"},
    {"*=", "mL"},
    {"/=", "dV"},
    {"%=", "rM"},
    {"|", "or"},
    {"&", "an"},
    {"^", "eo"},
    {"<<", "ls"},
    {">>", "rs"},
    {"||", "oo"},
    {"&&", "aa"},
    {"&=", "aN"},
    {"|=", "oR"},
    {"^=", "eO"},
    {"<<=", "lS"},
    {">>=", "rS"},
    {"=", "aS"},
    {"___new", "nw"},
    {"___delete", "dl"},
    {"___constructor", "C1"},
    {"___destructor", "D1"},
    // An engine object is made by its allocating constructor, its base part by the base-object
    // constructor, and cleaned by the base-object destructor.
    {"___aconstructor", "C3"},
    {"___bconstructor", "C2"},
    {"___cleanup", "D2"},
    {"~=", "v211approxEqual"},
    {"!~=", "v214notApproxEqual"},
    {"~<", "v210approxLess"},
    {"<~=", "v217lessOrApproxEqual"},
    {"~>", "v213approxGreater"},
    {">~=", "v220greaterOrApproxEqual"},
    {"&&=", "v29andAssign"},
    {"||=", "v28orAssign"},
};

void appendMember(std::string& out, std::string_view name, std::string_view resultType, bool unary) {
    if (name == "-" && unary) {
        out += "ng";  // negation, the one operand being the value itself
        return;
    }
    if (name == "___convert") {
        out += "cv";
        out += engineTypeCode(resultType);
        return;
    }
    for (const auto& [member, code] : kMemberCodes) {
        if (member == name) {
            out += code;
            return;
        }
    }
    appendName(out, name);
}

}  // namespace

std::string engineTypeCode(std::string_view typeName) {
    if (typeName.starts_with('*') || isObjectClass(typeName)) {
        // A pointer to the value being made, such as the placement of a literal, or an object.
        std::string code = "P";
        appendName(code, typeName.starts_with('*') ? typeName.substr(1) : typeName);
        return code;
    }
    if (const std::string_view code = plainCode(typeName); !code.empty()) return std::string(code);
    std::string code = "RK";
    appendName(code, typeName);
    return code;
}

std::string engineValueCode(std::string_view typeName) {
    if (isObjectClass(typeName)) return engineTypeCode(typeName);
    if (const std::string_view code = plainCode(typeName); !code.empty()) return std::string(code);
    std::string code;
    appendName(code, typeName);
    return code;
}

std::string engineSymbol(std::string_view className, std::string_view name,
                         const std::vector<std::string_view>& parameterTypes, bool variadic, bool constant,
                         std::string_view resultType) {
    std::string symbol = constant ? "__ZNK6engine" : "__ZN6engine";
    if (!className.empty()) appendName(symbol, className);
    appendMember(symbol, name, resultType, parameterTypes.empty());
    symbol += 'E';
    if (parameterTypes.empty()) {
        symbol += 'v';
    } else if (variadic) {
        // The engine takes the repeated values as a count and a pointer to the first.
        std::string code = engineTypeCode(parameterTypes.back());
        if (code.starts_with("RK")) code.erase(0, 2);
        for (size_t i = 0; i + 1 < parameterTypes.size(); ++i) symbol += engineTypeCode(parameterTypes[i]);
        symbol += "jP";
        symbol += code;
    } else {
        for (const std::string_view type : parameterTypes) symbol += engineTypeCode(type);
    }
    return symbol;
}

}  // namespace type_library
