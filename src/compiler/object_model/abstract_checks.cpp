// Classes: whether a class is abstract after overriding, and the two places where that is an
// error (an instance, and a sealed class).
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/object_model.h"
#include "core/log_source.h"

namespace object_model {
namespace {

KESTRO_LOG_SOURCE(kSource, "src/compiler/object_model/class");
constexpr const char* kCheckAbstract = "object_model::Class<struct object_model::Compiler>::checkAbstract";

}  // namespace

template <class C>
bool hasOwnAbstractMethod(const Class<C>& level) {
    for (const auto& entry : level.methodsBySignature) {
        if (entry.second->has(MethodAttribute::Abstract) && !entry.second->has(MethodAttribute::Static)) return true;
    }
    return false;
}

// Whether any class of the chain from `start` has a non-static abstract method.
template <class C>
bool chainHasAbstractMethod(const Class<C>* start, OwnAbstractMethods<C>* known) {
    if (known) return known->inChain(start);
    for (ClassChain<C> walk(start); walk.current(); walk.next()) {
        if (hasOwnAbstractMethod(*walk.current())) return true;
    }
    return false;
}

template <class C>
bool OwnAbstractMethods<C>::of(const Class<C>& level) {
    const auto [found, added] = m_known.try_emplace(&level, false);
    if (added) found->second = hasOwnAbstractMethod(level);
    return found->second;
}

template <class C>
bool OwnAbstractMethods<C>::inChain(const Class<C>* start) {
    // Up to the first class whose answer is known; the answer of each class passed is its own
    // or that of the class above it. A chain that comes back to a class of the walk ends there:
    // every class of that loop has the same chain, and the answer of any of them.
    std::vector<const Class<C>*> passed;
    bool above = false;
    bool stopped = false;
    for (ClassChain<C> walk(start); walk.current(); walk.next()) {
        if (const auto found = m_chainKnown.find(walk.current()); found != m_chainKnown.end()) {
            above = found->second;
            stopped = true;
            break;
        }
        passed.push_back(walk.current());
    }
    if (passed.empty()) return above;
    size_t loopStart = passed.size();
    if (!stopped && passed.back()->superclass) {
        const auto closing = std::find(passed.begin(), passed.end(), passed.back()->superclass.get());
        loopStart = static_cast<size_t>(closing - passed.begin());
        for (size_t i = loopStart; i < passed.size(); ++i) above = of(*passed[i]) || above;
        for (size_t i = loopStart; i < passed.size(); ++i) m_chainKnown.emplace(passed[i], above);
    }
    for (size_t i = loopStart; i-- > 0;) {
        above = of(*passed[i]) || above;
        m_chainKnown.emplace(passed[i], above);
    }
    return above;
}

template <class C>
bool Class<C>::checkAbstract(OwnAbstractMethods<C>* known) {
    // The effective non-static methods: the class's own first, so that an overriding method hides
    // the one it overrides further up the chain. Only an abstract one matters below, so when the
    // chain has none the map is not made: it would copy every engine method of the chain, for
    // every class of the project.
    typename ClassCommon<C>::MethodsBySignature effective;
    if (chainHasAbstractMethod<C>(this, known)) {
        for (const auto& [signature, method] : this->methodsBySignature) {
            if (!method->has(MethodAttribute::Static)) effective.emplace(signature, method);
        }
        if (this->superclass) this->superclass->collectMethodsBySignature(effective, false);
    }

    // An instance is named by the type it instantiates, which is its superclass.
    const std::string instanceType = this->superclass ? this->superclass->name : std::string();
    bool result = true;
    for (const auto& [signature, method] : effective) {
        if (!method->has(MethodAttribute::Abstract)) continue;
        this->abstract = true;
        if (!isInstance) continue;
        result = false;
        // The owner link is set only for methods constructed with it: one declared in this
        // instance's own block is still unowned when the build runs this check.
        const bool ownMethod = method->owner.lock().get() == this;
        compiler::RelatedList related;
        related.emplace_back(method->location(),
                             ownMethod ? core::String("...  because it is declared in instance `%1` '%2'")
                                             .arg(instanceType)
                                             .arg(instanceName)
                                             .str()
                                       : core::String("...  because it has abstract method '%1'").arg(signature).str());
        const core::String message =
            ownMethod ? core::String("Method '%1' cannot have attribute `abstract`").arg(signature).str()
                      : core::String("Instance `%1` '%2' is abstract").arg(instanceType).arg(instanceName).str();
        compiler::ObjectModel::reportDiagnostic(5, core::SourceInfo(kSource, __LINE__, kCheckAbstract),
                                                this->location(), message, std::move(related));
    }

    if (this->sealed && this->abstract) {
        compiler::ObjectModel::reportDiagnostic(
            5, core::SourceInfo(kSource, __LINE__, kCheckAbstract), this->location(),
            core::String("Class `%1` cannot be `sealed` and `abstract` at the same time").arg(this->name).str());
        result = false;
    }
    return result;
}

template class OwnAbstractMethods<Compiler>;
template bool Class<Compiler>::checkAbstract(OwnAbstractMethods<Compiler>*);

}  // namespace object_model
