// Bodies: the scope protocol, the declaration of a method's arguments, the statement loop with
// its recovery from line errors, and the method-wide reachability and missing-return checks.
#include "compiler/code_model/statements/body_common.h"
#include "core/log_source.h"

#include <ostream>
#include <vector>

#include "compiler/code_model/expressions/dump_position.h"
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

// Turns the children of a body token into checked statements while acting as the scope those
// statements look names up in. For a method, makeMethodBody links the body to its parent and
// method and declares the arguments; doParse must come later, because statements resolve names as
// they are built. Lookups try this body's maps and then climb through the parent, and a new name
// is refused if that climb finds it. Once the statements exist, the body that holds the method
// judges all paths together, nested blocks included. A line error costs one statement, while a
// missing return raises CompilerError unless the mode is permissive.
KESTRO_LOG_SOURCE(kSource);

// The name of a variable's type in a message; a missing type reads "<undef>".
std::string typeText(const TypedValuePtr& variable) {
    // The qualified name selects the overload that takes a type; unqualified lookup would stop at
    // this function.
    return code_model::typeText(variable ? variable->type : object_model::TypePtr());
}

// One argument or variable line of a body dump.
void dumpVariable(std::ostream& out, const std::string& indent, const char* word, const TypedValuePtr& variable) {
    // The variable itself must not be null, but its type and name may be missing. The implicit
    // object has no name and so prints as `<undef>`.
    writeDumpPosition(out, variable->token.get());
    out << indent << "\t\t" << word << " `" << (variable->type ? variable->type->getName() : std::string("??"))
        << "` " << (variable->name.empty() ? std::string("<undef>") : variable->name) << '\n';
}

// The member declarations of the instance whose token `holder` is, when the body is its block, as
// the model lists them (in their order), or null: the block runs as the instance's set-up, and a
// member is no statement of it.
const std::vector<const Token*>* setUpMembersOf(const ResolutionContext& context, const Token* holder) {
    if (!holder || !holder->isKeyword(KeywordId::Instance) || !context || !context->model) return nullptr;
    const ObjectModel::InstanceFacts* facts = context->model->instanceFacts(*holder);
    // The result points into the facts held by the model, so it must not outlive them. An empty
    // list becomes null, which leaves the caller a single test.
    return facts && !facts->members.empty() ? &facts->members : nullptr;
}

}  // namespace

template <class G>
BodyCommon<G>::~BodyCommon() = default;

template <class G>
bool BodyCommon<G>::isFileBody() const {
    return this->node && this->node->kind == TokenKind::File;
}

// --- scope questions ---

template <class G>
bool BodyCommon<G>::isGlobalScope() const {
    return isFileBody() ? BaseCommon<G>::isGlobalScope() : globalScope;
}

template <class G>
void BodyCommon<G>::addVariable(const TypedValuePtr& variable) {
    // Declarations at the top level of an included file belong to the including body.
    if (isFileBody()) {
        // This comes before any check, so the including body does the shadowing test and sets the
        // global flag from its own scope.
        BaseCommon<G>::addVariable(variable);
        return;
    }
    if (ProgramOptions::permissive() && variable->name.empty()) {
        report(5, core::String(), core::SourceInfo(kSource, __LINE__, "addVariable"),
               SourceLocation::fromNode(variable->token), core::String("Incomplete variable"));
        // No line error here: the variable stays undeclared, but the statement that declares it
        // goes on.
        return;
    }
    // The lookup covers enclosing scopes too, so a block inside a method with an argument `n`
    // cannot declare its own `n`. Two sibling blocks can both declare `m`, since neither is on the
    // other's way up.
    if (const TypedValuePtr hidden = findVariable(variable->name)) {
        reportWithRelated(5, core::SourceInfo(kSource, __LINE__, "addVariable"), SourceLocation::fromNode(variable->token),
                          core::String("Variable `%1` '%2' shadows").arg(typeText(variable)).arg(variable->name).toString(),
                          SourceLocation::fromNode(hidden->token),
                          core::string::Formatter("...  `%1` '%2'").arg(typeText(hidden)).arg(hidden->name));
        throw CompilerLineError();
    }
    // The variable object is shared with the caller, which therefore sees the flag as well.
    variable->global = globalScope;
    localVariables.emplace(variable->name, variable);
}

template <class G>
TypedValuePtr BodyCommon<G>::findVariable(const std::string& name) const {
    if (const auto found = arguments.find(name); found != arguments.end()) return found->second;
    if (const auto found = localVariables.find(name); found != localVariables.end()) return found->second;
    return BaseCommon<G>::findVariable(name);
}

