// Checking of tween statements: the target's resolution and persistence, the operand types, the
// counts of the lists, and the tween types and start offsets that values which only jump reject.
#include "compiler/code_model/statements/tween_common.h"
#include "core/log_source.h"

#include <ostream>

#include "compiler/code_model/expressions/dot_common.h"
#include "compiler/code_model/expressions/dotless_common.h"
#include "compiler/code_model/expressions/dump_position.h"
#include "compiler/code_model/expressions/explicit_cast_common.h"
#include "compiler/code_model/expressions/literal_common.h"
#include "compiler/code_model/statements/statement_support.h"
#include "compiler/compiler_errors.h"
#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/object_model.h"
#include "compiler/object_model/property.h"
#include "compiler/token.h"
#include "compiler/type_library/type_library.h"
#include "kestro_program_options.h"

namespace compiler::code_model {
namespace {

namespace Kind = object_model::TypeKind;

// Checks a tween statement and breaks its target into the parts that identify the stored value.
// doParse resolves the target to either a variable or an object with up to three nested
// properties, then requires that this value is persistent. The type of the innermost part becomes
// valueType and decides nonGradual, on which the checks of tween types and start offset depend.
// The target values are parsed before the timeouts and tween types, because both of those lists
// are measured against the number of targets. Most errors are reported first and then end the
// parse with CompilerLineError.
KESTRO_LOG_SOURCE(kSource);
// These names go into the source position of each report. The doParse name also serves addTimeouts
// and addTweenTypes.
constexpr const char* kParseChecker =
    "compiler::code_model::TweenCommon<struct compiler::code_model::NoCodeGenerator>::doParse";
constexpr const char* kResolveChecker =
    "compiler::code_model::TweenCommon<struct compiler::code_model::NoCodeGenerator>::resolveTarget";
constexpr const char* kPersistenceChecker =
    "compiler::code_model::TweenCommon<struct compiler::code_model::NoCodeGenerator>::checkPersistence";
constexpr const char* kTweenTypeChecker =
    "compiler::code_model::TweenCommon<struct compiler::code_model::NoCodeGenerator>::tweenType";

// The kinds whose values jump to the target instead of changing gradually.
constexpr uint32_t kNonGradualKinds[] = {Kind::Bool, Kind::Object, Kind::String,   Kind::List,  Kind::Map, Kind::Data,
                                         Kind::DateTime, Kind::Mat4, Kind::Uuid, Kind::Vertex, Kind::XmlNode, Kind::Var};

// The value kinds whose members are held inside their owner.
bool isMemberHolderKind(uint32_t kind) {
    // For these kinds resolveTarget must look further left than the last dot, since the member
    // lives as long as the value that holds it.
    return kind == Kind::Color || kind == Kind::Vec2 || kind == Kind::Vec3 || kind == Kind::Vec4 ||
           kind == Kind::Transform;
}

bool isList(const TokenPtr& token) {
    return token && token->isLeftBracket();
}

// Lets callers treat a bare expression and a bracketed list alike: 100 gives one element, [100,
// 200] gives two, and [] gives none. A null token that is not a list comes back as one null
// element, so callers test the token first.
std::vector<TokenPtr> elementsOf(const TokenPtr& token) {
    if (isList(token)) return std::vector<TokenPtr>(token->children.begin(), token->children.end());
    return {token};
}

// A list whose last element is a name still being typed: permissive compilation goes on after
// a count mismatch.
bool endsIncomplete(const TokenPtr& list) {
    // Outside permissive mode this is false, so a wrong count then ends the parse.
    if (!ProgramOptions::permissive() || !list || list->children.empty()) return false;
    const TokenPtr& last = list->children.back();
    return last && last->kind == TokenKind::Identifier && last->value.type() == core::Var::StringType &&
           last->valueText().empty();
}

std::string propertyType(const object_model::PropertyPtr& property) {
    return property ? typeText(property->getType()) : std::string("<undef>");
}

// The value of the constant `none` of the type `tween` as uint32, when the library has it.
bool noneValue(uint32_t& value) {
    // Each step of the lookup may come up empty, and the result is then false with the output left
    // untouched. denotesNone takes that as "not none".
    const auto* library = type_library::TypeLibraryImpl::instance();
    const object_model::TypePtr tween = library ? library->findType("tween") : object_model::TypePtr();
    const object_model::ClassPtr tweenClass = tween ? tween->getClass() : object_model::ClassPtr();
    const object_model::ConstantPtr none = tweenClass ? tweenClass->findConstant("none") : object_model::ConstantPtr();
    if (!none || !none->value.canConvertTo(core::Var::UInt32)) return false;
    // The convertibility test concerns the type of the value; the conversion itself can still
    // throw, and that too counts as having no usable constant.
    try {
        value = none->value.toUInt32();
    } catch (...) {
        return false;
    }
    return true;
}

// Compares by number, not by name: a name is first replaced by its constant value, so the constant
// itself, another constant with the same number and the plain literal all match. An expression
// that is neither a literal nor a name with a literal constant gives false.
template <class G>
bool denotesNone(const std::shared_ptr<Expression<G>>& expression) {
    const BaseCommon<G>* candidate = expression.get();
    if (const auto* name = dynamic_cast<const DotlessCommon<G>*>(candidate)) candidate = name->constantValue.get();
    const auto* literal = dynamic_cast<const LiteralCommon<G>*>(candidate);
    uint32_t none = 0;
    if (!literal || !literal->value.canConvertTo(core::Var::UInt32) || !noneValue(none)) return false;
    try {
        return literal->value.toUInt32() == none;
    } catch (...) {
        return false;
    }
}

}  // namespace

template <class G>
TweenCommon<G>::~TweenCommon() = default;

template <class G>
Tween<G>::~Tween() = default;

template <class G>
bool TweenCommon<G>::isNonGradual(const object_model::TypePtr& type) {
    // Without a type nothing can be interpolated: only the jump to the end value is safe.
    if (!type) return true;
    // A kind that is not in the list counts as gradual, so a new kind whose values can only jump
    // has to be added there.
    for (const uint32_t kind : kNonGradualKinds) {
        if (type->kind == kind) return true;
    }
    return false;
}

template <class G>
bool TweenCommon<G>::checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) {
    bool result = object ? object->checkForwardReferences(stack, defined) : true;
    for (const std::vector<ExpressionPtr>* list : {&targets, &timeouts, &tweenTypes}) {
        // As the call comes before "&& result", each expression is checked even when an earlier
        // one has failed.
        for (const ExpressionPtr& expression : *list) {
            if (expression) result = expression->checkForwardReferences(stack, defined) && result;
        }
    }
    return result;
}

