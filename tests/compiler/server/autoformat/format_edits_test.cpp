// The formatter's edits: priorities per token, extra edits, the width changes of each kind, the
// whitespace operations of the spacing rules, and the text edits with their byte offsets
// (carriage returns stay on their line, characters beyond the Basic Multilingual Plane count 2),
// each the smallest change of its place.
#include "compiler/server/autoformat/format_edits.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/param_name.h"
#include "compiler/token.h"
#include "compiler/tokenizer.h"
#include "compiler/server/autoformat/apply_text_edits.h"
#include "support/json/text_edits.h"

namespace {

using compiler::EditRegistry;
using compiler::TokenPtr;
using support::Autoformat::Amount;
using LspRange = support::JSON::LSP::Range;
using LspEdit = support::JSON::LSP::TextEdit;

// A tokenized text with its flat token sequence.
struct Document {
    // Tokenizes the member `text`, not the parameter, which has been moved from by then. The walk
    // starts behind the file token, so `flat` holds the tokens that follow it and not the file
    // token itself.
    explicit Document(std::string source) : text(std::move(source)), file(compiler::tokenizeFile("f.k", text)) {
        // The links between tokens are weak, so each one is locked before use and a link that
        // gives null ends the walk. When tokenizing gives no file, `flat` stays empty and `find`
        // reports the missing token.
        for (TokenPtr token = file ? file->next().lock() : TokenPtr(); token; token = token->next().lock()) {
            flat.push_back(token);
        }
    }
    // The `occurrence`-th token (from 0) whose source text is `lexeme`.
    TokenPtr find(const std::string& lexeme, int occurrence = 0) const {
        // The count goes down only on a match, because the comparison of the text comes first. The
        // whole lexeme must be equal: in "a = b   + c" the run of three blanks is no match for "
        // ", so occurrence 2 of " " is the blank behind "+".
        for (const TokenPtr& token : flat) {
            if (token->sourceText == lexeme && occurrence-- == 0) return token;
        }
        // This failure does not stop the test: the caller gets a null token and goes on with it,
        // so the message names the lexeme to look for.
        ADD_FAILURE() << "no token " << lexeme;
        return TokenPtr();
    }
    // Passes the document's own text, which the registry needs to compare old and new text. A null
    // `range` asks for the edits of the whole document.
    std::vector<LspEdit> edits(const EditRegistry& registry, const LspRange* range = nullptr) const {
        std::vector<LspEdit> out;
        registry.textEdits(text, range, out);
        return out;
    }

