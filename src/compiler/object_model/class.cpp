// Classes: construction, bulk and single filling of the member containers, and the lookups
// through the chain of superclasses.
#include "compiler/object_model/class.h"
#include "core/log_source.h"

#include <algorithm>

#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/object_model.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/type_library.h"
#include "kestro_program_options.h"

namespace object_model {
namespace {

// Fills a class's member containers, reports duplicates and clashes with inherited names, and
// answers lookups over the class and its superclasses. Walks up the chain go through ClassChain,
// which ends even when the declared superclasses form a loop, so the code here keeps to it instead
// of following superclass links by hand. Methods sit in two containers: methodsByName is filled
// first and methodsBySignature is derived from it by indexMethods, so signature lookups see a
// method only after indexing. InheritedNames precomputes, for a whole set of classes, what
// checkProperty would otherwise find with one walk per property. Owner links need the class to be
// held by a shared_ptr already.
KESTRO_LOG_SOURCE(kSource);

}  // namespace

// --- the chain ---

template <class C>
bool ClassChain<C>::next() {
    // Once the walk has ended, further calls keep returning false and change nothing.
    if (!m_current) return false;
    const Class<C>* parent = m_current->superclass.get();
    const size_t index = m_index + 1;
    // Loop detection with two speeds: m_ahead moves two links for each one of the walk. It runs
    // until m_last is known; if m_ahead becomes null the chain has a root, so no loop is possible
    // and the test is skipped from then on.
    if (parent && m_ahead && m_last == SIZE_MAX) {
        // The walk ahead goes from twice the old index to twice the new one. Meeting it there
        // means the chain loops; the first such index is at most one past the last distinct class.
        for (int step = 0; step < 2 && m_ahead; ++step) m_ahead = m_ahead->superclass.get();
        if (m_ahead == parent) m_last = lastDistinct(parent);
    }
    // With m_last still SIZE_MAX the limit has no effect and the walk ends at the root. For A -> B
    // -> C -> B the pointers meet at index 2 on C, m_last becomes 2, C is still delivered, and
    // index 3 (B again) ends the walk. A class that is its own superclass gets m_last 0 and is
    // delivered once.
    m_current = index <= m_last ? parent : nullptr;
    if (!m_current) return false;
    m_index = index;
    return true;
}

// Gives the index of the last class before the chain repeats. Call it only with a class that lies
// on a loop: the first walk below stops solely by coming back to it, and neither walk tests for
// null.
template <class C>
size_t ClassChain<C>::lastDistinct(const Class<C>* meeting) const {
    // The loop's length; then the start of the loop, where a walk from the start and one that
    // many classes ahead of it meet.
    size_t loop = 1;
    for (const Class<C>* level = meeting->superclass.get(); level != meeting; level = level->superclass.get()) ++loop;
    const Class<C>* behind = m_start;
    const Class<C>* ahead = m_start;
    // With ahead exactly one loop length in front, both pointers stand on the same class as soon
    // as behind enters the loop, so lead counts the classes before it. For A -> B -> C -> B: loop
    // is 2, ahead starts at C, both reach B after one step, lead is 1, and the result is 1 + 2 - 1
    // = 2, the index of C.
    for (size_t i = 0; i < loop; ++i) ahead = ahead->superclass.get();
    size_t lead = 0;
    for (; behind != ahead; ++lead) {
        behind = behind->superclass.get();
        ahead = ahead->superclass.get();
    }
    return lead + loop - 1;
}

// The chain as a list, start first and root last, each class once even in a loop. Used where the
// chain must be read from the root down, as superclass links lead only upwards.
template <class C>
std::vector<const Class<C>*> ClassChain<C>::of(const Class<C>* start) {
    std::vector<const Class<C>*> chain;
    for (ClassChain<C> walk(start); walk.current(); walk.next()) chain.push_back(walk.current());
    return chain;
}

// --- construction ---

template <class C>
ClassCommon<C>::ClassCommon(const std::string& className, const ClassPtrT& superclassOf)
    : NamedItem<C>(className, Visibility::Public), superclass(superclassOf), engine(true) {}

// Turns what would be nested destructor calls, one per superclass, into a loop, so that a very
// deep chain does not use up the stack. For A -> B -> C with no other owners, destroying A queues
// B; destroying B inside the loop only queues C, and the loop then releases C.
template <class C>
ClassCommon<C>::~ClassCommon() {
    // The outermost destruction on a thread releases the superclasses; one that it causes leaves
    // its own superclass to it.
    thread_local std::vector<ClassPtrT>* releasing = nullptr;
    // A destructor running inside the loop below, on the same thread. It hands its superclass over
    // before its own members go, so the implicit release of superclass finds an empty pointer.
    if (releasing) {
        if (superclass) releasing->push_back(std::move(superclass));
        return;
    }
    std::vector<ClassPtrT> pending;
    if (superclass) pending.push_back(std::move(superclass));
    // Must be set before the first release and cleared before pending goes out of scope, since
    // nested destructors write through this pointer.
    releasing = &pending;
    while (!pending.empty()) {
        // The entry is moved out and popped first because the release happens when next leaves
        // scope, and the destructor it may start pushes onto the same vector.
        ClassPtrT next = std::move(pending.back());
        pending.pop_back();
    }
    releasing = nullptr;
}

// Takes the name from the second child of the declaration; the first is the base type. A null
// token leaves the class without syntax node and name, and a built-in declaration is not read for
// a name at all. A declaration with fewer than two children ends up nameless too, which is
// reported here only in permissive mode.
template <class C>
Class<C>::Class(const compiler::TokenPtr& declaration) {
    this->syntaxNode = declaration;
    if (!declaration) return;
    if (!declaration->builtIn) {
        if (declaration->children.size() >= 2) this->name = (*std::next(declaration->children.begin()))->valueText();
        if (ProgramOptions::permissive() && this->name.empty()) {
            compiler::ObjectModel::reportDiagnostic(
                5, core::SourceInfo(kSource, __LINE__, "object_model::Class<struct object_model::Compiler>::Class"),
                this->location(), core::String("Incomplete class declaration"));
        }
    }
    isInstance = declaration->isKeyword(compiler::KeywordId::Instance);
}

template <class C>
Class<C>::Class(const std::string& className, const std::shared_ptr<Class<C>>& superclassOf)
    : ClassCommon<C>(className, superclassOf) {
    // Replaces the public visibility that the base constructor gave the item with the one derived
    // from the name.
    this->visibility = visibilityOfName(className);
}

// Goes through methodsByName rather than methodsBySignature, so it also reaches methods that are
// not indexed yet or that lost their signature to an earlier duplicate.
template <class C>
void ClassCommon<C>::clearDocumentation() {
    NamedItem<C>::clearDocumentation();
    for (const auto& entry : methodsByName) entry.second->clearDocumentation();
    for (const auto& entry : properties) entry.second->clearDocumentation();
}

template <class C>
void Class<C>::clearDocumentation() {
    ClassCommon<C>::clearDocumentation();
}

// --- filling ---

template <class C>
void ClassCommon<C>::setPropertyAliases(Properties&& aliasMap) {
    // Replaces the earlier aliases instead of merging. The address test matters because moving a
    // standard container onto itself leaves its contents unspecified; setAliases does the same.
    if (&aliasMap != &m_propertyAliases) m_propertyAliases = std::move(aliasMap);
}

template <class C>
void ClassCommon<C>::setAliases(FieldAliases&& aliasMap) {
    if (&aliasMap != &m_aliases) m_aliases = std::move(aliasMap);
}

// Adds properties in bulk without looking for earlier names and without touching their index;
// addProperty does both. Clashes with ancestors are left to checkProperties.
template <class C>
void Class<C>::addProperties(const NamedList<Property<C>>& list) {
    const std::shared_ptr<Class<C>> self =
        sharedFromThis();  // throws before any change
    for (const auto& entry : list) entry.second->owner = self;
    for (const auto& entry : list) this->properties.emplace(entry.first, entry.second);
}

// Indexes the whole of methodsByName again, not just the new entries. That is harmless for methods
// indexed before, because indexMethodsBySignature recognises the same pointer and passes over it.
template <class C>
void Class<C>::addMethods(const NamedList<Method<C>>& list) {
    for (const auto& entry : list) this->methodsByName.emplace(entry.first, entry.second);
    indexMethods();
}

// Enters the method by name only. Until indexMethods runs, findMethod does not see it, while
// collect and the functions built on it do, since they read methodsByName.
template <class C>
void Class<C>::addMethod(const MethodPtrT& method) {
    this->methodsByName.emplace(method->name, method);
}

// The result is dropped here; duplicates come out through the callback.
template <class C>
void Class<C>::indexMethods() {
    ClassCommon<C>::indexMethodsBySignature(this->methodsByName, this->methodsBySignature,
                                            &Method<C>::reportMethodDuplicates);
}

template <class C>
void Class<C>::setConstants(Constants&& constantMap) {
    const std::shared_ptr<Class<C>> self = sharedFromThis();
    // Handing the class its own map must leave it alone: the move and the clear below would
    // otherwise lose the constants.
    if (&constantMap == &this->constants) return;
    // Owners are set while the entries are still in constantMap, as the move may leave nothing to
    // go through.
    for (const auto& entry : constantMap) entry.second->owner = self;
    this->constants = std::move(constantMap);
    // A moved-from container is valid but its contents are unspecified; this makes the caller's
    // map definitely empty.
    constantMap.clear();
}

// The first declaration of a name stays and a later one is refused with a diagnostic pointing back
// to it. A true result does not prove that the constant was stored; see the permissive case below.
template <class C>
bool Class<C>::addConstant(const ConstantPtrT& constant) {
    const auto [existing, inserted] = this->constants.emplace(constant->name, constant);
    if (inserted) return true;
    constexpr const char* kFunction = "object_model::Class<struct object_model::Compiler>::addConstant";
    // In permissive mode the first nameless constant is stored under the empty name without a
    // message. A second one collides with it and arrives here, where it is reported as incomplete
    // rather than as a redeclaration, and counts as accepted.
    if (ProgramOptions::permissive() && constant->name.empty()) {
        compiler::ObjectModel::reportDiagnostic(5, core::SourceInfo(kSource, __LINE__, kFunction),
                                                constant->location(), core::String("Incomplete constant"));
        return true;
    }
    compiler::RelatedList related;
    related.emplace_back(existing->second->location(), core::String("...  previous declaration"));
    compiler::ObjectModel::reportDiagnostic(5, core::SourceInfo(kSource, __LINE__, kFunction), constant->location(),
                                            core::String("Constant '%1' cannot redeclare").arg(constant->name).str(),
                                            std::move(related));
    return false;
}

// The order matters: checkProperties reads the class's own properties, so they have to be in place
// first. Its result is not passed on, only its diagnostics.
template <class C>
void Class<C>::finishDeclaration(const NamedList<Property<C>>& list) {
    addProperties(list);
    checkProperties();
}

// Appends one note per class between the declaring class and start, continuing a previous note
// that ends in "in". For B -> C -> D with start B, target D and via false, the notes read: class D
// inherited via, class C inherited via, class B. If target is not on the chain, the notes go up to
// the last class of it.
template <class C>
void Class<C>::addInheritancePath(const std::shared_ptr<Class<C>>& target, const std::shared_ptr<Class<C>>& start,
                                  bool via, compiler::RelatedList& related) {
    if (!start) return;
    // The chain from start up to the target (or the root), walked without recursion so that a
    // declared cycle ends; the entries go root-most first.
    std::vector<const Class<C>*> chain;
    for (ClassChain<C> walk(start.get()); walk.current(); walk.next()) {
        chain.push_back(walk.current());
        if (walk.current() == target.get()) break;
    }
    for (size_t i = chain.size(); i-- > 0;) {
        const bool inherited = i > 0 || via;
        related.emplace_back(chain[i]->location(), core::String("...  class `%1`%2")
                                                       .arg(chain[i]->name)
                                                       .arg(inherited ? " inherited via" : "")
                                                       .str());
    }
}

// Computes the answers for all classes in one pass down the inheritance tree, in place of one walk
// up per class and name. The order of steps on entering a class is what makes the results mean
// "strictly above this class".
template <class C>
InheritedNames<C>::InheritedNames(const std::vector<std::shared_ptr<Class<C>>>& classes, Names names) {
    // The classes and their ancestors, each under its superclass; the walks up end at a class met
    // before, so every class is passed once.
    std::unordered_map<const Class<C>*, std::vector<const Class<C>*>> subclasses;
    // Classes without a superclass. A class whose chain runs into a loop has no root above it, so
    // the descent does not reach it and find returns false for it.
    std::vector<const Class<C>*> roots;
    std::unordered_set<const Class<C>*> met;
    for (const std::shared_ptr<Class<C>>& start : classes) {
        // Stopping at a class met before is enough, as its ancestors were or are entered by the
        // walk that met it first. Inserting it twice would list it twice under its superclass.
        for (ClassChain<C> walk(start.get()); walk.current() && met.insert(walk.current()).second; walk.next()) {
            const Class<C>* level = walk.current();
            if (level->superclass) {
                subclasses[level->superclass.get()].push_back(level);
            } else {
                roots.push_back(level);
            }
        }
    }
    // Ancestors that were not passed in are still descended through, but get only an engine entry
    // and no names.
    std::unordered_set<const Class<C>*> asked;
    for (const std::shared_ptr<Class<C>>& start : classes) asked.insert(start.get());

    // A class's names once each, and those it asks about.
    const auto namesOf = [names](const Class<C>& level) {
        std::vector<const std::string*> found;
        if (names == Names::Signatures) {
            for (const auto& entry : level.methodsBySignature) found.push_back(&entry.first);
            return found;
        }
        for (const auto& entry : level.properties) found.push_back(&entry.first);
        for (const auto& entry : level.propertyAliases()) found.push_back(&entry.first);
        for (const auto& entry : level.aliases()) found.push_back(&entry.first);
        // Sorting and comparing go by the text, not the pointers: the same name can be a key in
        // several of the three containers, under different addresses. Signatures come from a
        // single map with unique keys and skip this.
        std::sort(found.begin(), found.end(), [](const std::string* a, const std::string* b) { return *a < *b; });
        found.erase(std::unique(found.begin(), found.end(),
                                [](const std::string* a, const std::string* b) { return *a == *b; }),
                    found.end());
        return found;
    };
    // Only names the class declares as properties are asked about, not its aliases, because
    // checkProperties goes through properties alone.
    const auto askedOf = [names](const Class<C>& level) {
        std::vector<const std::string*> found;
        if (names == Names::Signatures) {
            for (const auto& entry : level.methodsBySignature) found.push_back(&entry.first);
        } else {
            for (const auto& entry : level.properties) found.push_back(&entry.first);
        }
        return found;
    };

    // Down from each root with an explicit stack (a chain is as deep as the project makes it): a
    // class is entered, then left when its second entry comes up, after its subclasses. The names
    // are the classes' own keys, which stay as they are while this lives; a class's own names are
    // kept from its entry to its leaving (the classes entered and not left yet, innermost last).
    std::unordered_map<std::string_view, std::vector<const Class<C>*>> having;  // root-most first
    std::vector<const Class<C>*> engines;
    std::vector<std::pair<const Class<C>*, bool>> pending;  // class, left
    std::vector<std::vector<const std::string*>> entered;
    for (const Class<C>* root : roots) pending.emplace_back(root, false);
    while (!pending.empty()) {
        const auto [level, left] = pending.back();
        pending.pop_back();
        if (left) {
            // Every subclass of this class has left by now, so this class is the last entry in the
            // list of each of its names, and one pop per name undoes its entry.
            for (const std::string* name : entered.back()) having[*name].pop_back();
            entered.pop_back();
            if (level->engine) engines.pop_back();
            continue;
        }
        // Recorded before the class itself joins engines, so an engine class gets the next engine
        // class above it and not itself.
        m_engine.emplace(level, engines.empty() ? nullptr : engines.back());
        if (asked.count(level)) {
            const std::vector<const std::string*> askedNames = askedOf(*level);
            auto& foundOf = m_found[level];
            foundOf.reserve(askedNames.size());
            for (const std::string* name : askedNames) {
                Found found;
                found.engine = engines.empty() ? nullptr : engines.back();
                // A list can be present but empty, left over from a branch already finished. When
                // R and its subclass A both have x and B derives from A, B finds the list [R, A]:
                // nearest is A and root is R.
                if (const auto path = having.find(*name); path != having.end() && !path->second.empty()) {
                    found.nearest = path->second.back();
                    found.root = path->second.front();
                }
                foundOf.emplace(*name, found);
            }
        }
        // Only now do the class's own names become visible, for its subclasses. Doing this before
        // the lookups above would make each class find itself as the nearest.
        entered.push_back(namesOf(*level));
        for (const std::string* name : entered.back()) having[*name].push_back(level);
        if (level->engine) engines.push_back(level);
        // Pushed before the subclasses so that it comes up after them. With subclasses A and B of
        // R, pending holds R left, A, B: B and all below it finish first, then A, then R is left.
        pending.emplace_back(level, true);
        if (const auto below = subclasses.find(level); below != subclasses.end()) {
            for (const Class<C>* subclass : below->second) pending.emplace_back(subclass, false);
        }
    }
}

// False means that the class was not reached and the caller has to walk up itself. When true, an
// empty nearest means "no ancestor has the name" only if the class was among those passed in and
// the name is one it declares; otherwise just the engine is filled in.
template <class C>
bool InheritedNames<C>::find(const Class<C>* of, const std::string& name, Found& found) const {
    const auto reached = m_engine.find(of);
    if (reached == m_engine.end()) return false;
    found = Found();
    found.engine = reached->second;
    if (const auto names = m_found.find(of); names != m_found.end()) {
        if (const auto entry = names->second.find(std::string_view(name)); entry != names->second.end())
            found = entry->second;
    }
    return true;
}

template <class C>
bool Class<C>::checkProperties(const InheritedNames<C>* inherited) const {
    if (!this->superclass || this->properties.empty()) return true;
    bool result = true;
    for (const auto& [propertyName, property] : this->properties)
        result = checkProperty(propertyName, property, inherited) && result;
    return result;
}

// Reports a property that hides an inherited property or alias, with notes on what it hides and
// through which classes. Returns false only after a report.
template <class C>
bool Class<C>::checkProperty(const std::string& propertyName, const PropertyPtrT& property,
                             const InheritedNames<C>* inherited) const {
    if (!this->superclass) return true;
    // The nearest ancestor that has the name answers as the walk up from the superclass would.
    typename InheritedNames<C>::Found found;
    const bool known = inherited && inherited->find(this, propertyName, found);
    // When InheritedNames knows the class, looking at the nearest ancestor alone is enough. This
    // relies on findPropertyOrAlias stopping at the first class that has the name as property,
    // property alias or field alias, the same three containers the constructor of InheritedNames
    // gathers; keep the two in step.
    const auto [first, second] = !known       ? this->superclass->findPropertyOrAlias(propertyName, false)
                                 : found.nearest ? found.nearest->findPropertyOrAlias(propertyName, true)
                                                 : typename ClassCommon<C>::PropertyLookup();
    if (!first) return true;
    const auto typeName = [](const PropertyPtrT& item) {
        const auto type = item->getType();
        return type ? type->getName() : std::string();
    };
    compiler::RelatedList related;
    related.emplace_back(this->location(), core::String("...  in class `%1`").arg(this->name).str());
    // The pair tells the cases apart. Without second, first is the property itself if the names
    // agree, or the target of a property alias if they differ. With second, a field alias was hit:
    // first is the property that holds the field and second is the field.
    if (!second && first->name == propertyName) {
        related.emplace_back(first->location(), core::String("...  because it shadows property `%1` '%2' in")
                                                    .arg(typeName(first))
                                                    .arg(first->name)
                                                    .str());
    } else if (!second) {
        related.emplace_back(first->location(),
                             core::String("...  because it shadows an alias to property `%1` '%2' in")
                                 .arg(typeName(first))
                                 .arg(first->name)
                                 .str());
    } else {
        related.emplace_back(second->location(), core::String("...  because it shadows an alias to field `%1` '%2'")
                                                     .arg(typeName(second))
                                                     .arg(second->name)
                                                     .str());
        related.emplace_back(first->location(), core::String("...  of property `%1` '%2' in")
                                                    .arg(typeName(first))
                                                    .arg(first->name)
                                                    .str());
    }
    // Has to follow the notes above, whose last one ends in "in" and is completed by the class
    // list.
    addInheritancePath(first->getOwner(), this->superclass, false, related);
    compiler::ObjectModel::reportDiagnostic(
        5, core::SourceInfo(kSource, __LINE__, "object_model::Class<struct object_model::Compiler>::checkProperties"),
        property->location(),
        core::String("Cannot declare property `%1` '%2'").arg(typeName(property)).arg(propertyName).str(),
        std::move(related));
    return false;
}

// Adds one property if the class itself does not use its name yet, as a property or an alias that
// resolves. Inherited names are not looked at here; checkProperty deals with those.
template <class C>
bool Class<C>::addProperty(const PropertyPtrT& property) {
    // A nameless property is accepted but not stored, so it takes no index.
    if (ProgramOptions::permissive() && property->name.empty()) return true;
    const auto [found, field] = this->findPropertyOrAlias(property->name, true);
    if (!found) {
        // Taken before the insertion, so that the first property gets 0, the second 1, and so on.
        property->index = this->properties.size();
        this->properties.emplace(property->name, property);
        property->setOwner(sharedFromThis());
        return true;
    }
    core::String reason;
    if (field) {
        reason = core::String("...  because an alias to field '%1' of property '%2' was declared earlier")
                     .arg(field->name)
                     .arg(found->name)
                     .str();
    } else if (found->name == property->name) {
        reason = core::String("...  because property was declared earlier");
    } else {
        reason = core::String("...  because an alias to property '%1' was declared earlier").arg(found->name).str();
    }
    compiler::RelatedList related;
    related.emplace_back(this->location(),
                         core::String("...  in %1 `%2`").arg(isInstance ? "instance" : "class").arg(this->name).str());
    // The earlier declaration's place, in the new property's file.
    core::SourceInfo earlier;
    if (found->syntaxNode && property->syntaxNode) {
        earlier = compiler::code_model::SourceLocation::fromToken(*found->syntaxNode,
                                                                 property->syntaxNode->fileName());
    }
    related.emplace_back(earlier, reason);
    compiler::ObjectModel::reportDiagnostic(
        5, core::SourceInfo(kSource, __LINE__, "object_model::Class<struct object_model::Compiler>::addProperty"),
        property->location(), core::String("Cannot declare property '%1'").arg(property->name).str(),
        std::move(related));
    return false;
}

// --- lookups ---

template <class C>
typename ClassCommon<C>::PropertyPtrT ClassCommon<C>::findProperty(const std::string& propertyName) const {
    for (ClassChain<C> walk(self()); walk.current(); walk.next()) {
        const Class<C>& level = *walk.current();
        if (const auto found = level.properties.find(propertyName); found != level.properties.end()) {
            return found->second;
        }
        if (const auto found = level.m_propertyAliases.find(propertyName); found != level.m_propertyAliases.end()) {
            return found->second;
        }
    }
    return PropertyPtrT();
}

// Gives the alias as declared, a property name and a field name, without resolving either. A
// default pair means that no class of the chain has it.
template <class C>
typename ClassCommon<C>::FieldAlias ClassCommon<C>::findAlias(const std::string& aliasName) const {
    for (ClassChain<C> walk(self()); walk.current(); walk.next()) {
        const Class<C>& level = *walk.current();
        if (const auto found = level.m_aliases.find(aliasName); found != level.m_aliases.end()) return found->second;
    }
    return FieldAlias();
}

template <class C>
typename ClassCommon<C>::ConstantPtrT ClassCommon<C>::findConstant(const std::string& constantName) const {
    for (ClassChain<C> walk(self()); walk.current(); walk.next()) {
        const Class<C>& level = *walk.current();
        if (const auto found = level.constants.find(constantName); found != level.constants.end()) {
            return found->second;
        }
    }
    return ConstantPtrT();
}

// A strict test: the walk steps up before the first comparison, so a class does not descend from
// itself, not even in a loop. A null argument stands for what lies above the root and gives true.
template <class C>
bool ClassCommon<C>::descendsFrom(const Class<C>* other) const {
    ClassChain<C> walk(self());
    while (walk.next()) {
        if (walk.current() == other) return true;
    }
    // The walk ended at the root (or where the chain turned back on itself).
    return other == nullptr;
}

// Looks only at indexed methods. DerivedFirst finds the overriding method, BaseFirst the topmost
// declaration of the same signature, and other modes ask just this class.
template <class C>
typename ClassCommon<C>::MethodPtrT ClassCommon<C>::findMethod(const std::string& signature, ChainMode mode) const {
    const auto ownMethod = [&signature](const Class<C>& level) {
        const auto found = level.methodsBySignature.find(signature);
        return found != level.methodsBySignature.end() ? found->second : MethodPtrT();
    };
    if (mode == ChainMode::BaseFirst) {
        const std::vector<const Class<C>*> chain = ClassChain<C>::of(self());
        for (auto level = chain.rbegin(); level != chain.rend(); ++level) {
            if (MethodPtrT method = ownMethod(**level)) return method;
        }
        return MethodPtrT();
    }
    if (mode == ChainMode::DerivedFirst) {
        for (ClassChain<C> walk(self()); walk.current(); walk.next()) {
            if (MethodPtrT method = ownMethod(*walk.current())) return method;
        }
        return MethodPtrT();
    }
    return ownMethod(*self());
}

// Gathers one method per signature. The first one entered stays, so the mode chooses the winner:
// with DerivedFirst an override hides the base version, with BaseFirst the base version stays.
// Entries already in candidates take part on the same terms. A null methodName means all names.
template <class C>
void ClassCommon<C>::collect(std::map<std::string, MethodPtrT>& candidates, const std::string* methodName,
                             bool isStatic, ChainMode mode) const {
    const auto collectOwn = [&](const Class<C>& level) {
        auto [first, last] = methodName ? level.methodsByName.equal_range(*methodName)
                                        : std::make_pair(level.methodsByName.begin(), level.methodsByName.end());
        for (auto entry = first; entry != last; ++entry) {
            const MethodPtrT& method = entry->second;
            if (method->has(MethodAttribute::Static) != isStatic) continue;
            const std::string signature = method->getSignature();
            // A removed declaration gives way to the next declaration of its signature.
            const auto held = candidates.find(signature);
            // Needed because emplace would keep the removed entry. With DerivedFirst, if a
            // subclass holds a removed f() and its superclass declares f(), the superclass's
            // method takes the place; if nothing follows, the removed one stays in the result.
            if (held != candidates.end() && held->second->has(MethodAttribute::Removed)) candidates.erase(held);
            candidates.emplace(signature, method);
        }
    };
    const bool walksChain = mode == ChainMode::BaseFirst || mode == ChainMode::DerivedFirst;
    std::vector<const Class<C>*> chain =
        walksChain ? ClassChain<C>::of(self()) : std::vector<const Class<C>*>{self()};
    if (mode == ChainMode::BaseFirst) std::reverse(chain.begin(), chain.end());
    for (const Class<C>* level : chain) collectOwn(*level);
}

template <class C>
void ClassCommon<C>::collectMethods(std::map<std::string, MethodPtrT>& candidates, const std::string& methodName,
                                    bool isStatic, ChainMode mode) const {
    collect(candidates, &methodName, isStatic, mode);
}

template <class C>
void ClassCommon<C>::collectAllMethods(std::map<std::string, MethodPtrT>& candidates, bool isStatic,
                                       ChainMode mode) const {
    collect(candidates, nullptr, isStatic, mode);
}

// Going through the map by signature first drops overridden versions, so that only one method per
// signature is grouped under its plain name.
template <class C>
typename ClassCommon<C>::MethodsByName ClassCommon<C>::groupMethodsByName(bool isStatic, ChainMode mode) const {
    std::map<std::string, MethodPtrT> candidates;
    collectAllMethods(candidates, isStatic, mode);
    MethodsByName byName;
    for (const auto& entry : candidates) byName.emplace(entry.second->name, entry.second);
    return byName;
}

template <class C>
compiler::TokenPtr Class<C>::lookupMember(const std::string& aliasName) const {
    const auto found = aliasTokens.find(aliasName);
    return found != aliasTokens.end() ? found->second : compiler::TokenPtr();
}

// Answers from the stored value once stobjChecked is set, without looking at the chain again. The
// lock is released before the walk, so no class's mutex is held while another's is taken.
template <class C>
bool Class<C>::derivesFromStobj() {
    {
        std::lock_guard lock(stobjMutex);
        if (stobjChecked) return isStobj;
    }
    const type_library::TypeLibraryImpl* library = type_library::TypeLibraryImpl::instance();
    const std::shared_ptr<Type<C>> stobjType = library ? library->findType("stobj") : std::shared_ptr<Type<C>>();
    const Class<C>* stobj = stobjType ? stobjType->typeClass.get() : nullptr;
    // Up to stobj, or to the first ancestor that knows its answer; the classes passed on the way
    // share it (their chains are this one's from them on), so the classes of one deep chain each
    // walk only the part of it that no class walked before. One lock at a time.
    std::vector<Class<C>*> passed;
    bool found = false;
    // Without a library or a stobj type the loop does not run and passed stays empty: the answer
    // is false but not stored, so a later call tries again.
    for (ClassChain<C> walk(this); walk.current() && stobj; walk.next()) {
        // The stobj class itself is not added to passed; asked directly, it answers true without
        // storing it.
        if (walk.current() == stobj) {
            found = true;
            break;
        }
        Class<C>* level = const_cast<Class<C>*>(walk.current());
        if (level != this) {
            std::lock_guard lock(level->stobjMutex);
            if (level->stobjChecked) {
                found = level->isStobj;
                break;
            }
        }
        passed.push_back(level);
    }
    // Two threads may walk the same part at once; with unchanged superclass links both store the
    // same value.
    for (Class<C>* level : passed) {
        std::lock_guard lock(level->stobjMutex);
        level->isStobj = found;
        level->stobjChecked = true;
    }
    return found;
}

// Gives a pair: the property and nothing for a property or property alias, the holding property
// and its field for a field alias, and two empty pointers otherwise. ownOnly limits the search for
// the name itself, not the resolving of a field alias.
template <class C>
typename ClassCommon<C>::PropertyLookup ClassCommon<C>::findPropertyOrAlias(const std::string& propertyName,
                                                                            bool ownOnly) const {
    for (ClassChain<C> walk(self()); walk.current(); walk.next()) {
        const Class<C>& level = *walk.current();
        if (const auto found = level.properties.find(propertyName); found != level.properties.end()) {
            return {found->second, PropertyPtrT()};
        }
        if (const auto found = level.m_propertyAliases.find(propertyName); found != level.m_propertyAliases.end()) {
            return {found->second, PropertyPtrT()};
        }
        if (const auto found = level.m_aliases.find(propertyName); found != level.m_aliases.end()) {
            // A field alias is followed once and never passes the search on to the superclass.
            const auto [holder, holderField] = level.findPropertyOrAlias(found->second.first, false);
            if (!holder || holderField) return {};
            const auto holderType = holder->getType();
            const auto holderClass = holderType ? holderType->getClass() : std::shared_ptr<Class<C>>();
            if (!holderClass) return {};
            const auto [fieldProperty, fieldOfField] = holderClass->findPropertyOrAlias(found->second.second, false);
            if (!fieldProperty || fieldOfField) return {};
            return {holder, fieldProperty};
        }
        if (ownOnly) break;
    }
    return {};
}

// Walks from this class up and keeps what is already in the map, so nearer methods hide further
// ones and entries made by the caller beforehand win. checkAbstract depends on this. Methods of
// the other kind are left out before they could hide anything.
template <class C>
void ClassCommon<C>::collectMethodsBySignature(MethodsBySignature& into, bool isStatic) const {
    for (ClassChain<C> walk(self()); walk.current(); walk.next()) {
        for (const auto& [signature, method] : walk.current()->methodsBySignature) {
            if (method->has(MethodAttribute::Static) == isStatic) into.emplace(signature, method);
        }
    }
}

// Compares no signatures, unlike collect; methods of nearer classes are entered first.
template <class C>
void ClassCommon<C>::collectStaticMethods(MethodsByName& into) const {
    for (ClassChain<C> walk(self()); walk.current(); walk.next()) {
        for (const auto& [methodName, method] : walk.current()->methodsByName) {
            if (method->has(MethodAttribute::Static)) into.emplace(methodName, method);
        }
    }
}

// Adds to the index without clearing it. The first method of a signature keeps its place; another
// method with the same signature goes to onDuplicate as (new, existing) and makes the result
// false, while the rest is still indexed.
template <class C>
bool ClassCommon<C>::indexMethodsBySignature(const MethodsByName& byName, MethodsBySignature& bySignature,
                                             const DuplicateCallback& onDuplicate) {
    bool result = true;
    for (const auto& entry : byName) {
        const auto [existing, inserted] = bySignature.emplace(entry.second->getSignature(), entry.second);
        if (inserted) continue;
        if (existing->second == entry.second) continue;  // indexed by an earlier call
        if (onDuplicate) onDuplicate(entry.second, existing->second);
        result = false;
    }
    return result;
}

// Null entries are passed over, and properties register nothing here.
template <class C>
void Class<C>::addCompletionLinks(const compiler::code_model::CompletionRegistrar& registrar) const {
    for (const auto& [name, constant] : this->constants) {
        if (constant) constant->addCompletionLinks(registrar);
    }
    for (const auto& [name, method] : this->methodsByName) {
        if (method) method->addCompletionItems(registrar);
    }
    // The base type of a `define` (its first child); an `instance` names no base of its own.
    const compiler::TokenPtr& declaration = this->syntaxNode;
    if (!isInstance && declaration && !declaration->children.empty()) {
        registrar(declaration->children.front(), compiler::CompletionProducer(&compiler::completeTypeNames));
    }
}

template <class C>
void Class<C>::addHoverLinks(const compiler::code_model::LinkSink& sink) const {
    const compiler::TokenPtr& declaration = this->syntaxNode;
    if (!isInstance && declaration && !declaration->children.empty()) {
        compiler::TypeHoverGenerator::collectLinks(declaration->children.front(), sink);
    }
    for (const auto& [name, constant] : this->constants) {
        if (constant) constant->addHoverLinks(sink);
    }
    for (const auto& [name, property] : this->properties) {
        if (property) property->addHoverLinks(sink);
    }
    for (const auto& [name, method] : this->methodsByName) {
        if (method) method->addHoverLinks(sink);
    }
}

// The member definitions are in .cpp files, so these lines generate them for Compiler; other
// template arguments would compile against the header but fail to link. checkAbstract has its own
// instantiation beside its definition, because that body is not visible here.
template class ClassChain<Compiler>;
template class ClassCommon<Compiler>;
template class Class<Compiler>;
template class InheritedNames<Compiler>;

}  // namespace object_model
