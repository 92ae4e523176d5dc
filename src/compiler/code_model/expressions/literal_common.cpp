// The literal expression: natural types by token and value, the conversion dispatch by the held
// value and the target kind, the default-value test and the dump.
#include "compiler/code_model/expressions/literal_common.h"
#include "core/log_source.h"

#include <limits>
#include <ostream>

#include "compiler/code_model/expressions/dump_position.h"
#include "compiler/code_model/expressions/literal_ranges.h"
#include "compiler/compiler_errors.h"
#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/type.h"
#include "compiler/token.h"
#include "kestro_program_options.h"

namespace compiler::code_model {
namespace {

using core::Var;
namespace Kind = object_model::TypeKind;

// The name under which the error and warning positions built below, each from kSource, a line
// number and a method name, are reported.
KESTRO_LOG_SOURCE(kSource);

// Takes both codes as uint32_t, so constants declared in separate places compare as plain numbers
// at compile time.
constexpr bool same(uint32_t a, uint32_t b) { return a == b; }
// The range checks answer in the cast kinds of the whole code model.
static_assert(same(literal_range::Incompatible, CastKind::Incompatible) &&
              same(literal_range::Narrowing, CastKind::Narrowing) && same(literal_range::Widening, CastKind::Widening) &&
              same(literal_range::Perfect, CastKind::Perfect));
// A value held in 64 bits or as a real has the Var code of the type kind it matches.
static_assert(same(Var::UInt64, Kind::UInt64) && same(Var::Int64, Kind::Int64) && same(Var::Real32, Kind::Real32) &&
              same(Var::Real64, Kind::Real64));

// The smallest integral kind that holds the value, by how the value is held; Void when it is
// not held as an integer.
struct IntegralBound {
    uint32_t kind;
    int64_t low;
    // Unsigned so that the same row type can hold 2^64 - 1, which no int64_t reaches; a signed
    // value has to be cast before it is compared with this limit.
    uint64_t high;
};
// Rows run from narrow to wide because the search takes the first one that holds the value: 300
// fails UInt8 and stops at UInt16. The last row accepts every uint64_t, so an unsigned value
// always finds a kind.
constexpr IntegralBound kUnsignedBounds[] = {
    {Kind::UInt8, 0, 255}, {Kind::UInt16, 0, 65535}, {Kind::UInt32, 0, 4294967295ULL},
    {Kind::UInt64, 0, std::numeric_limits<uint64_t>::max()},
};
constexpr IntegralBound kSignedBounds[] = {
    {Kind::Int8, -128, 127}, {Kind::Int16, -32768, 32767}, {Kind::Int32, -2147483648LL, 2147483647},
    {Kind::Int64, std::numeric_limits<int64_t>::min(), uint64_t(std::numeric_limits<int64_t>::max())},
};

// Picks the table by how the number is held, not by its sign: 200 gives UInt8 when held unsigned,
// but Int16 when held signed, since it exceeds the 127 of Int8.
uint32_t naturalIntegralKind(const Var& number) {
    if (number.isUnsignedInteger()) {
        const uint64_t v = core::cast::to<uint64_t>(number, false);
        for (const IntegralBound& bound : kUnsignedBounds) {
            if (v <= bound.high) return bound.kind;
        }
    } else if (number.isSignedInteger()) {
        const int64_t v = core::cast::to<int64_t>(number, false);
        for (const IntegralBound& bound : kSignedBounds) {
            // The v < 0 test must come before the cast: -1 as uint64_t would be 2^64 - 1 and fail
            // every upper limit. For -200 the low bound rejects Int8 and Int16 is returned.
            if (v >= bound.low && (v < 0 || uint64_t(v) <= bound.high)) return bound.kind;
        }
    }
    return Kind::Void;
}

bool isSignedIntegralKind(uint32_t kind) {
    return kind == Kind::Int8 || kind == Kind::Int16 || kind == Kind::Int32 || kind == Kind::Int64;
}

}  // namespace

template <class G>
LiteralCommon<G>::~LiteralCommon() = default;

template <class G>
Literal<G>::~Literal() = default;

// Fills the fields that parsing would otherwise set. The type comes from the constant and not from
// naturalIntegralKind, so a small number is not retyped to UInt8 here. The constant must not be
// null, as it is dereferenced unchecked.
template <class G>
std::shared_ptr<Literal<G>> Literal<G>::ofConstant(const object_model::ConstantPtr& constant, const TokenPtr& token,
                                                   BaseCommon<G>* parent) {
    auto literal = std::make_shared<Literal<G>>();
    literal->node = token;
    literal->parent = parent;
    literal->value = constant->value;
    literal->ownType = constant->getType();
    return literal;
}

// Dispatches on the token kind, so the node must be set beforehand. Each recognised form sets the
// value and returns; whatever leaves the switch by a break ends in the error at the bottom.
template <class G>
void LiteralCommon<G>::doParse(const ResolutionContext& context) {
    const Token& token = *this->node;
    switch (token.kind) {
    case TokenKind::StringLiteral:
        value = token.value;
        this->ownType = builtinType(Kind::String);
        return;
    case TokenKind::IntegralLiteral: {
        value = token.value;
        const uint32_t kind = naturalIntegralKind(value);
        // A value that is not held as an integer yields Void, and the type then stays as it was.
        if (kind != Kind::Void) this->ownType = builtinType(kind);
        return;
    }
    case TokenKind::FloatingPointLiteral:
        value = token.value;
        this->ownType = builtinType(value.type() == Var::Real32 ? Kind::Real32 : Kind::Real64);
        return;
    case TokenKind::BooleanLiteral:
        value = token.value;
        this->ownType = builtinType(Kind::Bool);
        return;
    case TokenKind::NullLiteral:
        value = token.value;
        this->ownType = builtinType(Kind::Object);
        return;
    case TokenKind::Operator:
        if (token.id == OperatorId::LeftBracket) {
            // The empty list only marks the literal as a list, which applyTargetType reads from
            // value.type(); the contents live in the elements.
            value = core::List();
            this->ownType = builtinType(Kind::List);
            elements.reserve(token.children.size());
            for (const TokenPtr& child : token.children) {
                ExpressionPtr element = BaseCommon<G>::expression(context, child, this);
                // Each element targets Var on its own, so the elements of one list, such as [1,
                // "a"], need no common type.
                element->setTargetType(builtinType(Kind::Var), false);
                elements.push_back(std::move(element));
            }
            return;
        }
        if (token.id == OperatorId::LeftBrace) {
            value = core::Map();
            this->ownType = builtinType(Kind::Map);
            keys.reserve(token.children.size());
            elements.reserve(token.children.size());
            for (const TokenPtr& entry : token.children) {
                // An entry without children is a broken tree, which the factory reports.
                const TokenPtr keyToken = entry->children.empty() ? TokenPtr() : entry->children.front();
                const TokenPtr valueToken = entry->children.empty() ? TokenPtr() : entry->children.back();
                // Key and value are pushed in the same pass, which keeps keys[i] and elements[i] a
                // pair; dump relies on that index.
                ExpressionPtr key = BaseCommon<G>::expression(context, keyToken, this);
                key->setTargetType(builtinType(Kind::Var), false);
                keys.push_back(std::move(key));
                ExpressionPtr entryValue = BaseCommon<G>::expression(context, valueToken, this);
                entryValue->setTargetType(builtinType(Kind::Var), false);
                elements.push_back(std::move(entryValue));
            }
            return;
        }
        break;
    default:
        break;
    }
    // Reached by an unknown token kind or by an operator other than the two opening brackets. The
    // throw means that a literal without a recognised form never returns normally from parsing.
    reportError(5, core::SourceInfo(kSource, __LINE__, "doParse"), this->location(),
                core::string::Formatter("Unknown token: %1").arg(token.description()).toString());
    throw CompilerError();
}

// Shared end of CaseI and CaseR. The number is wrapped in a Var again because the range table is
// searched by the Var type that holds it.
template <class G>
template <class T>
uint32_t LiteralCommon<G>::rangeCheck(T number, const object_model::TypePtr& target, bool apply) {
    const Var held(number);
    uint32_t kind = CastKind::Incompatible;
    if (this->node) {
        kind = checkLiteralRange(held, target, apply, *this->node);
    } else if (target) {
        // Without a token there is no position to report at, so only the silent check runs, even
        // when apply is true.
        kind = literalRange(held, target->kind).castKind;
    }
    // Only the type changes; the value stays in the form it was held in. A misfit leaves the type
    // alone too, so a failed conversion has no effect on the literal.
    if (apply && kind != CastKind::Incompatible) this->ownType = target;
    return kind;
}

// The fit depends on the number: 200 held as int64 is Perfect for UInt8, while 300 is
// Incompatible. For Real32 the limit is 2^24, so 16777216 is Widening and 16777217 is
// Incompatible.
template <class G>
template <class T>
uint32_t LiteralCommon<G>::CaseI(T number, const object_model::TypePtr& target, bool apply) {
    static_assert(std::is_same_v<T, int64_t> || std::is_same_v<T, uint64_t>, "an integral literal is held in 64 bits");
    // int64_t is long on some platforms and long long on others; the cast hands rangeCheck the
    // same type on both.
    return rangeCheck(static_cast<std::conditional_t<std::is_same_v<T, int64_t>, long long, unsigned long long>>(number),
                      target, apply);
}

// A real that fits an integral target is Narrowing, since a fraction may be lost: 3.5 fits Int32
// that way, while 300.0 does not fit UInt8.
template <class G>
template <class T>
uint32_t LiteralCommon<G>::CaseR(T number, const object_model::TypePtr& target, bool apply) {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, double>, "a real literal is a real32 or real64");
    return rangeCheck(number, target, apply);
}

