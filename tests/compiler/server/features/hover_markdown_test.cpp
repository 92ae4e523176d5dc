// The hover texts of every generator kind over a real analysed project and the standard library:
// constants, methods with attributes, deprecation and removal, properties with accessors, types
// (numeric, aliased, script and engine classes), variables and included files. The texts are
// golden; project text that tries to carry a command link comes out inert.
#include "compiler/server/features/hover_markdown.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "common/golden.h"
#include "compiler/code_model/base_common.h"
#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/parse_file.h"
#include "compiler/server/project_on_disk.h"
#include "compiler/type_library/type_library.h"

namespace {

using compiler::ServerTestAccess;
using compiler::TokenPtr;
using ClassT = object_model::Class<object_model::Compiler>;

// The first identifier of the tree with that text, depth first.
TokenPtr identifier(const TokenPtr& token, const std::string& text) {
    // A null tree, or a null child met on the way down, counts as no match.
    if (!token) return nullptr;
    // The kind is tested as well as the text, so a string literal that holds the same word is
    // passed over. A token is tested before its children, and the first hit in child order ends
    // the search.
    if (token->kind == compiler::TokenKind::Identifier && token->valueText() == text) return token;
    for (const TokenPtr& child : token->children)
        if (TokenPtr found = identifier(child, text)) return found;
    return nullptr;
}

// The main source includes this text by the name "lib.k", so SetUp has to write it under exactly
// that name.
const char* const kLibrary =
    "// Shared helpers.\n"
    "int32 width = 640\n";

// The declarations and the comments above them feed the golden sections, so a changed word, value
// or comment here changes expected texts too. `add` and `lives` have no comment, for the cases
// that show none; `LINK` holds a command link as its value; and `move` is declared in both
// classes, so that the original and the override each have a text.
const char* const kMain =
    "#include \"lib.k\"\n"
    "/// The speed limit.\n"
    "/// Never exceeded.\n"
    "constant int32 LIMIT = 10\n"
    "constant string LINK = \"[a](command:x?1)\"\n"
    "/* The player,\n"
    "   moved by keys. */\n"
    "define stobj Player\n"
    "    // The most lives.\n"
    "    constant int32 MAX_LIVES = 3\n"
    "    // The player's name.\n"
    "    property string name\n"
    "        getter : getName\n"
    "        setter : setName\n"
    "    end\n"
    "    property int32 lives = 3\n"
    "    method getName() returns string\n"
    "        return \"x\"\n"
    "    end\n"
    "    method setName(string value)\n"
    "    end\n"
    "    // Moves by some steps.\n"
    "    //   Never backwards.\n"
    "    method move(int32 steps, string why) returns int32\n"
    "        return steps\n"
    "    end\n"
    "end\n"
    "// A player with a cape.\n"
    "define Player Hero\n"
    "    method move(int32 steps, string why) override returns int32\n"
    "        return steps\n"
    "    end\n"
    "end\n"
    "method add(int32 a, int32 b) returns int32\n"
    "    return a + b\n"
    "end\n"
    "// How many moves so far.\n"
    "int32 counter = 0\n"
    "// The one who saves the day.\n"
    "Hero champion\n";

// Fixed URIs, so the golden texts do not depend on where the server or the project lies.
class FixedContext final : public compiler::HoverContext {
public:
    // The parameter hides the member of the same name: in the initializer the outer `folder` is
    // the member, the moved one the parameter.
    explicit FixedContext(std::string folder) : folder(std::move(folder)) {}
    std::string uriOf(const std::string& path) const override {
        if (path == "stdlib.k") return "file:///kestro/stdlib.k";
        return "file://" + path;
    }
    std::string projectFolder() const override { return folder; }

    std::string folder;
};

class HoverMarkdown : public testing_support::ProjectOnDisk {
protected:
    // The order matters: both files are on disk and the start file is set and marked open before
    // the reparse, which analyses what it finds at that moment. The lookups of the tests depend on
    // that analysis, so a failed assertion here keeps the test body from running.
    void SetUp() override {
        write("lib.k", kLibrary);
        main = write("main.k", kMain);
        setStartFile(main);
        Access::markOpen(server, main);
        server.project().reparseProjectNow();
        ASSERT_TRUE(server.project().status().parsed);
    }

