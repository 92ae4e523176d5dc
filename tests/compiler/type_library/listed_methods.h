// The listing of a value type's methods in tests: each method as the listing gives it, checked
// against its declaration row and against the record the type library made of it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/declaration.h"
#include "compiler/type_library/type_library.h"

namespace listed_methods {

// The names (`names`) or the parameter texts of a method's arguments, in order.
inline std::vector<std::string> argumentTexts(const object_model::MethodPtr& method, bool names) {
    std::vector<std::string> texts;
    for (const auto& argument : method->arguments) texts.push_back(names ? argument.name : argument.documentation);
    return texts;
}

// A fresh class with its own type of `kind`, for declarations run again with a layout tree.
inline object_model::ClassPtr freshClass(const char* name, uint32_t kind) {
    const auto fresh = std::make_shared<object_model::Class<object_model::Compiler>>(name, object_model::ClassPtr());
    object_model::Type<object_model::Compiler>::create(fresh, kind);
    return fresh;
}

struct ListedMethod {
    const char* signature;
    const char* result;
    object_model::MethodAttributes attributes;
    bool isPrivate;
    const char* symbol;
};

inline object_model::MethodPtr bySignature(const object_model::ClassPtr& owner, const std::string& signature) {
    const auto found = owner->methodsBySignature.find(signature);
    return found == owner->methodsBySignature.end() ? object_model::MethodPtr() : found->second;
}

// Checks the record of `owner` under the listed signature: its return type, attributes, access,
// engine symbol and owner; with a `row` (accessors made from properties have none), also that the
// row declares the same name and that the symbol rule gives the listed symbol for it. Returns the
// record, empty (and reported) when there is none.
inline object_model::MethodPtr expectListed(const ListedMethod& expected, const type_library::MethodDecl* row,
                                            const object_model::ClassPtr& owner, const std::string& typeName) {
    const object_model::MethodPtr method = bySignature(owner, expected.signature);
    EXPECT_TRUE(method) << expected.signature;
    if (!method) return method;
    if (row) {
        EXPECT_STREQ(row->name, method->name.c_str()) << expected.signature << ": declaration order";
        EXPECT_EQ(type_library::engineSymbolOf(*row, typeName), expected.symbol) << expected.signature;
    }
    EXPECT_EQ(method->getReturnType(), type_library::TypeLibraryImpl::processLibrary().findType(expected.result))
        << expected.signature;
    EXPECT_EQ(method->attributes, expected.attributes) << expected.signature;
    EXPECT_EQ(method->visibility,
              expected.isPrivate ? object_model::Visibility::Private : object_model::Visibility::Public)
        << expected.signature;
    EXPECT_EQ(method->engineSymbol, expected.symbol) << expected.signature;
    EXPECT_EQ(method->getOwner(), owner) << expected.signature;
    return method;
}

}  // namespace listed_methods
