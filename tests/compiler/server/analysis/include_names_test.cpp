// What a file's directives name: each name made absolute and normal, its folder and leaf, as the
// path's own operations make them, whatever the root and the name look like; plain names held as
// views of the tree, which the list keeps.
#include "compiler/server/analysis/include_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "compiler/parse_file.h"
#include "compiler/token.h"

namespace {

namespace fs = std::filesystem;

const char* const kRoots[] = {"/r", "/r/", "/", "", "/r/../q", "/r//s", "/r/./s", "r/rel"};
const char* const kNames[] = {
    "a.k",  "sub/b.k", "./a.k", "./sub/b.k", "../x.k", "sub/../a.k", "sub//b.k", "sub/",    "./",
    ".",    "..",      "sub/.", "/abs/x.k",  "a b.k",  "\xc3\xbc.k", "./../x.k", ".hidden", "sub/.k",
    "...k", "./.",     "//x.k", "a.k/",
};
constexpr const char* kFile = "/r/sub/main.k";

std::string includesOf(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += "#include \"" + name + "\"\n";
    return text;
}

// Every name under every root: what each directive names is what the path's operations make of
// the name, joined to the root or ("./") to the file's folder.
TEST(IncludeNames, NameEachDirectiveAsThePathsOwnOperationsDo) {
    const std::vector<std::string> names(std::begin(kNames), std::end(kNames));
    for (const char* root : kRoots) {
        const compiler::TokenPtr file = compiler::parseFile(kFile, includesOf(names));
        const auto list = compiler::IncludeNames::of(file, kFile, root);
        ASSERT_EQ(list->directives.size(), names.size()) << root;
        std::string buffer;
        for (size_t index = 0; index < names.size(); ++index) {
            const std::string& name = names[index];
            const auto& directive = list->directives[index];
            SCOPED_TRACE("root \"" + std::string(root) + "\", name \"" + name + "\"");
            const bool fromFolder = name.rfind("./", 0) == 0;
            const fs::path base = fromFolder ? fs::path(kFile).parent_path() : fs::path(root);
            const std::string expected = (base / name).string();
            const std::string named(list->named(directive, buffer));
            // A name from the file's folder may leave out its "./", which names that folder.
            if (named != expected) {
                ASSERT_TRUE(fromFolder) << named;
                EXPECT_EQ(named, (base / name.substr(2)).string());
            }
            EXPECT_TRUE(directive.namesFile);
            // Followed by a zero byte, for the disk's calls.
            EXPECT_EQ(list->named(directive, buffer).data()[named.size()], '\0');
            EXPECT_EQ(std::string(list->normal(index, named)), fs::path(expected).lexically_normal().string());
            const fs::path parent = fs::path(named).parent_path(), leaf = fs::path(named).filename();
            const bool joinable = !parent.empty() && !leaf.empty() && leaf != "." && leaf != "..";
            EXPECT_EQ(bool(directive.joinable), joinable) << named;
            if (!directive.joinable) continue;
            EXPECT_EQ(std::string(compiler::IncludeNames::folder(directive, named)), parent.string());
            EXPECT_EQ(std::string(compiler::IncludeNames::leaf(directive, named)), leaf.string());
        }
    }
}

// A start file names every file of the project: plain names under a plain root take no text of
// the list's own, each a view of the tree's string; the list keeps the tree for them.
TEST(IncludeNames, PlainNamesAreViewsOfTheTreeTheListKeeps) {
    compiler::TokenPtr file =
        compiler::parseFile(kFile, includesOf({"part0/item0.k", "./item1.k", "part1/deep/item2.k"}));
    const auto list = compiler::IncludeNames::of(file, kFile, "/r");
    file.reset();
    EXPECT_TRUE(list->text.empty());
    EXPECT_TRUE(list->normals.empty());
    std::vector<std::string> named;
    std::string buffer;
    for (const auto& directive : list->directives) {
        EXPECT_NE(directive.base, compiler::IncludeNames::Whole);
        named.emplace_back(list->named(directive, buffer));
    }
    EXPECT_EQ(named, (std::vector<std::string>{"/r/part0/item0.k", "/r/sub/item1.k", "/r/part1/deep/item2.k"}));
    // An odd name is held whole, with its normal form.
    const auto odd = compiler::IncludeNames::of(compiler::parseFile(kFile, includesOf({"a/../b.k"})), kFile, "/r");
    ASSERT_EQ(odd->directives.size(), 1u);
    EXPECT_EQ(odd->directives[0].base, compiler::IncludeNames::Whole);
    EXPECT_EQ(std::string(odd->named(odd->directives[0], buffer)), "/r/a/../b.k");
    EXPECT_EQ(std::string(odd->normal(0, odd->named(odd->directives[0], buffer))), "/r/b.k");
}

// A directive whose name's quote is left open names no file (the name holds the rest of the
// text); a file without directives shares the one empty list.
TEST(IncludeNames, ANameLeftOpenNamesNoFile) {
    compiler::ParseOptions options;
    // As the project's parse takes them: a name left open keeps the file's tree.
    options.recoverFromErrors = true;
    const compiler::TokenPtr file = compiler::parseFile(kFile, "#include \"a.k\"\n#include \"open\nint32 x\n", options);
    ASSERT_TRUE(file);
    const auto list = compiler::IncludeNames::of(file, kFile, "/r");
    ASSERT_EQ(list->directives.size(), 2u);
    EXPECT_TRUE(list->directives[0].namesFile);
    EXPECT_FALSE(list->directives[1].namesFile);
    const auto none = compiler::IncludeNames::of(compiler::parseFile(kFile, "int32 x = 1\n"), kFile, "/r");
    EXPECT_TRUE(none->directives.empty());
    EXPECT_EQ(none, compiler::IncludeNames::of(compiler::parseFile("/q/other.k", "int32 y\n"), "/q/other.k", "/q"));
}

}  // namespace
