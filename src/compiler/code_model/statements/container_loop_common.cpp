// The container loop's header checks and its lowering.
#include "compiler/code_model/statements/container_loop_common.h"
#include "core/log_source.h"

#include <algorithm>
#include <atomic>
#include <ostream>
#include <vector>

#include "compiler/code_model/expressions/binary_common.h"
#include "compiler/code_model/expressions/call_common.h"
#include "compiler/code_model/expressions/dotless_common.h"
#include "compiler/code_model/expressions/dump_position.h"
#include "compiler/code_model/expressions/index_common.h"
#include "compiler/code_model/statements/assign_common.h"
#include "compiler/code_model/statements/incdec_common.h"
#include "compiler/code_model/statements/local_common.h"
#include "compiler/code_model/statements/statement_support.h"
#include "compiler/compiler_errors.h"
#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/object_model.h"
#include "compiler/object_model/type.h"
#include "compiler/token.h"
#include "kestro_program_options.h"

namespace compiler::code_model {
namespace {

// Checks the header of a container loop, then rebuilds the loop from simpler nodes. doParse parses
// the container, then the key and value declarations, and compares their types with what the
// container's kind allows; a key or value of the wrong type throws before the body is parsed. The
// body comes next, and only then does lower put the hidden variables into the loop's scope and
// build nodes through hiddenName and generatedCall. Hidden names draw their numbers from one
// process-wide counter, and a hidden variable must be in scope before a name node for it is
// resolved.
KESTRO_LOG_SOURCE(kSource);

// Numbers the hidden variables of container loops. The names only need to be unique in the
// scopes where they are looked up; the numbers mean nothing else.
std::atomic<uint64_t> g_hiddenNameCounter{0};

// The line is a parameter because __LINE__ expands where it is written: each caller passes its
// own, so a diagnostic points at the check that raised it.
core::SourceInfo checker(uint64_t line, const char* function) { return core::SourceInfo(kSource, line, function); }

// The declaration of the type's class; empty when there is no class or no declaration.
core::SourceInfo classLocation(const object_model::TypePtr& type) {
    // A null type is accepted, so the error paths can ask for the location of a variable or
    // container that has no type.
    const object_model::ClassPtr owner = type ? type->getClass() : object_model::ClassPtr();
    return owner ? SourceLocation::fromNode(owner->syntaxNode) : core::SourceInfo();
}

// The first variable a declaration statement declared, or empty.
template <class G>
TypedValuePtr firstVariable(const std::shared_ptr<BaseCommon<G>>& declaration) {
    // dynamic_cast of a null pointer gives null, so a missing declaration and a statement of
    // another kind both end in the empty result.
    const auto* local = dynamic_cast<const LocalCommon<G>*>(declaration.get());
    return local && !local->variables.empty() ? local->variables.front() : TypedValuePtr();
}

// The parameter types of the class's one-parameter `[]` methods, each type once.
std::vector<object_model::TypePtr> indexTypes(const object_model::TypePtr& type) {
    // The type is dereferenced at once, so it must not be null. doParse calls this only under a
    // matching kind, which a null container type never has.
    std::vector<object_model::TypePtr> types;
    const object_model::ClassPtr owner = type->getClass();
    if (!owner) return types;
    // One name can stand for several overloads, so the whole range of equal keys is walked instead
    // of taking a single match.
    const auto [first, last] = owner->methodsByName.equal_range("[]");
    for (auto method = first; method != last; ++method) {
        if (!method->second || method->second->arguments.size() != 1) continue;
        const object_model::TypePtr parameter = method->second->arguments.front().type.lock();
        // Types are held weakly by the parameters, and one that has expired is left out. The order
        // of first appearance is kept, and it is also the order in which a key error lists the
        // accepted types.
        if (parameter && std::find(types.begin(), types.end(), parameter) == types.end()) types.push_back(parameter);
    }
    return types;
}

// The first element type; a list or map type without one cannot be iterated, which abandons the
// body (never a library exception escaping the check).
object_model::TypePtr firstElement(const object_model::TypePtr& type, const TokenPtr& at) {
    if (!type->getElementTypes().empty()) return type->getElementTypes().front();
    reportError(5, checker(__LINE__, "doParse"), SourceLocation::fromNode(at),
                core::String("Type element is out of bounds"));
    throw CompilerError();
}

// Where the key or value error leads: the variable's type, the container and its type.
RelatedList headerRelated(const TypedValuePtr& variable, const TokenPtr& containerToken,
                          const object_model::TypePtr& containerType) {
    // The variable may be empty when the declaration gave none; the type then stays null and the
    // entry carries an empty location.
    const object_model::TypePtr type = variable ? variable->type : object_model::TypePtr();
    RelatedList related;
    related.emplace_back(classLocation(type), core::String("...  of type `%1`").arg(typeText(type)).toString());
    related.emplace_back(SourceLocation::fromNode(containerToken), core::String("...  to iterate over a container"));
    related.emplace_back(classLocation(containerType),
                         core::String("...  of type `%1`,").arg(typeText(containerType)).toString());
    return related;
}

}  // namespace

template <class G>
ContainerLoopCommon<G>::~ContainerLoopCommon() = default;

template <class G>
void ContainerLoopCommon<G>::doParse(const ResolutionContext& context) {
    const TokenPtr& token = this->node;
    // The loop token holds the header at child 0, the body at child 1 and, optionally, a holder at
    // child 2 whose first child is the post-condition. The header in turn holds container, key and
    // value in that order.
    const TokenPtr inToken = childAt(token, 0);
    this->bodyToken = childAt(token, 1);
    if (const TokenPtr holder = childAt(token, 2); holder && !holder->children.empty()) {
        this->postConditionToken = holder->children.front();
    }
    const TokenPtr containerToken = childAt(inToken, 0);
    const TokenPtr keyToken = childAt(inToken, 1);
    const TokenPtr valueToken = childAt(inToken, 2);

    // The declarations go into this loop's scope: the container cannot see them, the body can.
    container = BaseCommon<G>::expression(context, containerToken, this);
    keyDeclaration = BaseCommon<G>::statement(context, keyToken, this);
    valueDeclaration = BaseCommon<G>::statement(context, valueToken, this);
    keyVariable = firstVariable<G>(keyDeclaration);
    valueVariable = firstVariable<G>(valueDeclaration);
    // Advanced once per loop, after the header is parsed and before the body. With the counter at
    // 0, an outer loop takes 1 and names its variables ___index_1 and ___end_1; a loop nested in
    // its body then takes 2.
    ++g_hiddenNameCounter;

    const bool permissive = ProgramOptions::permissive();
    const object_model::TypePtr containerType = container->type();
    // In permissive mode a container without a type of its own is reported, but nothing is thrown:
    // the key and value checks are skipped and the body is still parsed.
    if (permissive && !container->ownType) {
        reportError(5, checker(__LINE__, "doParse"), SourceLocation::fromNode(containerToken),
                    core::String("Incomplete container"));
    } else {
        using namespace object_model::TypeKind;
        // A null container type is treated as Void, which lands in the default case. The cases
        // above it can therefore dereference the type freely.
        const uint32_t kind = containerType ? containerType->kind : uint32_t(Void);
        std::vector<object_model::TypePtr> accepted;
        object_model::TypePtr expected;
        switch (kind) {
        // For the three indexed kinds the key may have any type that the container's own []
        // methods take. The kinds differ in the value: UInt32 for a string, UInt8 for data, the
        // declared element type for a list.
        case String:
            accepted = indexTypes(containerType);
            expected = builtinType(UInt32);
            break;
        case List:
            accepted = indexTypes(containerType);
            expected = firstElement(containerType, containerToken);
            break;
        case Map:
            // A map is walked by its iterator and not by index, so its [] methods are not
            // consulted: the key variable has to be exactly Var.
            accepted = {builtinType(Var)};
            expected = firstElement(containerType, containerToken);
            break;
        case Data:
            accepted = indexTypes(containerType);
            expected = builtinType(UInt8);
            break;
        default:
            reportWithRelated(5, checker(__LINE__, "doParse"), SourceLocation::fromNode(containerToken),
                              core::String("Cannot iterate over an expression"), classLocation(containerType),
                              core::string::Formatter("...  of type `%1`").arg(typeText(containerType)));
            // Without the throw, accepted and expected both stay empty. A typed key then matches
            // nothing and is rejected by the check that follows, while an untyped one is only
            // reported as incomplete.
            if (!permissive) throw CompilerLineError();
            break;
        }
        const bool indexed = kind == String || kind == List || kind == Data;

        if (permissive && (!keyVariable || !keyVariable->type)) {
            reportError(5, checker(__LINE__, "doParse"), SourceLocation::fromNode(keyToken),
                        core::String("Incomplete key"));
        } else {
            const object_model::TypePtr keyType = keyVariable ? keyVariable->type : object_model::TypePtr();
            // The match is pointer equality between types, so a key type that would merely convert
            // to an index type is refused.
            if (!keyType || std::find(accepted.begin(), accepted.end(), keyType) == accepted.end()) {
                RelatedList related = headerRelated(keyVariable, containerToken, containerType);
                for (size_t i = 0; i < accepted.size(); ++i) {
                    // Chooses the ending by position so that the entries read as one sentence.
                    // With three types, i = 0 ends in a comma, i = 1 in " or" and i = 2 in " is
                    // expected"; a single type gets " is expected" straight away.
                    const char* tail = i + 1 == accepted.size() ? " is expected" : i + 2 == accepted.size() ? " or" : ",";
                    related.emplace_back(classLocation(accepted[i]), core::String("...  type `%1`%2")
                                                                         .arg(typeText(accepted[i]))
                                                                         .arg(tail)
                                                                         .toString());
                }
                ObjectModel::reportDiagnostic(
                    5, checker(__LINE__, "doParse"), SourceLocation::fromNode(keyToken),
                    core::String("Cannot use key '%1'").arg(keyVariable ? keyVariable->name : std::string()).toString(),
                    std::move(related));
                throw CompilerLineError();
            }
            // Both variables take the key's type, so index and end compare without a conversion.
            // They are only created here and enter the scope in lower, after the body is parsed.
            // For a map, or after an incomplete key, they stay empty, and lower tests for that.
            if (indexed) {
                const std::string number = std::to_string(g_hiddenNameCounter.load());
                indexVariable = std::make_shared<TypedValue>();
                indexVariable->name = "___index_" + number;
                indexVariable->token = keyToken;
                indexVariable->type = keyType;
                endVariable = std::make_shared<TypedValue>();
                endVariable->name = "___end_" + number;
                endVariable->token = containerToken;
                endVariable->type = keyType;
            }
        }

        if (permissive && (!valueVariable || !valueVariable->type)) {
            // An incomplete value does not prevent the lowering later on, because lower never
            // reads the value variable.
            reportError(5, checker(__LINE__, "doParse"), SourceLocation::fromNode(valueToken),
                        core::String("Incomplete value"));
        } else if (expected && (!valueVariable || valueVariable->type != expected)) {
            // No conversion: the value variable has the element type itself.
            RelatedList related = headerRelated(valueVariable, containerToken, containerType);
            related.emplace_back(classLocation(expected),
                                 core::String("...  type `%1` is expected").arg(typeText(expected)).toString());
            report(5, core::String(), checker(__LINE__, "doParse"), SourceLocation::fromNode(valueToken),
                   core::String("Cannot use value '%1'")
                       .arg(valueVariable ? valueVariable->name : std::string())
                       .toString(),
                   std::move(related));
            throw CompilerLineError();
        }
    }

    // Runs after the header is checked because the body uses the key and value variables, and
    // before lower so that the hidden variables are not yet in scope while the body's names are
    // resolved.
    LoopCommon<G>::doParse(context);

    // Outside permissive mode, getting this far means that each header check passed. In permissive
    // mode errors may only have been reported, so the container's own type and the key's type are
    // tested again.
    const bool lowered = !permissive || (container->ownType && keyVariable && keyVariable->type);
    if (lowered && containerType) lower(context, containerType, containerToken, keyToken, valueToken);
}

// Makes a new node on every call instead of sharing one per variable, because access is set on the
// node: the same index is read in the condition and written in the step. The lookup goes by name,
// so node, parent and name are filled in first and the variable must already have been added to
// the scope.
template <class G>
typename ContainerLoopCommon<G>::ExpressionPtr ContainerLoopCommon<G>::hiddenName(const ResolutionContext& context,
                                                                                 const TypedValuePtr& variable,
                                                                                 const TokenPtr& token) {
    auto created = std::make_shared<Dotless<G>>();
    created->node = token;
    created->parent = this;
    created->name = variable->name;
    created->resolveName(context);
    return created;
}

template <class G>
typename ContainerLoopCommon<G>::ExpressionPtr ContainerLoopCommon<G>::generatedCall(
    const object_model::TypePtr& containerType, const ExpressionPtr& object, const std::string& signature,
    std::vector<ExpressionPtr> arguments, const TokenPtr& token) {
    // The signature has to match in full, parameter types included, as in advance_index(int32).
    // The lookup is limited to the container's own class by OwnOnly.
    const object_model::ClassPtr owner = containerType->getClass();
    const object_model::MethodPtr method =
        owner ? owner->findMethod(signature, object_model::ChainMode::OwnOnly) : object_model::MethodPtr();
    // The library declares every method the lowering uses; without one no call is built.
    if (!method) return {};
    return std::make_shared<Call<G>>(object, method, std::move(arguments), token, this);
}

namespace {

// Gives the index node's element type detection to the loop that builds one by hand.
template <class G>
class GeneratedIndex : public Index<G> {
public:
    using IndexCommon<G>::detectType;
};

}  // namespace

template <class G>
void ContainerLoopCommon<G>::lower(const ResolutionContext& context, const object_model::TypePtr& containerType,
                                   const TokenPtr& containerToken, const TokenPtr& keyToken,
                                   const TokenPtr& valueToken) {
    // The counter may have moved on while nested container loops in the body were parsed.
    containerVariable = std::make_shared<TypedValue>();
    // Read again here, so the number can differ from that of the index and end. If the outer loop
    // took 1 and one nested loop took 2, the outer loop ends up with ___container_2 beside
    // ___index_1 and ___end_1.
    containerVariable->name = "___container_" + std::to_string(g_hiddenNameCounter.load());
    containerVariable->token = containerToken;
    containerVariable->type = containerType;
    // All the hidden variables are registered before the first hiddenName call, which would
    // otherwise look for a name that the scope does not hold.
    this->addVariable(containerVariable);
    if (indexVariable) this->addVariable(indexVariable);
    if (endVariable) this->addVariable(endVariable);
    const ExpressionPtr reference = hiddenName(context, containerVariable, containerToken);

    using namespace object_model::TypeKind;
    const uint32_t kind = containerType->kind;
    // A map keeps the position in its own iterator, so no index or end is needed. The five calls
    // share one reference node to the container and stand for start, test, key, value and advance.
    // The key and value calls sit on the key and value tokens, the others on the container's.
    if (kind == Map) {
        resetCall = generatedCall(containerType, reference, "reset_iterator()", {}, containerToken);
        condition = generatedCall(containerType, reference, "is_iterator_valid()", {}, containerToken);
        keySource = generatedCall(containerType, reference, "key_at_iterator()", {}, keyToken);
        valueSource = generatedCall(containerType, reference, "value_at_iterator()", {}, valueToken);
        step = generatedCall(containerType, reference, "next_iterator()", {}, containerToken);
        return;
    }
    if ((kind != String && kind != List && kind != Data) || !indexVariable || !endVariable) return;

    lengthCall = generatedCall(containerType, reference, "length()", {}, containerToken);
    // The length is converted to the key's type, since that is the type of the end variable;
    // passing false marks the conversion as not implicit.
    if (lengthCall) lengthCall->setTargetType(endVariable->type, false);

    // Assembled by hand, without a parse of its own, so the operator, both operands and the Bool
    // result type all have to be set here. The test holds while index and end differ: 2 against 3
    // goes on, 3 against 3 stops.
    auto test = std::make_shared<Binary<G>>();
    test->node = containerToken;
    test->parent = this;
    test->operatorId = OperatorId::NotEqual;
    test->left = hiddenName(context, indexVariable, containerToken);
    test->right = hiddenName(context, endVariable, containerToken);
    test->ownType = builtinType(Bool);
    condition = test;

    // For the indexed kinds the key is simply the current index.
    keySource = hiddenName(context, indexVariable, keyToken);

    auto element = std::make_shared<GeneratedIndex<G>>();
    element->node = valueToken;
    element->parent = this;
    element->base = reference;
    element->index = hiddenName(context, indexVariable, keyToken);
    // The node has not been parsed, so its element type is worked out by this direct call, which
    // needs base and index to be in place already.
    element->detectType();
    element->setAccess(AccessMode::Read);
    valueSource = element;

    // A string asks its own method for the next index instead of adding one, so the step becomes
    // index = container.advance_index(index). The index appears in two separate nodes, one read as
    // the argument and one written as the target.
    if (kind == String) {
        const ExpressionPtr advanced =
            generatedCall(containerType, reference, "advance_index(int32)",
                          {hiddenName(context, indexVariable, containerToken)}, containerToken);
        // Without the method the step stays empty, while the condition, key and value built above
        // are kept.
        if (!advanced) return;
        const ExpressionPtr target = hiddenName(context, indexVariable, containerToken);
        target->setAccess(AccessMode::Write);
        step = std::make_shared<Assign<G>>(target, advanced, containerToken, this);
        return;
    }
    auto increment = std::make_shared<IncDecrement<G>>();
    increment->node = containerToken;
    increment->parent = this;
    increment->increment = true;
    increment->target = hiddenName(context, indexVariable, containerToken);
    // An increment reads the old index and stores the new one, hence both accesses, unlike the
    // plain write in the string's assignment.
    increment->target->setAccess(AccessMode::ReadWrite);
    step = increment;
}

template <class G>
bool ContainerLoopCommon<G>::checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) {
    bool result = container ? container->checkForwardReferences(stack, defined) : true;
    // A loop stopped by its header has no body: nothing in it to walk.
    if (this->body) result = this->body->checkForwardReferences(stack, defined) && result;
    return result;
}

template <class G>
void ContainerLoopCommon<G>::dump(std::ostream& out, const std::string& indent) const {
    const Token* token = this->node.get();
    // The position is written twice because each of the two heading lines needs its own prefix.
    // The container is dumped two tabs deeper than the loop's indent, the body only one.
    writeDumpPosition(out, token);
    out << indent << "\tContainer loop\n";
    writeDumpPosition(out, token);
    out << indent << "\t\tcontainer:\n";
    if (container) container->dump(out, indent + "\t\t");
    if (this->body) this->body->dump(out, indent + '\t');
}

// The member bodies above are not in the header, which declares these instantiations extern. Other
// units link against the ones made here, so a further generator type needs its own pair of lines.
template class ContainerLoopCommon<NoCodeGenerator>;
template class ContainerLoop<NoCodeGenerator>;

}  // namespace compiler::code_model
