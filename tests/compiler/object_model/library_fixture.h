// A small type library for the object model's tests: every built-in type with its id, the root
// class "baseobj" with id 1, the generic list[var] and map[string, var], and helpers that add
// classes, methods and properties. The library is installed for the life of the object (one at
// a time).
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "compiler/diagnostics.h"
#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/type_library.h"

namespace om_testing {

using Compiler = object_model::Compiler;
using ClassT = object_model::Class<Compiler>;
using TypeT = object_model::Type<Compiler>;
using MethodT = object_model::Method<Compiler>;
using PropertyT = object_model::Property<Compiler>;
using ConstantT = object_model::Constant<Compiler>;
using object_model::ClassPtr;
using object_model::ConstantPtr;
using object_model::MethodPtr;
using object_model::PropertyPtr;
using object_model::TypePtr;

class FixtureLibrary : public type_library::TypeLibraryImpl {
public:
    FixtureLibrary() : TypeLibraryImpl(Empty{}) {
        for (uint32_t kind = 0; kind < object_model::TypeKind::Count; ++kind) {
            if (kind == object_model::TypeKind::Object) continue;
            auto typeClass = std::make_shared<ClassT>(std::string(), ClassPtr());
            const TypePtr type = TypeT::create(typeClass, kind);
            typeClass->name = type->nameLocked();
            addTypeName(typeClass->name, type);
            setTypeId(type, object_model::builtinTypeId(kind));
        }
        builtin(object_model::TypeKind::List)->elementTypes = {builtin(object_model::TypeKind::Var)};
        builtin(object_model::TypeKind::Map)->elementTypes = {builtin(object_model::TypeKind::String),
                                                              builtin(object_model::TypeKind::Var)};
        root = std::make_shared<ClassT>("baseobj", ClassPtr());
        const TypePtr rootType = TypeT::create(root, object_model::TypeKind::Object);
        addTypeName("baseobj", rootType);
        setTypeId(rootType, 1);
    }

    TypePtr builtin(uint32_t kind) const { return getBuiltinType(kind); }
    TypePtr type(const std::string& name) const { return findType(name); }

    // An engine-style class of that name below `base` (the root when empty), registered as a
    // project class; `id` is set when not 0.
    ClassPtr addClass(const std::string& name, const ClassPtr& base = ClassPtr(), uint64_t id = 0) {
        auto added = std::make_shared<ClassT>(name, base ? base : root);
        const TypePtr type = TypeT::create(added, object_model::TypeKind::Object);
        addType(type);
        if (id) setTypeId(type, id);
        return added;
    }
    // A type without class under that name.
    void addPrimitive(const std::string& name) {
        addTypeName(name, std::make_shared<TypeT>(ClassPtr(), object_model::TypeKind::Int32));
    }

    ClassPtr root;
};

// An engine-style method; `returns` empty means void.
inline MethodPtr makeMethod(const std::string& name, std::initializer_list<TypePtr> argumentTypes,
                            const ClassPtr& owner = ClassPtr(), object_model::MethodAttributes attributes = 0,
                            const TypePtr& returns = TypePtr()) {
    std::vector<object_model::Argument> arguments;
    for (const TypePtr& type : argumentTypes) arguments.push_back({type, "a" + std::to_string(arguments.size()), ""});
    const type_library::TypeLibraryImpl* library = type_library::TypeLibraryImpl::instance();
    return std::make_shared<MethodT>(name, "", returns ? returns : library->getBuiltinType(0), std::move(arguments),
                                     owner, object_model::visibilityOfName(name), attributes, 1, "", "", false, 0);
}

inline PropertyPtr makeProperty(const std::string& name, const TypePtr& type) {
    return std::make_shared<PropertyT>(name, type, 0, false, false, "", "", 0, "", "", false);
}

// Related entries as "LINE:COLUMN TEXT".
inline std::vector<std::string> relatedLines(const compiler::Diagnostic& diagnostic) {
    std::vector<std::string> lines;
    for (const auto& [place, text] : diagnostic.related) {
        lines.push_back(std::to_string(place.line) + ":" + std::to_string(place.column) + " " + text.toStdString());
    }
    return lines;
}

}  // namespace om_testing
