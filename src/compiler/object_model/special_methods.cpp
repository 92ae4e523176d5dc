// The special methods every class read from source gets: the constructor made of the class
// body's own statements, the two engine-side constructors, the cleanup method and the destructor;
// and the synthetic tokens of generated declarations.
#include <string>
#include <vector>

#include "compiler/object_model/class.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/type_library.h"

namespace object_model {

compiler::TokenPtr makeKeywordToken(uint32_t keywordId, const compiler::TokenPtr& model) {
    return std::make_shared<compiler::Token>(compiler::Token::KeywordTag{}, keywordId, model);
}

compiler::TokenPtr makeIdentifierToken(const std::string& text, const compiler::TokenPtr& model) {
    return std::make_shared<compiler::Token>(compiler::Token::IdentifierTag{}, text, model);
}

namespace {

// The argument types of the generated constructors.
enum class Slot : uint8_t { UInt64, VTable, String, Stobj };

struct ArgumentRow {
    const char* name;
    Slot type;
};

// Which argument list a generated method takes: none, or one of the two constructor forms,
// which differ between classes derived from `stobj` and all others.
enum class Form : uint8_t { None, A, B };

constexpr ArgumentRow kStobjA[] = {{"parent", Slot::Stobj}, {"name", Slot::String}};
constexpr ArgumentRow kStobjB[] = {{"size", Slot::UInt64},
                                   {"alignment", Slot::UInt64},
                                   {"parent", Slot::Stobj},
                                   {"vtable", Slot::VTable},
                                   {"name", Slot::String}};
constexpr ArgumentRow kPlainB[] = {{"size", Slot::UInt64}, {"alignment", Slot::UInt64}, {"vtable", Slot::VTable}};

struct SpecialRow {
    const char* name;
    MethodAttributes attributes;
    uint8_t entersScript;
    Form form;
};

constexpr SpecialRow kSpecials[] = {
    {"___aconstructor", MethodAttribute::Generated | MethodAttribute::Static, 1, Form::A},
    {"___bconstructor", MethodAttribute::Generated | MethodAttribute::Static, 0, Form::B},
    {"___cleanup", MethodAttribute::Generated | MethodAttribute::Override, 0, Form::None},
    {"___destructor", MethodAttribute::Generated | MethodAttribute::Override, 0, Form::None},
};

template <size_t N>
constexpr std::pair<const ArgumentRow*, size_t> rows(const ArgumentRow (&table)[N]) {
    return {table, N};
}

std::pair<const ArgumentRow*, size_t> argumentRows(Form form, bool stobjDerived) {
    switch (form) {
    case Form::A: return stobjDerived ? rows(kStobjA) : std::pair<const ArgumentRow*, size_t>{nullptr, 0};
    case Form::B: return stobjDerived ? rows(kStobjB) : rows(kPlainB);
    case Form::None: break;
    }
    return {nullptr, 0};
}

TypePtr libraryType(uint32_t kind) {
    const type_library::TypeLibraryImpl* library = type_library::TypeLibraryImpl::instance();
    return library ? library->getBuiltinType(kind) : TypePtr();
}

TypePtr namedType(const char* name) {
    const type_library::TypeLibraryImpl* library = type_library::TypeLibraryImpl::instance();
    return library ? library->findType(name) : TypePtr();
}

// The type of an argument slot in the installed library (empty when the library lacks it).
TypePtr argumentType(Slot slot) {
    switch (slot) {
    case Slot::UInt64: return libraryType(TypeKind::UInt64);
    case Slot::VTable: return libraryType(TypeKind::VTablePtr);
    case Slot::String: return libraryType(TypeKind::String);
    case Slot::Stobj: return namedType("stobj");
    }
    return TypePtr();
}

}  // namespace

template <class C>
void Class<C>::synthesizeSpecialMethods() {
    const compiler::TokenPtr& declaration = this->syntaxNode;
    // The generated declarations stand below the class's declaration without being adopted by
    // it: the parse's tokens are left as parsed, and the model answers what it holds there.
    const auto add = [&](const std::shared_ptr<Method<C>>& method) {
        addMethod(method);
        if (!declaration) return;
        method->syntaxNode->parent = declaration;
        generatedDeclarations.push_back(method->syntaxNode);
    };

    if (constructorBody) {
        // The class body's own statements: resolved and checked like a written method's body.
        auto constructor = std::make_shared<Method<C>>(
            Method<C>::makeDeclarationToken("___constructor", declaration, constructorBody, false));
        constructor->returnType = libraryType(TypeKind::Void);
        constructor->attributes = 0;
        constructor->entersScript = 1;
        add(constructor);
    }

    for (const SpecialRow& row : kSpecials) {
        const compiler::TokenPtr keyword = makeKeywordToken(compiler::KeywordId::Method, declaration);
        keyword->appendChild(makeIdentifierToken(row.name, declaration));
        auto method = std::make_shared<Method<C>>(keyword);
        method->attributes = row.attributes;
        method->entersScript = row.entersScript;
        if (row.form == Form::None) {
            method->returnType = libraryType(TypeKind::Void);
        } else {
            const bool stobjDerived = derivesFromStobj();
            method->returnType = namedType(stobjDerived ? "stobj" : "baseobj");
            const auto [first, count] = argumentRows(row.form, stobjDerived);
            for (size_t i = 0; i < count; ++i) {
                method->arguments.push_back(ArgumentOf<C>{argumentType(first[i].type), first[i].name, ""});
            }
        }
        add(method);
    }
}

template void Class<Compiler>::synthesizeSpecialMethods();

}  // namespace object_model
