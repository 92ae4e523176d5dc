// Properties: declared properties and instance members with their type and accessors, and the
// engine properties of the type library.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "compiler/object_model/named_item.h"

namespace compiler {
class ObjectModel;
}

namespace object_model {

template <class C>
class PropertyCommon : public NamedItem<C> {
public:
    PropertyCommon() = default;
    PropertyCommon(const std::string& propertyName, uint64_t itemVisibility)
        : NamedItem<C>(propertyName, itemVisibility) {}

    std::shared_ptr<Type<C>> getType() const { return type.lock(); }
    std::shared_ptr<Class<C>> getOwner() const { return owner.lock(); }
    void setOwner(const std::shared_ptr<Class<C>>& ownerClass) { owner = ownerClass; }

    std::weak_ptr<Type<C>> type;
    std::string setterSignature;
    std::string getterSignature;
    bool readOnly = false;
    // No field of its own: reached only through its accessors; recorded, not read.
    bool accessorOnly = false;
    std::weak_ptr<Class<C>> owner;
};

template <class C>
class Property : public PropertyCommon<C> {
public:
    // From a `property` or `instance` declaration; reports "Reserved identifier" and throws
    // CompilerError for a hidden name unless the declaration is synthetic.
    explicit Property(const compiler::TokenPtr& declaration);
    // An engine property of the type library.
    Property(const std::string& propertyName, const std::shared_ptr<Type<C>>& propertyType, uint64_t propertyIndex,
             bool isReadOnly, bool isAccessorOnly, const std::string& setter, const std::string& getter, uint64_t itemVisibility,
             const std::string& documentationText, const std::string& deprecation, bool instanceMember);

    // The type and the accessors; false when the type did not resolve or an accessor failed.
    bool resolve(const compiler::ObjectModel& model);

    // Hovers on the accessor names that resolution found, showing the accessor methods.
    void addHoverLinks(const compiler::code_model::LinkSink& sink) const;

    uint64_t index = 0;
    std::string deprecationText;
    std::string removalText;
    bool isInstance = false;
    compiler::TokenPtr getterToken;
    compiler::TokenPtr setterToken;
};

extern template class PropertyCommon<Compiler>;
extern template class Property<Compiler>;

}  // namespace object_model
