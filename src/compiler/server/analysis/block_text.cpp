// compiler::server::BlockText: a text as blocks of whole lines, edited by making anew only the
// blocks an edit touches (see block_text.h).
#include "compiler/server/analysis/block_text.h"

#include <algorithm>
#include <utility>

namespace compiler::server {

namespace {

// Copies old bytes of a text forward, block by block.
class OldBytes {
public:
    explicit OldBytes(const std::vector<BlockText::Block>& blocks) : m_blocks(blocks) {}

    // [from, to) appended to `out`.
    void copy(std::string& out, size_t from, size_t to) {
        while (from < to) {
            moveTo(from);
            const size_t end = std::min(to, m_start + m_blocks[m_block].size);
            out.append(m_blocks[m_block].text().substr(from - m_start, end - from));
            from = end;
        }
    }
    // The byte before `end` (which is after the start of the text).
    char before(size_t end) {
        moveTo(end - 1);
        return m_blocks[m_block].text()[end - 1 - m_start];
    }

private:
    // To the block that holds the byte `at` (of the text's bytes), from the one before: the
    // places asked for lie close together.
    void moveTo(size_t at) {
        while (m_start > at) m_start -= m_blocks[--m_block].size;
        while (m_start + m_blocks[m_block].size <= at) m_start += m_blocks[m_block++].size;
    }