template <class G>
void BodyCommon<G>::forEachVariable(const VariableCallback& callback) const {
    // Both maps are walked in name order, not in order of declaration, and inner scopes come
    // before outer ones.
    for (const auto& [name, variable] : arguments) callback(variable);
    for (const auto& [name, variable] : localVariables) callback(variable);
    BaseCommon<G>::forEachVariable(callback);
}

template <class G>
typename BodyCommon<G>::MethodT* BodyCommon<G>::enclosingMethod() const {
    // A nested block has no method of its own and asks upwards; the first body that has one ends
    // the search.
    return method ? method : BaseCommon<G>::enclosingMethod();
}

template <class G>
object_model::ClassPtr BodyCommon<G>::ownerClass() const {
    return method ? method->getOwner() : BaseCommon<G>::ownerClass();
}

// --- arguments ---

template <class G>
void BodyCommon<G>::parseArguments() {
    if (!method) return;
    if (const object_model::ClassPtr owner = method->getOwner();
        owner && !method->has(object_model::MethodAttribute::Static)) {
        auto self = std::make_shared<TypedValue>();
        self->token = owner->syntaxNode;
        self->type = owner->getType();
        // The implicit object goes in first, so in a non-static method of a class argumentList is
        // shifted against method->arguments: two declared arguments give three entries, with the
        // first declared one at index 1.
        argumentList.push_back(self);
        arguments.emplace(std::string(), self);
    }
    const bool permissive = ProgramOptions::permissive();
    bool hiding = false;
    for (size_t i = 0; i < method->arguments.size(); ++i) {
        const object_model::Argument& declared = method->arguments[i];
        auto argument = std::make_shared<TypedValue>();
        argument->name = declared.name;
        // There may be fewer tokens than arguments; an argument without one is still declared,
        // with an empty token.
        argument->token = i < method->argumentTokens.size() ? method->argumentTokens[i] : TokenPtr();
        // The declared type is a weak reference, so this is null once the type is gone, and a
        // message then shows `<undef>`.
        argument->type = declared.type.lock();
        if (permissive && argument->name.empty()) {
            report(5, core::String(), core::SourceInfo(kSource, __LINE__, "parseArguments"),
                   SourceLocation::fromNode(argument->token), core::String("Incomplete argument"));
            continue;
        }
        // Arguments declared by earlier rounds are found too, so in a list `a, b, a` the third is
        // reported against the first.
        if (const TypedValuePtr hidden = findVariable(argument->name)) {
            hiding = true;
            reportWithRelated(5, core::SourceInfo(kSource, __LINE__, "parseArguments"),
                              SourceLocation::fromNode(argument->token),
                              core::String("Argument `%1` '%2'").arg(typeText(argument)).arg(argument->name).toString(),
                              SourceLocation::fromNode(hidden->token),
                              core::string::Formatter("...  shadows `%1` '%2'").arg(typeText(hidden)).arg(hidden->name));
        }
        argumentList.push_back(argument);
        // emplace does not overwrite: with a repeated name the map keeps the first argument, while
        // argumentList holds both.
        arguments.emplace(argument->name, argument);
    }
    // Thrown after the loop so that one pass reports every clash in the argument list.
    if (hiding) throw CompilerLineError();
}

// --- statements ---

template <class G>
void BodyCommon<G>::parseStatements(const ResolutionContext& context, const TokenPtr& token) {
    if (!token) return;
    // The node of an `instance` makes the body of its block.
    const std::vector<const Token*>* const members =
        setUpMembersOf(context, this->parent && this->parent->node ? this->parent->node.get() : nullptr);
    // One cursor is enough because the members are listed in the order of the children. For
    // children A, s, B with members A and B, A and B are skipped and s is built. A member out of
    // order would hold the cursor and let later members through as statements.
    size_t nextMember = 0;
    for (const TokenPtr& child : token->children) {
        // Among a file's statements, the token of a file follows the `#include` that brought it
        // in, whose node builds it.
        if (child && child->kind == TokenKind::File && token->kind == TokenKind::File) continue;
        if (members && nextMember < members->size() && (*members)[nextMember] == child.get()) {
            ++nextMember;
            continue;
        }
        try {
            // If the build throws, push_back is not reached, so no empty entry is left for the
            // later walks, which dereference each statement unchecked.
            statements.push_back(BaseCommon<G>::statement(context, child, this));
        } catch (const CompilerLineError&) {
            // The statement is left out; the ones after it are checked as usual.
        }
    }
}

