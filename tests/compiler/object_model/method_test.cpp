// Methods: the five description texts, construction and resolution of declarations with their
// reports, and the declarations of generated methods.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "common/diagnostic_capture.h"
#include "compiler/fold_test_support.h"
#include "compiler/object_model/object_model.h"
#include "kestro_program_options.h"
#include "library_fixture.h"

namespace {

using namespace om_testing;
using compiler::KeywordId;
using compiler::OperatorId;
using compiler::TokenKind;
using compiler::TokenPtr;
using fold_testing::bare;
using fold_testing::ident;
using fold_testing::keyword;
using fold_testing::op;
namespace Kind = object_model::TypeKind;
namespace Attribute = object_model::MethodAttribute;

// Each form adds or drops parts of one text. For `f`, getSignature() gives name and argument
// types, signature() puts `Box::` before it, and getDescription() also names the arguments and
// adds the return type. The detail is the description without owner and method name, and the
// symbol text is the description without argument names.
TEST(MethodTexts, FiveFormsOfTheDescription) {
    FixtureLibrary library;
    const ClassPtr box = library.addClass("Box");
    const TypePtr int32 = library.builtin(Kind::Int32);
    const TypePtr real64 = library.builtin(Kind::Real64);
    struct Row {
        MethodPtr method;
        const char* signature;
        const char* qualified;
        const char* description;
        const char* detail;
        const char* symbol;
    };
    // A method made without a return type shows no arrow in any form. `___convert` carries its
    // return type before the parentheses even in the two forms that otherwise leave it out, so it
    // appears twice in the description. The attribute words have a fixed order of their own:
    // Removed, Static and Override are combined here, yet the text reads `override static
    // removed`.
    const Row rows[] = {
        {makeMethod("___main", {}), "___main()", "___main()", "___main()", "()", "___main()"},
        {makeMethod("f", {int32, real64}, box, 0, real64), "f(int32, real64)", "Box::f(int32, real64)",
         "Box::f(int32 a0, real64 a1) -> real64", "(int32 a0, real64 a1) -> real64", "Box::f(int32, real64) -> real64"},
        {makeMethod("log", {int32}, box, Attribute::Variadic), "log(int32 ... )", "Box::log(int32 ... )",
         "Box::log(int32 a0 ... )", "(int32 a0 ... )", "Box::log(int32 ... )"},
        {makeMethod("___convert", {}, box, 0, int32), "___convert int32()", "Box::___convert int32()",
         "Box::___convert int32() -> int32", "() -> int32", "Box::___convert int32() -> int32"},
        {makeMethod("old", {}, box, Attribute::Removed | Attribute::Static | Attribute::Override), "old()", "Box::old()",
         "Box::old() override static removed", "() override static removed", "Box::old() override static removed"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.method->getSignature(), row.signature);
        EXPECT_EQ(row.method->signature(), row.qualified);
        EXPECT_EQ(row.method->getDescription(), row.description);
        EXPECT_EQ(row.method->getSymbolDetail(), row.detail);
        EXPECT_EQ(row.method->getSymbolText(), row.symbol);
    }
}

TEST(MethodTexts, OwnersWithoutTypesAndExpiredArgumentTypes) {
    FixtureLibrary library;
    const auto loose = std::make_shared<ClassT>("Loose", ClassPtr());
    TypePtr temporary = std::make_shared<TypeT>(ClassPtr(), Kind::Int32);
    const MethodPtr method = makeMethod("f", {temporary}, loose);
    // This drops the test's own reference before any text is asked for. The method does not keep
    // its argument types alive, so the argument still counts but is written as `<undef>`.
    temporary.reset();
    EXPECT_EQ(method->signature(), "??[Loose]::f(<undef>)");
    // The owner is gone: no class part.
    const MethodPtr orphan = makeMethod("g", {}, std::make_shared<ClassT>("Gone", ClassPtr()));
    EXPECT_EQ(orphan->signature(), "g()");
}

TEST(MethodTexts, ConcurrentReadersShareOneText) {
    FixtureLibrary library;
    const MethodPtr method = makeMethod("f", {library.builtin(Kind::Int32)});
    // The vector has its full size before any thread starts, so each thread writes an element of
    // its own and nothing is reallocated under it. The results are read only after all joins.
    std::vector<std::string> seen(8);
    std::vector<std::thread> threads;
    // The index is captured by value because the loop goes on changing `i` while the threads run.
    for (size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&, i] { seen[i] = method->getSignature(); });
    for (std::thread& thread : threads) thread.join();
    for (const std::string& text : seen) EXPECT_EQ(text, "f(int32)");

