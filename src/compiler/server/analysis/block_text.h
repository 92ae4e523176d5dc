// compiler::server::BlockText: a document's text as blocks of whole lines, so that an edit makes
// only the blocks it touches anew and a copy of the text shares every other block with it. The
// bytes of a block never change: a copy is a list of references, and the blocks that two copies
// no longer share tell where one was edited from the other (`changedStretches`), without a look
// at the rest of the text.
//
// Thread rule: a value. Copies share only bytes that nobody changes, so each copy may live on
// its own thread; one copy is read or changed by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace compiler::server {

class BlockText {
public:
    // A stretch of whole lines of the text: every block but the last ends with a line feed.
    // `made` numbers the blocks that the edits of a text made, so that a copy's later blocks are
    // told apart from those it shares with the text it was copied from.
    struct Block {
        std::shared_ptr<const std::string> bytes;
        size_t offset = 0;
        size_t size = 0;
        size_t breaks = 0;  // the line feeds in it
        uint64_t made = 0;

        std::string_view text() const { return std::string_view(*bytes).substr(offset, size); }
        bool sameAs(const Block& other) const {
            return bytes == other.bytes && offset == other.offset && size == other.size;
        }
    };
    // [from, to) of the text replaced by `text`, in bytes.
    struct Replacement {
        size_t from = 0;
        size_t to = 0;
        std::string_view text;
    };
    // One line: its bytes with the line break that ends it (the last line has none) and the byte
    // offset of its start.
    struct Line {
        std::string_view text;
        size_t start = 0;
    };

    BlockText();
    // A text is its blocks: the bytes are taken over, not copied (NOLINT: converting on purpose).
    BlockText(std::string text);  // NOLINT(google-explicit-constructor)

    size_t size() const { return m_size; }
    // The lines as `linesOf` counts them: one more than the line feeds.
    size_t lineCount() const { return m_breaks + 1; }
    std::string flat() const;
    bool equals(std::string_view text) const;
    bool operator==(const BlockText& other) const;

    // Replacements in ascending order that do not overlap, at byte offsets of the text as it is:
    // the blocks they touch are made anew (with the rest of their lines), the others stay.
    void replace(const std::vector<Replacement>& replacements);
    // The whole text: only the part between what it shares with the text now at its start and
    // at its end is replaced.
    void assign(std::string_view text);

    const std::vector<Block>& blocks() const { return m_blocks; }

    // Lines looked up by number (from 0): a lookup goes on from the one before when it asks for
    // the same or a later line, so that a walk down the text reads each block once. Valid while
    // the text does not change.
    class LineFinder {
    public:
        explicit LineFinder(const BlockText& text) : m_text(text) {}
        // False for a line beyond the last.
        bool find(size_t number, Line& line);

    private:
        const BlockText& m_text;
        size_t m_block = 0;
        size_t m_blockLine = 0;   // the number of the block's first line
        size_t m_blockStart = 0;  // the byte offset of the block
        size_t m_line = 0;        // the line at m_byte within the block
        size_t m_byte = 0;
    };

    // Where `now`, a copy of `before` edited since, differs from it: each stretch the lines of the
    // blocks that edits made anew and of the blocks of `before` they replaced (or none of them),
    // in text order. A stretch may hold lines that read as before.
    struct Stretch {
        size_t firstLine = 0;  // from 0, in both texts
        std::vector<std::string_view> before;
        std::vector<uint64_t> starts;  // of each line of `before`, and of the line after them
        std::vector<std::string_view> after;
        bool reachesEnd = false;  // the stretch holds the last line of both texts
    };
    static std::vector<Stretch> changedStretches(const BlockText& before, const BlockText& now);

private:
    // Blocks of about this size at least (a block ends at a line's end, so a long line makes one
    // of its own): an edit copies one, a copy of the text refers to each.
    static constexpr size_t kBlockSize = 16 * 1024;

    // Blocks of `text` (one more block of this text's making each), appended to `blocks`.
    void appendBlocks(std::vector<Block>& blocks, std::shared_ptr<const std::string> text);

    std::vector<Block> m_blocks;
    size_t m_size = 0;
    size_t m_breaks = 0;
    uint64_t m_made = 0;
};

}  // namespace compiler::server
