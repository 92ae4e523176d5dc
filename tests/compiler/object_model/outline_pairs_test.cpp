// Two parses of one file compared for what the object model reads of them: a change inside a
// method body that declares nothing leaves the outline as it was; a global method, constant or
// statement of the root, or a method of a class's block, that changed is set apart to be declared
// anew; anything else changes the outline.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "compiler/object_model/outline_pairs.h"
#include "compiler/object_model/structure_blocks.h"
#include "compiler/parse_file.h"

namespace {

using compiler::TokenPtr;

// Errors are recovered from, so that a text with a broken line, such as `return (`, still gives a
// tree to pair. Both sides of a comparison carry the same path and differ only in their text.
TokenPtr parse(const std::string& text) {
    compiler::ParseOptions options;
    options.recoverFromErrors = true;
    return compiler::parseFile("/p/a.k", text, options);
}

// The root has four children in this order: the constant, the class, the global method and the
// statement; the block of `Shape` has the property and then `area`. The tests below count on these
// positions and on exactly two method bodies, and the cases replace pieces of this text literally,
// so a change here has to be followed through there.
const std::string kText =
    "constant int32 LIMIT = 3\n"
    "define baseobj Shape\n"
    "    property int32 size = 1\n"
    "    method area() returns int32\n"
    "        int32 total = .size * 2\n"
    "        return total\n"
    "    end\n"
    "end\n"
    "method helper(int32 value) returns int32\n"
    "    return value + ::LIMIT\n"
    "end\n"
    "int32 g_count = helper(1)\n";

// `same` tells whether the outlines pair at all, not whether the texts are alike. The counts are
// filled in by position and default to 0, so `true, 0, 0, 1, 0` means one declaration of the root
// that went; where `same` is false they are not looked at.
struct Case {
    const char* name;
    std::string from, to;
    bool same;
    // The global methods that differ.
    size_t redeclared = 0;
    // The statements of the root that declare nothing and differ, went and came.
    size_t statements = 0, removed = 0, added = 0;
    // The global constants that differ.
    size_t redefined = 0;
    // The members of classes' blocks that differ, went or came.
    size_t members = 0;
};

// Only the first occurrence is replaced. A piece that is not in the text fails the check with its
// name, and `std::string::replace` then throws `std::out_of_range` for the position `npos`, so a
// case cannot run unnoticed on an unchanged text.
std::string replaced(std::string text, const std::string& what, const std::string& with) {
    const size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    return text.replace(at, what.size(), with);
}

TEST(OutlinePairs, BodyChangesKeepTheOutlineAndAnythingElseChangesIt) {
    // When the number of declarations stays the same, a changed one is paired with the one in its
    // place and counts once. When it does not, the old and the new run that differ count each on
    // their own: with `area` taken out and `size` changed, the block loses two members and gains
    // one, which makes 3.
    const Case cases[] = {
        {"the same text", kText, kText, true},
        {"an expression in a body", kText, replaced(kText, ".size * 2", ".size * 2 + helper(4)"), true},
        {"a statement of a body changed", kText, replaced(kText, "return value + ::LIMIT", "return 1"), true},
        {"a comment in a body", kText, replaced(kText, "        return total\n", "        return total // r\n"), true},
        {"a line that does not pack in a body", kText, replaced(kText, "        return total\n", "        return (\n"),
         true},
        {"a line added in a body moves what follows", kText,
         replaced(kText, "        return total\n", "        total = total + 1\n        return total\n"), true},
        {"lines taken out of a body", kText, replaced(kText, "        int32 total = .size * 2\n", ""), true},
        {"a global's line broken in two", kText, replaced(kText, "int32 g_count = helper(1)", "int32 g_count = \\\n helper(1)"),
         true, 0, 1},
        {"a class's line broken in two", kText, replaced(kText, "define baseobj Shape", "define baseobj \\\n Shape"),
         false},
        {"a blank line between declarations", kText, replaced(kText, "end\nmethod helper", "end\n\nmethod helper"), true},
        {"a declaration moved along its line", kText, replaced(kText, "define baseobj Shape", " define baseobj Shape"), false},
        {"an instance declared in a body", kText,
         replaced(kText, "        return total\n", "        instance baseobj k\n"), false},
        {"a global method renamed", kText, replaced(kText, "method helper(", "method helpers("), true, 1},
        {"a global method's argument type changed", kText, replaced(kText, "int32 value", "int64 value"), true, 1},
        {"a global method's return type changed", kText, replaced(kText, "value) returns int32", "value) returns int64"),
         true, 1},
        {"a global method's argument added, its body grown, moving what follows", kText,
         replaced(kText, "(int32 value) returns int32\n", "(int32 value, int32 more) returns int32\n    value = more\n"),
         true, 1},
        {"a global method whose body comes to declare", kText,
         replaced(kText, "(int32 value) returns int32\n", "(int32 v) returns int32\n    instance baseobj k\n    end\n"),
         false},
        {"a global method added", kText, replaced(kText, "int32 g_count", "method more()\nend\nint32 g_count"), true, 0, 0,
         0, 1},
        {"a global method taken out", kText,
         replaced(kText, "method helper(int32 value) returns int32\n    return value + ::LIMIT\nend\n", ""), true, 0, 0, 1,
         0},
        {"a global constant added", kText, kText + "constant int32 MORE = 1\n", true, 0, 0, 0, 1},
        {"a global method added whose body declares", kText, kText + "method more()\n    instance baseobj k\n    end\nend\n",
         false},
        {"a class's method renamed", kText, replaced(kText, "method area()", "method aria()"), true, 0, 0, 0, 0, 0, 1},
        {"a class's method argument added", kText, replaced(kText, "method area()", "method area(int32 n)"), true, 0, 0, 0,
         0, 0, 1},
        {"a class's method added", kText, replaced(kText, "    end\nend\nmethod helper", "    end\n    method more()\n    end\nend\nmethod helper"),
         true, 0, 0, 0, 0, 0, 1},
        {"a class's method taken out", kText,
         replaced(kText, "    method area() returns int32\n        int32 total = .size * 2\n        return total\n    end\n", ""),
         true, 0, 0, 0, 0, 0, 1},
        {"a class's method taken out and its property changed", kText,
         replaced(replaced(kText, "    method area() returns int32\n        int32 total = .size * 2\n        return total\n    end\n", ""),
                  "size = 1", "size = 2"),
         true, 0, 0, 0, 0, 0, 3},
        {"a class's method whose body comes to declare", kText,
         replaced(kText, "        return total\n", "        instance baseobj k\n        end\n        return total\n"), false},
        {"a class's method and a global method renamed", kText,
         replaced(replaced(kText, "method area()", "method aria()"), "method helper(", "method helpers("), true, 1, 0, 0, 0, 0,
         1},
        {"a base changed", kText, replaced(kText, "define baseobj Shape", "define stobj  Shape"), false},
        {"a property's value changed", kText, replaced(kText, "size = 1", "size = 2"), true, 0, 0, 0, 0, 0, 1},
        {"a property's type and name changed", kText, replaced(kText, "int32 size", "int64 sizes"), true, 0, 0, 0, 0, 0, 1},
        {"a global constant's value changed", kText, replaced(kText, "LIMIT = 3", "LIMIT = 4"), true, 0, 0, 0, 0, 1},
        {"a global constant renamed and retyped", kText, replaced(kText, "int32 LIMIT", "int64 LIMITS"), true, 0, 0, 0, 0,
         1},
        {"a class's constant added", kText, replaced(kText, "    property int32 size = 1\n",
                                                        "    property int32 size = 1\n    constant int32 OWN = 1\n"),
         true, 0, 0, 0, 0, 0, 1},
        {"a global's initial value changed", kText, replaced(kText, "helper(1)", "helper(2)"), true, 0, 1},
        {"a global's type changed", kText, replaced(kText, "int32 g_count", "int64 g_count"), true, 0, 1},
        {"a global's type changed and a global method renamed", kText,
         replaced(replaced(kText, "int32 g_count", "int64 g_count"), "method helper(", "method helping("), true, 1, 1},
        {"a statement that comes to declare", kText,
         replaced(kText, "int32 g_count = helper(1)\n", "if true\n    instance baseobj k\n    end\nend\n"), false},
        {"a top-level statement added", kText, kText + "g_count = 2\n", true, 0, 0, 0, 1},
        {"top-level statements added at the start, moving every line", kText, "int32 a = 1\nint32 b = 2\n" + kText, true,
         0, 0, 0, 2},
        {"a top-level statement taken out", kText, replaced(kText, "int32 g_count = helper(1)\n", ""), true, 0, 0, 1, 0},
        // Everything from the renamed method to the added statement came and went.
        {"a top-level statement added and a global method renamed", kText,
         replaced(kText, "method helper(", "method helpers(") + "g_count = 2\n", true, 0, 0, 2, 3},
        {"a global constant taken out and a global method renamed", kText,
         replaced(replaced(kText, "constant int32 LIMIT = 3\n", ""), "method helper(", "method helpers("), false},
        {"a class added", kText, kText + "define baseobj More\nend\n", false},
        {"an include added", kText, "#include \"b.k\"\n" + kText, false},
    };
    for (const Case& c : cases) {
        const TokenPtr before = parse(c.from);
        const TokenPtr after = parse(c.to);
        ASSERT_TRUE(before && after) << c.name;
        const auto pairs = compiler::pairOutlines(before, after);
        EXPECT_EQ(pairs.has_value(), c.same) << c.name;
        // A case that must not pair ends here; a wrong refusal has already been recorded above.
        if (!pairs) continue;
        // Both method bodies stand as one token each, but that of a global method set apart; the
        // rest is paired token by token.
        ASSERT_EQ(pairs->redeclared.size(), c.redeclared) << c.name;
        // The methods of the old text that were set apart other than as redeclared: those taken
        // out of the root and those of a class's block. Their bodies are not paired, so they are
        // subtracted below from the two of `kText`.
        const size_t methodsGone =
            static_cast<size_t>(std::count_if(
                pairs->removed.begin(), pairs->removed.end(),
                [](const TokenPtr& removed) { return removed->isKeyword(compiler::KeywordId::Method); })) +
            static_cast<size_t>(std::count_if(pairs->members.begin(), pairs->members.end(),
                                              [](const auto& member) {
                                                  // `old` is null for a member that only came, and a
                                                  // new method takes no body away from the old ones.
                                                  return member.old && member.old->isKeyword(compiler::KeywordId::Method);
                                              }));
        ASSERT_EQ(pairs->members.size(), c.members) << c.name;
        for (const auto& member : pairs->members) {
            // The old declaration is its class's, paired; a member is a method of its block.
            EXPECT_EQ(member.declaration->parent.lock(), before) << c.name;
            // The class itself stays paired although one of its members is set apart.
            EXPECT_NE(pairs->counterpart(member.declaration.get()), nullptr) << c.name;
            for (const TokenPtr& changed : {member.old, member.now}) {
                // One side is null when a member only went or only came.
                if (!changed) continue;
                EXPECT_TRUE(changed->isKeyword(compiler::KeywordId::Method) ||
                            changed->isKeyword(compiler::KeywordId::Property) ||
                            changed->isKeyword(compiler::KeywordId::Constant))
                    << c.name;
                EXPECT_EQ(pairs->counterpart(changed.get()), nullptr) << c.name;
            }
            if (member.old) {
                // The last child of a class's declaration is its block, and a member is a direct
                // child of that block.
                EXPECT_EQ(member.old->parent.lock(), member.declaration->children.back()) << c.name;
            }
        }
        // With `area` renamed one method is gone from the pairs, which leaves 2 - 0 - 1 = 1 body;
        // with `helper` renamed it is 2 - 1 - 0 = 1; an added method changes nothing, since it has
        // no old body.
        ASSERT_EQ(pairs->bodies.size(), 2u - c.redeclared - methodsGone) << c.name;
        for (const auto& [old, now] : pairs->redeclared) {
            EXPECT_EQ(old->parent.lock(), before) << c.name;
            EXPECT_EQ(now->parent.lock(), after) << c.name;
            EXPECT_TRUE(old->isKeyword(compiler::KeywordId::Method) && now->isKeyword(compiler::KeywordId::Method))
                << c.name;
            // A redeclared method has no counterpart, while a changed statement, further down, is
            // paired with the new one even though it is also listed as changed.
            EXPECT_EQ(pairs->counterpart(old.get()), nullptr) << c.name;
        }
        ASSERT_EQ(pairs->statements.size(), c.statements) << c.name;
        EXPECT_EQ(pairs->redefined.size(), c.redefined) << c.name;
        EXPECT_EQ(pairs->removed.size(), c.removed) << c.name;
        EXPECT_EQ(pairs->added.size(), c.added) << c.name;
        for (const TokenPtr& removed : pairs->removed) EXPECT_EQ(removed->parent.lock(), before) << c.name;
        for (const TokenPtr& added : pairs->added) EXPECT_EQ(added->parent.lock(), after) << c.name;
        for (const auto& [old, now] : pairs->statements) {
            EXPECT_EQ(old->parent.lock(), before) << c.name;
            EXPECT_EQ(pairs->counterpart(old.get()), now) << c.name;
        }
        EXPECT_EQ(pairs->counterpart(before.get()), after) << c.name;
        for (const auto& [oldBody, newBody] : pairs->bodies) EXPECT_EQ(pairs->counterpart(oldBody.get()), newBody);
        // Each tree has its own line table, even when the two texts are equal, so the tables must
        // be different objects.
        ASSERT_NE(pairs->oldLines, nullptr) << c.name;
        EXPECT_NE(pairs->oldLines, pairs->newLines) << c.name;
        for (const auto& [old, now] : pairs->tokens) {
            EXPECT_EQ(old->kind, now->kind) << c.name;
            // A changed statement pairs as a whole, its lines apart.
            if (std::any_of(pairs->statements.begin(), pairs->statements.end(),
                            [old = old](const auto& statement) { return statement.first.get() == old; }))
                continue;
            EXPECT_EQ(pairs->newLine(old->position.line()), now->position.line()) << c.name;
            // Lines may move but columns may not, which is why a declaration shifted by one space
            // along its line does not pair.
            EXPECT_EQ(old->position.column, now->position.column) << c.name;
        }
    }
}

// The body of `outer` declares an instance, so it is compared token by token instead of standing
// as one token. Equal texts still pair, with no bodies listed, but changing `x = 2`, which
// declares nothing itself, is enough to end the pairing; in `helper` of `kText` such an edit would
// be kept.
TEST(OutlinePairs, ABodyThatDeclaresIsPartOfTheOutline) {
    const std::string text = "method outer()\n    instance baseobj k\n    end\n    int32 x = 2\nend\n";
    const TokenPtr before = parse(text);
    const auto same = compiler::pairOutlines(before, parse(text));
    ASSERT_TRUE(same.has_value());
    EXPECT_TRUE(same->bodies.empty());
    EXPECT_FALSE(compiler::pairOutlines(before, parse(replaced(text, "x = 2", "x = 3"))).has_value());
}

// An edit taken in place respelled a name of the old tree, which then reads as the new text: the
// declaration that holds it is set apart as one that changed, where a carry takes it apart, and
// the pairs fail where it does not.
TEST(OutlinePairs, ADeclarationRespelledInPlaceIsSetApart) {
    // Both sides are parsed from the same text, so any difference the pairs show comes from the
    // respelled set alone. The old tree is parsed once and serves all cases, which hold pointers
    // into it.
    const TokenPtr before = parse(kText);
    ASSERT_TRUE(before && before->children.size() == 4);
    const TokenPtr& shape = before->children[1];
    const TokenPtr& area = shape->children.back()->children[1];
    ASSERT_TRUE(area->isKeyword(compiler::KeywordId::Method));
    const TokenPtr& property = shape->children.back()->children[0];
    struct {
        const char* name;
        const compiler::Token* respelled;
        bool same;
        size_t redeclared = 0, statements = 0, redefined = 0, members = 0;
    } const cases[] = {
        {"a global method", before->children[2].get(), true, 1, 0, 0, 0},
        {"a class's method", area.get(), true, 0, 0, 0, 1},
        {"a global's statement", before->children[3].get(), true, 0, 1, 0, 0},
        {"a global constant", before->children[0].get(), true, 0, 0, 1, 0},
        {"a class", shape.get(), false, 0, 0, 0, 0},
        {"a class's property", property.get(), true, 0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        // The set holds the address of a token in the old tree and not its name, so it has to be
        // filled from `before`, the tree that was respelled.
        const compiler::RespelledDeclarations respelled{c.respelled};
        const auto pairs = compiler::pairOutlines(before, parse(kText), &respelled);
        ASSERT_EQ(pairs.has_value(), c.same) << c.name;
        // The class case ends here: a changed class declaration is part of the outline, so there
        // is nothing to set apart.
        if (!pairs) continue;
        EXPECT_EQ(pairs->redeclared.size(), c.redeclared) << c.name;
        EXPECT_EQ(pairs->statements.size(), c.statements) << c.name;
        EXPECT_EQ(pairs->redefined.size(), c.redefined) << c.name;
        EXPECT_EQ(pairs->members.size(), c.members) << c.name;
    }
    // The declaration that holds a token: the root's child, or the member of a class's block.
    const auto nameOf = [](const TokenPtr& declaration) { return declaration->children.front().get(); };
    // The answer is the nearest declaration above the token that can be set apart: inside the
    // block that is the method, not the class.
    EXPECT_EQ(compiler::respelledDeclaration(*nameOf(area)), area.get());
    EXPECT_EQ(compiler::respelledDeclaration(*nameOf(before->children[2])), before->children[2].get());
    // This token of the class lies outside its block, so the class is the answer, and a
    // declaration asked about itself answers with itself.
    EXPECT_EQ(compiler::respelledDeclaration(*childAt(shape, 1)), shape.get());
    EXPECT_EQ(compiler::respelledDeclaration(*shape), shape.get());
    // The root is in no declaration, so there is nothing to answer with.
    EXPECT_EQ(compiler::respelledDeclaration(*before), nullptr);
}

TEST(OutlinePairs, NoTreeHasNoPairs) {
    // A missing tree on either side gives an empty result, the same answer as for outlines that
    // differ.
    EXPECT_FALSE(compiler::pairOutlines(TokenPtr(), parse(kText)).has_value());
    EXPECT_FALSE(compiler::pairOutlines(parse(kText), TokenPtr()).has_value());
}

}  // namespace
