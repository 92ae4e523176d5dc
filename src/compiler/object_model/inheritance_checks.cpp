// The checks of the class hierarchy as a whole: no class may reach itself through its
// superclasses, and no class may derive from a type that cannot be constructed and destroyed as a
// base (one without its own static constructor or destructor).
#include <cstddef>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/object_model.h"
#include "compiler/parse_file.h"
#include "compiler/type_library/type_library.h"
#include "core/log_source.h"

namespace {
KESTRO_LOG_SOURCE(kModelSource, "src/compiler/object_model/object_model");
}  // namespace

namespace object_model {
namespace {

KESTRO_LOG_SOURCE(kClassSource, "src/compiler/object_model/class");

// How many entries a cycle's report gives after its message: a longer cycle names its first
// classes and then how many more lead back to the class checked, so that no report grows with the
// cycle and the reports of all its classes together grow as the cycle does.
constexpr size_t kCycleEntries = 8;

// The entries of the cycle seen from one of its classes: `count` classes, `at(k)` the k-th of them
// innermost first (0 the class whose superclass closes the cycle, `count - 1` the class checked).
template <class C, class At>
void addCycleEntries(size_t count, const At& at, compiler::RelatedList& related) {
    related.emplace_back(at(0)->location(), core::String("Class `%1` inherits itself").arg(at(0)->name).str());
    const bool cut = count - 1 > kCycleEntries;
    const size_t listed = cut ? kCycleEntries : count;
    for (size_t k = 1; k < listed; ++k) {
        related.emplace_back(at(k)->location(), core::String("...  via class `%1`").arg(at(k)->name).str());
    }
    if (!cut) return;
    const Class<C>* checked = at(count - 1);
    related.emplace_back(checked->location(), core::String("...  via %1 more classes down to class `%2`")
                                                  .arg(std::to_string(count - listed))
                                                  .arg(checked->name)
                                                  .str());
}

}  // namespace

template <class C>
bool Class<C>::checkInheritanceCycle(const std::shared_ptr<Class<C>>& target, compiler::RelatedList& related) const {
    // Walked without recursion: a chain that runs into a cycle the target is not on ends where the
    // chain walk stops, and such a class is left to the reports of the classes on the cycle.
    std::vector<const Class<C>*> path;
    for (ClassChain<C> walk(this); walk.current(); walk.next()) {
        const Class<C>* level = walk.current();
        path.push_back(level);
        if (!level->superclass || level->superclass.get() != target.get()) continue;
        addCycleEntries<C>(path.size(), [&path](size_t k) { return path[path.size() - 1 - k]; }, related);
        return false;
    }
    return true;
}

template <class C>
bool Class<C>::detectSealedSuper() const {
    const std::shared_ptr<Class<C>>& base = this->superclass;
    if (!base) return true;
    std::map<std::string, MethodPtrT> constructors;
    std::map<std::string, MethodPtrT> destructors;
    base->collectMethods(constructors, "___bconstructor", true, ChainMode::OwnOnly);
    base->collectMethods(destructors, "___destructor", false, ChainMode::OwnOnly);
    if (!constructors.empty() && !destructors.empty()) return true;
    compiler::code_model::reportError(
        5,
        core::SourceInfo(kClassSource, __LINE__, "object_model::Class<struct object_model::Compiler>::detectSealedSuper"),
        this->location(),
        core::String("Class `%1` cannot be subclassed from a sealed type `%2`").arg(this->name).arg(base->name).str());
    return false;
}

template bool Class<Compiler>::checkInheritanceCycle(const std::shared_ptr<Class<Compiler>>&,
                                                     compiler::RelatedList&) const;
template bool Class<Compiler>::detectSealedSuper() const;

}  // namespace object_model