    int calls = 0;
    std::shared_mutex lock;
    std::string cache;
    std::string out;
    // The first call runs the callback and fills the cache; the other two take the text from
    // there, so `calls` stops at 1 while `out` holds the text after every call.
    for (int i = 0; i < 3; ++i) object_model::lazyCachedText(out, lock, cache, [&] { return ++calls, std::string("x"); });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(out, "x");
}

// method NAME(ARGS) [keywords...] [body]; each argument is (type, name).
TokenPtr methodDeclaration(const std::string& name, std::vector<std::pair<std::string, std::string>> arguments,
                           std::vector<TokenPtr> rest = {}) {
    // The name and the argument list are the first two children, and the list is there even when
    // it is empty. Keywords and body follow in the order given.
    TokenPtr list = op(OperatorId::Arguments, {});
    for (const auto& [type, argumentName] : arguments) {
        // The argument's name stands at column 9, apart from its type, so a report can be told by
        // its place: `1:1` points at the type and `1:9` at the name.
        list->appendChild(bare(TokenKind::Local, {ident(type), ident(argumentName, 9)}));
    }
    TokenPtr declaration = keyword(KeywordId::Method, {ident(name), list});
    for (const TokenPtr& token : rest) declaration->appendChild(token);
    return declaration;
}

// Changes the token itself and hands it back, so that a position can be set in the middle of a
// nested tree expression. Without distinct columns the rows with two keywords could not show which
// one a report points at.
TokenPtr at(TokenPtr token, uint64_t column) {
    token->position.setLine(1);
    token->position.column = column;
    return token;
}

TEST(MethodResolve, DeclarationsAndTheirReports) {
    FixtureLibrary library;
    const compiler::ObjectModel model;
    const ClassPtr old = library.addClass("Old");
    // A class with this text counts as deprecated. It has to be set before resolve() runs, since
    // the reports about the class are made there.
    old->deprecationText = "since 2.0";
    struct Row {
        const char* name;
        TokenPtr declaration;
        bool result;
        const char* signature;  // after resolution, with the return type
        std::vector<std::string> reports;
    };
    // In these rows a report that begins with 5 goes with a false result, while one that begins
    // with 4 leaves the result true. A missing name alone is accepted: `Incomplete argument`
    // appears only where the type is unknown as well. A repeated `abstract` is reported at the
    // second keyword (1:14), but the clash with `override` at `abstract` (1:5).
    const Row rows[] = {
        {"plain", methodDeclaration("f", {{"int32", "x"}}, {keyword(KeywordId::Returns, {ident("real32")})}), true,
         "f(int32) -> real32", {}},
        {"unknown argument type", methodDeclaration("f", {{"Nothing", "x"}}), false, "f()",
         {"5 1:1 Cannot resolve type `Nothing`"}},
        {"incomplete argument", methodDeclaration("f", {{"Nothing", ""}}), false, "f()",
         {"5 1:1 Cannot resolve type `Nothing`", "5 1:9 Incomplete argument"}},
        {"nameless argument of a known type", methodDeclaration("f", {{"int32", ""}}), true, "f(int32)", {}},
        {"deprecated argument type", methodDeclaration("f", {{"Old", "o"}}), true, "f(Old)",
         {"4 1:1 Argument 'o' should not use"}},
        {"deprecated return type", methodDeclaration("f", {}, {keyword(KeywordId::Returns, {ident("Old")})}), true,
         "f() -> Old", {"4 1:1 Method should not return"}},
        {"unknown return type", methodDeclaration("f", {}, {keyword(KeywordId::Returns, {ident("Nope")})}), false,
         "f()", {"5 1:1 Cannot resolve type `Nope`"}},
        {"abstract twice",
         methodDeclaration("f", {}, {at(keyword(KeywordId::Abstract, {}), 5), at(keyword(KeywordId::Abstract, {}), 14)}),
         false, "f() abstract", {"5 1:14 Method cannot have multiple attributes `abstract`"}},
        {"abstract and override",
         methodDeclaration("f", {}, {at(keyword(KeywordId::Abstract, {}), 5), at(keyword(KeywordId::Override, {}), 14)}),
         false, "f() abstract override", {"5 1:5 Method cannot have both attributes `abstract` and "}},
        {"abstract with an empty body",
         methodDeclaration("f", {}, {keyword(KeywordId::Abstract, {}), bare(TokenKind::Body, {})}), true,
         "f() abstract", {}},
        {"abstract with a statement",
         methodDeclaration("f", {}, {at(keyword(KeywordId::Abstract, {}), 5), bare(TokenKind::Body, {ident("x")})}),
         false, "f() abstract", {"5 1:5 Abstract method 'f()' cannot have a body"}},
    };
    for (const Row& row : rows) {
        // The capture is opened before the method is constructed, so reports of construction and
        // of resolution both count, and a new one for each row keeps the rows apart.
        testing_support::DiagnosticCapture capture;
        const auto method = std::make_shared<MethodT>(row.declaration);
        EXPECT_EQ(method->resolve(model), row.result) << row.name;
        std::string text;
        EXPECT_EQ(method->dump(text, false, true, false, true, true), row.signature) << row.name;
        EXPECT_EQ(testing_support::reportLines(capture.captured()), row.reports) << row.name;
        // An argument whose type does not resolve is left out of both lists, which is why such a
        // row reads `f()`. The lists must stay equally long, or an index would pair an argument
        // with the wrong token.
        EXPECT_EQ(method->arguments.size(), method->argumentTokens.size()) << row.name;
        // Holds for the rows with no return type or an unknown one too, so callers get a type
        // object even after a failed resolution.
        EXPECT_TRUE(method->getReturnType()) << row.name;
    }
}