    const std::vector<BlockText::Block>& m_blocks;
    size_t m_block = 0;
    size_t m_start = 0;
};

// The lines of a block appended to `lines` (each with its line feed), and the start of each to
// `starts` from `at` on; the rest after the last line feed only for the text's last block.
void appendLines(std::vector<std::string_view>& lines, std::vector<uint64_t>* starts, std::string_view text,
                 size_t at, bool last) {
    size_t from = 0;
    for (size_t feed = text.find('\n'); feed != std::string_view::npos; feed = text.find('\n', from)) {
        lines.push_back(text.substr(from, feed + 1 - from));
        if (starts) starts->push_back(at + from);
        from = feed + 1;
    }
    if (!last) return;
    lines.push_back(text.substr(from));
    if (starts) starts->push_back(at + from);
}

}  // namespace

BlockText::BlockText() : BlockText(std::string()) {}

BlockText::BlockText(std::string text) {
    appendBlocks(m_blocks, std::make_shared<const std::string>(std::move(text)));
    if (m_blocks.empty()) m_blocks.push_back(Block{std::make_shared<const std::string>(), 0, 0, 0, ++m_made});
    for (const Block& block : m_blocks) {
        m_size += block.size;
        m_breaks += block.breaks;
    }
}

void BlockText::appendBlocks(std::vector<Block>& blocks, std::shared_ptr<const std::string> text) {
    const std::string& bytes = *text;
    // Each block at least kBlockSize long where the rest allows, so that edits of a block do not
    // leave ever smaller ones behind.
    for (size_t at = 0; at < bytes.size();) {
        size_t end = bytes.size();
        if (end - at > 2 * kBlockSize) {
            const size_t feed = bytes.find('\n', at + kBlockSize - 1);
            if (feed != std::string::npos) end = feed + 1;
        }
        const std::string_view block = std::string_view(bytes).substr(at, end - at);
        blocks.push_back(Block{text, at, end - at, size_t(std::count(block.begin(), block.end(), '\n')), ++m_made});
        at = end;
    }
}

std::string BlockText::flat() const {
    std::string text;
    text.reserve(m_size);
    for (const Block& block : m_blocks) text += block.text();
    return text;
}

bool BlockText::equals(std::string_view text) const {
    if (text.size() != m_size) return false;
    for (const Block& block : m_blocks) {
        if (text.substr(0, block.size) != block.text()) return false;
        text.remove_prefix(block.size);
    }
    return true;
}

void BlockText::replace(const std::vector<Replacement>& replacements) {
    if (replacements.empty()) return;
    std::vector<Block> blocks;
    blocks.reserve(m_blocks.size() + 4);
    OldBytes old(m_blocks);
    size_t next = 0;       // the first block neither kept nor made anew yet
    size_t nextStart = 0;  // its byte offset
    auto replacement = replacements.begin();
    while (replacement != replacements.end()) {
        // The blocks before the one that holds the replacement's start stay (a start at a
        // block's end is the next one's, but for the end of the text).
        while (next + 1 < m_blocks.size() && nextStart + m_blocks[next].size <= replacement->from) {
            blocks.push_back(m_blocks[next]);
            nextStart += m_blocks[next++].size;
        }
        // The blocks made anew: from that block to the one that holds the end of the last
        // replacement inside them, and on until their text ends a line.
        std::string made;
        size_t cursor = nextStart;
        size_t spanEnd = nextStart + m_blocks[next++].size;
        const auto inSpan = [&](size_t at) { return at < spanEnd || next == m_blocks.size(); };
        for (;;) {
            old.copy(made, cursor, replacement->from);
            made += replacement->text;
            cursor = replacement->to;
            while (spanEnd < cursor) spanEnd += m_blocks[next++].size;
            ++replacement;
            if (replacement != replacements.end() && inSpan(replacement->from)) continue;
            const bool endsLine =
                cursor < spanEnd ? old.before(spanEnd) == '\n' : made.empty() || made.back() == '\n';
            if (endsLine || next == m_blocks.size()) break;
            spanEnd += m_blocks[next++].size;
            if (replacement != replacements.end() && inSpan(replacement->from)) continue;
            // The next block joined, no replacement in it: its text ends the span.
            old.copy(made, cursor, spanEnd);
            cursor = spanEnd;
            break;
        }
        old.copy(made, cursor, spanEnd);
        appendBlocks(blocks, std::make_shared<const std::string>(std::move(made)));
        nextStart = spanEnd;
    }
    blocks.insert(blocks.end(), m_blocks.begin() + ptrdiff_t(next), m_blocks.end());
    if (blocks.empty()) blocks.push_back(Block{std::make_shared<const std::string>(), 0, 0, 0, ++m_made});
    m_blocks = std::move(blocks);
    m_size = 0;
    m_breaks = 0;
    for (const Block& block : m_blocks) {
        m_size += block.size;
        m_breaks += block.breaks;
    }
}

void BlockText::assign(std::string_view text) {
    // The bytes both texts start with, and those they end with (not overlapping those).
    size_t prefix = 0;
    for (const Block& block : m_blocks) {
        const std::string_view bytes = block.text();
        const std::string_view other = text.substr(std::min(prefix, text.size()), bytes.size());
        const auto differ = std::mismatch(bytes.begin(), bytes.end(), other.begin(), other.end());
        prefix += size_t(differ.first - bytes.begin());
        if (differ.first != bytes.end()) break;
    }
    if (prefix == m_size && prefix == text.size()) return;
    const size_t room = std::min(m_size, text.size()) - prefix;
    size_t suffix = 0;
    for (auto block = m_blocks.rbegin(); block != m_blocks.rend() && suffix < room; ++block) {
        const std::string_view bytes = block->text();
        const size_t length = std::min(bytes.size(), room - suffix);
        const std::string_view mine = bytes.substr(bytes.size() - length);
        const std::string_view other = text.substr(text.size() - suffix - length, length);
        const auto differ = std::mismatch(mine.rbegin(), mine.rend(), other.rbegin(), other.rend());
        suffix += size_t(differ.first - mine.rbegin());
        if (differ.first != mine.rend()) break;
    }
    replace({Replacement{prefix, m_size - suffix, text.substr(prefix, text.size() - suffix - prefix)}});
}

bool BlockText::LineFinder::find(size_t number, Line& line) {
    if (number > m_text.m_breaks) return false;
    const std::vector<Block>& blocks = m_text.m_blocks;
    if (number < m_blockLine) {
        m_block = m_blockLine = m_blockStart = m_line = m_byte = 0;
    }
    while (m_block + 1 < blocks.size() && m_blockLine + blocks[m_block].breaks <= number) {
        m_blockLine += blocks[m_block].breaks;
        m_blockStart += blocks[m_block++].size;
        m_line = m_blockLine;
        m_byte = 0;
    }
    if (number < m_line) {
        m_line = m_blockLine;
        m_byte = 0;
    }
    const std::string_view text = blocks[m_block].text();
    for (; m_line < number; ++m_line) m_byte = text.find('\n', m_byte) + 1;
    const size_t feed = text.find('\n', m_byte);
    line.text = text.substr(m_byte, feed == std::string_view::npos ? std::string_view::npos : feed + 1 - m_byte);
    line.start = m_blockStart + m_byte;
    return true;
}

std::vector<BlockText::Stretch> BlockText::changedStretches(const BlockText& before, const BlockText& now) {
    const std::vector<Block>& old = before.m_blocks;
    const std::vector<Block>& made = now.m_blocks;
    // The blocks of `now` made after the copy are the edited ones; every other block of it is one
    // of `before`'s, in the same order.
    const uint64_t copied = before.m_made;
    std::vector<Stretch> stretches;
    size_t i = 0, j = 0, line = 0, byte = 0;
    while (i < old.size() || j < made.size()) {
        if (i < old.size() && j < made.size() && made[j].sameAs(old[i])) {
            line += old[i].breaks;
            byte += old[i++].size;
            ++j;
            continue;
        }
        const size_t firstOld = i, firstMade = j;
        while (j < made.size() && made[j].made > copied) ++j;
        while (i < old.size() && !(j < made.size() && made[j].sameAs(old[i]))) ++i;
        Stretch stretch;
        stretch.firstLine = line;
        stretch.reachesEnd = i == old.size();
        for (size_t k = firstOld; k < i; ++k) {
            appendLines(stretch.before, &stretch.starts, old[k].text(), byte, stretch.reachesEnd && k + 1 == i);
            line += old[k].breaks;
            byte += old[k].size;
        }
        for (size_t k = firstMade; k < j; ++k)
            appendLines(stretch.after, nullptr, made[k].text(), 0, stretch.reachesEnd && k + 1 == j);
        // A text that ends with a line feed ends with an empty line, in no block.
        if (stretch.reachesEnd && firstOld == i) {
            stretch.before.push_back(std::string_view());
            stretch.starts.push_back(byte);
        }
        if (stretch.reachesEnd && firstMade == j) stretch.after.push_back(std::string_view());
        stretch.starts.push_back(byte);
        stretches.push_back(std::move(stretch));
    }
    return stretches;
}

}  // namespace compiler::server
