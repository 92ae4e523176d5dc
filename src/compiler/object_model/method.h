// Methods: the declared, generated and engine methods with their arguments, attributes, return
// type and owner; their resolution from the declaration and their cached description texts.
#pragma once

#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <string>
#include <vector>

#include "compiler/object_model/named_item.h"

namespace compiler {
class ObjectModel;
}  // namespace compiler

namespace object_model {

template <class C>
struct ArgumentOf {
    std::weak_ptr<Type<C>> type;
    std::string name;
    std::string documentation;
};
using Argument = ArgumentOf<Compiler>;

// A text computed once on first use, under its own reader/writer lock.
struct CachedText {
    mutable std::shared_mutex lock;
    mutable std::string text;
};

// The cached text, produced on first use (the producer runs at most once while it gives a
// non-empty text); returns `out`.
template <class Producer>
std::string& lazyCachedText(std::string& out, std::shared_mutex& lock, std::string& cache, Producer&& producer) {
    {
        std::shared_lock reading(lock);
        if (!cache.empty()) return out = cache;
    }
    std::unique_lock writing(lock);
    if (cache.empty()) cache = producer();
    return out = cache;
}

template <class C>
class MethodCommon : public NamedItem<C> {
public:
    using TypePtrT = std::shared_ptr<Type<C>>;

    MethodCommon() = default;
    MethodCommon(const std::string& methodName, uint64_t itemVisibility) : NamedItem<C>(methodName, itemVisibility) {}

    // Writes the description into `out` (emptied first) with the parts chosen, and returns it.
    std::string& dump(std::string& out, bool withClass, bool withName, bool withArgumentNames,
                      bool withAttributes, bool withReturnType) const;

    // The overload key: name(argument types).
    std::string getSignature() const;
    std::string getDescription() const;
    std::string getSymbolDetail() const;
    std::string getSymbolText() const;

    TypePtrT getReturnType() const { return returnType.lock(); }
    // Whether a call with that many arguments can match: as many as there are parameters, or for
    // a variadic method at least as many.
    bool takesArgumentCount(size_t count) const {
        return has(MethodAttribute::Variadic) ? arguments.size() <= count : arguments.size() == count;
    }
    // The type of the parameter that takes argument `index`: that parameter, or past the end of
    // a variadic method's list its last one. Empty when no parameter takes it (a variadic method
    // without parameters takes no argument), so such an argument matches nothing.
    TypePtrT parameterTypeFor(size_t index) const {
        if (index < arguments.size()) return arguments[index].type.lock();
        if (has(MethodAttribute::Variadic) && !arguments.empty()) return arguments.back().type.lock();
        return TypePtrT();
    }
    std::shared_ptr<Class<C>> getOwner() const { return owner.lock(); }
    bool has(MethodAttributes bits) const { return (attributes & bits) != 0; }
    // Replaces the attribute set; the description texts that show the attributes are made again
    // on their next use. Not while another thread may read the method.
    void setAttributes(MethodAttributes bits);
    // Clears attribute bit `bit`; std::out_of_range for a bit of 12 or more.
    void removeAttribute(unsigned bit);

    std::vector<ArgumentOf<C>> arguments;
    MethodAttributes attributes = 0;
    std::weak_ptr<Type<C>> returnType;
    std::weak_ptr<Class<C>> owner;
    std::string engineSymbol;

    // The texts made of the method's names go (its class took another name, see
    // ObjectModel::carryOver); the owner thread, while no resolution task runs.
    void forgetTexts() const {
        for (const CachedText* cached :
             {&m_signature, &m_qualifiedSignature, &m_description, &m_symbolDetail, &m_symbolText}) {
            std::unique_lock writing(cached->lock);
            cached->text.clear();
        }
    }

protected:
    CachedText m_signature;
    CachedText m_qualifiedSignature;
    CachedText m_description;
    CachedText m_symbolDetail;
    CachedText m_symbolText;
};

template <class C>
class Method : public MethodCommon<C> {
public:
    using TypePtrT = std::shared_ptr<Type<C>>;
    using ClassPtrT = std::shared_ptr<Class<C>>;

    // From a `method` declaration; reports "Reserved identifier" and throws CompilerError for a
    // name with three leading underscores unless the declaration is synthetic.
    explicit Method(const compiler::TokenPtr& declaration);
    // An engine method of the type library; `text` is the removal text when `removed`, else the
    // deprecation text.
    Method(const std::string& methodName, const std::string& symbol, const TypePtrT& returns,
           std::vector<ArgumentOf<C>> argumentList, const ClassPtrT& ownerClass, uint64_t itemVisibility,
           MethodAttributes attributeSet, uint8_t entersScriptFlag, const std::string& documentationText,
           const std::string& text, bool removed, uint64_t vTableSlot);

    void clearDocumentation() override;

    // Argument types, attributes and return type from the declaration; false when something did
    // not resolve or a check failed (each is reported).
    bool resolve(const compiler::ObjectModel& model);
    // The qualified signature: the class's type name and "::" before the signature.
    std::string signature() const;

    // The token of the body that resolveBody resolves: the declaration's last child. Empty when
    // there is nothing to resolve: no declaration token, a built-in one, an abstract method, or a
    // declaration of fewer than three children (it has no body).
    compiler::TokenPtr bodyToken() const;
    // Resolves the body into the code model, passing the body factory's two contexts through
    // unchanged with `flag` (1 for the start method, 0 for the others). Touches only this method
    // and what the factory reads, so pool threads resolve different methods at once. Defined
    // with the code model that it builds (code_model/method_body.cpp): only the code model and
    // the layers above it call it.
    void resolveBody(const compiler::ObjectModel* model, const std::shared_ptr<void>& context, uint8_t flag);

    // The method that this one overrides: the root-most method of the same signature up the
    // owner's superclass chain, or for a global method the library's global event; else empty.
    std::shared_ptr<Method<C>> findOverridden() const;
    // The header's completion: type names at its types and the keywords that may follow at the
    // end of its line. Generated and hidden methods have none.
    void addCompletionItems(const compiler::code_model::CompletionRegistrar& registrar) const;
    // The header's hovers: `override` shows the overridden project method, the types show theirs.
    void addHoverLinks(const compiler::code_model::LinkSink& sink) const;

    // The report of a method whose signature another method of the same map holds already.
    static void reportMethodDuplicates(const std::shared_ptr<Method<C>>& added,
                                       const std::shared_ptr<Method<C>>& existing);
    // The declaration of a generated method: `method NAME()` [override] BODY.
    static compiler::TokenPtr makeDeclarationToken(const std::string& methodName, const compiler::TokenPtr& model,
                                                   const compiler::TokenPtr& body, bool isOverride);

    std::vector<compiler::TokenPtr> argumentTokens;
    // Control passes into script code through this method (every script method, the engine's
    // event handlers and a few engine methods); recorded, not read by the analysis.
    uint8_t entersScript = 1;
    // The slot in the owner's virtual table (events and a few engine methods), else 0.
    uint64_t vTableOffset = 0;
    std::string deprecationText;
    std::string removalText;
    // The checked body, set by resolveBody; empty for a method without one or before its
    // reparse resolved it. Calls and property accessors walk it for forward references, through
    // the code model's node of it (code_model::bodyNode).
    std::shared_ptr<BodyNode> body;
};

extern template class MethodCommon<Compiler>;
extern template class Method<Compiler>;

}  // namespace object_model
