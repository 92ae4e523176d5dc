// Where a member is used from, as calls and member accesses judge who may see it: the class of
// the implicit object of the method being checked, the declaration of the object's class, and
// whether that method and that class declaration lie one inside the other (code written inside a
// class definition sees the class's protected and private members).
#pragma once

#include <cstdint>

#include "compiler/code_model/base_common.h"

namespace compiler::code_model {

// How a refused member or global is named by its visibility ("Accessing a %1 property"), and
// what its related entry adds after "is not allowed"; both empty for public and unknown values.
struct RestrictedWording {
    const char* word;
    const char* tail;
};
RestrictedWording restrictedWording(uint64_t visibility);

struct MemberContext {
    using ClassT = object_model::Class<object_model::Compiler>;

    // The class of the implicit object; empty in global code and static methods.
    object_model::ClassPtr currentClass;
    // The implicit object's declaration: the declaration of the method being checked.
    TokenPtr contextToken;
    // The declaration of the object type's class; empty without an object type.
    TokenPtr objectClassToken;
    bool hasObjectType = false;
    bool sameDefinition = false;

    // Takes the class and context token from the implicit object record (which may be empty).
    void setImplicitObject(const TypedValuePtr& implicitObject);
    // Notes the object type, its class's declaration and whether it and the context token lie
    // one inside the other.
    void setObjectType(const object_model::TypePtr& objectType);

    // Whether a member of that visibility, declared in `walked`, is offered in a "did you mean"
    // list and by member completion: public always; the restricted ones only when the current
    // class, `walked` and the object type are all known, protected then from a subclass of
    // `walked` or inside the definition, private from `walked` itself or inside its own
    // definition; hidden never.
    bool lists(uint64_t visibility, const ClassT* walked) const;

    // Whether `inner` lies inside `outer` by the parent links, not crossing a class definition
    // or a file: the walk stops without success at a `define` keyword token or a file token.
    static bool liesInside(const TokenPtr& inner, const TokenPtr& outer);
    // Whether both tokens exist and lie in the same document.
    static bool inSameFile(const TokenPtr& first, const TokenPtr& second);
};

}  // namespace compiler::code_model
