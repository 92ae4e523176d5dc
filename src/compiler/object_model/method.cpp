// Methods: construction, resolution of the declaration, the duplicate report, generated
// declarations and the five description texts.
#include "compiler/object_model/method.h"
#include "core/log_source.h"

#include <stdexcept>

#include "compiler/object_model/class.h"
#include "compiler/object_model/object_model.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/type_library.h"
#include "kestro_program_options.h"

namespace object_model {

// Bits are or-ed together, so order and repeats don't matter: {1, 3} gives 2 | 8 = 10, which is
// Virtual with Override, and an empty list gives 0. The range test comes before the shift, so no
// index past the twelve attributes ever reaches it.
MethodAttributes attributesFromBits(std::initializer_list<unsigned> indices) {
    MethodAttributes attributes = 0;
    for (const unsigned index : indices) {
        // Worded as the attribute set has always reported it, whatever the standard library says.
        if (index >= 12) throw std::out_of_range("invalid bitset position");
        attributes |= 1u << index;
    }
    return attributes;
}
namespace {

KESTRO_LOG_SOURCE(kSource);
constexpr const char* kConstructor = "object_model::Method<struct object_model::Compiler>::Method";
constexpr const char* kResolve = "object_model::Method<struct object_model::Compiler>::resolve";

// The attribute words of the description, in the order they are written.
constexpr struct {
    // Variadic has no row here because `dump` writes it inside the parentheses, as an ellipsis
    // after the arguments.
    MethodAttributes bit;
    // Starts with its own space, so `dump` can append the words one after another with no
    // separator.
    const char* word;
} kAttributeWords[] = {
    {MethodAttribute::EventDeclaration, " event_declaration"}, {MethodAttribute::Virtual, " virtual"},
    {MethodAttribute::Abstract, " abstract"},   {MethodAttribute::Override, " override"},
    {MethodAttribute::Constant, " constant"},   {MethodAttribute::Static, " static"},
    {MethodAttribute::Removed, " removed"},     {MethodAttribute::Generated, " generated"},
    {MethodAttribute::DoNotTrace, " do_not_trace"}, {MethodAttribute::GlobalEngineMethod, " global_engine_method"},
};

using compiler::code_model::SourceLocation;

// Null when there is no type library instance, so `resolve` can leave a method without a return
// type in that case.
TypePtr voidType() {
    const type_library::TypeLibraryImpl* library = type_library::TypeLibraryImpl::instance();
    return library ? library->getBuiltinType(TypeKind::Void) : TypePtr();
}

}  // namespace

// Reports the use of a deprecated class type (unless legacy mode silences it) at the method's
// place. The message is made only then: `message()` gives it.
template <class C, class Message>
static void warnDeprecatedType(const std::shared_ptr<Type<C>>& type, const Method<C>& method, const Message& message,
                               const char* function) {
    // Only a type backed by a class with a deprecation text goes further. Leaving here also means
    // `message` is not called.
    if (ProgramOptions::legacy() || !type || !type->typeClass || type->typeClass->deprecationText.empty()) return;
    compiler::RelatedList related;
    related.emplace_back(type->typeClass->location(), core::String("...  type `%1` that is deprecated %2")
                                                          .arg(type->getName())
                                                          .arg(type->typeClass->deprecationText)
                                                          .str());
    compiler::ObjectModel::reportDiagnostic(4, core::SourceInfo(kSource, __LINE__, function), method.location(),
                                            message(), std::move(related));
}

template <class C>
Method<C>::Method(const compiler::TokenPtr& declaration) {
    // Child 0 of the declaration is the name, and the visibility follows from it: `_a` is
    // protected, `__a` private, `___a` hidden.
    this->syntaxNode = declaration;
    if (const compiler::TokenPtr nameToken = childAt(declaration, 0)) this->name = nameToken->valueText();
    this->visibility = visibilityOfName(this->name);
    // Names with three or more leading underscores are kept for declarations the compiler makes
    // itself, whose tokens are marked synthetic; written in source, such a name is an error.
    if (this->visibility == Visibility::Hidden && declaration && !declaration->synthetic) {
        compiler::ObjectModel::reportDiagnostic(5, core::SourceInfo(kSource, __LINE__, kConstructor),
                                                SourceLocation::fromNode(declaration),
                                                core::String("Reserved identifier"));
        // Throwing out of the constructor means that no method object exists for a reserved name.
        // The report has to come first, since the exception carries no text from here.
        throw compiler::CompilerError();
    }
}

// Builds a method from finished parts instead of a declaration. The visibility is taken as passed,
// not worked out from the name, and `text` goes to either the removal or the deprecation text,
// depending on `removed`. The owner is held weakly (`dump` locks it), so a method does not keep
// its class alive.
template <class C>
Method<C>::Method(const std::string& methodName, const std::string& symbol, const TypePtrT& returns,
                  std::vector<ArgumentOf<C>> argumentList, const ClassPtrT& ownerClass, uint64_t itemVisibility,
                  MethodAttributes attributeSet, uint8_t entersScriptFlag, const std::string& documentationText,
                  const std::string& text, bool removed, uint64_t vTableSlot)
    : MethodCommon<C>(methodName, itemVisibility), entersScript(entersScriptFlag), vTableOffset(vTableSlot) {
    this->engineSymbol = symbol;
    this->returnType = returns;
    this->arguments = std::move(argumentList);
    this->owner = ownerClass;
    this->attributes = attributeSet;
    this->documentation = documentationText;
    (removed ? removalText : deprecationText) = text;
}

template <class C>
void Method<C>::clearDocumentation() {
    NamedItem<C>::clearDocumentation();
    for (ArgumentOf<C>& argument : this->arguments) argument.documentation.clear();
}

// Reads the declaration's children by position: name, argument list, then keywords, with a body
// last. An error sets the result to false but the work goes on, so one call can report several
// problems. Meant to run once per method: a second run would append the arguments again and find
// its own attributes already set.
template <class C>
bool Method<C>::resolve(const compiler::ObjectModel& model) {
    using compiler::KeywordId;
    const compiler::TokenPtr& declaration = this->syntaxNode;
    // Methods without a declaration of their own, and built-in or generated ones, count as
    // resolved and keep the types they were given.
    if (!declaration || declaration->builtIn || this->has(MethodAttribute::Generated)) return true;
    bool result = true;

    const compiler::TokenPtr argumentList = childAt(declaration, 1);
    const size_t count = argumentList ? argumentList->children.size() : 0;
    this->arguments.reserve(count);
    argumentTokens.reserve(count);
    if (argumentList) {
        // `arguments` and `argumentTokens` grow in step, so the same index in both means the same
        // argument. Anything that skips one must skip the other.
        for (const compiler::TokenPtr& argument : argumentList->children) {
            if (!argument) continue;
            const TypePtrT type = model.resolveType(childAt(argument, 0));
            // The name is the last child, after the type; an argument token without children
            // stands for its own name.
            const compiler::TokenPtr nameToken = argument->children.empty() ? argument : argument->children.back();
            const std::string argumentName = nameToken->valueText();
            // An argument whose type does not resolve is left out, and the later ones move up:
            // with the second of three failing, two remain, and the signature shows only those
            // two.
            if (!type) {
                if (ProgramOptions::permissive() && argumentName.empty()) {
                    compiler::ObjectModel::reportDiagnostic(5, core::SourceInfo(kSource, __LINE__, kResolve),
                                                            SourceLocation::fromNode(nameToken),
                                                            core::String("Incomplete argument"));
                }
                result = false;
                continue;
            }
            warnDeprecatedType(
                type, *this, [&argumentName] { return core::String("Argument '%1' should not use").arg(argumentName).str(); },
                kResolve);
            this->arguments.push_back(ArgumentOf<C>{type, argumentName, std::string()});
            argumentTokens.push_back(nameToken);
        }
    }

    compiler::TokenPtr abstractToken;
    compiler::TokenPtr overrideToken;
    size_t position = 0;
    for (const compiler::TokenPtr& child : declaration->children) {
        // The counter is advanced first in the condition, so null children count too and exactly
        // the name and the argument list are passed over. A body is skipped as well, because it is
        // not a keyword.
        if (position++ < 2 || !child || child->kind != compiler::TokenKind::Keyword) continue;
        MethodAttributes bit = 0;
        if (child->id == KeywordId::Abstract) {
            bit = MethodAttribute::Abstract;
            abstractToken = child;
        } else if (child->id == KeywordId::Override) {
            bit = MethodAttribute::Override;
            overrideToken = child;
        } else if (child->id == KeywordId::Returns) {
            // The return type is the keyword's first child. It is no attribute bit, so this branch
            // goes straight to the next child; a null type is replaced by void further down, while
            // the result stays false.
            const TypePtrT type = model.resolveType(childAt(child, 0));
            this->returnType = type;
            if (!type) result = false;
            continue;
        } else {
            continue;
        }
        // Tested before the bit is set, so the first `override` passes and a second one is
        // reported.
        if (this->has(bit)) {
            compiler::ObjectModel::reportDiagnostic(
                5, core::SourceInfo(kSource, __LINE__, kResolve), SourceLocation::fromNode(child),
                core::String("Method cannot have multiple attributes `%1`")
                    .arg(compiler::Token::keywordText(child->id))
                    .str());
            result = false;
        }
        this->attributes |= bit;
    }

    // Checked after the loop because `abstract` and `override` may come in either order, and the
    // check for a body needs the last child.
    if (abstractToken) {
        if (overrideToken) {
            compiler::RelatedList related;
            // This entry finishes the sentence that the main message below leaves open after
            // "and", so the two texts have to be changed together.
            related.emplace_back(SourceLocation::fromNode(overrideToken),
                                 core::String("...  `override` at the same time."));
            compiler::ObjectModel::reportDiagnostic(
                5, core::SourceInfo(kSource, __LINE__, kResolve), SourceLocation::fromNode(abstractToken),
                core::String("Method cannot have both attributes `abstract` and "), std::move(related));
            result = false;
        }
        // The list cannot be empty here, since `abstractToken` was found in it. An abstract method
        // may still have a body token, as long as that has no children.
        const compiler::TokenPtr& last = declaration->children.back();
        if (last && last->kind == compiler::TokenKind::Body && !last->children.empty()) {
            compiler::ObjectModel::reportDiagnostic(
                5, core::SourceInfo(kSource, __LINE__, kResolve), SourceLocation::fromNode(abstractToken),
                core::String("Abstract method '%1' cannot have a body").arg(this->getSignature()).str());
            result = false;
        }
    }

    // Void stands in both for a declaration with no return clause and for a return type that
    // failed to resolve.
    if (const TypePtrT returns = this->getReturnType()) {
        warnDeprecatedType(returns, *this, [] { return core::String("Method should not return"); }, kResolve);
    } else {
        this->returnType = voidType();
    }
    return result;
}

// The report is placed at the newly added method, with the earlier one as its related entry, so
// the order of the two parameters matters.
template <class C>
void Method<C>::reportMethodDuplicates(const std::shared_ptr<Method<C>>& added,
                                       const std::shared_ptr<Method<C>>& existing) {
    reportDiagnostic(5,
                     core::SourceInfo(kSource, __LINE__,
                                      "object_model::Method<struct object_model::Compiler>::reportMethodDuplicates"),
                     added->location(), core::String("Method '%1' cannot redeclare").arg(added->getSignature()).str(),
                     existing->location(), "...  previous declaration");
}

template <class C>
compiler::TokenPtr Method<C>::makeDeclarationToken(const std::string& methodName, const compiler::TokenPtr& model,
                                                   const compiler::TokenPtr& body, bool isOverride) {
    using compiler::Token;
    // Children are appended in the order that `resolve` and `bodyToken` read them by: name,
    // argument list, optional `override`, and the body last. The argument list is left empty, so
    // the declaration made here takes no arguments.
    const compiler::TokenPtr declaration = makeKeywordToken(compiler::KeywordId::Method, model);
    declaration->appendChild(makeIdentifierToken(methodName, model));
    declaration->appendChild(std::make_shared<Token>(Token::OperatorTag{}, compiler::OperatorId::Arguments, model));
    if (isOverride) declaration->appendChild(makeKeywordToken(compiler::KeywordId::Override, model));
    if (body) declaration->appendChild(body);
    return declaration;
}

template <class C>
compiler::TokenPtr Method<C>::bodyToken() const {
    const compiler::TokenPtr& declaration = this->syntaxNode;
    // Engine and built-in methods have no body in the project, and an abstract one has none to
    // resolve; a declaration has its body after the name and the argument list.
    if (!declaration || declaration->builtIn || this->has(MethodAttribute::Abstract)) return compiler::TokenPtr();
    // With only two children there is just the name and the argument list, so no body.
    if (declaration->children.size() < 3) return compiler::TokenPtr();
    return declaration->children.back();
}

// --- description texts ---

template <class C>
std::string& MethodCommon<C>::dump(std::string& out, bool withClass, bool withName, bool withArgumentNames,
                                   bool withAttributes, bool withReturnType) const {
    // The single writer behind all five texts; whatever `out` held is replaced. For a virtual
    // method `bar` of class `Foo` with an argument `x` of type `T` and return type `R`, all flags
    // together give "Foo::bar(T x) virtual -> R".
    out.clear();
    if (withClass) {
        if (const std::shared_ptr<Class<C>> ownerClass = owner.lock()) {
            if (const std::shared_ptr<Type<C>> ownerType = ownerClass->getType()) {
                out += ownerType->getName();
                out += "::";
            } else {
                out += "??[" + ownerClass->name + "]::";
            }
        }
    }
    if (withName) {
        out += this->name;
        // Conversions share one name and differ in what they return, so the return type joins the
        // name: "___convert T()". Without it, two conversions of a class would have the same
        // signature text.
        if (this->name == "___convert") {
            const TypePtrT returns = getReturnType();
            out += ' ';
            out += returns ? returns->getName() : std::string("<undef>");
        }
    }
    out += '(';
    bool first = true;
    for (const ArgumentOf<C>& argument : arguments) {
        if (!first) out += ", ";
        first = false;
        // Argument types are held weakly, so one that no longer exists is written as "<undef>".
        const TypePtrT type = argument.type.lock();
        out += type ? type->getName() : std::string("<undef>");
        if (withArgumentNames) out += ' ' + argument.name;
    }
    if (has(MethodAttribute::Variadic)) out += " ... ";
    out += ')';
    if (withAttributes) {
        for (const auto& entry : kAttributeWords) {
            if (has(entry.bit)) out += entry.word;
        }
    }
    if (withReturnType) {
        const TypePtrT returns = getReturnType();
        // Void is not written, so a text without an arrow means void or an unknown return type.
        if (returns && returns->kind != TypeKind::Void) out += " -> " + returns->getName();
    }
    return out;
}

template <class C>
void MethodCommon<C>::setAttributes(MethodAttributes bits) {
    if (bits == attributes) return;
    // Set before the texts are emptied; the other way round, a getter running in between could
    // store a text with the old words again.
    attributes = bits;
    // These are the three texts written with attribute words. Each is emptied under its own lock,
    // because a getter may be using it at the same time.
    for (CachedText* shown : {&m_description, &m_symbolDetail, &m_symbolText}) {
        std::unique_lock writing(shown->lock);
        shown->text.clear();
    }
}

template <class C>
std::string MethodCommon<C>::getSignature() const {
    // Gives the name and argument types, as in "bar(T)". The text is cached, so name and arguments
    // should be complete before the first call; `resolve` asks for it only after its argument
    // loop.
    std::string out;
    return lazyCachedText(out, m_signature.lock, m_signature.text, [this] {
        std::string text;
        return dump(text, false, true, false, false, false);
    });
}

template <class C>
std::string Method<C>::signature() const {
    // The signature with its class in front, as in "Foo::bar(T)", so the owner should be set
    // before the first call too.
    std::string out;
    return lazyCachedText(out, this->m_qualifiedSignature.lock, this->m_qualifiedSignature.text, [this] {
        std::string text;
        return this->dump(text, true, true, false, false, false);
    });
}

template <class C>
std::string MethodCommon<C>::getDescription() const {
    std::string out;
    return lazyCachedText(out, m_description.lock, m_description.text, [this] {
        std::string text;
        return dump(text, true, true, true, true, true);
    });
}

template <class C>
std::string MethodCommon<C>::getSymbolDetail() const {
    // Leaves out class and name, for places that show the name separately: "(T x) virtual -> R".
    std::string out;
    return lazyCachedText(out, m_symbolDetail.lock, m_symbolDetail.text, [this] {
        std::string text;
        return dump(text, false, false, true, true, true);
    });
}

template <class C>
std::string MethodCommon<C>::getSymbolText() const {
    // The counterpart with class and name but no argument names: "Foo::bar(T) virtual -> R".
    std::string out;
    return lazyCachedText(out, m_symbolText.lock, m_symbolText.text, [this] {
        std::string text;
        return dump(text, true, true, false, true, true);
    });
}

// The member definitions are in this source file, so other files link against these
// instantiations. Both lines are needed, since instantiating `Method` explicitly does not do so
// for the members of its base.
template class MethodCommon<Compiler>;
template class Method<Compiler>;

}  // namespace object_model