    // Must stay declared before `file`: members are initialised in the order of their declaration,
    // and the constructor tokenizes this string.
    std::string text;
    TokenPtr file;
    // Owning pointers, so tokens taken from here stay alive for as long as the document does,
    // whatever happens to the weak links.
    std::vector<TokenPtr> flat;
};

// "l:c-l:c=text" for each edit, joined by " | ".
std::string describe(const std::vector<LspEdit>& edits) {
    // The new text is written as it is, so a removal ends in a bare "=" and a blank at the end of
    // an expectation counts. No edits give an empty string. Lines and characters are the
    // protocol's, from 0.
    std::string out;
    for (const LspEdit& edit : edits) {
        if (!out.empty()) out += " | ";
        out += std::to_string(edit.range.start.line) + ":" + std::to_string(edit.range.start.character) + "-" +
               std::to_string(edit.range.end.line) + ":" + std::to_string(edit.range.end.character) + "=" +
               edit.newText.toStdString();
    }
    return out;
}

// --- priorities ---

enum class Kind { Single, Remove, Keep, Prepend, ZeroPrepend };

// A number as the last argument stands for that many blanks, a string for literal text.
// `ZeroPrepend` therefore inserts nothing, yet still registers an edit with its priority, which
// the rows on zero prepends depend on.
void registerOn(EditRegistry& registry, uint64_t priority, const TokenPtr& token, Kind kind) {
    switch (kind) {
    case Kind::Single: registry.setReplaceEdit(priority, token, 1); break;
    case Kind::Remove: registry.setRemoveEdit(priority, token); break;
    case Kind::Keep: registry.setKeepEdit(priority, token); break;
    case Kind::Prepend: registry.setPrependEdit(priority, token, std::string("/*x*/")); break;
    case Kind::ZeroPrepend: registry.setPrependEdit(priority, token, 0); break;
    }
}

// The order of the two edits is part of the case: at equal priority the one registered first
// stays, so swapping them changes what is expected.
struct PriorityRow {
    const char* name;
    uint64_t firstPriority;
    Kind first;
    uint64_t secondPriority;
    Kind second;
    const char* expected;
};

// Both edits go to the three blanks after "=" in "a =   b"; a single blank in their place is sent
// as the two blanks that go.
const std::vector<PriorityRow> kPriorities = {
    {"equal_first_stays", 5, Kind::Single, 5, Kind::Remove, "0:4-0:6="},
    {"higher_replaces", 5, Kind::Single, 6, Kind::Remove, "0:3-0:6="},
    {"lower_dropped", 6, Kind::Single, 5, Kind::Remove, "0:4-0:6="},
    {"keep_blocks_equal", 5, Kind::Keep, 5, Kind::Single, ""},
    {"keep_blocks_lower", 5, Kind::Keep, 4, Kind::Single, ""},
    {"stronger_beats_keep", 5, Kind::Keep, 6, Kind::Single, "0:4-0:6="},
    {"zero_prepend_holds_the_slot", 7, Kind::ZeroPrepend, 7, Kind::Prepend, ""},
    {"prepend_over_zero", 7, Kind::ZeroPrepend, 8, Kind::Prepend, "0:3-0:3=/*x*/"},
};

class FormatEditPriority : public testing::TestWithParam<PriorityRow> {};

// The blanks of "a =   b" take characters 3 to 6. `Single` keeps the first and gives 0:4-0:6,
// `Remove` takes the run and gives 0:3-0:6, so the result tells which edit won. With priorities 5
// and 6 the second wins; with 5 and 5, or 6 and 5, the first one stays.
TEST_P(FormatEditPriority, StrongestEditOfTheTokenWins) {
    const PriorityRow& row = GetParam();
    const Document document("a =   b\n");
    const TokenPtr blanks = document.find("   ");
    EditRegistry registry;
    registerOn(registry, row.firstPriority, blanks, row.first);
    registerOn(registry, row.secondPriority, blanks, row.second);
    // One slot in every row: a refused edit leaves none of its own behind, and a stronger one
    // takes over the slot of the edit it replaces.
    EXPECT_EQ(registry.slotCount(), 1u);
    EXPECT_EQ(describe(document.edits(registry)), row.expected);
}

// The names become part of the test names, so they must be unique in the table and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, FormatEditPriority, testing::ValuesIn(kPriorities),
                         testing_support::NameBy(&PriorityRow::name));

// An edit may hold a slot and still send nothing. Of the four edits here, the one on the run at
// characters 5 to 8 alone changes the text: its first blank stays and 0:6-0:8 goes. The second
// registry does the same with strings in place of counts, and with a keep edit on the wide run.
TEST(FormatEditRegistry, ReplacingWithTheSameTextChangesNothing) {
    const Document document("a = b   + c\n");
    EditRegistry registry;
    registry.setReplaceEdit(1, document.find(" ", 0), 1);
    registry.setReplaceEdit(1, document.find("   "), 1);
    registry.setKeepEdit(1, document.find(" ", 2));
    registry.setPrependEdit(1, document.find("c"), 0);
    EXPECT_EQ(describe(document.edits(registry)), "0:6-0:8=");

    EditRegistry nothing;
    nothing.setReplaceEdit(1, document.find(" ", 0), std::string(" "));
    nothing.setKeepEdit(1, document.find("   "));
    nothing.setPrependEdit(3, document.find("c"), std::string());
    EXPECT_TRUE(document.edits(nothing).empty());
}

TEST(FormatEditRegistry, ExtrasFollowThePrimaryAndAreNeverRefused) {
    const Document document("a = b\n");
    const TokenPtr b = document.find("b");
    EditRegistry registry;
    const LspRange whole{{0, 0}, {0, 1}};
    // This extra comes before `b` has a primary edit, and the prepend edit registered after it
    // must still be accepted. The range lies on "a", away from the token it is filed under: a
    // custom edit applies to its own range.
    registry.addCustomEdit(b, "x", whole);
    registry.setPrependEdit(2, b, 2);
    registry.addCustomEdit(b, 1, LspRange{{0, 5}, {0, 5}});
    // Filed by start position: the custom edit at 0:0 first, then the insertion before b at 0:4,
    // then the extra at the end of the line.
    EXPECT_EQ(describe(document.edits(registry)), "0:0-0:1=x | 0:4-0:4=   | 0:5-0:5= ");
    // Extras live in the slot of their token, so three edits count as one slot.
    EXPECT_EQ(registry.slotCount(), 1u);
}

