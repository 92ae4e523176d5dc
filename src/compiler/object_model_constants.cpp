// The object model's constant lookups and the full-mode resolver of compile-time constants.
#include "compiler/object_model_constants.h"

#include <atomic>

namespace object_model {

ConstantPtr Class::findConstant(const std::string& constantName) const {
    // A derived class's constant hides a base's of the same name, even while its value is still
    // unset. The walk ends only at a null base, so the chain must not loop.
    for (const Class* current = this; current; current = current->baseClass.get()) {
        const auto found = current->constants.find(constantName);
        if (found != current->constants.end()) return found->second;
    }
    return ConstantPtr();
}

}  // namespace object_model

namespace type_library {
namespace {

std::atomic<TypeLibraryImpl*> g_library{nullptr};

}  // namespace

TypeLibraryImpl* TypeLibraryImpl::instance() { return g_library.load(std::memory_order_acquire); }

TypeLibraryImpl* TypeLibraryImpl::setInstance(TypeLibraryImpl* library) {
    // Release publishes what was written to the library before this call to readers that load the
    // pointer with acquire in instance(). Only a raw pointer is held, so the library's lifetime
    // stays with the callers.
    return g_library.exchange(library, std::memory_order_acq_rel);
}

}  // namespace type_library

namespace compiler {

object_model::ConstantPtr ObjectModel::findConstant(const std::string& name) {
    const type_library::TypeLibraryImpl* library = type_library::TypeLibraryImpl::instance();
    if (!library) return object_model::ConstantPtr();
    const object_model::ConstantMap& constants = library->globalConstants();
    const auto found = constants.find(name);
    return found != constants.end() ? found->second : object_model::ConstantPtr();
}

std::string ObjectModel::FullConstantResolver::methodName() const { return m_method ? m_method->name : std::string(); }

std::string ObjectModel::FullConstantResolver::methodSignature() const {
    return m_method ? m_method->signature() : std::string();
}

std::string ObjectModel::FullConstantResolver::typeOf(const TokenPtr& token) const {
    const auto childText = [](const TokenPtr& of, size_t index) {
        // The size is checked first because std::next past the end of the list is undefined.
        if (!of || of->children.size() <= index) return std::string();
        const TokenPtr& child = *std::next(of->children.begin(), static_cast<std::ptrdiff_t>(index));
        return child ? child->valueText() : std::string();
    };
    // The walk starts at the token itself and the innermost declaration wins: inside a `method`
    // within a `define`, the method branch answers first.
    for (TokenPtr current = token; current; current = current->parent.lock()) {
        if (current->isKeyword(KeywordId::Define)) return childText(current, 1);
        if (current->isKeyword(KeywordId::Instance)) {
            // The type's text sits two levels down, in the first child of the instance's first
            // child.
            return current->children.empty() ? std::string() : childText(current->children.front(), 0);
        }
        if (current->isKeyword(KeywordId::Method)) {
            // A global method or an expired owner gives an empty name, and the search does not go
            // on to outer declarations.
            const object_model::ClassPtr owner = m_method ? m_method->owner.lock() : object_model::ClassPtr();
            return owner ? owner->name : std::string();
        }
    }
    return std::string();
}

}  // namespace compiler