template <class G>
void LiteralCommon<G>::reportLossyBool(const object_model::TypePtr& target, bool implicit) const {
    const ProgramOptions* options = ProgramOptions::instance();
    // The warning's setting is read from the options, so without an options instance nothing is
    // reported.
    if (!options) return;
    const bool integral = value.type() == Var::Int64 || value.type() == Var::UInt64;
    const char* const format =
        integral ? "%1 lossy cast of an integral literal" : "%1 lossy cast of a floating point literal";
    // A target without a class gets an empty related position instead of a class location.
    const object_model::ClassPtr targetClass = target->getClass();
    reportIfEnabledWithRelated(options->diagLossyCast(), core::SourceInfo(kSource, __LINE__, "applyTargetType"),
                               this->location(),
                               core::string::Formatter(format).arg(implicit ? "Implicit" : "Explicit").toString(),
                               targetClass ? targetClass->location() : core::SourceInfo(),
                               core::string::Formatter("...  to type `%1`").arg(target->getName()));
}

// With apply false this answers how well the target suits, and overloads can be compared without
// errors. The order of the tests matters: bool and the value's own kind have no row in the range
// table and must be answered before it is consulted.
template <class G>
uint32_t LiteralCommon<G>::applyTargetType(const object_model::TypePtr& target, bool implicit, bool apply) {
    if (!target) return ExpressionCommon<G>::applyTargetType(target, implicit, apply);
    const uint32_t held = value.type();
    const uint32_t to = target->kind;
    switch (held) {
    case Var::UInt64:
    case Var::Int64:
    case Var::Real32:
    case Var::Real64:
        if (to == Kind::Bool) {
            if (apply) reportLossyBool(target, implicit);
            return CastKind::Narrowing;
        }
        // The value's own kind needs no range test; sent on to the table, it would find no row and
        // come back Incompatible.
        if (to == held) {
            if (apply) this->ownType = target;
            return CastKind::Perfect;
        }
        if (Kind::isNumber(to)) {
            switch (held) {
            case Var::UInt64: return CaseI(core::cast::to<uint64_t>(value, false), target, apply);
            case Var::Int64: return CaseI(core::cast::to<int64_t>(value, false), target, apply);
            case Var::Real32: return CaseR(core::cast::to<float>(value, false), target, apply);
            default: return CaseR(core::cast::to<double>(value, false), target, apply);
            }
        }
        if (held == Var::Int64 && to == Kind::Color) {
            // A folded negative-free constant is a colour value: it becomes the unsigned number
            // a colour is built from, even when only probed.
            const int64_t number = core::cast::to<int64_t>(value, false);
            // A number that is negative or above 4294967295 keeps its value and type, and the
            // general conversion below decides about it as it stands.
            if (number >= 0 && number <= int64_t(std::numeric_limits<uint32_t>::max())) {
                this->ownType = builtinType(Kind::UInt32);
                value = Var(static_cast<uint32_t>(number));
            }
        }
        break;
    case Var::Object:
        if (to == Kind::Object) {
            if (apply) this->ownType = target;
            return CastKind::Perfect;
        }
        break;
    case Var::ListType:
    case Var::MapType:
        if ((held == Var::ListType && to == Kind::List) || (held == Var::MapType && to == Kind::Map)) {
            if (apply) this->ownType = target;
            return CastKind::Perfect;
        }
        break;
    default:
        break;
    }
    // Pairs without a rule above end here, for example a string or a list with a target other than
    // List.
    return ExpressionCommon<G>::applyTargetType(target, implicit, apply);
}