TEST(FormatEditRegistry, TokensAtOnePositionShareASlot) {
    const Document document("a =   b\n");
    const TokenPtr blanks = document.find("   ");
    // A second token object at the position of the first. If slots went by object rather than by
    // position, both edits would be kept and would change the same blanks twice.
    const auto twin = std::make_shared<compiler::Token>(compiler::Token::BareTag{}, compiler::TokenKind::Whitespace, blanks);
    twin->sourceText = blanks->sourceText;
    EditRegistry registry;
    registry.setRemoveEdit(5, blanks);
    registry.setReplaceEdit(5, twin, 1);
    EXPECT_EQ(registry.slotCount(), 1u);
    // The replacement has the same priority as the removal registered before it, so it is refused
    // although it names another token object.
    EXPECT_EQ(describe(document.edits(registry)), "0:3-0:6=");
}

// --- widths ---

TEST(FormatEdits, LengthChanges) {
    const Document document("abc = \"😀x\"\n");
    const TokenPtr abc = document.find("abc");
    const TokenPtr emoji = document.find("\"😀x\"");
    struct Row {
        const char* name;
        std::shared_ptr<compiler::BaseEdit> edit;
        int64_t change;
    };
    // Widths are in UTF-16 units. The literal is 5 wide: two quotes, 2 for the emoji and 1 for
    // "x"; hence 1 - 5 = -4 when "y" replaces it. A blank count above 0 takes precedence over the
    // text, which is why "ignored" adds nothing to the 3. A custom edit subtracts the characters
    // of its range and disregards the lines: 2 - (1 - 0) = 1 for the range from 1:0 to 3:1.
    const std::vector<Row> rows = {
        {"keep", std::make_shared<compiler::TokenEdit>(abc), 0},
        {"prepend_spaces", std::make_shared<compiler::PrependEdit>(abc, 3, "ignored"), 3},
        {"prepend_text", std::make_shared<compiler::PrependEdit>(abc, 0, "😀é"), 3},
        {"replace_shorter", std::make_shared<compiler::ReplaceEdit>(abc, 1, ""), -2},
        {"replace_wider_token", std::make_shared<compiler::ReplaceEdit>(emoji, 0, "y"), -4},
        {"remove", std::make_shared<compiler::RemoveEdit>(emoji), -5},
        {"custom", std::make_shared<compiler::CustomEdit>(3, "", LspRange{{2, 4}, {2, 9}}), -2},
        {"custom_lines_ignored", std::make_shared<compiler::CustomEdit>(0, "ab", LspRange{{1, 0}, {3, 1}}), 1},
    };
    for (const Row& row : rows) EXPECT_EQ(row.edit->lengthChange(), row.change) << row.name;
    EXPECT_EQ(compiler::utf16LengthOf("a😀é"), 4u);
}

// --- whitespace operations ---

struct AmountRow {
    const char* name;
    const char* text;
    bool after;  // spaceAfter on "b", else spaceBefore on "b"
    Amount amount;
    const char* expected;
};

// `Single` cuts a wide run down to one blank, while `AtLeastOne` leaves it as written; both insert
// a blank where there is none. Behind the last token of a line neither inserts one, so no trailing
// blank appears, but `Remove` still takes trailing blanks that are there.
const std::vector<AmountRow> kAmounts = {
    {"before_single", "a =   b\n", false, Amount::Single, "0:4-0:6="},
    {"before_remove", "a =   b\n", false, Amount::Remove, "0:3-0:6="},
    {"before_keep", "a =   b\n", false, Amount::Keep, ""},
    {"before_at_least_one", "a =   b\n", false, Amount::AtLeastOne, ""},
    {"before_ignore", "a =   b\n", false, Amount::Ignore, ""},
    {"before_insert_single", "a =b\n", false, Amount::Single, "0:3-0:3= "},
    {"before_insert_at_least_one", "a =b\n", false, Amount::AtLeastOne, "0:3-0:3= "},
    {"before_nothing_to_remove", "a =b\n", false, Amount::Remove, ""},
    {"after_insert", "a = b+c\n", true, Amount::Single, "0:5-0:5= "},
    {"after_single", "a = b  +c\n", true, Amount::Single, "0:6-0:7="},
    {"after_single_at_line_end", "a = b\nc\n", true, Amount::Single, ""},
    {"after_at_least_one_at_line_end", "a = b\nc\n", true, Amount::AtLeastOne, ""},
    {"after_remove_trailing", "a = b   \nc\n", true, Amount::Remove, "0:5-0:8="},
    {"after_keep", "a = b  +c\n", true, Amount::Keep, ""},
};

