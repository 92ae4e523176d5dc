// compiler::server::BlockText against a plain string edited alike: random replacements, one by
// one and many at once, whole texts assigned, the lines found by number, and the stretches that
// tell an edited copy from the text it was copied from, which must hold every changed line and
// no more than the blocks the edits touched.
#include "compiler/server/analysis/block_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/server/analysis/document_text.h"

namespace {

using compiler::server::BlockText;

// Lines of random length (some empty, some long), ending with a line feed or not, over so many
// bytes: several blocks.
std::string randomText(std::mt19937& random, size_t bytes) {
    std::string text;
    while (text.size() < bytes) {
        const size_t length = random() % 8 == 0 ? random() % 3000 : random() % 40;
        for (size_t at = 0; at < length; ++at) text += char('a' + random() % 26);
        if (random() % 10 == 0) text += "\r";
        text += "\n";
    }
    if (!text.empty() && random() % 2 == 0) text.pop_back();
    return text;
}

std::string randomInsert(std::mt19937& random) {
    static const char* const kPieces[] = {"", " ", "x", "\n", "\n\n", "ab\ncd", "\r\n", "tail"};
    return kPieces[random() % std::size(kPieces)];
}

// What the blocks must keep: their sizes and line feeds add up, and each but the last ends a line.
void expectWellFormed(const BlockText& text, const std::string& expected) {
    ASSERT_EQ(text.flat(), expected);
    EXPECT_TRUE(text.equals(expected));
    EXPECT_EQ(text.size(), expected.size());
    EXPECT_EQ(text.lineCount(), compiler::server::linesOf(expected).size());
    const std::vector<BlockText::Block>& blocks = text.blocks();
    ASSERT_FALSE(blocks.empty());
    for (size_t at = 0; at + 1 < blocks.size(); ++at) {
        ASSERT_FALSE(blocks[at].text().empty());
        EXPECT_EQ(blocks[at].text().back(), '\n');
    }
}

// The old lines with each stretch's lines put in place of its old ones: the new lines.
std::vector<std::string_view> patched(const std::string& oldText, const std::vector<BlockText::Stretch>& stretches) {
    const std::vector<std::string_view> old = compiler::server::linesOf(oldText);
    std::vector<std::string_view> lines;
    size_t next = 0;
    for (const BlockText::Stretch& stretch : stretches) {
        EXPECT_GE(stretch.firstLine, next);
        lines.insert(lines.end(), old.begin() + ptrdiff_t(next), old.begin() + ptrdiff_t(stretch.firstLine));
        for (size_t line = 0; line < stretch.before.size(); ++line) {
            EXPECT_EQ(stretch.before[line], old[stretch.firstLine + line]);
            EXPECT_EQ(stretch.starts[line], uint64_t(old[stretch.firstLine + line].data() - oldText.data()));
        }
        lines.insert(lines.end(), stretch.after.begin(), stretch.after.end());
        next = stretch.firstLine + stretch.before.size();
        EXPECT_EQ(stretch.reachesEnd, next == old.size());
    }
    lines.insert(lines.end(), old.begin() + ptrdiff_t(next), old.end());
    return lines;
}

void expectStretchesTell(const BlockText& before, const std::string& oldText, const BlockText& now,
                         const std::string& newText) {
    const std::vector<BlockText::Stretch> stretches = BlockText::changedStretches(before, now);
    EXPECT_EQ(patched(oldText, stretches), compiler::server::linesOf(newText));
    // Only the blocks made anew: every shared block's lines lie outside the stretches.
    size_t shared = 0;
    for (const BlockText::Block& block : now.blocks())
        for (const BlockText::Block& old : before.blocks())
            if (block.sameAs(old)) shared += block.size;
    size_t inStretches = 0;
    for (const BlockText::Stretch& stretch : stretches)
        for (const std::string_view line : stretch.after) inStretches += line.size();
    EXPECT_EQ(shared + inStretches, newText.size());
}

TEST(BlockText, ReplacementsOneByOneAndManyAtOnceEditAsAString) {
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
        std::string expected = randomText(random, round % 4 == 0 ? 100 : 120000);
        const std::string original = expected;
        const BlockText before(expected);
        BlockText text = before;
        expectWellFormed(text, expected);
        // Several rounds of edits, each a list of replacements from the first to the last in the
        // text, as one notification's edit list.
        for (int batch = 0; batch < 4; ++batch) {
            std::vector<size_t> places;
            const size_t count = batch % 2 == 0 ? 1 : 1 + random() % 30;
            for (size_t at = 0; at < 2 * count; ++at) places.push_back(random() % (expected.size() + 1));
            std::sort(places.begin(), places.end());
            std::vector<std::string> texts;
            std::vector<BlockText::Replacement> replacements;
            for (size_t at = 0; at < count; ++at) texts.push_back(randomInsert(random));
            for (size_t at = 0; at < count; ++at)
                replacements.push_back({places[2 * at], places[2 * at + 1], texts[at]});
            for (auto replacement = replacements.rbegin(); replacement != replacements.rend(); ++replacement)
                expected.replace(replacement->from, replacement->to - replacement->from, replacement->text);
            text.replace(replacements);
            expectWellFormed(text, expected);
        }
        expectStretchesTell(before, original, text, expected);
    }
}

TEST(BlockText, AWholeTextKeepsTheBlocksItShares) {
    std::mt19937 random(11);
    const std::string original = randomText(random, 300000);
    const BlockText before(original);
    const struct {
        const char* what;
        size_t from, to;
        const char* text;
    } cases[] = {
        {"a letter in the middle", 150000, 150001, "Q"},
        {"a line break at the start", 0, 0, "\n"},
        {"the end taken away", 299000, original.size(), ""},
        {"the same text", 0, 0, ""},
    };
    for (const auto& c : cases) {
        std::string changed = original;
        changed.replace(c.from, c.to - c.from, c.text);
        BlockText text = before;
        text.assign(changed);
        expectWellFormed(text, changed);
        expectStretchesTell(before, original, text, changed);
        // A change in one place makes one stretch of at most a few blocks.
        const std::vector<BlockText::Stretch> stretches = BlockText::changedStretches(before, text);
        EXPECT_LE(stretches.size(), 1u) << c.what;
        for (const BlockText::Stretch& stretch : stretches) EXPECT_LT(stretch.before.size(), 4000u) << c.what;
    }
}

TEST(BlockText, LinesAreFoundByNumberInAnyOrder) {
    std::mt19937 random(3);
    for (const size_t bytes : {0, 1, 200000}) {
        std::string source = randomText(random, bytes);
        if (bytes == 0) source.clear();
        const BlockText text(source);
        const std::vector<std::string_view> lines = compiler::server::linesOf(source);
        BlockText::LineFinder finder(text);
        std::vector<size_t> numbers;
        for (size_t line = 0; line < lines.size(); ++line) numbers.push_back(line);
        for (size_t at = 0; at < 200; ++at) numbers.push_back(random() % lines.size());
        for (const size_t number : numbers) {
            BlockText::Line line;
            ASSERT_TRUE(finder.find(number, line)) << number;
            EXPECT_EQ(line.text, lines[number]) << number;
            EXPECT_EQ(line.start, size_t(lines[number].data() - source.data())) << number;
        }
        BlockText::Line beyond;
        EXPECT_FALSE(finder.find(lines.size(), beyond));
    }
}

}  // namespace