template <class G>
void LiteralCommon<G>::applyAccess() {
    // A bit test, so combined read and write access is refused as well; plain reading needs no
    // preparation.
    if (!(this->access & AccessMode::Write)) return;
    this->refuseWrite(core::SourceInfo(kSource, __LINE__, "applyAccess"));
}

// Judged by the type the literal has now, which a conversion may have changed, and not by how the
// value is held. Without a type the answer is false.
template <class G>
bool LiteralCommon<G>::isDefaultValue() const {
    if (!this->ownType) return false;
    const uint32_t kind = this->ownType->kind;
    switch (kind) {
    case Kind::Bool:
        return !core::cast::to<bool>(value, false);
    case Kind::Real32:
        // Negative zero compares equal to 0.0 and counts as default; a NaN does not.
        return core::cast::to<float>(value, false) == 0.0f;
    case Kind::Real64:
        return core::cast::to<double>(value, false) == 0.0;
    case Kind::Object:
        return value.type() == Var::Null || !core::cast::to<Var::ObjectRef>(value, false);
    case Kind::String:
        return core::cast::to<core::String>(value, false).isEmpty();
    case Kind::List:
        // The value of a parsed list is always empty, so the entries must be asked; looking at the
        // value would make [1, 2] a default.
        return elements.empty();
    case Kind::Map:
        return keys.empty() && elements.empty();
    default:
        // Relies on the integral kinds lying in one unbroken range of codes from UInt8 to Int64;
        // kinds outside it that have no case above are never default.
        if (kind < Kind::UInt8 || kind > Kind::Int64) return false;
        return isSignedIntegralKind(kind) ? core::cast::to<int64_t>(value, false) == 0
                                          : core::cast::to<uint64_t>(value, false) == 0;
    }
}