namespace compiler {
namespace {

using ClassT = object_model::Class<object_model::Compiler>;

// Where a class stands on an inheritance cycle.
struct CyclePlace {
    size_t cycle;     // index among the cycles
    size_t position;  // index on its cycle
};

// The inheritance cycles that the project classes' chains run into, each in chain order (every
// class's superclass is the next one, the last class's the first), with the place of every class
// on one. One walk up from each class, ending at a class an earlier walk met: every class is
// passed once.
struct InheritanceCycles {
    std::vector<std::vector<const ClassT*>> cycles;
    std::unordered_map<const ClassT*, CyclePlace> places;

    explicit InheritanceCycles(const type_library::TypeLibraryImpl& library) {
        // The walk that met a class, and its index on that walk.
        std::unordered_map<const ClassT*, std::pair<size_t, size_t>> met;
        size_t walkNumber = 0;
        for (const auto& [className, projectClass] : library.projectClasses()) {
            ++walkNumber;
            std::vector<const ClassT*> path;
            bool metBefore = false;
            for (object_model::ClassChain<object_model::Compiler> walk(projectClass.get()); walk.current();
                 walk.next()) {
                metBefore = !met.try_emplace(walk.current(), walkNumber, path.size()).second;
                if (metBefore) break;
                path.push_back(walk.current());
            }
            // A walk that ends before a class of its own comes again closes a cycle.
            const ClassT* closing = metBefore || path.empty() ? nullptr : path.back()->superclass.get();
            const auto loop = closing ? met.find(closing) : met.end();
            if (loop == met.end() || loop->second.first != walkNumber) continue;
            std::vector<const ClassT*> cycle(path.begin() + static_cast<std::ptrdiff_t>(loop->second.second),
                                             path.end());
            for (size_t position = 0; position < cycle.size(); ++position) {
                places.emplace(cycle[position], CyclePlace{cycles.size(), position});
            }
            cycles.push_back(std::move(cycle));
        }
    }

    const CyclePlace* placeOf(const ClassT* projectClass) const {
        const auto found = places.find(projectClass);
        return found != places.end() ? &found->second : nullptr;
    }
};

}  // namespace

bool ObjectModel::checkInheritanceCycles() {
    const type_library::TypeLibraryImpl* library = type_library::TypeLibraryImpl::instance();
    if (!library) return true;
    const InheritanceCycles found(*library);
    bool result = true;
    for (const auto& [className, projectClass] : library->projectClasses()) {
        throwIfStopRequested();
        const CyclePlace* place = found.placeOf(projectClass.get());
        if (!place) continue;
        // Seen from this class, the cycle leads back to it through the classes before it on the
        // cycle, the one just before it closing the cycle.
        const std::vector<const ClassT*>& cycle = found.cycles[place->cycle];
        const size_t count = cycle.size();
        RelatedList related;
        object_model::addCycleEntries<object_model::Compiler>(
            count, [&](size_t k) { return cycle[(place->position + count - 1 - k) % count]; }, related);
        // The class that closes the cycle carries the message; the rest explain the way there.
        auto first = std::move(related.front());
        related.erase(related.begin());
        reportDiagnostic(5, core::SourceInfo(kModelSource, __LINE__, "compiler::ObjectModel::buildStructures"),
                         first.first, first.second, std::move(related));
        result = false;
    }
    return result;
}

void ObjectModel::breakInheritanceCycles() {
    const type_library::TypeLibraryImpl* library = type_library::TypeLibraryImpl::instance();
    if (!library) return;
    const InheritanceCycles found(*library);
    std::vector<bool> broken(found.cycles.size(), false);
    for (const auto& [className, projectClass] : library->projectClasses()) {
        throwIfStopRequested();
        const CyclePlace* place = found.placeOf(projectClass.get());
        if (!place || broken[place->cycle]) continue;
        broken[place->cycle] = true;
        projectClass->refusedBase = projectClass->superclass ? projectClass->superclass->name : std::string();
        projectClass->superclass = defaultBase();
    }
}

}  // namespace compiler
