// The files that a build's `#include`s name: the build resolves each directive once into the
// analysis's table of includes, and the object model walks the included files by it, while the
// directives stay as the parse made them.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "compiler/object_model/method.h"
#include "compiler/object_model/object_model.h"
#include "compiler/parse_file.h"
#include "compiler/server/analysis_from_text.h"
#include "compiler/type_library/type_library.h"

namespace {

using compiler::KeywordId;
using compiler::TokenKind;
using compiler::TokenPtr;
using testing_support::AnalysisFromText;

// A start file whose includes take each road: a name from the file's folder ("./"), a file that
// is not there, a file included twice, and a file that includes the start file back.
const std::vector<std::pair<std::string, std::string>> kFiles = {
    {"main.k",
     "#include \"./sub/a.k\"\n"  // 1
     "#include \"missing.k\"\n"  // 2
     "#include \"b.k\"\n"        // 3
     "#include \"sub/a.k\"\n"    // 4: expanded already
     "m = 1\n"},                 // 5
    {"sub/a.k",
     "#include \"./c.k\"\n"      // 1: beside a.k, not the root's c.k
     "#include \"main.k\"\n"     // 2: back to the start file
     "a = 1\n"},                 // 3
    {"sub/c.k", "c = 1\n"},
    {"c.k", "wrong = 1\n"},
    {"b.k", "b = 1\n"},
};

// The tree below ___main's body in brief: files by their names in the project, directives as
// "#include" holding the file the model says each brought in, other statements by their lines.
std::string outline(const compiler::ObjectModel& model, const TokenPtr& token, const std::string& folder) {
    std::string text;
    if (token->kind == TokenKind::File) {
        text = "file " + token->valueText().substr(folder.size());
    } else if (token->kind == TokenKind::Body) {
        text = "body";
    } else if (token->isKeyword(KeywordId::HashInclude)) {
        const TokenPtr included = model.includedFileOf(*token);
        return included ? "#include [" + outline(model, included, folder) + "]" : "#include";
    } else {
        return std::to_string(token->position.line());
    }
    if (token->children.empty()) return text;
    std::string items;
    for (const TokenPtr& child : token->children) {
        // An included file's token follows its directive, which shows it.
        if (token->kind == TokenKind::File && child->kind == TokenKind::File) continue;
        items += (items.empty() ? "" : ", ") + outline(model, child, folder);
    }
    return text + " [" + items + "]";
}

// The directives below `token`, by the file that holds each (the model's file token above it, the
// file itself in a fresh parse), each file's in the text's order.
std::map<std::string, std::vector<TokenPtr>> directivesOf(const TokenPtr& token) {
    std::map<std::string, std::vector<TokenPtr>> found;
    std::function<void(const TokenPtr&, const std::string&)> walk = [&](const TokenPtr& at, const std::string& file) {
        if (!at) return;
        const std::string& holder = at->kind == TokenKind::File ? at->valueText() : file;
        if (at->isKeyword(KeywordId::HashInclude)) found[holder].push_back(at);
        for (const TokenPtr& child : at->children) walk(child, holder);
    };
    walk(token, std::string());
    return found;
}

// The body of the `___main` that the last build made.
TokenPtr mainBody() {
    const type_library::TypeLibraryImpl* library = type_library::TypeLibraryImpl::instance();
    const object_model::MethodPtr main = library ? library->findGlobalMethod("___main()") : nullptr;
    return main ? main->bodyToken() : nullptr;
}

class IncludeTable : public ::testing::Test {
protected:
    AnalysisFromText project{kFiles};
    std::string folder = project.path("");
    // The path the build resolved a directive to, relative to the folder, or "(none)".
    std::string included(const TokenPtr& directive) {
        const std::string* path = project.analysis().includedPath(*directive);
        return path ? path->substr(folder.size()) : "(none)";
    }
};

// Each directive that names a file there is resolved, the "./" one from its file's folder; the
// missing file has no entry, and neither has the root's c.k, which no directive names.
TEST_F(IncludeTable, NamesTheFileOfEachDirectiveThatNamesOne) {
    const TokenPtr body = mainBody();
    ASSERT_TRUE(body);
    const std::map<std::string, std::vector<TokenPtr>> directives = directivesOf(body);
    std::vector<std::string> paths;
    for (const char* name : {"main.k", "sub/a.k"}) {
        const auto found = directives.find(project.path(name));
        ASSERT_NE(found, directives.end()) << name;
        for (const TokenPtr& directive : found->second) paths.push_back(included(directive));
    }
    EXPECT_EQ(paths, (std::vector<std::string>{"sub/a.k", "(none)", "b.k", "sub/a.k", "sub/c.k", "main.k"}));
    EXPECT_EQ(project.analysis().parsedFiles().count(project.path("c.k")), 0u);
}

// The model walks the files as the table names them: each file at its first directive, the
// start file not again, the missing file not at all.
TEST_F(IncludeTable, TheModelWalksTheFilesItNames) {
    const TokenPtr body = mainBody();
    ASSERT_TRUE(body);
    ASSERT_TRUE(project.analysis().objectModel());
    EXPECT_EQ(outline(*project.analysis().objectModel(), body, folder),
              "body [file main.k [#include [file sub/a.k [#include [file sub/c.k [1]], #include, 3]], #include, "
              "#include [file b.k [1]], #include, 5]]");
}

// The build leaves every directive's own value as the parse made it: each reads as in a fresh
// parse of its text.
TEST_F(IncludeTable, LeavesTheDirectivesAsParsed) {
    const TokenPtr body = mainBody();
    ASSERT_TRUE(body);
    const std::map<std::string, std::vector<TokenPtr>> built = directivesOf(body);
    size_t compared = 0;
    for (const auto& [name, text] : kFiles) {
        SCOPED_TRACE(name);
        const std::string path = project.path(name);
        const std::map<std::string, std::vector<TokenPtr>> fresh = directivesOf(compiler::parseFile(path, text));
        const auto ours = built.find(path);
        const auto theirs = fresh.find(path);
        ASSERT_EQ(ours == built.end(), theirs == fresh.end());
        if (ours == built.end()) continue;
        ASSERT_EQ(ours->second.size(), theirs->second.size());
        for (size_t index = 0; index < ours->second.size(); ++index) {
            EXPECT_EQ(ours->second[index]->valueText(), theirs->second[index]->valueText()) << index;
            EXPECT_EQ(ours->second[index]->value.isString(), theirs->second[index]->value.isString()) << index;
            ++compared;
        }
    }
    EXPECT_EQ(compared, 6u);
}

}  // namespace