template <class G>
void TweenCommon<G>::dump(std::ostream& out, const std::string& indent) const {
    const Token* token = this->node.get();
    writeDumpPosition(out, token);
    out << indent << "\tTween\n";
    if (variable) {
        writeDumpPosition(out, token);
        out << indent << "\t`" << typeText(variable->type) << "` " << variable->name << '\n';
    }
    if (object) object->dump(out, indent + '\t');
    // Printed from the innermost member outwards: for a target a.b.c.d on an object a, the lines
    // name d, then c, then b.
    for (const object_model::PropertyPtr* member : {&property, &parentProperty, &grandparentProperty}) {
        if (!*member) continue;
        writeDumpPosition(out, token);
        out << indent << "\t\t\t.`" << propertyType(*member) << "` " << (*member)->name << '\n';
    }
    const std::pair<const char*, const std::vector<ExpressionPtr>*> lists[] = {
        {"\t\ttargets:\n", &targets}, {"\t\ttimeouts:\n", &timeouts}, {"\t\ttween types:\n", &tweenTypes}};
    for (const auto& [title, list] : lists) {
        if (list->empty()) continue;
        writeDumpPosition(out, token);
        out << indent << title;
        for (const ExpressionPtr& expression : *list) {
            if (expression) expression->dump(out, indent + "\t\t");
        }
    }
}