TEST(MethodResolve, RelatedEntriesAndLegacyMode) {
    FixtureLibrary library;
    const compiler::ObjectModel model;
    const ClassPtr old = library.addClass("Old");
    old->deprecationText = "since 2.0";
    {
        testing_support::DiagnosticCapture capture;
        const auto method = std::make_shared<MethodT>(methodDeclaration(
            "f", {}, {at(keyword(KeywordId::Abstract, {}), 5), at(keyword(KeywordId::Override, {}), 14)}));
        method->resolve(model);
        // Stops the test here if the count is wrong, because the next line reads the first
        // diagnostic by index.
        ASSERT_EQ(capture.count(), 1u);
        EXPECT_EQ(relatedLines(capture.diagnostics()[0]), std::vector<std::string>{"1:14 ...  `override` at the same time."});
    }
    {
        testing_support::DiagnosticCapture capture;
        std::make_shared<MethodT>(methodDeclaration("f", {{"Old", "o"}}))->resolve(model);
        ASSERT_EQ(capture.count(), 1u);
        // The related text continues the main message: "Argument 'o' should not use" goes on with
        // the type and then the class's deprecationText, `since 2.0`. at(0) throws if there is no
        // related entry, so that case fails cleanly.
        EXPECT_EQ(capture.diagnostics()[0].related.at(0).second.toStdString(),
                  "...  type `Old` that is deprecated since 2.0");
        // The options object is shared by the whole process, so the flag must be reset before the
        // block ends. Only an EXPECT stands in between; a failing ASSERT would return early and
        // leave legacy mode on for later tests.
        ProgramOptions::instance()->legacyMode = true;
        // Drops the report of the first method, so the zero below speaks of legacy mode alone. The
        // mode silences the deprecation report, but the argument is still resolved and kept.
        capture.clear();
        const auto method = std::make_shared<MethodT>(methodDeclaration("f", {{"Old", "o"}}));
        EXPECT_TRUE(method->resolve(model));
        ProgramOptions::instance()->legacyMode = false;
        EXPECT_EQ(capture.count(), 0u);
        EXPECT_EQ(method->arguments.size(), 1u);
    }
}

