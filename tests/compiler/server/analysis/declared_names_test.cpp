// The names a text may declare, by a walk over its characters alone, and their lookup by name for
// the files the memory budget leaves out.
#include "compiler/server/analysis/declared_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/param_name.h"

namespace {

struct ScanRow {
    const char* name;
    const char* text;
    std::vector<std::string> names;
    std::vector<std::string> includes = {};
};

void PrintTo(const ScanRow& row, std::ostream* out) { *out << row.name; }

const ScanRow kScans[] = {
    {"a method", "method f01_m1(int32 amount) returns int32\n    return amount\nend\n", {"f01_m1"}},
    {"a class and its members",
     "define sprite Ball\n    property int32 speed = 1\n    constant int32 LIMIT = 3\n"
     "    method bounce()\n    end\nend\n",
     {"Ball", "speed", "LIMIT", "bounce"}},
    {"an instance", "instance Ball main_ball\nend\n", {"main_ball"}},
    {"globals of a type with arguments and suffixes",
     "int32 g_last = 5\nlist<map<string, int32>> tables\nint32[] all\nBall b = Ball()\n",
     {"g_last", "tables", "all", "b"}},
    // A local variable is found too: the walk does not tell scopes apart.
    {"locals and statements that declare nothing",
     "method f()\n    int32 total = 2\n    total = total + 1\n    return total\n    if total > 1\n"
     "        g(total)\n    end\n    loop int32 i in 0..3\n    end\nend\n",
     {"f", "total"}},
    {"comments and strings hide what they hold",
     "// int32 not_this\n/* method nor_this()\nint32 neither */ int32 but_this\n"
     "string s = \"int32 in_text\"\nstring t = 'method q' ; int32 after_semicolon\n",
     {"but_this", "s", "t", "after_semicolon"}},
    {"a continued line is one statement", "int32 \\\n    wrapped = 1\nreturn \\\n    value\n", {"wrapped"}},
    // A name left open holds the rest of the text, as the tokenizer reads it.
    {"includes are named as written",
     "#include \"a.k\"\n#include \"./sub/b.k\"\n#if X\nint32 z\n#end\n#include \"open\nint32 in_the_name\n",
     {"z"},
     {"a.k", "./sub/b.k"}},
    {"numbers declare nothing", "1.5e3 x\n0x1F y\nint32 count = 0x10\n", {"count"}},
    {"an empty text", "", {}},
};

class DeclaredNamesScan : public ::testing::TestWithParam<ScanRow> {};

TEST_P(DeclaredNamesScan, FindsTheNamesAStatementMayDeclare) {
    const ScanRow& row = GetParam();
    const compiler::NamesScan scan = compiler::scanDeclaredNames(row.text);
    EXPECT_EQ(std::vector<std::string>(scan.names.begin(), scan.names.end()), row.names);
    EXPECT_EQ(std::vector<std::string>(scan.includes.begin(), scan.includes.end()), row.includes);
}

INSTANTIATE_TEST_SUITE_P(Texts, DeclaredNamesScan, ::testing::ValuesIn(kScans),
                         testing_support::NameBy(&ScanRow::name));

// Each name finds the files that may declare it, ascending and once each; another name none.
TEST(LeftOutNames, FindsTheFilesThatMayDeclareAName) {
    compiler::LeftOutNames names;
    names.add(2, "shared");
    names.add(0, "shared");
    names.add(0, "shared");
    names.add(1, "only_one");
    names.seal();
    EXPECT_EQ(names.filesDeclaring("shared"), (std::vector<uint32_t>{0, 2}));
    EXPECT_EQ(names.filesDeclaring("only_one"), (std::vector<uint32_t>{1}));
    EXPECT_EQ(names.filesDeclaring("Qz"), std::vector<uint32_t>{});
    EXPECT_EQ(names.size(), 3u);
}

}  // namespace
