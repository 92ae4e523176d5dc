// The checks of the class hierarchy as a whole: no class may reach itself through its
// superclasses, and no class may derive from a type that cannot be constructed and destroyed as a
// base (one without its own static constructor or destructor).
#include <map>
#include <string>
#include <vector>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/object_model.h"
#include "compiler/parse_file.h"
#include "compiler/type_library/type_library.h"
#include "core/log_source.h"

namespace {
KESTRO_LOG_SOURCE(kModelSource, "src/compiler/object_model");
}  // namespace

namespace object_model {
namespace {

KESTRO_LOG_SOURCE(kClassSource, "src/compiler/object_model/class");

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
        related.emplace_back(level->location(), core::String("Class `%1` inherits itself").arg(level->name).str());
        for (size_t i = path.size() - 1; i-- > 0;) {
            related.emplace_back(path[i]->location(), core::String("...  via class `%1`").arg(path[i]->name).str());
        }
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

bool ObjectModel::checkInheritanceCycles() {
    const type_library::TypeLibraryImpl* library = type_library::TypeLibraryImpl::instance();
    if (!library) return true;
    bool result = true;
    for (const auto& [className, projectClass] : library->projectClasses()) {
        throwIfStopRequested();
        if (!projectClass) continue;
        RelatedList related;
        if (projectClass->checkInheritanceCycle(projectClass, related)) continue;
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
    for (const auto& [className, projectClass] : library->projectClasses()) {
        throwIfStopRequested();
        RelatedList ignored;
        if (projectClass && !projectClass->checkInheritanceCycle(projectClass, ignored)) {
            projectClass->superclass = defaultBase();
        }
    }
}

}  // namespace compiler
