// The generated special methods of classes read from source (constructors, cleanup, destructor)
// and the synthetic tokens of generated declarations.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/diagnostic_capture.h"
#include "compiler/object_model/object_model.h"
#include "compiler/parse_file.h"
#include "library_fixture.h"

namespace {

using namespace om_testing;
using compiler::KeywordId;
using compiler::Token;
using compiler::TokenPtr;
namespace Kind = object_model::TypeKind;
namespace Attribute = object_model::MethodAttribute;

// The first declaration of a parsed file as a class; a `define` is registered and resolved.
struct ParsedClass {
    ParsedClass(FixtureLibrary& library, const std::string& text) : file(compiler::parseFile("c.k", text)) {
        if (!file || file->children.empty()) return;
        declared = std::make_shared<ClassT>(file->children.front());
        if (declared->isInstance) return;
        library.addType(TypeT::create(declared, Kind::Object));
        const compiler::ObjectModel model;
        resolved = declared->resolve(model);
    }
    TokenPtr file;
    ClassPtr declared;
    bool resolved = false;
};

// The generated methods in the order the class kept their declarations.
std::vector<MethodPtr> generatedInOrder(const ClassT& declared) {
    std::vector<MethodPtr> methods;
    for (const TokenPtr& child : declared.generatedDeclarations) {
        for (const auto& [name, method] : declared.methodsByName) {
            if (method->syntaxNode == child) methods.push_back(method);
        }
    }
    return methods;
}

std::string typeName(const object_model::TypeWeak& type) {
    const TypePtr held = type.lock();
    return held ? held->getName() : "<none>";
}

// "name(argument type name, ...) -> return type".
std::string shape(const MethodT& method) {
    std::string text = method.name + "(";
    for (const object_model::Argument& argument : method.arguments) {
        if (text.back() != '(') text += ", ";
        text += typeName(argument.type) + " " + argument.name;
    }
    return text + ") -> " + typeName(method.returnType);
}

TEST(SpecialMethods, ConstructorFormsFollowTheStobjAncestry) {
    struct Row {
        const char* label;
        std::string source;
        std::vector<std::string> shapes;  // in declaration order
    };
    const std::vector<std::string> plain = {
        "___aconstructor() -> baseobj",
        "___bconstructor(uint64 size, uint64 alignment, __vtableptr vtable) -> baseobj",
        "___cleanup() -> void", "___destructor() -> void"};
    const std::vector<std::string> stobjForms = {
        "___aconstructor(stobj parent, string name) -> stobj",
        "___bconstructor(uint64 size, uint64 alignment, stobj parent, __vtableptr vtable, string name) -> stobj",
        "___cleanup() -> void", "___destructor() -> void"};
    const std::vector<Row> rows = {
        {"only baseobj", "define baseobj A\nproperty int32 p = 1\nmethod m()\nend\nend\n", plain},
        {"direct stobj", "define stobj A\nend\n", stobjForms},
        {"indirect stobj", "define middle A\nend\n", stobjForms},
        // Instance classes are resolved after the synthesis: their chain is still empty then.
        {"instance of a stobj class", "instance middle x\nend\n", plain},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        FixtureLibrary library;
        library.addClass("middle", library.addClass("stobj"));
        testing_support::DiagnosticCapture capture;
        const ParsedClass parsed(library, row.source);
        ASSERT_TRUE(parsed.declared);
        EXPECT_EQ(parsed.resolved, !parsed.declared->isInstance);
        const size_t childrenBefore = parsed.declared->syntaxNode->children.size();
        parsed.declared->synthesizeSpecialMethods();
        EXPECT_EQ(capture.count(), 0u);

        // Only the four generated methods: the class body's declarations are not in the map here.
        EXPECT_EQ(parsed.declared->methodsByName.size(), 4u);
        // Their declarations are the class's own: the class's declaration is left as parsed.
        EXPECT_EQ(parsed.declared->generatedDeclarations.size(), 4u);
        EXPECT_EQ(parsed.declared->syntaxNode->children.size(), childrenBefore);
        std::vector<std::string> shapes;
        for (const MethodPtr& method : generatedInOrder(*parsed.declared)) shapes.push_back(shape(*method));
        EXPECT_EQ(shapes, row.shapes);
        // The argument types are this library's own, also after other libraries came and went.
        const MethodPtr& b = parsed.declared->methodsByName.find("___bconstructor")->second;
        EXPECT_EQ(b->arguments.front().type.lock(), library.builtin(Kind::UInt64));
        EXPECT_EQ(b->arguments.back().type.lock(),
                  parsed.declared->derivesFromStobj() ? library.builtin(Kind::String) : library.builtin(Kind::VTablePtr));
    }
}

TEST(SpecialMethods, AttributesVisibilityAndTokens) {
    FixtureLibrary library;
    const ParsedClass parsed(library, "\n\ndefine baseobj A\nend\n");
    ASSERT_TRUE(parsed.declared);
    const TokenPtr& declaration = parsed.declared->syntaxNode;
    parsed.declared->setConstructorBody(std::make_shared<Token>(Token::BareTag{}, compiler::TokenKind::Body, declaration));
    parsed.declared->synthesizeSpecialMethods();

    struct Row {
        const char* name;
        object_model::MethodAttributes attributes;
        uint8_t entersScript;
    };
    const std::vector<Row> rows = {
        {"___constructor", 0, 1},
        {"___aconstructor", Attribute::Generated | Attribute::Static, 1},
        {"___bconstructor", Attribute::Generated | Attribute::Static, 0},
        {"___cleanup", Attribute::Generated | Attribute::Override, 0},
        {"___destructor", Attribute::Generated | Attribute::Override, 0},
    };
    const std::vector<MethodPtr> methods = generatedInOrder(*parsed.declared);
    ASSERT_EQ(methods.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        const MethodPtr& method = methods[i];
        EXPECT_EQ(method->name, rows[i].name);
        EXPECT_EQ(method->attributes, rows[i].attributes);
        EXPECT_EQ(method->entersScript, rows[i].entersScript);
        EXPECT_EQ(method->visibility, object_model::Visibility::Hidden);
        EXPECT_FALSE(method->getOwner());
        // Each declaration is a synthetic `method` keyword at the class declaration, naming the
        // method: below the declaration, which does not adopt it.
        const TokenPtr& token = method->syntaxNode;
        EXPECT_TRUE(token->isKeyword(KeywordId::Method));
        EXPECT_TRUE(token->synthetic);
        EXPECT_EQ(token->parent.lock(), declaration);
        EXPECT_EQ(std::count(declaration->children.begin(), declaration->children.end(), token), 0);
        EXPECT_EQ(token->position.line(), 3u);
        EXPECT_EQ(token->position.column, declaration->position.column);
        EXPECT_EQ(token->children.front()->valueText(), rows[i].name);
    }
    // The constructor's declaration: name, empty argument list, then the class body's statements.
    const TokenPtr& constructor = methods.front()->syntaxNode;
    ASSERT_EQ(constructor->children.size(), 3u);
    EXPECT_TRUE(constructor->children.back() == parsed.declared->constructorBody);
    EXPECT_TRUE((*std::next(constructor->children.begin()))->children.empty());
    EXPECT_EQ(typeName(methods.front()->returnType), "void");
    EXPECT_TRUE(methods.front()->arguments.empty());
    // The others have no body.
    for (size_t i = 1; i < methods.size(); ++i) EXPECT_EQ(methods[i]->syntaxNode->children.size(), 1u);
}

TEST(SpecialMethods, SyntheticTokensTakeTheModelsPlace) {
    const TokenPtr file = compiler::parseFile("t.k", "x = \"a\nb\"\n");
    ASSERT_TRUE(file);
    TokenPtr model;
    file->forEach([&model](const TokenPtr& token) {
        if (!token->position.linePieces.empty()) model = token;
    });
    ASSERT_TRUE(model);
    model->builtIn = true;  // not passed on

    struct Row {
        const char* label;
        TokenPtr token;
        uint32_t kind;
        std::string value;
    };
    const std::vector<Row> rows = {
        {"keyword", object_model::makeKeywordToken(KeywordId::Override, model), compiler::TokenKind::Keyword,
         "override"},
        {"identifier", object_model::makeIdentifierToken("abc", model), compiler::TokenKind::Identifier, "abc"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(row.token->kind, row.kind);
        EXPECT_EQ(row.token->valueText(), row.value);
        EXPECT_TRUE(row.token->synthetic);
        EXPECT_FALSE(row.token->builtIn);
        EXPECT_EQ(row.token->position.line(), model->position.line());
        EXPECT_EQ(row.token->position.column, model->position.column);
        EXPECT_EQ(row.token->position.linePieces.size(), model->position.linePieces.size());
    }
    // Without a model the token sits at the start.
    EXPECT_EQ(object_model::makeIdentifierToken("x", TokenPtr())->position.line(), 0u);
}

}  // namespace