    // The text of a generator, with the project folder written as "/project".
    std::string text(compiler::HoverGenerator& generator) { return text(generator, folder.path()); }
    // Place version 0 is passed each time, and a generator keeps the text it wrote for a version.
    // A second call with the same generator would therefore return the first text even for another
    // project folder, so a test that changes the folder needs a fresh generator.
    std::string text(compiler::HoverGenerator& generator, const std::string& projectFolder) {
        const FixedContext context(projectFolder);
        compiler::HoverMarkdown writer(context);
        std::string markdown = generator.text(writer, 0).toStdString();
        for (size_t at = markdown.find(folder.path()); at != std::string::npos; at = markdown.find(folder.path()))
            markdown.replace(at, folder.path().size(), "/project");
        return markdown;
    }
    void expectGolden(const std::string& section, compiler::HoverGenerator& generator) {
        testing_support::expectGoldenSection("lsp/hover_texts.golden", section, text(generator));
    }

    // Gives null for a name the project does not declare, so a caller that goes on to a member has
    // to be sure of the name or assert first.
    object_model::ClassPtr projectClass(const std::string& name) const {
        const auto found = library.projectClasses().find(name);
        return found != library.projectClasses().end() ? found->second : nullptr;
    }
    // Goes through the type, because library classes are not looked up among the project's. Null
    // comes back for an unknown name and also for a type without a class.
    object_model::ClassPtr libraryClass(const std::string& name) const {
        const object_model::TypePtr type = library.findType(name);
        return type ? type->getClass() : nullptr;
    }
    // The signature is the name with the parameter types alone, such as "move(int32, string)",
    // without parameter names. OwnOnly asks for the class's own methods, which matters for `move`:
    // Player and Hero both declare it. A null owner gives a null method, which textOf then
    // reports.
    static object_model::MethodPtr methodOf(const object_model::ClassPtr& owner, const std::string& signature) {
        return owner ? owner->findMethod(signature, object_model::ChainMode::OwnOnly) : nullptr;
    }

    // Generator cannot be deduced and has to be named by the caller; Item follows from the
    // argument. The function returns a value, so a fatal assertion is not possible here: a missing
    // item is recorded as a failure and yields an empty text. The item's own node serves both as
    // the token hovered over and as the declaration.
    template <class Generator, class Item>
    std::string textOf(const Item& item) {
        EXPECT_TRUE(item);
        if (!item) return std::string();
        Generator generator(item->syntaxNode, item->syntaxNode, item.get());
        return text(generator);
    }
    template <class Generator, class Item>
    void expectItem(const std::string& section, const Item& item) {
        testing_support::expectGoldenSection("lsp/hover_texts.golden", section, textOf<Generator>(item));
    }