// Walks the target from its last dot leftwards until it reaches an object or a plain name. For an
// object o and a variable v, the accepted shapes are v, o.p, v.p, o.q.p, v.q.p and o.r.q.p; p goes
// to property, q to parentProperty and r to grandparentProperty. Each success sets either variable
// or object, not both. A shape that fits none of these leaves both empty, which checkPersistence
// turns into an error.
template <class G>
void TweenCommon<G>::resolveTarget(const TokenPtr& targetToken, bool& objectProperty, bool& reported) {
    const core::SourceInfo at = SourceLocation::fromNode(targetToken);
    const auto* outer = dynamic_cast<const DotCommon<G>*>(targetExpression.get());
    if (!outer) {
        // A plain name that is not a variable leaves variable empty, so checkPersistence rejects
        // it.
        if (const auto* name = dynamic_cast<const DotlessCommon<G>*>(targetExpression.get())) variable = name->variable;
        return;
    }
    // Without a known type or property nothing more can be told about the target; the return
    // leaves it unresolved, and checkPersistence gives the general message.
    if (!outer->objectType_ || !outer->property_) return;
    const uint32_t outerKind = outer->objectType_->kind;
    // The nearest object to the left ends the walk, because its property is persistent however the
    // object itself was reached. The object expression may therefore be of any form.
    if (outerKind == Kind::Object) {
        object = outer->object_;
        property = outer->property_;
        objectProperty = true;
        return;
    }
    // Other kinds do not hold their members in a way a tween can write to. Setting reported keeps
    // checkPersistence from adding a second, more general message for the same target.
    if (!isMemberHolderKind(outerKind)) {
        reportError(5, core::SourceInfo(kSource, __LINE__, kResolveChecker), at,
                    core::String("Cannot tween `%1` property '%2' of `%3`")
                        .arg(propertyType(outer->property_))
                        .arg(outer->property_->name)
                        .arg(outer->objectType_->getName())
                        .str());
        reported = true;
        return;
    }
    // The shape v.p: whether v is global is left to checkPersistence.
    if (const auto* holder = dynamic_cast<const DotlessCommon<G>*>(outer->object_.get())) {
        variable = holder->variable;
        property = outer->property_;
        return;
    }
    const auto* middle = dynamic_cast<const DotCommon<G>*>(outer->object_.get());
    if (!middle || !middle->objectType_ || !middle->property_) return;
    const uint32_t middleKind = middle->objectType_->kind;
    // The shape o.q.p, where q is one of the member holder kinds and is itself a property of an
    // object.
    if (middleKind == Kind::Object) {
        object = middle->object_;
        parentProperty = middle->property_;
        property = outer->property_;
        objectProperty = true;
        return;
    }
    // One more level is accepted only for a Vec3 inside a Transform, so that p is a component of
    // one of the transform's vectors. Any other pair of kinds is reported here with both
    // properties named.
    if (middleKind != Kind::Transform || outerKind != Kind::Vec3) {
        reportError(5, core::SourceInfo(kSource, __LINE__, kResolveChecker), at,
                    core::String("Cannot tween `%1` property '%2' of `%3` property '%4' of `%5`")
                        .arg(propertyType(outer->property_))
                        .arg(outer->property_->name)
                        .arg(propertyType(middle->property_))
                        .arg(middle->property_->name)
                        .arg(middle->objectType_->getName())
                        .str());
        reported = true;
        return;
    }
    if (const auto* holder = dynamic_cast<const DotlessCommon<G>*>(middle->object_.get())) {
        variable = holder->variable;
        parentProperty = middle->property_;
        property = outer->property_;
        return;
    }
    const auto* inner = dynamic_cast<const DotCommon<G>*>(middle->object_.get());
    // The longest shape must end at an object. Anything deeper stops here without a message of its
    // own, and checkPersistence reports it.
    if (!inner || !inner->objectType_ || !inner->property_ || inner->objectType_->kind != Kind::Object) return;
    object = inner->object_;
    grandparentProperty = inner->property_;
    parentProperty = middle->property_;
    property = outer->property_;
    objectProperty = true;
}

