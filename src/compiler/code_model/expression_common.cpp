// The expression base: the implicit conversion to a target type, the access mode and their
// dumps.
#include "compiler/code_model/expression_common.h"
#include "core/log_source.h"

#include <ostream>

#include "compiler/compiler_errors.h"
#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/type.h"
#include "compiler/token.h"
#include "compiler/type_library/type_library.h"
#include "kestro_program_options.h"

namespace compiler::code_model {
namespace {

namespace Kind = object_model::TypeKind;

KESTRO_LOG_SOURCE(kSource);

// The family and byte width of the numeric kinds, in kind order from uint8.
enum class Family { Unsigned, Signed, Real };
struct NumberShape {
    Family family;
    uint32_t width;
};
constexpr NumberShape kNumberShapes[] = {
    {Family::Unsigned, 1}, {Family::Signed, 1}, {Family::Unsigned, 2}, {Family::Signed, 2}, {Family::Unsigned, 4},
    {Family::Signed, 4},   {Family::Unsigned, 8}, {Family::Signed, 8}, {Family::Real, 4},   {Family::Real, 8},
};
NumberShape shapeOf(uint32_t numericKind) { return kNumberShapes[numericKind - Kind::UInt8]; }

// The id that compatibility compares: that of the generic type a specialisation was made from.
uint64_t comparedId(const object_model::Type<object_model::Compiler>& type) {
    const object_model::Type<object_model::Compiler>* current = &type;
    while (current->generic) current = current->generic.get();
    return current->id;
}

bool isRootClass(const object_model::TypePtr& type) { return type && builtinType(Kind::Object) == type; }

// The reports of one conversion: at the expression, with the source and target as related
// entries. Most conversions report nothing, so the expression's location is made only for a
// report.
class ConversionReports {
public:
    ConversionReports(const TokenPtr& node, const object_model::TypePtr& source, const object_model::TypePtr& target,
                      bool implicit, bool apply)
        : m_node(node), m_source(source), m_target(target), m_implicit(implicit), m_apply(apply) {}

    // Incompatible without apply; otherwise the report and a line error.
    uint32_t error(const char* message, uint64_t line) const {
        if (!m_apply) return CastKind::Incompatible;
        report(message, line);
        throw CompilerLineError();
    }
    // The texts that name the direction, "Implicit"/"Explicit" or "implicitly"/"explicitly".
    uint32_t error(const char* format, const char* implicitText, const char* explicitText, uint64_t line) const {
        if (!m_apply) return CastKind::Incompatible;
        report(format, implicitText, explicitText, line);
        throw CompilerLineError();
    }
    void report(const char* format, const char* implicitText, const char* explicitText, uint64_t line) const {
        report(core::string::Formatter(format).arg(m_implicit ? implicitText : explicitText).toString(), line);
    }
    void report(const core::String& message, uint64_t line) const {
        reportWithTwoRelated(5, checker(line), SourceLocation::fromNode(m_node), message, typeDeclaration(m_source),
                             fromText(), typeDeclaration(m_target), toText());
    }
    // An optional warning of implicit conversions that are applied.
    void warn(DiagnosticSetting (ProgramOptions::*setting)() const, const char* message, uint64_t line) const {
        if (!m_apply || !m_implicit) return;
        const ProgramOptions* options = ProgramOptions::instance();
        if (!options) return;
        reportIfEnabledWithTwoRelated((options->*setting)(), checker(line), SourceLocation::fromNode(m_node), message,
                                      typeDeclaration(m_source), fromText(), typeDeclaration(m_target), toText());
    }

private:
    static core::SourceInfo checker(uint64_t line) { return core::SourceInfo(kSource, line, "applyTargetType"); }
    core::string::Formatter fromText() const {
        core::string::Formatter text("...  from type `%1`");
        text.arg(m_source->getName());
        return text;
    }
    core::string::Formatter toText() const {
        core::string::Formatter text("...  to type `%1`");
        text.arg(m_target->getName());
        return text;
    }

