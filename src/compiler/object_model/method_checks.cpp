// The override rules of a class's methods: `override` where a method redeclares an inherited
// signature and nowhere else, engine events handled only by overriding their declaration, no other
// engine method overridden, no `abstract` on an override. Each finding also fixes the attributes,
// so that later analysis sees one consistent picture whether or not the finding was reported.
#include <stdexcept>
#include <string>
#include <vector>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/object_model.h"
#include "core/log_source.h"
#include "kestro_program_options.h"

namespace object_model {
namespace {

KESTRO_LOG_SOURCE(kClassSource, "src/compiler/object_model/class");
constexpr const char* kCheckMethods = "object_model::Class<struct object_model::Compiler>::checkMethods";
constexpr unsigned kAbstractBit = 2;
constexpr unsigned kOverrideBit = 3;

// A prepared diagnostic: either at a fixed level or at the level its setting gives.
struct PendingReport {
    DiagnosticSetting (ProgramOptions::*setting)() const = nullptr;
    uint32_t level = 0;
    core::String message;
};

}  // namespace

template <class C>
void MethodCommon<C>::removeAttribute(unsigned bit) {
    // Same range check and wording as an attribute set built from bit numbers.
    setAttributes(attributes & ~attributesFromBits({bit}));
}

template <class C>
void ClassCommon<C>::collectSameSignature(std::vector<MethodPtrT>& into, const std::string& signature,
                                          bool skipSelf) const {
    for (ClassChain<C> walk(self()); walk.current(); walk.next()) {
        if (skipSelf && walk.current() == self()) continue;
        const auto found = walk.current()->methodsBySignature.find(signature);
        if (found != walk.current()->methodsBySignature.end()) into.push_back(found->second);
    }
}

template <class C>
void Class<C>::addOverrideChain(const std::vector<MethodPtrT>& chain, compiler::RelatedList& related) {
    for (size_t i = 0; i < chain.size(); ++i) {
        const MethodPtrT& method = chain[i];
        related.emplace_back(method->location(), core::String("...  method '%1'").arg(method->getSignature()).str());
        const std::shared_ptr<Class<C>> owner = method->getOwner();
        const bool engineOwner = owner && owner->engine;
        const bool removed = method->has(MethodAttribute::Removed);
        // An engine class stands where the library text declares it, as definition leads there
        // (unplaced when the text holds no declaration of it).
        related.emplace_back(owner ? owner->location() : core::SourceInfo(),
                             core::String("...  in %1class `%2`%3%4%5")
                                 .arg(engineOwner ? "engine " : "")
                                 .arg(owner ? owner->name : std::string())
                                 .arg(i + 1 < chain.size() ? ", which overrides" : "")
                                 .arg(removed ? ", that is removed " : "")
                                 .arg(removed ? method->removalText : std::string())
                                 .str());
    }
}

template <class C>
bool Class<C>::checkMethods(const InheritedNames<C>* inherited) const {
    bool result = true;
    for (const auto& [signature, method] : this->methodsBySignature) result = checkMethod(signature, method, inherited) && result;
    return result;
}

template <class C>
bool Class<C>::checkMethod(const std::string& signature, const MethodPtrT& method,
                           const InheritedNames<C>* inherited) const {
    const core::SourceInfo checker(kClassSource, __LINE__, kCheckMethods);
    bool result = true;
    const auto ancestors = [this] {
        std::vector<const Class<C>*> levels = ClassChain<C>::of(this);
        levels.erase(levels.begin());
        return levels;
    };
    if (method->has(MethodAttribute::Generated) || (method->syntaxNode && method->syntaxNode->synthetic)) return true;
    // The override chain, nearest first. Collected from this class with itself skipped: the
    // same methods as starting at the superclass, and a chain that comes back here through a
    // cycle stops before this class. When `inherited` knows the class, only a report walks
    // the chain; the rest needs only its root.
    typename InheritedNames<C>::Found found;
    const bool indexed = inherited && inherited->find(this, signature, found);
    std::vector<MethodPtrT> chain;
    if (!indexed) this->collectSameSignature(chain, signature, true);
    const bool overrides = indexed ? found.nearest != nullptr : !chain.empty();

    if (!overrides && method->has(MethodAttribute::Override)) {
        compiler::ObjectModel::SuggestionCollector collector(method->name);
        for (const Class<C>* level : ancestors()) {
            for (const auto& entry : level->methodsBySignature) {
                compiler::ObjectModel::addRelatedInfo(collector, entry.second);
            }
        }
        compiler::RelatedList related;
        related.emplace_back(this->location(), core::String("...  in class `%1`").arg(this->name).str());
        compiler::ObjectModel::addDidYouMean(collector.candidates, related);
        compiler::ObjectModel::reportDiagnostic(
            &ProgramOptions::diagNotAllowedAttributeOverride, checker, method->location(),
            core::String("Method '%1' cannot have attribute `override`").arg(signature).str(), std::move(related));
        method->removeAttribute(kOverrideBit);
        return result;
    }
    if (!overrides) {
        // Only engine classes declare events; above the nearest of them every class is one.
        const std::vector<const Class<C>*> levels =
            !indexed ? ancestors() : found.engine ? ClassChain<C>::of(found.engine) : std::vector<const Class<C>*>();
        for (const Class<C>* level : levels) {
            if (!level->engine) continue;
            MethodPtrT event;
            const auto [first, last] = level->methodsByName.equal_range(method->name);
            for (auto entry = first; entry != last && !event; ++entry) {
                if (entry->second->has(MethodAttribute::EventDeclaration)) event = entry->second;
            }
            if (!event) continue;
            const std::shared_ptr<Class<C>> eventOwner = event->getOwner();
            reportIfEnabledWithThreeRelated(
                &ProgramOptions::diagPossibleEventHandler, checker, method->location(),
                core::String("Method '%1' might be an event handler").arg(signature).str(), this->location(),
                core::String("...  in class `%1`, because it might override").arg(this->name), event->location(),
                core::String("...  method '%1'").arg(event->getSignature()),
                eventOwner ? eventOwner->location() : core::SourceInfo(),
                core::String("...  in engine class `%1`").arg(eventOwner ? eventOwner->name : std::string()));
            break;
        }
        return result;
    }

    // The method overrides the chain's root declaration.
    const MethodPtrT root = indexed ? found.root->methodsBySignature.find(signature)->second : chain.back();
    const std::shared_ptr<Class<C>> rootOwner = root->getOwner();
    PendingReport pending;
    compiler::RelatedList extra;
    const bool hadOverride = method->has(MethodAttribute::Override);
    if (!rootOwner || !rootOwner->engine) {
        if (!hadOverride) {
            pending = {&ProgramOptions::diagMissingAttributeOverride, 0,
                       core::String("Method '%1' is missing attribute `override`").arg(signature).str()};
            method->setAttributes(method->attributes | MethodAttribute::Override);
        }
    } else if (root->has(MethodAttribute::EventDeclaration) && !root->has(MethodAttribute::Removed)) {
        if (!hadOverride) {
            pending = {&ProgramOptions::diagMissingAttributeOverride, 0,
                       core::String("Event handler method '%1' is missing attribute `override`").arg(signature).str()};
            method->setAttributes(method->attributes | MethodAttribute::Override);
        }
        if (!ProgramOptions::legacy() && !root->deprecationText.empty()) {
            pending = {nullptr, 4, core::String("Event '%1' should not be used").arg(signature).str()};
            extra.emplace_back(root->location(),
                               core::String("...  that is deprecated %1").arg(root->deprecationText).str());
        }
    } else {
        pending = {nullptr, 5, core::String("Method '%1' cannot be declared").arg(signature).str()};
        result = false;
    }
    // An engine declaration included: the registry's reset gives it back its own attributes.
    root->setAttributes(root->attributes | MethodAttribute::Virtual);

    const auto explanation = [&] {
        if (chain.empty()) this->collectSameSignature(chain, signature, true);
        compiler::RelatedList related;
        related.emplace_back(this->location(),
                             core::String("...  in class `%1`, because it overrides").arg(this->name).str());
        addOverrideChain(chain, related);
        related.insert(related.end(), extra.begin(), extra.end());
        return related;
    };
    if (pending.setting) {
        compiler::ObjectModel::reportDiagnostic(pending.setting, checker, method->location(), pending.message,
                                                explanation());
    } else if (pending.level) {
        compiler::ObjectModel::reportDiagnostic(pending.level, checker, method->location(), pending.message,
                                                explanation());
    }
    if (method->has(MethodAttribute::Abstract)) {
        compiler::ObjectModel::reportDiagnostic(
            &ProgramOptions::diagNotAllowedAttributeAbstract, checker, method->location(),
            core::String("Method '%1' cannot have attribute `abstract`").arg(signature).str(), explanation());
        method->removeAttribute(kAbstractBit);
    }
    return result;
}

template void MethodCommon<Compiler>::removeAttribute(unsigned);
template void ClassCommon<Compiler>::collectSameSignature(std::vector<MethodPtrT>&, const std::string&, bool) const;
template void Class<Compiler>::addOverrideChain(const std::vector<MethodPtrT>&, compiler::RelatedList&);
template bool Class<Compiler>::checkMethods(const InheritedNames<Compiler>*) const;
template bool Class<Compiler>::checkMethod(const std::string&, const MethodPtrT&, const InheritedNames<Compiler>*) const;

}  // namespace object_model