TEST(MethodResolve, GeneratedAndBuiltInMethodsAreLeftAlone) {
    FixtureLibrary library;
    const compiler::ObjectModel model;
    testing_support::DiagnosticCapture capture;
    const auto generated = std::make_shared<MethodT>(
        methodDeclaration("f", {{"Nothing", "x"}}, {keyword(KeywordId::Abstract, {})}));
    // The flag must be set before resolve(), which then succeeds without reading the declaration.
    // The unknown type would otherwise give a report, and the keyword would set Abstract.
    generated->attributes |= Attribute::Generated;
    EXPECT_TRUE(generated->resolve(model));
    EXPECT_FALSE(generated->has(Attribute::Abstract));
    EXPECT_EQ(capture.count(), 0u);
}

TEST(MethodConstruction, ReservedNamesAndVisibility) {
    testing_support::DiagnosticCapture capture;
    // Test trees are synthetic like generated ones; a declaration read from a file is not.
    TokenPtr fromSource = methodDeclaration("___secret", {});
    fromSource->synthetic = false;
    // The braces matter: `MethodT(fromSource);` as a statement would declare a new variable called
    // `fromSource` instead of constructing a method from the token.
    EXPECT_THROW(MethodT{fromSource}, compiler::CompilerError);
    EXPECT_EQ(capture.messages(), std::vector<std::string>{"Reserved identifier"});
    // The `model` token does not become part of the tree: the dump below shows just the name, an
    // empty argument list, `override` and the body.
    const TokenPtr generated = MethodT::makeDeclarationToken("___constructor", ident("model"),
                                                             bare(TokenKind::Body, {}), true);
    const MethodT constructor(generated);
    EXPECT_EQ(constructor.name, "___constructor");
    // For the names tested here the visibility equals the number of leading underscores: 3 for
    // `___constructor`, 2 for `__inner`, 1 for `_mine`. The name itself keeps its underscores.
    EXPECT_EQ(constructor.visibility, 3u);
    EXPECT_EQ(fold_testing::dump(generated), R"((keyword "method" (identifier "___constructor") )"
                                             R"((operator "arguments") (keyword "override") (body)))");
    EXPECT_EQ(MethodT(methodDeclaration("__inner", {})).visibility, 2u);
    EXPECT_EQ(MethodT(methodDeclaration("_mine", {})).visibility, 1u);
    // Still the one report from the rejected declaration, so none of the constructions since then
    // added another.
    EXPECT_EQ(capture.count(), 1u);
    EXPECT_EQ(MethodT(methodDeclaration("f", {})).entersScript, 1u);
}

// Which parameter takes which argument of a call; a variadic method without parameters takes
// no argument at all rather than reading the last of no parameters.
TEST(MethodParameters, ArgumentsMeetTheirParameters) {
    FixtureLibrary library;
    const TypePtr int32 = library.builtin(Kind::Int32);
    const TypePtr string = library.builtin(Kind::String);
    const MethodPtr plain = makeMethod("f", {int32, string});
    const MethodPtr variadic = makeMethod("g", {int32, string}, ClassPtr(), Attribute::Variadic);
    // Within this test the variable hides the token helper `bare` that the file imports at the
    // top.
    const MethodPtr bare = makeMethod("h", {}, ClassPtr(), Attribute::Variadic);
    struct Row {
        MethodPtr method;
        size_t count;
        bool takes;
        std::vector<TypePtr> parameters;  // for arguments 0 .. count-1
    };
    // A plain method takes exactly as many arguments as it has parameters, a variadic one at least
    // as many. Arguments past the end repeat the last parameter of a variadic method: with 4
    // arguments, `g` gives int32, string, string, string. For a plain method they get a null type,
    // written `{}` here.
    const Row rows[] = {
        {plain, 2, true, {int32, string}},     {plain, 1, false, {int32}},
        {plain, 3, false, {int32, string, {}}}, {variadic, 1, false, {int32}},
        {variadic, 2, true, {int32, string}},  {variadic, 4, true, {int32, string, string, string}},
        {bare, 0, true, {}},                   {bare, 2, true, {{}, {}}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.method->takesArgumentCount(row.count), row.takes) << row.method->getSignature() << row.count;
        for (size_t i = 0; i < row.count; ++i) {
            // The parameter is looked up even when the count is refused, as with three arguments
            // for `f`. A row needs one entry for each of its `count` arguments, because this index
            // is not checked.
            EXPECT_EQ(row.method->parameterTypeFor(i), row.parameters[i]) << row.method->getSignature() << i;
        }
    }
}

}  // namespace