// Returns normally only for an object property or a global variable, and throws in every other
// case. Code that runs after it in doParse can therefore rely on a resolved target.
template <class G>
void TweenCommon<G>::checkPersistence(const TokenPtr& targetToken, bool objectProperty, bool reported) const {
    const core::SourceInfo at = SourceLocation::fromNode(targetToken);
    if (!variable) {
        if (objectProperty) return;
        // An earlier report suppresses only the message; the exception is thrown either way.
        if (!reported) {
            reportError(5, core::SourceInfo(kSource, __LINE__, kPersistenceChecker), at,
                        core::String("Can only tween persistent values: object properties, global variables, or "
                                     "properties of global variables of certain types"));
        }
        throw CompilerLineError();
    }
    if (variable->global) return;
    reportError(5, core::SourceInfo(kSource, __LINE__, kPersistenceChecker), at,
                core::String("Cannot tween %{1}a local variable `%2` '%3'")
                    .arg(property ? "a property of " : "")
                    .arg(typeText(variable->type))
                    .arg(variable->name)
                    .str());
    throw CompilerLineError();
}

template <class G>
void TweenCommon<G>::addTargetValues(const ResolutionContext& context, const TokenPtr& token) {
    // The size of targets set here is what the timeout and tween type lists are compared with, so
    // this has to run before addTimeouts and addTweenTypes.
    const std::vector<TokenPtr> elements = elementsOf(token);
    targets.reserve(elements.size());
    for (const TokenPtr& element : elements) targets.push_back(BaseCommon<G>::expression(context, element, this));
    // A missing value type leaves the values unconverted; the missing type was reported where it
    // was declared.
    if (!valueType) return;
    for (ExpressionPtr& value : targets) {
        const object_model::TypePtr assigned = BaseCommon<G>::lookForAssignmentOperator(value->node, valueType, value);
        // When the assignment goes through a type other than valueType, the value is first typed
        // as that one and given an explicit cast, and only then gets valueType. When the two are
        // the same, the second step alone is enough.
        if (assigned != valueType) {
            value->setTargetType(assigned, false);
            makeExplicitCast(value);
        }
        value->setTargetType(valueType, false);
    }
}

template <class G>
void TweenCommon<G>::addTimeouts(const ResolutionContext& context, const TokenPtr& token, const TokenPtr& valuesToken) {
    // A list must match the targets exactly, while a bare timeout is not counted: for three target
    // values, 100 is accepted and [100, 200] is an error. With a bare timeout the vector holds one
    // entry, so its size need not equal that of targets.
    if (isList(token) && token->children.size() != targets.size()) {
        reportWithRelated(5, core::SourceInfo(kSource, __LINE__, kParseChecker), SourceLocation::fromNode(valuesToken),
                          core::String("Mismatching number of target values (%1)").arg(uint64_t(targets.size())).str(),
                          SourceLocation::fromNode(token),
                          core::string::Formatter("...  and timeouts (%1)").arg(uint64_t(token->children.size())));
        // When the parse goes on after a mismatch, the list is stored at its own length; the
        // reserve below sets capacity, not size.
        if (!endsIncomplete(token)) throw CompilerLineError();
    }
    const std::vector<TokenPtr> elements = elementsOf(token);
    timeouts.reserve(targets.size());
    for (const TokenPtr& element : elements) timeouts.push_back(BaseCommon<G>::expression(context, element, this));
    for (const ExpressionPtr& timeout : timeouts) timeout->setTargetType(builtinType(Kind::UInt64), false);
}

template <class G>
void TweenCommon<G>::addTweenTypes(const ResolutionContext& context, const TokenPtr& token,
                                   const TokenPtr& valuesToken) {
    // Only an excess is an error here, unlike with timeouts: for three target values, two tween
    // types pass and four do not.
    if (isList(token) && token->children.size() > targets.size()) {
        reportWithRelated(5, core::SourceInfo(kSource, __LINE__, kParseChecker), SourceLocation::fromNode(token),
                          core::String("Excessive number of tween specifications (%1)")
                              .arg(uint64_t(token->children.size())).str(),
                          SourceLocation::fromNode(valuesToken),
                          core::string::Formatter("...  is bigger than number of target values (%1)")
                              .arg(uint64_t(targets.size())));
        if (!endsIncomplete(token)) throw CompilerLineError();
    }
    tweenTypes.reserve(targets.size());
    for (const TokenPtr& element : elementsOf(token)) tweenTypes.push_back(tweenType(context, element));
    // The conversion waits until tweenType has seen the expressions, so denotesNone looks at the
    // literal or name before UInt32 is set as its target type.
    for (const ExpressionPtr& type : tweenTypes) type->setTargetType(builtinType(Kind::UInt32), false);
}

