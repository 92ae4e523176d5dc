// What the AST processor's constant passes need of the object model and the type library: the
// declared constants with their values and declaration tokens, the classes that own them (with
// the lookup up the base-class chain), the types that name classes, the type library's maps of
// global constants and types, and the full-mode resolver of compile-time constants that knows the
// current method. The object model and the type library fill these in; the passes only read them
// and set the values of constants.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "compiler/ast_processor.h"
#include "compiler/token.h"
#include "core/var.h"

namespace object_model {

class Class;
class Constant;
using ConstantPtr = std::shared_ptr<Constant>;
using ClassPtr = std::shared_ptr<Class>;

// The value part that every kind of constant shares. The value may be unset until the constant
// passes compute it.
class ConstantCommon {
public:
    bool hasValue() const { return m_hasValue; }
    void setValue(const core::Var& newValue) {
        value = newValue;
        m_hasValue = true;
    }

    core::Var value;

private:
    bool m_hasValue = false;
};

// A declared constant. Its name may be empty after an incomplete declaration that permissive
// parsing accepted. Every constant without a value has a declaration token; the last child of
// that token is the value expression.
class Constant : public ConstantCommon {
public:
    std::string name;
    compiler::TokenPtr declaration;
};

// The constant map of a class or of the type library: name to constant, in name order.
using ConstantMap = std::map<std::string, ConstantPtr>;

// A class with its own constants and its base class.
class Class {
public:
    // The constant of that name from this class or, failing that, from its base classes in order
    // up the hierarchy; empty when none has it.
    ConstantPtr findConstant(const std::string& constantName) const;

    std::string name;
    ConstantMap constants;
    ClassPtr baseClass;
};

// A type of the type library; types without a class (the primitive ones) have an empty pointer.
class Type {
public:
    std::string name;
    ClassPtr typeClass;
};
using TypePtr = std::shared_ptr<Type>;
using TypeMap = std::map<std::string, TypePtr>;

// A method as the full resolver reports it.
class Method {
public:
    const std::string& signature() const { return signatureText; }

    std::string name;
    std::string signatureText;
    std::weak_ptr<Class> owner;  // empty for a global method
};
using MethodPtr = std::shared_ptr<Method>;

}  // namespace object_model

namespace type_library {

// The type library as the constant passes see it. The library is one process-wide object that
// the object model installs; readers take it through instance().
class TypeLibraryImpl {
public:
    virtual ~TypeLibraryImpl() = default;
    // The type of that name (aliases included), or an empty pointer. Safe to call from any thread.
    virtual object_model::TypePtr findType(const std::string& name) const = 0;
    // The global constants, in name order.
    virtual const object_model::ConstantMap& globalConstants() const = 0;
    // Every type, in name order.
    virtual const object_model::TypeMap& types() const = 0;

    // The installed library, or null before one is installed.
    static TypeLibraryImpl* instance();
    // Installs `library` (null removes it) and returns the one installed before.
    static TypeLibraryImpl* setInstance(TypeLibraryImpl* library);
};

}  // namespace type_library

namespace compiler {

class ObjectModel {
public:
    // The global constant of that name in the type library, or an empty pointer.
    static object_model::ConstantPtr findConstant(const std::string& name);

    class FullConstantResolver;
};

// The resolver of the object-model phase: it adds the current method (set before each method body
// and not cleared afterwards) to what the per-file resolver knows.
class ObjectModel::FullConstantResolver : public AST_Processor::MinimalConstantResolver {
public:
    FullConstantResolver(const std::string* projectRootText, const std::string* startFileText)
        : MinimalConstantResolver(projectRootText, startFileText) {}

    void setCurrentMethod(const object_model::MethodPtr& method) { m_method = method; }
    const object_model::MethodPtr& currentMethod() const { return m_method; }

    std::string methodName() const override;
    std::string methodSignature() const override;
    // The nearest enclosing declaration of `token`: the declared name of a `define`, the type of
    // an `instance`, the class of the current method inside a `method`; empty outside all three.
    std::string typeOf(const TokenPtr& token) const override;

private:
    object_model::MethodPtr m_method;
};

}  // namespace compiler