    const TokenPtr& m_node;
    const object_model::TypePtr& m_source;
    const object_model::TypePtr& m_target;
    bool m_implicit;
    bool m_apply;
};

}  // namespace

object_model::TypePtr builtinType(uint32_t kind) {
    const type_library::TypeLibraryImpl* library = type_library::TypeLibraryImpl::instance();
    return library ? library->getBuiltinType(kind) : object_model::TypePtr();
}

object_model::MethodPtr typeMethod(const object_model::TypePtr& type, const std::string& signature) {
    const object_model::ClassPtr typeClass = type ? type->getClass() : object_model::ClassPtr();
    return typeClass ? typeClass->findMethod(signature, object_model::ChainMode::DerivedFirst)
                     : object_model::MethodPtr();
}

core::SourceInfo typeDeclaration(const object_model::TypePtr& type) {
    const object_model::ClassPtr typeClass = type ? type->getClass() : object_model::ClassPtr();
    return typeClass ? typeClass->location() : core::SourceInfo();
}

template <class G>
ExpressionCommon<G>::~ExpressionCommon() = default;

template <class G>
void ExpressionCommon<G>::refuseWrite(const core::SourceInfo& checker) const {
    reportError(5, checker, this->location(), core::String("Expression is not writeable"));
    throw CompilerLineError();
}

template <class G>
uint32_t ExpressionCommon<G>::castKindTo(const object_model::TypePtr& target) {
    if (!target || !ownType) return CastKind::Incompatible;
    return applyTargetType(target, true, false);
}

template <class G>
void ExpressionCommon<G>::setTargetType(const object_model::TypePtr& target, bool implicit) {
    if (!target || !ownType || target == ownType) return;
    castKind = applyTargetType(target, implicit, true);
    targetType = target;
}

template <class G>
uint32_t ExpressionCommon<G>::applyTargetType(const object_model::TypePtr& target, bool implicit, bool apply) {
    const object_model::TypePtr& source = ownType;
    if (!source || !target) return CastKind::Incompatible;
    if (source == target) return CastKind::Perfect;
    const uint32_t to = target->kind;
    const uint32_t from = source->kind;
    if ((to == Kind::List || to == Kind::Map) && from == to) return CastKind::Perfect;

    const ConversionReports reports(this->node, source, target, implicit, apply);
    const char* const unrelated = "%1 unrelated cast";

    if (Kind::isValueType(to)) {
        // A value type is built from any value through its own lifecycle methods.
        const std::string argument = from == Kind::Object ? std::string("baseobj") : source->nameLocked();
        const object_model::MethodPtr allocation = typeMethod(target, "___new()");
        const object_model::MethodPtr construction = typeMethod(target, "___constructor(" + argument + ")");
        if (!allocation || !construction || !typeMethod(target, "___destructor()") ||
            !typeMethod(target, "___delete()")) {
            return reports.error(unrelated, "Implicit", "Explicit", __LINE__);
        }
        if (apply) {
            newMethod = allocation;
            constructorMethod = construction;
        }
        return to == Kind::Var ? CastKind::LosslessConstruct : CastKind::Construct;
    }

    if (to == Kind::Object) {
        if (from == Kind::Var) {
            if (apply) conversionMethod = typeMethod(source, "___convert baseobj()");
            if (isRootClass(target)) return CastKind::Extract;
            if (!apply || !implicit) return CastKind::ExtractAndDynamic;
            return reports.error("Implicit downcast", __LINE__);
        }
        if (from == Kind::Object) {
            const uint64_t sourceId = comparedId(*source);
            const uint64_t targetId = comparedId(*target);
            if (object_model::Type<object_model::Compiler>::isNarrower(sourceId, targetId)) return CastKind::Static;
            if (object_model::Type<object_model::Compiler>::isNarrower(targetId, sourceId)) {
                if (!apply || !implicit) return CastKind::Dynamic;
                return reports.error("Implicit downcast", __LINE__);
            }
            return reports.error("%1 sidecast", "Implicit", "Explicit", __LINE__);
        }
        return reports.error(unrelated, "Implicit", "Explicit", __LINE__);
    }

    const char* const cannot = "Cannot %1 cast";
    if (!Kind::isArithmetic(to)) return reports.error(cannot, "implicitly", "explicitly", __LINE__);

    if (from == Kind::Object) {
        // An object tests as a flag without any warning.
        if (to == Kind::Bool) return CastKind::Lossy;
        return reports.error(unrelated, "Implicit", "Explicit", __LINE__);
    }

    if (Kind::isValueType(from)) {
        const object_model::MethodPtr converter = typeMethod(source, "___convert " + target->nameLocked() + "()");
        if (converter) {
            reports.warn(&ProgramOptions::diagLossyCast, "Implicit lossy cast", __LINE__);
            if (apply) conversionMethod = converter;
            return CastKind::Convert;
        }
        if (!apply) return CastKind::Incompatible;
        reports.report(unrelated, "Implicit", "Explicit", __LINE__);
        // A list used as a number is only reported while typing, so the check goes on.
        if (ProgramOptions::permissive() && from == Kind::List) return CastKind::Incompatible;
        throw CompilerLineError();
    }

    if (to == Kind::Bool) {
        reports.warn(&ProgramOptions::diagLossyCast, "Implicit lossy cast", __LINE__);
        return CastKind::Lossy;
    }
    if (from == Kind::Bool) return reports.error("%1 disallowed cast", "Implicit", "Explicit", __LINE__);
    if (!Kind::isNumber(from)) return reports.error(cannot, "implicitly", "explicitly", __LINE__);

    if (object_model::Type<object_model::Compiler>::isNarrower(comparedId(*source), comparedId(*target))) {
        return CastKind::Widening;
    }
    const NumberShape fromShape = shapeOf(from);
    const NumberShape toShape = shapeOf(to);
    const bool sameWidth = fromShape.width == toShape.width;
    const bool fromInteger = fromShape.family != Family::Real;
    const bool toInteger = toShape.family != Family::Real;
    if (sameWidth && fromInteger && toInteger && fromShape.family != toShape.family) {
        reports.warn(&ProgramOptions::diagSignChangingCast, "Implicit sign-changing cast", __LINE__);
    } else if (sameWidth && fromInteger && !toInteger) {
        reports.warn(&ProgramOptions::diagFpChangingCast, "Implicit fp-changing cast", __LINE__);
    } else {
        reports.warn(&ProgramOptions::diagNarrowingNumericCast, "Implicit narrowing cast", __LINE__);
    }
    return CastKind::Narrowing;
}

template <class G>
void ExpressionCommon<G>::setAccess(uint32_t mode) {
    access = mode;
    // An incomplete expression has nothing to check its access against while typing.
    if (!ownType && ProgramOptions::permissive()) return;
    applyAccess();
}

template <class G>
void ExpressionCommon<G>::dumpType(std::ostream& out) const {
    out << '`';
    if (!ownType) {
        out << "<undef>";
    } else {
        out << ownType->getName();
        if (targetType && targetType != ownType) {
            out << " -> " << castKindText(castKind);
            if (conversionMethod) out << conversionMethod->signature();
            if (constructorMethod) out << constructorMethod->signature();
            out << " -> " << targetType->getName();
        }
    }
    out << '`';
}

template <class G>
void ExpressionCommon<G>::dumpAccess(std::ostream& out) const {
    static constexpr const char* kModes[] = {"", "read-only ", "write-only ", "read-modify-write "};
    if (access & AccessMode::Cascade) out << "cascade-";
    out << kModes[access & AccessMode::ReadWrite];
}

template class ExpressionCommon<NoCodeGenerator>;
template class Expression<NoCodeGenerator>;
template class LValue<NoCodeGenerator>;

}  // namespace compiler::code_model