template <class G>
typename TweenCommon<G>::ExpressionPtr TweenCommon<G>::tweenType(const ResolutionContext& context,
                                                                 const TokenPtr& token) {
    ExpressionPtr expression = BaseCommon<G>::expression(context, token, this);
    // Depends on nonGradual, which doParse must have set by now. For a gradual type any expression
    // is accepted here.
    if (!nonGradual) return expression;
    // Naming none for a value that jumps anyway changes nothing, so it is only reported as the
    // option asks and the expression is kept. Any other tween type is an error.
    if (denotesNone<G>(expression)) {
        reportIfEnabled(&ProgramOptions::diagRedundantExplicitTweenType,
                        core::SourceInfo(kSource, __LINE__, kTweenTypeChecker), SourceLocation::fromNode(token),
                        core::String("Redundant tween specification is not allowed for type `%1`").arg(typeText(valueType)).str());
        return expression;
    }
    reportError(5, core::SourceInfo(kSource, __LINE__, kTweenTypeChecker), SourceLocation::fromNode(token),
                core::String("Explicit tween specification is not allowed for type `%1`").arg(typeText(valueType)).str());
    throw CompilerLineError();
}

template <class G>
void TweenCommon<G>::doParse(const ResolutionContext& context) {
    const TokenPtr targetToken = childAt(this->node, 0);
    const TokenPtr valuesToken = childAt(this->node, 1);
    const TokenPtr timeoutsToken = childAt(this->node, 2);
    // The parser leaves out the place of absent tween types: a start offset written without them
    // is the fourth child, which the keyword roles tell apart.
    const bool fromOnly = this->node->findRole("from") && !this->node->findRole("tween");
    // With all parts written, child 3 holds the tween types and child 4 the start offset. With
    // "from" but no "tween", child 3 is the offset, and reading it as a tween type would apply the
    // wrong checks to it.
    const TokenPtr typesToken = fromOnly ? TokenPtr() : childAt(this->node, 3);
    const TokenPtr fromToken = childAt(this->node, fromOnly ? 3 : 4);
    targetExpression = BaseCommon<G>::lvalue(context, targetToken, this, AccessMode::Write);
    bool objectProperty = false;
    bool reported = false;
    resolveTarget(targetToken, objectProperty, reported);
    // Has to follow resolveTarget, whose results it judges, and come before the value type is read
    // from them.
    checkPersistence(targetToken, objectProperty, reported);
    if (object) object->setTargetType(builtinType(Kind::Object), true);
    // The innermost part decides: for a target v.p the values must fit the type of p, not that of
    // v. With neither a property nor a variable the type stays empty, and isNonGradual treats that
    // as a jump.
    valueType = property ? property->getType() : variable ? variable->type : object_model::TypePtr();
    // Objects of any class are handled through the general object type, so the target values are
    // converted to that instead of the declared class.
    if (valueType && valueType->kind == Kind::Object) valueType = builtinType(Kind::Object);
    // Must be set before addTweenTypes and the "from" check below, which both read it.
    nonGradual = isNonGradual(valueType);
    if (valuesToken) addTargetValues(context, valuesToken);
    if (timeoutsToken) addTimeouts(context, timeoutsToken, valuesToken);
    if (typesToken) addTweenTypes(context, typesToken, valuesToken);
    if (!fromToken) return;
    // The offset is parsed and typed before it is refused, so errors within the expression itself
    // come up first.
    from = BaseCommon<G>::expression(context, fromToken, this);
    from->setTargetType(builtinType(Kind::UInt64), false);
    // A value that jumps has no course that could be entered part way, so a start offset makes no
    // sense for it.
    if (!nonGradual) return;
    reportError(5, core::SourceInfo(kSource, __LINE__, kParseChecker), SourceLocation::fromNode(fromToken),
                core::String("\"From\" parameter is not allowed for type `%1` that cannot be gradually tweened, adjust "
                             "timeout instead")
                    .arg(typeText(valueType)).str());
    throw CompilerLineError();
}

// As the member bodies are templates defined in this source file, the instantiations here provide
// the code that other sources link against.
template class TweenCommon<NoCodeGenerator>;
template class Tween<NoCodeGenerator>;

}  // namespace compiler::code_model