template <class G>
void BodyCommon<G>::doParse(const ResolutionContext& context) {
    parseStatements(context, this->node);
    // A nested block stops here; its paths are judged when the method's body walks down through
    // checkReachability.
    if (!method) return;

    // checkReachability clears only `returns` and `breaks`, so the two members passed as "may"
    // flags have to start out false.
    returnsSomewhere = false;
    breaksSomewhere = false;
    bool returns = false;
    bool breaks = false;
    bool mayExit = false;
    checkReachability(returns, returnsSomewhere, breaks, breaksSomewhere, mayExit);

    const object_model::TypePtr returned = method->getReturnType();
    // An unresolved return type is let through like void. A method with a return type whose only
    // statement is an `if` without `else` is reported, since such an `if` can be passed by.
    if (!returns && returned && returned->kind != object_model::TypeKind::Void) {
        RelatedList related;
        explainMissingReturn(related);
        report(5, core::String(), core::SourceInfo(kSource, __LINE__, "doParse"), this->location(),
               core::String("Method does not return on all paths"), std::move(related));
        // In permissive mode the method is kept after the report and the highlighting below still
        // happens.
        if (!ProgramOptions::permissive()) throw CompilerError();
    }

    const TokenPtr& declaration = method->syntaxNode;
    if (method->has(object_model::MethodAttribute::Virtual | object_model::MethodAttribute::Abstract |
                    object_model::MethodAttribute::Override) &&
        declaration && !declaration->synthetic && !declaration->children.empty()) {
        // The guard on empty children is needed because front() on an empty vector is undefined.
        highlight(context, declaration->children.front(), HighlightKind::VirtualFunctionName, true);
    }
}

template <class G>
void BodyCommon<G>::checkReachability(bool& returns, bool& mayReturn, bool& breaks, bool& mayBreak, bool& mayExit) {
    // An empty body leaves both flags false, which means control runs through it.
    returns = false;
    breaks = false;
    for (auto statement = statements.begin(); statement != statements.end(); ++statement) {
        (*statement)->checkReachability(returns, mayReturn, breaks, mayBreak, mayExit);
        // Both flags are false past this line, so each statement starts with them clear; the "may"
        // flags are passed along as they are.
        if (!returns && !breaks) continue;
        const auto next = std::next(statement);
        if (next != statements.end()) {
            reportIfEnabled(&ProgramOptions::diagUnreachable, core::SourceInfo(kSource, __LINE__, "checkReachability"),
                            (*next)->location(), core::String("Unreachable"));
        }
        // Stopping here gives one report per body: for `return; a; b;` only `a` is named.
        // Statements after the end also add nothing to the "may" flags.
        return;
    }
}

template <class G>
void BodyCommon<G>::explainMissingReturn(RelatedList& related) const {
    // A path that leaves the body at its end has passed the last statement, so the earlier ones
    // have nothing to explain.
    if (!statements.empty()) statements.back()->explainMissingReturn(related);
}

template <class G>
bool BodyCommon<G>::checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) {
    bool result = true;
    // The walk is called before `&& result`, so statements after a failed one are still visited.
    for (const NodePtr& statement : statements) result = statement->checkForwardReferences(stack, defined) && result;
    return result;
}

template <class G>
void BodyCommon<G>::dump(std::ostream& out, const std::string& indent) const {
    writeDumpPosition(out, this->node.get());
    out << indent << '\t';
    if (isFileBody()) {
        out << "File \"" << this->node->fileName() << '"';
    } else if (this->node && this->node->kind == TokenKind::Body) {
        out << "Body";
    }
    if (method) out << " method " << methodPrintForm(method);
    out << '\n';
    // Arguments print in declared order from the list, implicit object first; the variables below
    // come from a map and print sorted by name.
    for (const TypedValuePtr& argument : argumentList) dumpVariable(out, indent, "argument", argument);
    for (const auto& [name, variable] : localVariables) dumpVariable(out, indent, "variable", variable);
    const std::string inner = indent + '\t';
    for (const NodePtr& statement : statements) statement->dump(out, inner);
}

std::shared_ptr<BaseCommon<NoCodeGenerator>> makeMethodBody(const ResolutionContext&, const TokenPtr& token,
                                                            BaseCommon<NoCodeGenerator>* parent,
                                                            object_model::Method<object_model::Compiler>* method,
                                                            bool globalScope) {
    auto created = std::make_shared<Body<NoCodeGenerator>>();
    // parent and method must be set before parseArguments, which returns at once without a method
    // and looks for hidden names through the parent. If it throws, the half-made body is released
    // and the caller gets the line error.
    created->node = token;
    created->parent = parent;
    created->method = method;
    created->globalScope = globalScope;
    // The arguments are in scope before the first statement is checked.
    created->parseArguments();
    return created;
}

// These match the extern declarations in the header; using the templates with another generator
// type would need its own instantiation here.
template class BodyCommon<NoCodeGenerator>;
template class Body<NoCodeGenerator>;

}  // namespace compiler::code_model