class FormatEditAmount : public testing::TestWithParam<AmountRow> {};

// In "a = b  +c" the blanks behind "b" take characters 5 to 7; `Single` keeps the one at 5 and
// sends 0:6-0:7 as removed. The rules run with priority 3, which leaves room for the weaker rule
// below.
TEST_P(FormatEditAmount, SpacesBesideAToken) {
    const AmountRow& row = GetParam();
    const Document document(row.text);
    EditRegistry registry;
    if (row.after) {
        compiler::spaceAfter(registry, document.find("b"), row.amount, 3);
    } else {
        compiler::spaceBefore(registry, document.find("b"), row.amount, 3);
    }
    EXPECT_EQ(describe(document.edits(registry)), row.expected);
    // A keep decision holds the slot against a weaker rule on the same side.
    if (row.amount == Amount::Keep) {
        // An empty answer alone would not tell `Keep` from `Ignore`. The removal with the lower
        // priority 2 does: it would show in the answer if `Keep` had registered nothing.
        if (row.after) {
            compiler::spaceAfter(registry, document.find("b"), Amount::Remove, 2);
        } else {
            compiler::spaceBefore(registry, document.find("b"), Amount::Remove, 2);
        }
        EXPECT_EQ(describe(document.edits(registry)), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatEditAmount, testing::ValuesIn(kAmounts),
                         testing_support::NameBy(&AmountRow::name));

TEST(FormatEditAmount, NothingWithoutAReference) {
    const Document document("a =   b\n");
    EditRegistry registry;
    // The blanks are there and `Remove` would take them, but the null token means there is nothing
    // to space against, so not even an empty slot may be registered.
    compiler::applyAmount(registry, document.find("   "), TokenPtr(), false, Amount::Remove, 1);
    EXPECT_EQ(registry.slotCount(), 0u);
}

TEST(FormatEditEmptyLines, RemovesNewlinesBeyondTheLimit) {
    const Document document("a = 1\n\n\n\n\nb = 2\n");
    std::vector<TokenPtr> blankLines;
    // Token lines count from 1, unlike the lines of the edits. The text has its four empty lines
    // at 2 to 5, and the line breaks that end "a = 1" and "b = 2" must stay out of the run.
    for (const TokenPtr& token : document.flat) {
        if (token->kind == compiler::TokenKind::NewLine && token->position.line() >= 2 && token->position.line() <= 5) {
            blankLines.push_back(token);
        }
    }
    ASSERT_EQ(blankLines.size(), 4u);
    struct Row {
        uint32_t limit;
        Amount amount;
        uint64_t priority;
        size_t removed;
    };
    // The priority decides how the limit is read. With 5, `Single` keeps as many lines as the
    // limit says: limit 2 removes two of four, and limit 9 removes none. With 34, `Single` and
    // `Remove` empty the run in spite of a limit of 3, and `AtLeastOne` keeps one line fewer than
    // the limit: 3 keeps two. A limit of 0 then removes all four, so the unsigned count must not
    // wrap.
    for (const Row& row : {Row{2, Amount::Single, 5, 2}, Row{9, Amount::Single, 5, 0}, Row{1, Amount::Keep, 5, 0},
                           Row{1, Amount::Ignore, 5, 0}, Row{3, Amount::Remove, 34, 4}, Row{3, Amount::Single, 34, 4},
                           Row{3, Amount::AtLeastOne, 34, 2}, Row{0, Amount::AtLeastOne, 34, 4}}) {
        EditRegistry registry;
        compiler::trimEmptyLines(registry, blankLines, row.limit, row.amount, row.priority);
        // Each removed line break is a token at a position of its own, so slots count removed
        // lines. `Keep` registers nothing here, unlike a keep edit set on a token.
        EXPECT_EQ(registry.slotCount(), row.removed) << row.limit << " " << int(row.amount) << " " << row.priority;
        if (row.removed == 2) {
            // The first lines of the run stay; the last ones go, each an edit of its own line
            // (an answer for a range of lines selects them one by one).
            EXPECT_EQ(describe(document.edits(registry)), "3:0-4:0= | 4:0-5:0=");
        }
    }
}

// --- blanks that keep tokens apart ---

struct ApartRow {
    const char* name;
    std::string text;
    std::vector<int> removed;  // the blanks removed, by their place among the document's blanks
    const char* respelt;       // a text for the shrug operator, or none
    const char* expected;      // the text the edits give
};

// A blank that stays is one blank, whatever was written.
const std::vector<ApartRow> kApart = {
    {"number_before_a_range", "1 .. 23\n", {0, 1}, nullptr, "1 ..23\n"},
    {"number_before_a_range_with_wide_blanks", "1 \t ..  23\n", {0, 1}, nullptr, "1 ..23\n"},
    {"numbers_and_ranges_in_a_row", "1 .. 2 .. 3\n", {0, 1, 2, 3}, nullptr, "1 ..2 ..3\n"},
    {"minus_before_minus", "5 - -1\n", {0, 1}, nullptr, "5- -1\n"},
    {"slash_before_a_comment", "a / /* c */\n", {1}, nullptr, "a / /* c */\n"},
    {"names_side_by_side", "a b\n", {0}, nullptr, "a b\n"},
    {"names_side_by_side_with_a_tab", "a\tb\n", {0}, nullptr, "a b\n"},
    {"a_member_access", "a . b\n", {0, 1}, nullptr, "a.b\n"},
    {"a_respelt_operator", "a \xF0\x9F\xA4\xB7 b\n", {0, 1}, "?~=", "a?~=b\n"},
    {"a_line_continuation", "1 + \\\n2\n", {1}, nullptr, "1 +\\\n2\n"},
};

class FormatEditsApart : public testing::TestWithParam<ApartRow> {};

// The removals are registered first, then `keepTokensApart` takes back those that would join two
// tokens into something else. In "5 - -1" both blanks are to go; the first does, the second stays
// between the two minus signs, and the text becomes "5- -1".
TEST_P(FormatEditsApart, BlanksStayWhereTheTokensBesideThemWouldReadOtherwise) {
    const ApartRow& row = GetParam();
    const Document document(row.text);
    std::vector<TokenPtr> blanks;
    for (const TokenPtr& token : document.flat) {
        // A line continuation is a whitespace token too, but it is text that must stay. Leaving it
        // out also fixes the numbering in `removed`: in "1 + \" the blank before the backslash has
        // the number 1.
        if (token->kind == compiler::TokenKind::Whitespace && token->sourceText.front() != '\\') blanks.push_back(token);
    }
    EditRegistry registry;
    for (const int blank : row.removed) registry.setRemoveEdit(1, blanks.at(static_cast<size_t>(blank)));
    if (row.respelt) {
        const TokenPtr shrug = document.find("\xF0\x9F\xA4\xB7");
        // Registered before the tokens are checked, so that the neighbours are judged by the new
        // spelling and not by the one in the source.
        registry.addCustomEdit(shrug, row.respelt, compiler::rangeOfToken(shrug, false));
    }
    // Takes no tokens, so it can judge only what the registry holds by now; it has to follow the
    // removals and the new spelling.
    registry.keepTokensApart();
    EXPECT_EQ(testing_support::applyTextEdits(row.text, document.edits(registry)), row.expected);
    // A blank kept stays against every rule registered after it.
    for (const int blank : row.removed) registry.setRemoveEdit(compiler::kStrongestEditPriority, blanks[size_t(blank)]);
    // The same removals at the strongest priority give the same text: blanks already removed stay
    // removed, and a blank that was kept is not lost.
    EXPECT_EQ(testing_support::applyTextEdits(row.text, document.edits(registry)), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatEditsApart, testing::ValuesIn(kApart), testing_support::NameBy(&ApartRow::name));

// --- merging into text edits ---

struct Custom {
    uint32_t startLine, startCharacter, endLine, endCharacter;
    const char* text;
};

struct MergeRow {
    const char* name;
    // The text that the ranges of `edits` refer to. It is not the text of the token under which
    // the test files them.
    std::string document;
    std::vector<Custom> edits;
    // Without a value the whole answer is asked for.
    std::optional<LspRange> range;
    std::string expected;
};

// The character at column n is the digit n % 10, so a row can write a replacement that changes
// nothing, such as "012" for columns 0 to 3. The table below copies this string while it is
// initialised, so it has to be defined above it.
const std::string kDigits = [] {
    std::string line;
    for (int i = 0; i < 200; ++i) line += char('0' + i % 10);
    return line + "\n";
}();

// Edits that touch are taken together and shrink to what changes; others stay apart however
// close they are.
const std::vector<MergeRow> kMerges = {
    {"gap_of_10_bytes", kDigits, {{0, 0, 0, 2, "X"}, {0, 12, 0, 13, "Y"}}, {}, "0:0-0:2=X | 0:12-0:13=Y"},
    {"gap_of_89_bytes", kDigits, {{0, 0, 0, 1, "X"}, {0, 90, 0, 91, "Y"}}, {}, "0:0-0:1=X | 0:90-0:91=Y"},
    {"gap_of_90_bytes", kDigits, {{0, 0, 0, 1, "X"}, {0, 91, 0, 92, "Y"}}, {}, "0:0-0:1=X | 0:91-0:92=Y"},
    {"adjacent", kDigits, {{0, 0, 0, 2, "X"}, {0, 2, 0, 2, "Y"}}, {}, "0:0-0:2=XY"},
    {"overlapping", kDigits, {{0, 0, 0, 5, "X"}, {0, 3, 0, 4, "Y"}}, {}, "0:0-0:5=X | 0:3-0:4=Y"},
    {"no_op_dropped", kDigits, {{0, 0, 0, 3, "012"}, {0, 100, 0, 100, ""}}, {}, ""},
    {"no_op_skipped_before_merging", kDigits, {{0, 0, 0, 1, "X"}, {0, 3, 0, 4, "3"}}, {}, "0:0-0:1=X"},
    {"gap_counts_bytes", "a😀é" + std::string(40, 'b') + "\n", {{0, 0, 0, 1, "X"}, {0, 4, 0, 5, "Y"}}, {},
     "0:0-0:1=X | 0:4-0:5=Y"},
    {"gap_of_90_bytes_in_fewer_characters", "x" + [] { std::string s; for (int i = 0; i < 22; ++i) s += "😀"; return s; }() + "ab\n",
     {{0, 0, 0, 1, "X"}, {0, 47, 0, 48, "Y"}}, {}, "0:0-0:1=X | 0:47-0:48=Y"},
    {"carriage_return_stays_on_its_line", "ab\r\ncd\r\n", {{0, 0, 0, 1, "X"}, {1, 0, 1, 1, "Y"}}, {},
     "0:0-0:1=X | 1:0-1:1=Y"},
    {"no_op_over_carriage_return", "ab\r\ncd\r\n", {{0, 2, 0, 3, "\r"}}, {}, ""},
    {"position_past_the_last_line", "ab", {{0, 0, 0, 1, "X"}, {7, 0, 7, 0, "Z"}}, {}, "0:0-0:1=X | 7:0-7:0=Z"},
    {"character_past_the_line_end", "ab\ncd\n", {{0, 0, 0, 1, "X"}, {0, 5, 0, 5, "Z"}}, {}, "0:0-0:1=X | 0:5-0:5=Z"},
    {"touching_past_the_line_end_sent_as_they_are", "ab\ncd\n", {{0, 1, 0, 5, "b  "}, {0, 5, 0, 5, "Z"}}, {},
     "0:1-0:5=b  Z"},
    {"range_drops_touching_insertions", kDigits, {{0, 5, 0, 5, "A"}, {0, 150, 0, 150, "B"}}, LspRange{{0, 5}, {0, 150}}, ""},
    {"range_keeps_crossing_edits", kDigits, {{0, 3, 0, 6, "A"}, {0, 149, 0, 152, "B"}}, LspRange{{0, 5}, {0, 150}},
     "0:3-0:6=A | 0:149-0:152=B"},
    // A range selects whole edits of the whole answer, also where they reach past it.
    {"range_selects_from_the_whole_answer", kDigits, {{0, 3, 0, 6, "A"}, {0, 6, 0, 8, "B"}}, LspRange{{0, 0}, {0, 5}},
     "0:3-0:8=AB"},
    {"range_drops_outside", kDigits, {{0, 0, 0, 2, "A"}, {0, 7, 0, 8, "B"}, {0, 160, 0, 161, "C"}},
     LspRange{{0, 5}, {0, 150}}, "0:7-0:8=B"},
    // What the replaced text and the new one share at their ends is left out.
    {"shared_blanks_left_out", "a   b\n", {{0, 1, 0, 4, " "}}, {}, "0:2-0:4="},
    {"blanks_added_after_the_kept_ones", "a b\n", {{0, 1, 0, 2, "   "}}, {}, "0:2-0:2=  "},
    // At a line's start an edit of the lines before and one of the line stay apart.
    {"touching_at_a_line_start_stay_apart", "a\n\n  b\n", {{1, 0, 2, 0, ""}, {2, 0, 2, 2, " "}}, {},
     "1:0-2:0= | 2:1-2:2="},
    {"shared_text_after_a_line_break", "a \n\n\nb\n", {{0, 1, 3, 0, "\n"}}, {}, "0:1-2:0="},
    {"a_line_break_is_not_split", "ab\r\ncd\n", {{0, 2, 1, 0, "\n"}}, {}, "0:2-1:0=\n"},
    {"a_character_is_not_split", "😀\n", {{0, 0, 0, 2, "🤷"}}, {}, "0:0-0:2=🤷"},
    // Blanks that change beside a changed word are edits of their own, so that every change of
    // blanks is one of blanks only.
    {"blanks_beside_a_respelt_operator", "a  🤷  b\n", {{0, 1, 0, 3, " "}, {0, 3, 0, 5, "?~="}, {0, 5, 0, 7, " "}}, {},
     "0:2-0:3= | 0:3-0:5=?~= | 0:5-0:6="},
    {"a_removed_parenthesis_with_its_blanks", "if( a\n", {{0, 2, 0, 2, " "}, {0, 2, 0, 3, ""}, {0, 3, 0, 4, ""}}, {},
     "0:2-0:3="},
    {"an_added_parenthesis_after_changed_blanks", "if  a\n", {{0, 2, 0, 4, " "}, {0, 4, 0, 4, "("}}, {},
     "0:3-0:4= | 0:4-0:4=("},
};

class FormatEditMerge : public testing::TestWithParam<MergeRow> {};

// The edits are filed as extras of one token of an unrelated text, so priorities refuse none of
// them, and their ranges are measured in the row's document. In "if( a" an inserted blank and the
// removals of "(" and of the blank behind it touch: together they turn "( " into " ", which
// shrinks to the removal 0:2-0:3.
TEST_P(FormatEditMerge, TouchingEditsShrinkToWhatChangesAndNoOpsGo) {
    const MergeRow& row = GetParam();
    const Document document("a\n");
    EditRegistry registry;
    for (const Custom& edit : row.edits) {
        registry.addCustomEdit(document.find("a"), edit.text,
                               LspRange{{edit.startLine, edit.startCharacter}, {edit.endLine, edit.endCharacter}});
    }
    // An entry that is there beforehand shows whether `textEdits` adds to the caller's list or
    // replaces it.
    std::vector<LspEdit> out(1, LspEdit{{{9, 9}, {9, 9}}, core::String("kept")});
    // The range selects after touching edits are joined. With edits at 3 to 6 and 6 to 8 and a
    // range that ends at 5, the second lies outside, yet it is sent as part of 0:3-0:8. An
    // insertion that merely touches an end of the range is dropped.
    registry.textEdits(row.document, row.range ? &*row.range : nullptr, out);
    // Must stop the test on failure, since `front()` on an empty vector is undefined.
    ASSERT_GE(out.size(), 1u);
    EXPECT_EQ(out.front().newText.toStdString(), "kept");  // appended, not cleared
    out.erase(out.begin());
    EXPECT_EQ(describe(out), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatEditMerge, testing::ValuesIn(kMerges),
                         testing_support::NameBy(&MergeRow::name));

// Tells the ways of counting apart: bytes would put the removed blanks at 11 to 13 and whole
// characters at 8 to 10, while UTF-16 units give 9 to 11.
TEST(FormatEditMerge, PositionsAfterANonBmpCharacter) {
    const Document document("s = \"😀\"   + x\n");
    EditRegistry registry;
    registry.setReplaceEdit(1, document.find("   "), 1);
    // The literal spans characters 4 to 8: the emoji counts 2; the first blank after it stays.
    EXPECT_EQ(describe(document.edits(registry)), "0:9-0:11=");
}

}  // namespace