    // A reference to the library of the whole process, not a copy. The reparse in SetUp is what
    // makes the project's constants, classes and methods show up in it.
    type_library::TypeLibraryImpl& library = type_library::TypeLibraryImpl::processLibrary();
    std::string main;
};

TEST_F(HoverMarkdown, Constants) {
    using Generator = compiler::ConstantHoverGenerator;
    expectItem<Generator>("ProjectGlobalWithTripleSlashComment", library.findConstant("LIMIT"));
    expectItem<Generator>("ProjectStringValueMadeInert", library.findConstant("LINK"));
    // The lookup goes through the class, since MAX_LIVES is declared inside Player and not among
    // the globals.
    expectItem<Generator>("ProjectClassConstant", projectClass("Player")->findConstant("MAX_LIVES"));
    expectItem<Generator>("LibraryGlobal", library.findConstant("pi"));
    expectItem<Generator>("LibraryClassConstant", libraryClass("int32")->findConstant("max"));
}

TEST_F(HoverMarkdown, Methods) {
    using Generator = compiler::MethodHoverGenerator;
    // Global methods are found by the same kind of signature as members: `int32 a, int32 b` in the
    // source becomes "int32, int32" here.
    expectItem<Generator>("ProjectGlobalWithoutComment", library.findGlobalMethod("add(int32, int32)"));
    expectItem<Generator>("ProjectClassMethodWithComment", methodOf(projectClass("Player"), "move(int32, string)"));
    expectItem<Generator>("ProjectOverride", methodOf(projectClass("Hero"), "move(int32, string)"));
    expectItem<Generator>("LibraryDeprecated", library.findGlobalMethod("dump_stack()"));
    expectItem<Generator>("LibraryRemovedWithReturnType", library.findGlobalMethod("dump_profiling(bool)"));
    expectItem<Generator>("LibraryDocumentationWithRole", library.findGlobalMethod("cancel_delayed_call(uint64)"));

    // Every attribute, in the order of the text, on a static member of a library class: the help
    // section names it with "::".
    const object_model::ClassPtr string = libraryClass("string");
    // The class's node is handed to the generator below in place of a node of the method, which is
    // built by hand and never parsed.
    ASSERT_TRUE(string && string->syntaxNode);
    // Nine flags joined into one mask, so that a single text has to show them all and their order
    // can be compared. A new attribute with a text of its own needs its flag added here to be
    // covered.
    const uint32_t all = object_model::MethodAttribute::Static | object_model::MethodAttribute::EventDeclaration |
                         object_model::MethodAttribute::Virtual | object_model::MethodAttribute::Abstract |
                         object_model::MethodAttribute::Override | object_model::MethodAttribute::Constant |
                         object_model::MethodAttribute::Generated | object_model::MethodAttribute::DoNotTrace |
                         object_model::MethodAttribute::Removed;
    // The method names the string class as its owner but is not added to it here. Its help text
    // has two paragraphs, so the golden section also fixes how much of it is shown.
    auto method = std::make_shared<object_model::Method<object_model::Compiler>>(
        "pad", "pad", library.findType("string"),
        std::vector<object_model::Argument>{{library.findType("int32"), "width", ""},
                                            {library.findType("string"), "fill", ""}},
        string, 0, all, 0, "Pads the text.\n\nMore detail.", "", true, 0);
    // Both texts are set after construction. The Removed flag is already in the mask, and the
    // removal text supplies the words that go with it.
    method->deprecationText = "in 1.0, use x.";
    method->removalText = "in 2.0, no replacement.";
    Generator generator(string->syntaxNode, string->syntaxNode, method.get());
    testing_support::expectGoldenSection("lsp/hover_texts.golden", "LibraryEveryAttribute", text(generator));
}

TEST_F(HoverMarkdown, Properties) {
    using Generator = compiler::PropertyHoverGenerator;
    const object_model::ClassPtr player = projectClass("Player");
    ASSERT_TRUE(player);
    // `name` has both a getter and a setter and a comment above it; `lives` has none of these but
    // a default value of 3. Together they cover the optional pieces of a property's text.
    expectItem<Generator>("ProjectWithAccessors", player->properties.at("name"));
    expectItem<Generator>("ProjectWithoutComment", player->properties.at("lives"));
    expectItem<Generator>("Library", libraryClass("color")->properties.at("a"));

    // An accessor's hover is its method's.
    const TokenPtr getter = player->properties.at("name")->getterToken;
    // The token is the method name written after `getter :` in the property. Here the generator's
    // first two arguments differ: the hover covers this token, while the declaration is the node
    // of getName itself.
    ASSERT_TRUE(getter);
    const object_model::MethodPtr getName = methodOf(player, "getName()");
    compiler::MethodHoverGenerator accessor(getter, getName->syntaxNode, getName.get());
    testing_support::expectGoldenSection("lsp/hover_texts.golden", "AccessorShowsItsMethod", text(accessor));
}

TEST_F(HoverMarkdown, Types) {
    // As written in a document: an alias shows the name used.
    const auto typeAt = [&](const std::string& written) {
        // The type is resolved by the library, while the token comes from a tiny parsed document
        // such as "int x = 1". For an alias the two can carry different names, and the token is
        // what keeps the written one.
        const object_model::TypePtr type = library.findType(written);
        EXPECT_TRUE(type) << written;
        const TokenPtr token = identifier(compiler::parseFile("/project/x.k", written + " x = 1\n"), written);
        // A type may have no class; the generator then gets a null declaration instead of a node.
        const object_model::ClassPtr typeClass = type->getClass();
        compiler::TypeHoverGenerator generator(token, typeClass ? typeClass->syntaxNode : nullptr, type.get());
        return text(generator);
    };
    for (const char* name : {"int32", "uint8", "real64", "int", "string", "void", "stobj"})
        testing_support::expectGoldenSection("lsp/hover_texts.golden", std::string("Library_") + name, typeAt(name));

    // A script class below another: its name token is the declaration, with the comment above.
    const object_model::ClassPtr hero = projectClass("Hero");
    ASSERT_TRUE(hero);
    const object_model::TypePtr heroType = library.findType("Hero");
    // The base comes first in a class header, as in `define Player Hero`, so the search has to go
    // by text: the first identifier in the tree would be the base.
    const TokenPtr name = identifier(hero->syntaxNode, "Hero");
    ASSERT_TRUE(name);
    ASSERT_EQ(name->valueText(), "Hero");
    // The name token is passed as token and as declaration, so the comment above the class is
    // looked for from this place.
    compiler::TypeHoverGenerator script(name, name, heroType.get());
    testing_support::expectGoldenSection("lsp/hover_texts.golden", "ProjectClassBelowAScriptClass", text(script));
}

// Classes that could not take their base, each reported: the chain never shows the default base
// that stands in for it, only the base as written, marked, or nothing while it is not written.
const char* const kRefusedBases =
    "define Towr Misspelt\n"
    "end\n"
    "define int32 OnAValue\n"
    "end\n"
    "define visobj OnASealed\n"
    "end\n"
    "define Loop2 Loop1\n"
    "end\n"
    "define Loop1 Loop2\n"
    "end\n"
    "define Misspelt Below\n"
    "end\n"
    "define stobj Sound\n"
    "end\n";

// Shares the helpers of HoverMarkdown but not its project: SetUp replaces the inherited one
// without calling it, so neither lib.k nor the classes of kMain exist in these tests.
class RefusedBases : public HoverMarkdown {
protected:
    void SetUp() override {
        main = write("main.k", kRefusedBases);
        setStartFile(main);
        Access::markOpen(server, main);
        server.project().reparseProjectNow();
    }
    // The inheritance part of a class's hover: its lines from the heading on.
    std::string inheritanceOf(const std::string& name) {
        // As in textOf, a missing type is recorded and answered with an empty string, because an
        // assertion that returns nothing cannot be used in a function with a result.
        const object_model::TypePtr type = library.findType(name);
        EXPECT_TRUE(type) << name;
        if (!type) return std::string();
        compiler::TypeHoverGenerator generator(type->getClass()->syntaxNode, type->getClass()->syntaxNode, type.get());
        const std::string all = text(generator);
        const size_t heading = all.find("* Inheritance:");
        if (heading == std::string::npos) return std::string();
        std::string chain;
        // The marker "    + " is six characters long, which is where the 6 in both offsets comes
        // from. The search starts at the heading, so a similar bullet earlier in the text is not
        // taken for a base. A last line without a line break runs to the end of the text.
        for (size_t at = all.find("    + ", heading); at != std::string::npos; at = all.find("    + ", at + 1)) {
            const size_t end = all.find('\n', at);
            std::string line = all.substr(at + 6, end == std::string::npos ? std::string::npos : end - at - 6);
            // A link keeps its label.
            if (!line.empty() && line[0] == '[') line = line.substr(1, line.find(']') - 1);
            // The bases are joined from the nearest to the farthest. For Loop2 the lines "Loop1"
            // and "Loop2 (not resolved)" become "Loop1 < Loop2 (not resolved)"; a linked line
            // "[stobj](...)" has been cut to "stobj" before.
            chain += (chain.empty() ? "" : " < ") + line;
        }
        return chain;
    }
};

TEST_F(RefusedBases, TheChainEndsAtTheBaseAsWrittenNotAtTheDefaultBase) {
    // Misspelt names a base that nothing declares, OnAValue a value type, OnASealed a library
    // class that refuses heirs. Below has a valid base that was itself refused, so its chain runs
    // one step further before the mark. Sound is the counterpart: its base is accepted, and the
    // chain goes on to the end without a mark.
    const struct {
        const char* name;
        const char* chain;
    } cases[] = {
        {"Misspelt", "Towr (not resolved)"},
        {"OnAValue", "int32 (not resolved)"},
        {"OnASealed", "visobj (not resolved)"},
        // The cycle is cut at its first class by name; the other reaches it through its base.
        {"Loop1", "Loop2 (not resolved)"},
        {"Loop2", "Loop1 < Loop2 (not resolved)"},
        {"Below", "Misspelt < Towr (not resolved)"},
        {"Sound", "stobj < baseobj"},
    };
    // The check is not fatal, so one wrong chain does not hide the rows after it, and the class
    // name tells which row failed.
    for (const auto& each : cases) EXPECT_EQ(inheritanceOf(each.name), each.chain) << each.name;
}

TEST_F(HoverMarkdown, ANumericTypeWithoutItsConstantsLeavesTheirBulletsOut) {
    // Only "min" and "digits10" of the four: no precision (it needs "digits"), no maximum.
    auto numbers = std::make_shared<ClassT>("odd_number", nullptr);
    // Adding a constant can fail, and a lost one would leave out a bullet for the wrong reason, so
    // both additions are asserted.
    ASSERT_TRUE(numbers->addConstant(std::make_shared<object_model::Constant<object_model::Compiler>>(
        "min", library.findType("int32"), core::Var(int32_t(-5)), "")));
    ASSERT_TRUE(numbers->addConstant(std::make_shared<object_model::Constant<object_model::Compiler>>(
        "digits10", library.findType("int32"), core::Var(int32_t(3)), "")));
    // The same class is shown once as an integral and once as a floating-point type, with exactly
    // one of the two flags set each time. The type kind stays Int32 in both rounds, so the flags
    // make the difference between them.
    for (const bool integral : {true, false}) {
        auto type = std::make_shared<object_model::Type<object_model::Compiler>>(numbers, object_model::TypeKind::Int32);
        type->isPrimitive = type->isNumeric = true;
        type->isIntegral = integral;
        type->isFloatingPoint = !integral;
        type->isSigned = true;
        // Neither a token nor a declaration exists for a type built by hand; the text has to come
        // from the type alone.
        compiler::TypeHoverGenerator generator(nullptr, nullptr, type.get());
        testing_support::expectGoldenSection("lsp/hover_texts.golden", integral ? "MissingIntegral" : "MissingReal",
                                             text(generator));
    }
}

TEST_F(HoverMarkdown, Variables) {
    // The global `counter` of the start file, with the comment above its declaration.
    std::shared_ptr<compiler::code_model::TypedValue> counter;
    // The variables at the top level of the start file belong to the body of this method, so
    // `counter` and `champion` are reached through it and not through a lookup by name in the
    // library.
    const object_model::MethodPtr mainMethod = library.findGlobalMethod("___main()");
    ASSERT_TRUE(mainMethod && mainMethod->body);
    const auto* mainBody = compiler::code_model::bodyNode(mainMethod->body);
    // The walk visits the variables without an early exit, and the callback skips null entries.
    // The shared pointer copied out keeps the variable alive after the walk.
    mainBody->forEachVariable([&](const std::shared_ptr<compiler::code_model::TypedValue>& variable) {
        if (variable && variable->name == "counter") counter = variable;
    });
    ASSERT_TRUE(counter && counter->token);
    compiler::VariableHoverGenerator local(counter->token, counter->token, counter->name, counter->type);
    testing_support::expectGoldenSection("lsp/hover_texts.golden", "ProjectGlobal", text(local));

    // An instance that the library declares: its type's help instead of a comment.
    const object_model::TypePtr systemType = library.findType("system");
    ASSERT_TRUE(systemType && systemType->getClass());
    const TokenPtr systemToken = systemType->getClass()->syntaxNode;
    // The built-in mark is asserted because this case is about a declaration from the library;
    // with a project token the text would cover something else.
    ASSERT_TRUE(systemToken && systemToken->builtIn);
    // No variable object is needed: the generator takes the name and the type separately, so the
    // class's node can stand for the declaration.
    compiler::VariableHoverGenerator instance(systemToken, systemToken, "system", systemType);
    testing_support::expectGoldenSection("lsp/hover_texts.golden", "LibraryInstance", text(instance));

    // A variable of a script class, declared in the project.
    std::shared_ptr<compiler::code_model::TypedValue> champion;
    mainBody->forEachVariable([&](const std::shared_ptr<compiler::code_model::TypedValue>& variable) {
        if (variable && variable->name == "champion") champion = variable;
    });
    ASSERT_TRUE(champion && champion->token);
    compiler::VariableHoverGenerator scripted(champion->token, champion->token, champion->name, champion->type);
    testing_support::expectGoldenSection("lsp/hover_texts.golden", "OfAScriptClass", text(scripted));
}

TEST_F(HoverMarkdown, IncludedFile) {
    // The lookup goes by URI, so the path on disk is converted first. The result is the root of
    // that file's tree in the analysed project.
    const TokenPtr libRoot = compiler::findFileOf(server, compiler::ServerProject::pathToUri(folder.file("lib.k")));
    ASSERT_TRUE(libRoot);
    compiler::FilenameHoverGenerator file(libRoot, libRoot, folder.file("lib.k"));
    testing_support::expectGoldenSection("lsp/hover_texts.golden", "UnderTheProjectFolder", text(file));
    // Outside the project folder the relative path climbs out of it.
    const TokenPtr elsewhere = compiler::parseFile("/elsewhere/x.k", "");
    // The file does not have to exist, since its text is passed to the parser. The folder is given
    // as the literal "/project", because with the temporary folder the number of steps up would
    // depend on how deep that folder lies.
    compiler::FilenameHoverGenerator outside(elsewhere, elsewhere, "/elsewhere/x.k");
    testing_support::expectGoldenSection("lsp/hover_texts.golden", "OutsideTheProjectFolder",
                                         text(outside, "/project"));
    // Without a project folder nothing is relative to it: the path is not repeated.
    compiler::FilenameHoverGenerator noFolder(elsewhere, elsewhere, "/elsewhere/x.k");
    // A new generator over the same token is needed: `outside` has already kept the text written
    // for "/project".
    testing_support::expectGoldenSection("lsp/hover_texts.golden", "WithoutAProjectFolder", text(noFolder, ""));
}

// A hover of the project shows no link that runs a command, and no markup of its own: every
// part taken from a value or a path is inert.
void expectInert(const std::string& part, const std::string& source) {
    // Matches the word in any case with its colon directly behind it or behind one backslash, so
    // both "COMMAND:" and "Command\:" are caught. Any other character between the word and the
    // colon breaks the match.
    static const std::regex command(R"(command\\?:)", std::regex::icase);
    EXPECT_FALSE(std::regex_search(part, command)) << source << " -> " << part;
    EXPECT_EQ(part.find('<'), std::string::npos) << source << " -> " << part;
}

// Splits at each empty line, so a text with n separators gives n + 1 parts: "a\n\nb" becomes "a"
// and "b". The rest after the last separator is added after the loop, which means an empty text
// still gives one empty part and index 0 exists for any input.
std::vector<std::string> partsOf(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t end = text.find("\n\n"); end != std::string::npos; start = end + 2, end = text.find("\n\n", start))
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

// The entries are used twice, inside a string literal of a script and as part of a file name. For
// the first use the quotes and backslashes are escaped once more, so that `\"t\"` reaches the
// script and does not end its string early.
const char* const kHostile[] = {
    "[a](command:x?1)", "[a](COMMAND:x)", "[a](Command\\\\:x)", "<command:x>", "[a](&#99;ommand:x)",
    "[r]: command:x",   "<a href='command:x'>a</a>", "[a](command:x \\\"t\\\")",
};

TEST_F(HoverMarkdown, HostileValuesAndFileNamesAreInert) {
    for (const char* hostile : kHostile) {
        std::string source = std::string("constant string HOSTILE = \"") + hostile + "\"\n";
        // Replaces the whole text of the open start file. The constant has to be looked up anew
        // after each reparse, as every round declares HOSTILE again with another value.
        Access::storeText(server, main, source);
        server.project().reparseProjectNow();
        const object_model::ConstantPtr constant = library.findConstant("HOSTILE");
        ASSERT_TRUE(constant) << source;
        const std::vector<std::string> parts = partsOf(textOf<compiler::ConstantHoverGenerator>(constant));
        // Title, kind and facts are the first three parts, and the facts are read by index below.
        ASSERT_GE(parts.size(), 3u);
        // The facts: the type links to the library's string (with its engine help), the value is
        // the project's.
        const std::string facts = parts[2];
        const size_t value = facts.find("* Value: ");
        ASSERT_NE(value, std::string::npos) << facts;
        // Only the rest from the value on is checked: the type link before it runs a command by
        // design and would match the pattern.
        expectInert(facts.substr(value), source);
    }
    for (const char* hostile : kHostile) {
        const std::string path = folder.path() + "/sub/" + hostile + ".k";
        const TokenPtr file = compiler::parseFile(path, "");
        compiler::FilenameHoverGenerator generator(file, file, path);
        const std::vector<std::string> parts = partsOf(text(generator));
        // The four parts are the title, the kind, the relative path and the source link. An exact
        // count also shows that no file name brings in an empty line of its own.
        ASSERT_EQ(parts.size(), 4u) << path;
        expectInert(parts[0], path);  // the title
        expectInert(parts[2], path);  // the relative path
        EXPECT_EQ(parts[2].rfind("sub/", 0), 0u) << parts[2];
        // The link's target is a file URI in angle brackets, whatever the path holds.
        EXPECT_EQ(parts[3].rfind("[Source](<file:///project/sub/", 0), 0u) << parts[3];
        // The first ">" has to be the one that closes the target, just before the final ")". An
        // unescaped ">" from a name such as "<command:x>" would come earlier and end the target
        // too soon.
        EXPECT_EQ(parts[3].find('>'), parts[3].size() - 2) << parts[3];
    }
}

TEST_F(HoverMarkdown, TheTextIsWrittenOncePerGeneratorWhileItsPlacesStay) {
    class Counting final : public compiler::HoverTextWriter {
    public:
        core::String write(const compiler::ConstantHoverGenerator&) override { return count("constant"); }
        core::String write(const compiler::MethodHoverGenerator&) override { return count("method"); }
        core::String write(const compiler::PropertyHoverGenerator&) override { return count("property"); }
        core::String write(const compiler::TypeHoverGenerator&) override { return count("type"); }
        core::String write(const compiler::VariableHoverGenerator&) override { return count("variable"); }
        core::String write(const compiler::FilenameHoverGenerator&) override { return count("file"); }
        // One counter serves all kinds, so the number in a text tells which call to the writer
        // produced it, and a kept text is recognised by its old number.
        core::String count(const std::string& kind) {
            ++calls;
            return core::String(kind + " " + std::to_string(calls));
        }
        int calls = 0;
    };
    Counting writer;
    // Null tokens and a null type are enough, because this writer does not look into the generator
    // it is given.
    compiler::TypeHoverGenerator type(nullptr, nullptr, nullptr);
    compiler::FilenameHoverGenerator file(nullptr, nullptr, "/a.k");
    EXPECT_EQ(type.text(writer, 0).toStdString(), "type 1");
    EXPECT_EQ(type.text(writer, 0).toStdString(), "type 1");
    EXPECT_EQ(file.text(writer, 0).toStdString(), "file 2");
    // Three texts were asked for, but the second "type 1" came from the generator, so the writer
    // ran twice.
    EXPECT_EQ(writer.calls, 2);
    EXPECT_EQ(type.markdown.toStdString(), "type 1");
    // Once places have moved, the text is written again, and then kept again.
    EXPECT_EQ(type.text(writer, 1).toStdString(), "type 3");
    EXPECT_EQ(type.text(writer, 1).toStdString(), "type 3");
    // Version 1 cost a single further call: the first request wrote "type 3" and the second
    // returned it.
    EXPECT_EQ(writer.calls, 3);
}

}  // namespace
