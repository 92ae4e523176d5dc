// The method call: the callee forms and their object, the candidate methods with the
// procedure-style fallback and the "did you mean" lists, the overload ranking by conversion kind
// (nearest class first, then the closer numeric type), the checks of the chosen method and the
// forward-reference walk into its body.
#include "compiler/code_model/expressions/call_common.h"
#include "core/log_source.h"

#include <algorithm>
#include <array>
#include <ostream>

#include "compiler/code_model/expressions/dotless_common.h"
#include "compiler/code_model/statements/walk_points.h"
#include "compiler/code_model/expressions/dump_position.h"
#include "compiler/code_model/expressions/index_common.h"
#include "compiler/code_model/expressions/member_context.h"
#include "compiler/compiler_errors.h"
#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/object_model.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/token.h"
#include "compiler/type_library/type_library.h"
#include "kestro_program_options.h"

namespace compiler::code_model {
namespace {

namespace Attribute = object_model::MethodAttribute;
using ClassT = object_model::Class<object_model::Compiler>;

KESTRO_LOG_SOURCE(kSource);
// Every report of this file carries this name, also those made by the helper methods, so the line
// number is what tells them apart.
constexpr const char* kChecker =
    "compiler::code_model::CallCommon<struct compiler::code_model::NoCodeGenerator>::doParse";
// The score that a call starts with. It also sizes the buckets in `choose`, and taking the minimum
// with it keeps a rank from ever indexing past the last one.
constexpr uint32_t kBestScore = 4;

core::SourceInfo checker(uint64_t line) { return core::SourceInfo(kSource, line, kChecker); }

// An argument without a type still takes its place in the call text, as in `f(int32, <undef>)`.
std::string displayName(const object_model::TypePtr& type) {
    return type ? type->getName() : std::string("<undef>");
}

// "Type::" of a class, empty without one.
std::string classPrefix(const object_model::ClassPtr& owner) {
    if (!owner) return std::string();
    const object_model::TypePtr ownerType = owner->getType();
    return (ownerType ? ownerType->getName() : owner->name) + "::";
}

// Who may call a method of each restricted access level, given where the call stands.
struct CallPlace {
    // False for a method that belongs to no class, which the rules below judge by file and by
    // whether the call stands inside a class.
    bool hasOwner;
    // True as soon as the call has an object or names a type in front of the method; a plain
    // `name(...)` leaves it false.
    bool hasObjectType;
    bool ownerIsCurrent;        // the current class is the owner
    bool currentDerivesOwner;   // the current class is the owner or derives from it
    bool hasCurrentClass;
    bool sameDefinition;
    bool ownerDeclaredAsObject; // the owner's declaration is the object class's declaration
    bool sameFile;              // the call and the method's declaration share a document
};

// The rules are plain function pointers, so their lambdas cannot capture and must get everything
// from `CallPlace`. A visibility without a row, such as Public, passes unchecked.
struct AccessRule {
    uint64_t visibility;
    bool (*allowed)(const CallPlace& place);
};

constexpr AccessRule kAccessRules[] = {
    {object_model::Visibility::Protected,
     [](const CallPlace& at) {
         // A protected method without an owner may be called from outside any class, or from
         // within one in the same file.
         if (!at.hasOwner) return !at.hasCurrentClass || at.sameFile;
         // The first alternative needs an object or type in the call and a current class that is
         // the owner or derives from it. Being in the same definition is enough by itself.
         return (at.hasObjectType && at.hasCurrentClass && at.currentDerivesOwner) || at.sameDefinition;
     }},
    {object_model::Visibility::Private,
     [](const CallPlace& at) {
         // Stricter than the protected rule: both conditions must hold, so a call from inside a
         // class is refused even in the same file.
         if (!at.hasOwner) return !at.hasCurrentClass && at.sameFile;
         // Deriving from the owner does not help here; the current class must be the owner itself.
         // The same definition counts when the owner is also the class that the object is declared
         // with.
         return (at.hasObjectType && at.hasCurrentClass && at.ownerIsCurrent) ||
                (at.sameDefinition && at.ownerDeclaredAsObject);
     }},
    {object_model::Visibility::Hidden, [](const CallPlace&) { return false; }},
};

// The suffix of a candidate listed for an unresolved call.
std::string lifecycleNote(const object_model::MethodPtr& method) {
    // Removal is tested first, so a method that is both deprecated and removed is listed as
    // removed.
    if (method->has(Attribute::Removed)) return " (removed " + method->removalText + ")";
    if (!method->deprecationText.empty()) return " (deprecated " + method->deprecationText + ")";
    return std::string();
}

// The suffix of a candidate listed for an ambiguous call.
std::string ambiguityNote(const object_model::MethodPtr& method) {
    return method->has(Attribute::Removed) ? " ( removed " + method->removalText + ")" : std::string();
}

// "...  candidates are: 'A'x", "...  'B'y", ... for the methods, each at its declaration.
template <class Note>
RelatedList candidateList(const object_model::MethodCandidates& methods, Note note) {
    RelatedList related;
    bool first = true;
    for (const auto& [signature, candidate] : methods) {
        // An empty entry is skipped before `first` is cleared, so the "candidates are" heading
        // goes to the first method that is really listed.
        if (!candidate) continue;
        related.emplace_back(candidate->location(), core::String("...  %1'%2'%3")
                                                        .arg(first ? "candidates are: " : "")
                                                        .arg(candidate->signature())
                                                        .arg(note(candidate))
                                                        .str());
        first = false;
    }
    return related;
}

}  // namespace

// What one check works with and does not keep.
template <class G>
struct CallCommon<G>::Work {
    // Filled by `takeApart`, possibly changed by `tryProcedureStyle` and then read by the choice
    // or the error report. It lives as long as one `doParse`.
    std::string name;
    std::string callText;
    // Methods found by name alone; argument count and types are judged in `choose`. When it is
    // still empty after the procedure-style attempt, the call goes to `reportNoCandidate`.
    object_model::MethodCandidates candidates;
    // Set when the first argument was moved into `object`, even if its class then had no such
    // method. The error report needs it to count that argument again.
    bool procedureStyle = false;
    // Set for `object.Type::name(...)`, not for a plain `Type::name(...)`. It turns off the
    // preference for the nearest class in `choose`.
    bool qualified = false;
    uint32_t mode = 0;  // 0 none, 1 previous implementation, 2 named class
};

// Makes a call whose method is already known. No overload is chosen, the arguments are not
// converted and access is not checked; the types are just read from the object and the method.
template <class G>
CallCommon<G>::CallCommon(const ExpressionPtr& objectExpression, const object_model::MethodPtr& calledMethod,
                          std::vector<ExpressionPtr> argumentList, const TokenPtr& token, BaseCommon<G>* parentNode)
    : Expression<G>(token, parentNode), object(objectExpression), arguments(std::move(argumentList)),
      method(calledMethod) {
    objectType = object ? object->type() : object_model::TypePtr();
    this->ownType = method ? method->getReturnType() : object_model::TypePtr();
}

// The references are dropped in the order written here, whatever the order in which the members
// are declared.
template <class G>
CallCommon<G>::~CallCommon() {
    objectClassToken.reset();
    currentClass.reset();
    method.reset();
    arguments.clear();
    objectType.reset();
    object.reset();
    nameToken.reset();
    qualifierToken.reset();
    rootToken.reset();
}

template <class G>
Call<G>::~Call() = default;

// For a syntax tree of the wrong shape, not for a mistake in the source line, so it throws
// `CompilerError` where the other checks throw `CompilerLineError`. Callers use the tokens right
// after their test and rely on this not returning.
template <class G>
void CallCommon<G>::brokenTree(const char* message) const {
    reportError(5, checker(__LINE__), rootToken ? SourceLocation::fromNode(rootToken) : this->location(),
                core::String(message));
    throw CompilerError();
}

// The steps depend on each other: the callee gives the object type and the candidates, the context
// needs that object type, and the ranking needs typed arguments. A call that ends without an
// exception may still have no method and no type in permissive mode, so users of the node must
// test `method`.
template <class G>
void CallCommon<G>::doParse(const ResolutionContext& context) {
    Work work;
    takeApart(context, work);

    MemberContext memberContext;
    memberContext.setImplicitObject(this->findVariable(std::string()));
    takeContext(memberContext);

    // A call without an argument token is handled as a call with no arguments.
    if (const TokenPtr argumentsToken = childAt(this->node, 1)) {
        arguments.reserve(argumentsToken->children.size());
        for (const TokenPtr& argument : argumentsToken->children) {
            arguments.push_back(BaseCommon<G>::expression(context, argument, this));
        }
    }
    // Composed before the procedure-style rewrite, so messages show the call as written: `name(a,
    // b)` keeps the type of `a` in the list after `a` has become the object.
    work.callText = work.name + "(";
    for (size_t i = 0; i < arguments.size(); ++i) {
        work.callText += (i ? ", " : "") + displayName(arguments[i] ? arguments[i]->type() : object_model::TypePtr());
    }
    work.callText += ")";

    tryProcedureStyle(work);
    // The rewritten call's object is the first argument: its class decides the member rules.
    if (work.procedureStyle) takeContext(memberContext);

    // `reportNoCandidate` either throws or, for a name still missing in permissive mode, returns;
    // the call then stays without method and type.
    if (work.candidates.empty()) {
        reportNoCandidate(work, memberContext);
        return;
    }
    choose(context, work);
}

// Separates three forms: a plain name, a member behind a dot, and a method behind `Type::`. What
// each leaves in `object` and `objectType` decides the later steps: a plain name leaves both
// empty, `Type::` sets the type alone.
template <class G>
void CallCommon<G>::takeApart(const ResolutionContext& context, Work& work) {
    const type_library::TypeLibraryImpl* library = type_library::TypeLibraryImpl::instance();
    rootToken = childAt(this->node, 0);
    if (!rootToken) brokenTree("AST is broken (call: root token)");
    if (rootToken->kind == TokenKind::Identifier) {
        nameToken = rootToken;
        work.name = rootToken->valueText();
        // Searches the library by name and leaves `objectType` empty, which is the sign by which
        // `tryProcedureStyle` recognises a plain call.
        if (library) work.candidates = library->findMethodCandidates(work.name);
        return;
    }
    if (rootToken->kind != TokenKind::Operator) brokenTree("AST is broken (call: root token)");
    if (rootToken->id == OperatorId::Dot) {
        takeMemberCall(context, work);
        return;
    }
    if (rootToken->id != OperatorId::ScopeResolution) brokenTree("AST is broken (call: operator token)");

    qualifierToken = childAt(rootToken, 0);
    nameToken = childAt(rootToken, 1);
    if (!qualifierToken || !nameToken) brokenTree("AST is broken (call: operator token)");
    work.name = nameToken->valueText();
    const std::string qualifier = qualifierToken->valueText();
    objectType = library ? library->findType(qualifier) : object_model::TypePtr();
    // The report offers types with similar names. A type that exists but has no class is handled
    // separately below, because it has no methods to search.
    if (!objectType) {
        RelatedList related;
        ObjectModel::addDidYouMean(ObjectModel::listTypeCandidates(ObjectModel::forEachType(qualifier, false)),
                                   related);
        ObjectModel::reportDiagnostic(5, checker(__LINE__), this->location(),
                                      core::String("Cannot find type `%1`").arg(qualifier).str(), std::move(related));
        throw CompilerLineError();
    }
    const object_model::ClassPtr qualifierClass = objectType->getClass();
    if (!qualifierClass) {
        reportError(5, checker(__LINE__), SourceLocation::fromNode(qualifierToken),
                    core::String("`%1` is not a class").arg(qualifier).str());
        throw CompilerLineError();
    }
    qualifierClass->collectMethods(work.candidates, work.name, true, object_model::ChainMode::DerivedFirst);
}

template <class G>
void CallCommon<G>::takeMemberCall(const ResolutionContext& context, Work& work) {
    const TokenPtr objectToken = childAt(rootToken, 0);
    const TokenPtr memberToken = childAt(rootToken, 1);
    if (!objectToken) brokenTree("AST is broken (call: dot operator token)");
    // An identifier without text before the dot stands for the implicit object.
    // `takeQualifiedMember` asks this flag before it accepts a qualifier without text.
    implicitObject = objectToken->kind == TokenKind::Identifier && objectToken->valueText().empty();
    {
        // Cleared again however the object's check ends.
        struct ParsingObject {
            bool& flag;
            explicit ParsingObject(bool& set) : flag(set) { flag = true; }
            ~ParsingObject() { flag = false; }
        } parsing(parsingObject);
        // The flag covers the object alone; the arguments are built later, after it has been
        // cleared.
        object = BaseCommon<G>::expression(context, objectToken, this);
    }
    if (memberToken && memberToken->kind == TokenKind::Identifier) {
        // Set for `object.name(...)` and not for the forms with `::`, which pick a fixed class.
        // `choose` lets such a call name an abstract method, and `complete` may highlight it as
        // virtual.
        virtualCall = true;
        nameToken = memberToken;
        work.name = memberToken->valueText();
        // An object without a type leaves this empty and finds no candidates. Since `object`
        // itself is set, the call is not retried in procedure style and ends in
        // `reportNoCandidate`.
        objectType = object ? object->type() : object_model::TypePtr();
        const object_model::ClassPtr objectClass = objectType ? objectType->getClass() : object_model::ClassPtr();
        if (objectClass) {
            objectClass->collectMethods(work.candidates, work.name, false, object_model::ChainMode::DerivedFirst);
        }
        return;
    }
    if (!memberToken || memberToken->kind != TokenKind::Operator) brokenTree("AST is broken (call: dot operator token)");
    if (memberToken->id != OperatorId::ScopeResolution) brokenTree("AST is broken (call: double-colon operator token)");
    // For `object.Type::name(...)` the right child of the dot is itself a `::` operator, with the
    // qualifier and the method name as its children.
    qualifierToken = childAt(memberToken, 0);
    nameToken = childAt(memberToken, 1);
    if (!qualifierToken || !nameToken) brokenTree("AST is broken (call: double-colon operator token)");
    work.name = nameToken->valueText();
    takeQualifiedMember(work);
}

// A qualifier without text asks for the implementation above the object's class, otherwise the
// named class is used. Both paths end by converting the object to the chosen class and searching
// that class alone.
template <class G>
void CallCommon<G>::takeQualifiedMember(Work& work) {
    const object_model::TypePtr ownObjectType = object ? object->type() : object_model::TypePtr();
    // Past this test the object exists and has a type, so it is used below without another check.
    if (!ownObjectType || ownObjectType->kind != object_model::TypeKind::Object) {
        reportError(5, checker(__LINE__), object ? object->location() : this->location(),
                    core::String("Cannot use fully quailified call on type `%1`").arg(displayName(ownObjectType)).str());
        throw CompilerLineError();
    }
    const object_model::ClassPtr objectClass = ownObjectType->getClass();
    const std::string qualifier = qualifierToken->valueText();
    if (qualifier.empty()) {
        if (!implicitObject) {
            reportError(5, checker(__LINE__), SourceLocation::fromNode(qualifierToken),
                        core::String("Typename expected"));
            throw CompilerLineError();
        }
        // A class without a superclass has nothing above it to call, and the error then points at
        // the method name.
        const object_model::ClassPtr above = objectClass ? objectClass->superclass : object_model::ClassPtr();
        if (!above) {
            reportError(5, checker(__LINE__), SourceLocation::fromNode(nameToken),
                        core::String("Cannot find previous implementation of method '%1'").arg(work.name).str());
            throw CompilerLineError();
        }
        objectType = above->getType();
        work.mode = 1;
    } else {
        work.qualified = true;
        const type_library::TypeLibraryImpl* library = type_library::TypeLibraryImpl::instance();
        objectType = library ? library->findType(qualifier) : object_model::TypePtr();
        const object_model::ClassPtr qualifierClass = objectType ? objectType->getClass() : object_model::ClassPtr();
        if (!qualifierClass) {
            RelatedList related;
            ObjectModel::addDidYouMean(ObjectModel::listTypeCandidates(ObjectModel::forEachType(qualifier, false)),
                                       related);
            ObjectModel::reportDiagnostic(
                5, checker(__LINE__), this->location(),
                core::String(objectType ? "`%1` is not a class" : "`%1` is not a type").arg(qualifier).str(),
                std::move(related));
            // In permissive mode the method returns with no candidates, `qualified` set and `mode`
            // still 0. The object keeps its type, and `reportNoCandidate` reports the call next.
            if (!ProgramOptions::permissive()) throw CompilerLineError();
            return;
        }
        bool related = false;
        for (const ClassT* walked : object_model::ClassChain<object_model::Compiler>::of(objectClass.get())) {
            // Classes are matched by name along the object's chain, not by pointer. A class
            // outside that chain has no implementation that this object could run.
            if (walked->name == qualifierClass->name) related = true;
        }
        if (!related) {
            RelatedList entries;
            entries.emplace_back(qualifierClass->location(),
                                 core::String("...  to a method in class `%1`").arg(qualifierClass->name).str());
            if (objectClass) {
                entries.emplace_back(objectClass->location(),
                                     core::String("...  unrelated to class `%1`").arg(objectClass->name).str());
            }
            ObjectModel::reportDiagnostic(5, checker(__LINE__), SourceLocation::fromNode(qualifierToken),
                                          core::String("Invalid fully-qualified call"), std::move(entries));
            throw CompilerLineError();
        }
        work.mode = 2;
    }
    // Done after all checks, so a rejected qualifier leaves the object unconverted. From here on
    // `object->type()` answers with the chosen class.
    object->setTargetType(objectType, true);
    // The named class's own implementation only, not an inherited one.
    if (const object_model::ClassPtr named = objectType ? objectType->getClass() : object_model::ClassPtr()) {
        named->collectMethods(work.candidates, work.name, false, object_model::ChainMode::OwnOnly);
    }
}

// Copies the results into members because `checkAccess` needs them after the context is gone. They
// belong to the current `objectType`, so this must run again whenever that type changes.
template <class G>
void CallCommon<G>::takeContext(MemberContext& context) {
    context.setObjectType(objectType);
    currentClass = context.currentClass;
    objectClassToken = context.objectClassToken;
    sameDefinition = context.sameDefinition;
}

template <class G>
void CallCommon<G>::tryProcedureStyle(Work& work) {
    // Only a plain call is read as name(first, rest...); a member call has its object already.
    if (!work.candidates.empty() || objectType || object || arguments.empty() || !arguments.front()) return;
    const object_model::TypePtr firstType = arguments.front()->type();
    // The first argument must be an object or a utility value; a call whose first argument is of
    // another type keeps its form and its arguments.
    if (!firstType || !(firstType->kind == object_model::TypeKind::Object || firstType->isUtility)) return;
    work.procedureStyle = true;
    object = arguments.front();
    objectType = firstType;
    // `name(a, b)` is now `a.name(b)`: one argument is left, and the overload ranking no longer
    // sees `a`. This happens before it is known whether the class has such a method.
    arguments.erase(arguments.begin());
    if (const object_model::ClassPtr objectClass = objectType->getClass()) {
        objectClass->collectMethods(work.candidates, work.name, false, object_model::ChainMode::DerivedFirst);
    }
    if (work.candidates.empty()) return;
    // The call is accepted in this form; the message appears when its option is on.
    reportIfEnabled(
        &ProgramOptions::diagProcedureStyleCall, checker(__LINE__), this->location(),
        core::String("Unresolved method call '%1', trying to resolve as a procedure-style call").arg(work.callText).str());
}

// Gathers where the object's type comes from and which similar names would fit, then reports them
// together. Apart from the permissive case of a missing name, it ends in a line error.
template <class G>
void CallCommon<G>::reportNoCandidate(const Work& work, const MemberContext& context) {
    RelatedList related;
    if (objectType) {
        related.emplace_back(typeDeclaration(objectType),
                             core::String("...  of type `%1`").arg(objectType->getName()).str());
        // For a call on an element, as in `items[0].name()`, the element type alone says little,
        // so the variable or property that holds the elements is shown with its own type.
        const auto index = std::dynamic_pointer_cast<IndexCommon<G>>(object);
        const ExpressionPtr container = index ? index->base : ExpressionPtr();
        if (container && container->isDotless()) {
            const auto dotless = std::dynamic_pointer_cast<DotlessCommon<G>>(container);
            if (dotless && dotless->variable) {
                related.emplace_back(SourceLocation::fromNode(dotless->variable->token),
                                     core::String("...  in container `%1` '%2'")
                                         .arg(displayName(container->type()))
                                         .arg(dotless->variable->name)
                                         .str());
            }
        } else if (container && container->isDot()) {
            if (const object_model::PropertyPtr member = container->memberProperty()) {
                related.emplace_back(member->location(), core::String("...  in container `%1` '%2'")
                                                             .arg(displayName(container->type()))
                                                             .arg(member->name)
                                                             .str());
            }
        }
    }

    ObjectModel::SuggestionCollector collector(work.name);
    const size_t count = arguments.size();
    // Offers the global methods with the given number of parameters that pass the visibility test.
    // The test is a function pointer and cannot capture, so the context and class are handed to it
    // as arguments.
    const auto offerGlobals = [&](size_t parameters, bool (*listed)(const MemberContext&, uint64_t, const ClassT*),
                                  const ClassT* walked) {
        ObjectModel::offerGlobalMethods(collector, [&](const object_model::MethodPtr& candidate) {
            return candidate->arguments.size() == parameters && listed(context, candidate->visibility, walked);
        });
    };
    const auto offerTypes = [&] {
        for (const auto& [typeName, type] : ObjectModel::forEachType(work.name, false)) {
            if (type) ObjectModel::addRelatedInfo(collector, type, typeDeclaration(type));
        }
    };
    if (!objectType) {
        offerGlobals(
            count, [](const MemberContext&, uint64_t visibility, const ClassT*) {
                return visibility == object_model::Visibility::Public;
            },
            nullptr);
        // With one argument `name(x)` has the form of a conversion too, so similar type names are
        // offered beside the methods.
        if (count == 1) offerTypes();
    } else {
        const object_model::ClassPtr objectClass = objectType->getClass();
        for (const ClassT* walked : object_model::ClassChain<object_model::Compiler>::of(objectClass.get())) {
            for (const auto& [methodName, candidate] : walked->methodsByName) {
                // A method with another number of parameters is not suggested, nor is one that the
                // place of the call may not see.
                if (candidate && candidate->arguments.size() == count && context.lists(candidate->visibility, walked))
                    ObjectModel::addRelatedInfo(collector, candidate);
            }
        }
        const auto memberRule = [](const MemberContext& from, uint64_t visibility, const ClassT* walked) {
            return from.lists(visibility, walked);
        };
        // The object was an argument in the source, so a matching global method has one parameter
        // more: `name(a, b)` has one argument left here and looks for globals with two.
        if (work.procedureStyle) offerGlobals(count + 1, memberRule, objectClass.get());
        // The last condition is a procedure-style call written with one argument, which gets the
        // same type suggestions as the plain one-argument call above.
        if (work.mode != 0 || work.qualified || (work.procedureStyle && arguments.empty())) offerTypes();
    }
    ObjectModel::addDidYouMean(collector.candidates, related);

    if (ProgramOptions::permissive() && work.name.empty()) {
        // Still being typed: no method and no type, and the statement goes on.
        reportError(5, checker(__LINE__), SourceLocation::fromNode(nameToken), core::String("Incomplete method call"));
        return;
    }
    ObjectModel::reportDiagnostic(5, checker(__LINE__), SourceLocation::fromNode(nameToken),
                                  core::String("Cannot find method '%1'").arg(work.name).str(), std::move(related));
    throw CompilerLineError();
}

// Scores each candidate by its worst argument, keeps the best group, narrows it by class and then
// by numeric closeness, and needs exactly one method at the end. The arguments are merely asked
// here; they are converted in `complete`, once the choice is final.
template <class G>
void CallCommon<G>::choose(const ResolutionContext& context, Work& work) {
    const size_t count = arguments.size();
    // A missing argument or parameter type counts as incompatible. `castKindTo` changes nothing,
    // so the same argument can be tried against every candidate.
    const auto kindFor = [this](size_t i, const object_model::TypePtr& parameter) -> uint32_t {
        return arguments[i] && parameter ? arguments[i]->castKindTo(parameter) : CastKind::Incompatible;
    };
    // Indexed by score. Slot 0 stands for "does not fit" and is never filled.
    std::array<object_model::MethodCandidates, kBestScore + 1> buckets;
    uint32_t best = 0;
    for (const auto& [signature, candidate] : work.candidates) {
        if (!candidate) continue;
        const size_t parameters = candidate->arguments.size();
        uint32_t score = kBestScore;
        if (candidate->has(Attribute::Variadic)) {
            // A variadic method needs at least its declared parameters: with two of them, a call
            // with one argument scores 0. Any other method must match the count exactly and is
            // skipped below.
            if (parameters > count) score = 0;
        } else if (parameters != count) {
            continue;
        }
        // A variadic method without parameters has no type for an argument: only an empty call fits.
        for (size_t i = 0; score != 0 && i < count; ++i) {
            // The weakest argument decides: ranks 4 and 1 give the candidate a score of 1. A 0
            // ends the loop, and a call without arguments keeps the full score.
            score = std::min(score, castKindRank(kindFor(i, candidate->parameterTypeFor(i))));
        }
        best = std::max(best, score);
        if (score != 0) buckets[score].emplace(signature, candidate);
    }
    // Candidates with a lower score are out for good, so a nearer class cannot bring back a method
    // with a worse conversion.
    object_model::MethodCandidates matches = best ? buckets[best] : object_model::MethodCandidates();

    // Of an object's call, the nearest class that declares a match takes the call.
    if (objectType && !work.qualified && matches.size() >= 2) {
        const object_model::ClassPtr objectClass = objectType->getClass();
        for (const ClassT* walked : object_model::ClassChain<object_model::Compiler>::of(objectClass.get())) {
            object_model::MethodCandidates owned;
            for (const auto& [signature, candidate] : matches) {
                // Owners are compared by pointer while walking the object's chain. If a derived
                // class and its base both declare an equally good match, the derived one is kept
                // and the base one does not make the call ambiguous.
                if (candidate->getOwner().get() == walked) owned.emplace(signature, candidate);
            }
            if (!owned.empty()) {
                matches = std::move(owned);
                break;
            }
        }
    }

    const std::string prefix = objectType ? objectType->getName() + "::" : std::string();
    if (matches.empty()) {
        const bool permissive = ProgramOptions::permissive();
        const object_model::MethodPtr only = work.candidates.size() == 1 ? work.candidates.begin()->second : nullptr;
        // One argument without a type and a single candidate that takes none: in permissive mode
        // this gives a hint to call the method without arguments, and the statement goes on
        // without a type.
        if (permissive && count == 1 && arguments[0] && !arguments[0]->type() && only && only->arguments.empty()) {
            reportWithRelated(5, checker(__LINE__), SourceLocation::fromNode(nameToken),
                              core::String("Unresolved method call '%1%2'").arg(prefix).arg(work.callText).str(),
                              only->location(),
                              core::string::Formatter("...  did you mean to call '%1'").arg(only->signature()));
            return;
        }
        // Lists every candidate found by name, including those with another argument count, and
        // marks removed and deprecated ones.
        ObjectModel::reportDiagnostic(5, checker(__LINE__), SourceLocation::fromNode(nameToken),
                                      core::String("Unresolved method call '%1%2'").arg(prefix).arg(work.callText).str(),
                                      candidateList(work.candidates, lifecycleNote));
        throw CompilerLineError();
    }

    object_model::MethodPtr chosen;
    if (matches.size() == 1) {
        chosen = matches.begin()->second;
        // Tested after the ranking, so a removed method can still be the best match; the call then
        // fails with its removal text and does not fall back to a weaker overload.
        if (chosen->has(Attribute::Removed)) {
            reportError(5, checker(__LINE__), SourceLocation::fromNode(nameToken),
                        core::String("Method '%1' is removed %2").arg(chosen->getSignature()).arg(chosen->removalText).str());
            throw CompilerLineError();
        }
        runSingleChecks(work, chosen, best);
    } else if (best >= 3) {
        // The first pair and position where the inner match's parameter is the closer numeric
        // type drops the outer match; one drop ends the search.
        std::string dropped;
        for (auto outer = matches.begin(); outer != matches.end() && dropped.empty(); ++outer) {
            for (auto inner = matches.begin(); inner != matches.end() && dropped.empty(); ++inner) {
                if (inner == outer) continue;
                for (size_t i = 0; i < count; ++i) {
                    const object_model::TypePtr own = arguments[i] ? arguments[i]->ownType : object_model::TypePtr();
                    if (BaseCommon<G>::isNumericallyCloser(own, outer->second->parameterTypeFor(i),
                                                           inner->second->parameterTypeFor(i))) {
                        // The key is copied and the entry erased after both loops, since erasing
                        // inside them would invalidate the iterator in use. The empty string means
                        // that nothing was dropped.
                        dropped = outer->first;
                        break;
                    }
                }
            }
        }
        if (!dropped.empty()) matches.erase(dropped);
        // One drop settles a choice between two methods. Of three matches two remain, and the call
        // is reported as ambiguous.
        if (matches.size() == 1) chosen = matches.begin()->second;
    }
    // Reached with several matches left, either because the score was below 3 and closeness was
    // not tried, or because it did not single one out.
    if (!chosen) {
        ObjectModel::reportDiagnostic(5, checker(__LINE__), SourceLocation::fromNode(nameToken),
                                      core::String("Ambiguous method call '%1%2'").arg(prefix).arg(work.callText).str(),
                                      candidateList(matches, ambiguityNote));
        throw CompilerLineError();
    }

    method = chosen;
    checkAccess(chosen);
    // A call through the object may name an abstract method, since the object's class supplies the
    // body. The forms that pick a fixed class may not. The error is reported without an exception,
    // so the call is still completed and typed.
    if (chosen->has(Attribute::Abstract) && !virtualCall) {
        reportError(5, checker(__LINE__), SourceLocation::fromNode(nameToken),
                    core::String("Cannot call an abstract method '%1'").arg(chosen->signature()).str());
    }
    complete(context, chosen);
}

// Reports on a method that was the single match. None of these checks throws, so the method stays
// chosen.
template <class G>
void CallCommon<G>::runSingleChecks(const Work& work, const object_model::MethodPtr& chosen, uint32_t best) {
    const object_model::ClassPtr owner = chosen->getOwner();
    if (!chosen->deprecationText.empty() && !ProgramOptions::legacy()) {
        reportError(4, checker(__LINE__), SourceLocation::fromNode(nameToken),
                    core::String("Method '%1' is deprecated %2").arg(chosen->getSignature()).arg(chosen->deprecationText).str());
    }
    // A plain name that led to a method of a class should be written with the class in front. A
    // method named like its class is exempt, because `Name(...)` is its normal form.
    if (!objectType && owner && owner->name != chosen->name) {
        reportIfEnabled(&ProgramOptions::diagStaticCall, checker(__LINE__), this->location(),
                        core::String("Static call syntax has changed, use '%1' form").arg(chosen->signature()).str());
    }
    // 1 is the lowest score that still fits, so at least one argument needs the weakest accepted
    // conversion.
    if (best == 1) {
        RelatedList related;
        related.emplace_back(chosen->location(),
                             core::String("...  as it is resolved to '%1'").arg(chosen->signature()).str());
        reportIfEnabled(&ProgramOptions::diagLossyCall, checker(__LINE__), this->location(),
                        core::String("Method call '%1%2' could lose data").arg(classPrefix(owner)).arg(work.callText).str(),
                        std::move(related));
    }
}

template <class G>
void CallCommon<G>::checkAccess(const object_model::MethodPtr& chosen) {
    const object_model::ClassPtr owner = chosen->getOwner();
    // Filled by position: the order must follow the fields of `CallPlace`, and since all of them
    // are bool, the compiler would not notice two values in the wrong places.
    const CallPlace place{
        static_cast<bool>(owner),
        static_cast<bool>(objectType),
        currentClass && currentClass == owner,
        currentClass && owner && (currentClass == owner || currentClass->descendsFrom(owner.get())),
        static_cast<bool>(currentClass),
        sameDefinition,
        owner && owner->syntaxNode && owner->syntaxNode == objectClassToken,
        MemberContext::inSameFile(this->node, chosen->syntaxNode),
    };
    for (const AccessRule& rule : kAccessRules) {
        // A method without a matching row passes. For the others a refused access gives an
        // optional report and does not stop the call.
        if (rule.visibility != chosen->visibility || rule.allowed(place)) continue;
        const RestrictedWording wording = restrictedWording(rule.visibility);
        RelatedList related;
        related.emplace_back(chosen->location(),
                             core::String("...  '%1' is not allowed%2").arg(chosen->signature()).arg(wording.tail).str());
        reportIfEnabled(&ProgramOptions::diagRestrictedAccess, checker(__LINE__), this->location(),
                        core::String("Calling a %1 method").arg(wording.word).str(), std::move(related));
    }
}

// Runs after the choice is final, because it changes the arguments and possibly the object.
template <class G>
void CallCommon<G>::complete(const ResolutionContext& context, const object_model::MethodPtr& chosen) {
    for (size_t i = 0; i < arguments.size(); ++i) {
        const object_model::TypePtr parameter = chosen->parameterTypeFor(i);
        // An argument for which the method has no parameter type keeps its own type.
        if (arguments[i] && parameter) arguments[i]->setTargetType(parameter, true);
    }
    this->ownType = chosen->getReturnType();
    // A modifying method called on a value changes the value where it lives.
    if (object && objectType && objectType->isUtility && !chosen->has(Attribute::Constant | Attribute::Static)) {
        // Setting the mode also runs the object's own access check, so an object that refuses to
        // be written to can end the call here with its error.
        object->setAccess(AccessMode::ReadWrite | AccessMode::Cascade);
    }
    if (virtualCall && nameToken &&
        chosen->has(Attribute::Virtual | Attribute::Override | Attribute::EventDeclaration | Attribute::Abstract)) {
        highlight(context, nameToken, HighlightKind::VirtualFunctionName, false);
    }
}

// Walks what the call evaluates, then the body of the called method, since a name used there must
// be defined by the time of this call.
template <class G>
bool CallCommon<G>::checkForwardReferences(ExecutionStack& stack, DefinedNames& defined) {
    bool result = object ? object->checkForwardReferences(stack, defined) : true;
    for (const ExpressionPtr& argument : arguments) {
        // The walk stands before `&& result`, so a later argument is still visited after an
        // earlier one has failed.
        if (argument) result = argument->checkForwardReferences(stack, defined) && result;
    }
    if (!method || !method->body) return result;
    const TokenPtr declaration = method->syntaxNode;
    // Without this test a method that calls itself, directly or through another one, would be
    // walked without end.
    if (alreadyWalked(stack, declaration)) return result;
    // Two entries are pushed, the place of the call and the method entered, so that the stack
    // shows both steps. Both must be popped again below to leave it as the caller had it.
    stack.push_back({this->node, "from call"});
    stack.push_back({declaration, "from method '" + method->signature() + "'"});
    result = bodyNode(method->body)->checkForwardReferences(stack, defined) && result;
    stack.pop_back();
    stack.pop_back();
    return result;
}

template <class G>
bool CallCommon<G>::isDefaultValue() const {
    // Recognises `T()`: a static method without parameters that is named like the utility type it
    // returns. An unresolved call is not a default value.
    if (!method || !method->has(Attribute::Static) || !method->arguments.empty()) return false;
    const object_model::TypePtr returns = method->getReturnType();
    return returns && returns->isUtility && method->name == returns->getName();
}

template <class G>
void CallCommon<G>::dump(std::ostream& out, const std::string& indent) const {
    writeDumpPosition(out, this->node.get());
    out << indent << "\tCall ";
    if (method) {
        const object_model::ClassPtr objectClass = objectType ? objectType->getClass() : object_model::ClassPtr();
        // The prefix comes from the object's class and not from the method's owner, so an
        // inherited method is shown under the class it was called on.
        out << (objectClass ? classPrefix(objectClass) + method->getSignature() : method->signature());
    } else {
        out << "<undef>";
    }
    out << '\n';
    const std::string inner = indent + '\t';
    if (object) object->dump(out, inner);
    for (const ExpressionPtr& argument : arguments) {
        if (argument) argument->dump(out, inner);
    }
}

// The member bodies are in this file, so each generator in use needs its instantiation here.
template class CallCommon<NoCodeGenerator>;
template class Call<NoCodeGenerator>;

}  // namespace compiler::code_model