template <class G>
void LiteralCommon<G>::dump(std::ostream& out, const std::string& indent) const {
    writeDumpPosition(out, this->node.get());
    out << indent << "\tLiteral ";
    this->dumpType(out);
    if (elements.empty()) {
        out << ' ' << value.toSummaryString(true).toStdString() << '\n';
        return;
    }
    out << '\n';
    const std::string inner = indent + '\t';
    for (size_t i = 0; i < elements.size(); ++i) {
        // A list has no keys, so the size test skips this line for it; a map prints each key just
        // before its value.
        if (i < keys.size() && keys[i]) keys[i]->dump(out, inner);
        if (elements[i]) elements[i]->dump(out, inner);
    }
}

// The template bodies are in this .cpp, so the instantiations that other sources link against must
// be made here.
template class LiteralCommon<NoCodeGenerator>;
template class Literal<NoCodeGenerator>;
// Instantiating the class does not instantiate its member templates, so each number type needs its
// own line.
template uint32_t LiteralCommon<NoCodeGenerator>::CaseI<int64_t>(int64_t, const object_model::TypePtr&, bool);
template uint32_t LiteralCommon<NoCodeGenerator>::CaseI<uint64_t>(uint64_t, const object_model::TypePtr&, bool);
template uint32_t LiteralCommon<NoCodeGenerator>::CaseR<float>(float, const object_model::TypePtr&, bool);
template uint32_t LiteralCommon<NoCodeGenerator>::CaseR<double>(double, const object_model::TypePtr&, bool);

}  // namespace compiler::code_model
