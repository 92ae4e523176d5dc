// The members that the value types share, as families of rows generated from one description:
// the special members that make and end a value, assignment with its constructor, conversion,
// and the operator sets. A family is a constant array for one type (`kEquality<"vec2">`); a unit
// joins its own rows and the families it has with joinRows, in registration order. Special
// members are private by their leading underscores.
#pragma once

#include "compiler/type_library/declaration.h"

namespace type_library {

// `___new` and `___delete`, the first of a value type's special members.
template <TypeName T>
inline constexpr MethodDecl kValueMaking[] = {
    {.name = "___new", .result = T.text, .attributes = kStatic},
    {.name = "___delete", .result = "void"},
};

// The default constructor, the static maker named after the type, and destruction: the last.
template <TypeName T>
inline constexpr MethodDecl kValueEnd[] = {
    {.name = "___constructor", .result = "void"},
    {.name = T.text, .result = T.text, .attributes = kStatic},
    {.name = "___destructor", .result = "void"},
};

// Assignment from `From`, then construction from it.
template <TypeName From>
inline constexpr MethodDecl kAssignAndConstruct[] = {
    {.name = "=", .result = "void", .arguments = {{From.text}}, .attributes = kOperator},
    {.name = "___constructor", .result = "void", .arguments = {{From.text}}},
};

// The conversion into `To`.
template <TypeName To>
inline constexpr MethodDecl kConversion[] = {{.name = "___convert", .result = To.text, .attributes = kConstant}};

// The unary minus.
template <TypeName T>
inline constexpr MethodDecl kNegation[] = {{.name = "-", .result = T.text, .attributes = kConstantOperator}};

// Operators `Names` over one operand of type `Operand`, each returning `Result`.
template <TypeName Result, TypeName Operand, object_model::MethodAttributes Attributes, TypeName... Names>
inline constexpr MethodDecl kOperators[] = {
    {.name = Names.text, .result = Result.text, .arguments = {{Operand.text}}, .attributes = Attributes}...};

// One operator `Name` over each of the operand types, each returning `Result`.
template <TypeName Name, TypeName Result, object_model::MethodAttributes Attributes, TypeName... Operands>
inline constexpr MethodDecl kOperatorOver[] = {
    {.name = Name.text, .result = Result.text, .arguments = {{Operands.text}}, .attributes = Attributes}...};

// Assignment and construction from each of the types, pairwise, and the conversions into each.
template <TypeName... From>
inline constexpr auto kAssignAndConstructEach = joinRows(kAssignAndConstruct<From>...);
template <TypeName... To>
inline constexpr auto kConversions = joinRows(kConversion<To>...);

// Comparisons with another value of the type.
template <TypeName T>
inline constexpr const auto& kEquality = kOperators<"bool", T, kConstantOperator, "==", "!=">;
template <TypeName T>
inline constexpr const auto& kApproxEquality = kOperators<"bool", T, kConstantOperator, "~=", "!~=">;
template <TypeName T>
inline constexpr const auto& kOrdering = kOperators<"bool", T, kConstantOperator, "<", "<=", ">", ">=">;
template <TypeName T>
inline constexpr const auto& kApproxOrdering = kOperators<"bool", T, kConstantOperator, "~<", "<~=", "~>", ">~=">;

// The five arithmetic operators of the vectors, with a value of the type or a scalar, and their
// compound assignments.
template <TypeName T, TypeName Operand>
inline constexpr const auto& kArithmetic = kOperators<T, Operand, kConstantOperator, "+", "-", "*", "/", "%">;
template <TypeName Operand>
inline constexpr const auto& kArithmeticAssignment = kOperators<"void", Operand, kOperator, "+=", "-=", "*=", "/=", "%=">;

// The members of a vector type (vec2, vec3, vec4) after its own: making, negation, arithmetic with
// a vector and with a real32, equality, assignment and construction from each vector type up to
// itself (`Assignable`) and from a real32, the compound assignments, assignment from a var, the
// approximate comparisons and the end.
template <TypeName T, TypeName... Assignable>
inline constexpr auto kVectorMembers =
    joinRows(kValueMaking<T>, kNegation<T>, kArithmetic<T, T>, kArithmetic<T, "real32">, kEquality<T>,
             kAssignAndConstruct<Assignable>..., kAssignAndConstruct<"real32">, kArithmeticAssignment<T>,
             kArithmeticAssignment<"real32">, kAssignAndConstruct<"var">, kApproxEquality<T>, kValueEnd<T>);

}  // namespace type_library
