// compiler::Token: the one record of every lexeme of a source file through all passes, with its
// kind, value, position (bytes and UTF-16 units), tree links (children, noise, roles) and its
// place in the file's flat token sequence; and the fixed vocabularies that give its fields a
// meaning (kind names, keywords, operators with their descriptions, highlight scopes).
#pragma once

#include <atomic>
#include <cstdint>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "compiler/compiler_errors.h"
#include "core/var.h"

namespace compiler {

// Token kinds (the `kind` field).
struct TokenKind {
    enum Value : uint32_t {
        StringLiteral = 0,
        IntegralLiteral = 1,
        FloatingPointLiteral = 2,
        BooleanLiteral = 3,
        NullLiteral = 4,
        CompileTimeConstant = 5,
        Operator = 6,
        Identifier = 7,
        Keyword = 8,
        NewLine = 9,
        Comment = 10,
        File = 11,
        Body = 12,
        Local = 13,
        Whitespace = 14,
    };
    static constexpr uint32_t kCount = 15;
};

// Keyword ids (the `id` field of a keyword token): directives 0-7, keywords 8-26, contextual
// keywords 27-34.
struct KeywordId {
    enum Value : uint32_t {
        HashElseif = 0,
        HashElse = 1,
        HashEnd = 2,
        HashError = 3,
        HashIf = 4,
        HashInclude = 5,
        HashInfo = 6,
        HashWarning = 7,
        IncludeOnce = 8,
        Case = 9,
        Constant = 10,
        Define = 11,
        Elseif = 12,
        Else = 13,
        End = 14,
        Exitloop = 15,
        If = 16,
        In = 17,
        Instance = 18,
        Loop = 19,
        Method = 20,
        Nextloop = 21,
        Property = 22,
        Raise = 23,
        Return = 24,
        Scope = 25,
        Switch = 26,
        Abstract = 27,
        From = 28,
        Getter = 29,
        No = 30,
        Override = 31,
        Returns = 32,
        Setter = 33,
        Tween = 34,
    };
    static constexpr uint32_t kFirstKeyword = IncludeOnce;
    static constexpr uint32_t kFirstContextual = Abstract;
    static constexpr uint32_t kCount = 35;
};

// Operator ids (the `id` field of an operator token).
struct OperatorId {
    enum Value : uint32_t {
        Dot = 0,                   // .
        Semicolon = 1,             // ;
        Comma = 2,                 // ,
        DotDot = 3,                // ..
        ScopeResolution = 4,       // ::
        Ellipsis = 5,              // ...
        Question = 6,              // ?
        Colon = 7,                 // :
        Not = 8,                   // !
        BitNot = 9,                // ~
        ApproxEqual = 10,          // ~=
        NotApproxEqual = 11,       // !~=
        ApproxLess = 12,           // ~<
        LessOrApproxEqual = 13,    // <~=
        ApproxGreater = 14,        // ~>
        GreaterOrApproxEqual = 15, // >~=
        Equal = 16,                // ==
        NotEqual = 17,             // !=
        Less = 18,                 // <
        LessEqual = 19,            // <=
        Greater = 20,              // >
        GreaterEqual = 21,         // >=
        Plus = 22,                 // +
        Minus = 23,                // -
        Multiply = 24,             // *
        Divide = 25,               // /
        Modulo = 26,               // %
        ShiftLeft = 27,            // <<
        ShiftRight = 28,           // >>
        BitOr = 29,                // |
        BitXor = 30,               // ^
        BitAnd = 31,               // &
        LogicalAnd = 32,           // &&
        LogicalOr = 33,            // ||
        Assign = 34,               // =
        PlusAssign = 35,           // +=
        MinusAssign = 36,          // -=
        MultiplyAssign = 37,       // *=
        DivideAssign = 38,         // /=
        ModuloAssign = 39,         // %=
        ShiftLeftAssign = 40,      // <<=
        ShiftRightAssign = 41,     // >>=
        BitOrAssign = 42,          // |=
        BitXorAssign = 43,         // ^=
        BitAndAssign = 44,         // &=
        LogicalOrAssign = 45,      // ||=
        LogicalAndAssign = 46,     // &&=
        Increment = 47,            // ++
        Decrement = 48,            // --
        LeftParen = 49,            // (
        RightParen = 50,           // )
        LeftBracket = 51,          // [
        RightBracket = 52,         // ]
        LeftBrace = 53,            // {
        RightBrace = 54,           // }
        NullEqual = 55,            // ?==
        NullApproxEqual = 56,      // ?~= (also the shrug character U+1F937)
        UnaryPlus = 57,            // + (unary)
        UnaryMinus = 58,           // - (unary)
        Arguments = 59,            // an argument list node
        Index = 60,                // an indexing node
        Call = 61,                 // a call node
    };
    static constexpr uint32_t kCount = 62;
};

// Highlight kinds (the `highlightKind` field): indices into the scope-name table that the
// language server announces to the editor.
struct HighlightKind {
    enum Value : uint16_t {
        Unknown = 0,
        Whitespace = 1,
        CommentBlock = 2,
        CommentLine = 3,
        ConstantLanguage = 4,
        FloatingPoint = 5,
        IntegralBinary = 6,
        IntegralOctal = 7,
        IntegralDecimal = 8,
        IntegralHexadecimal = 9,
        UserDefinedConstant = 10,
        EntityName = 11,
        FunctionName = 12,
        VirtualFunctionName = 13,
        Keyword = 14,
        Operator = 15,
        StringApostrophe = 16,   // "string.quoted.single", given to apostrophe-quoted strings
        StringDoubleQuote = 17,  // "string.quoted.double", given to double-quoted strings
        StringBacktick = 18,
        Disabled = 19,           // never overwritten
        Preprocessor = 20,
        PrimitiveType = 21,
        UtilityType = 22,
        FunctionVariable = 23,
        VirtualFunctionVariable = 24,
        Variable = 25,
        GlobalVariable = 26,
        MemberVariable = 27,
        Parameter = 28,
    };
    static constexpr uint16_t kCount = 29;
};

// Operator associativity (OperatorDescription::associativity).
struct Associativity {
    enum Value : uint32_t { None = 0, LeftToRight = 1, RightToLeft = 2 };
};

// How an operator takes part in expressions.
struct OperatorDescription {
    uint64_t arity = 0;           // 0 punctuation and assignments, 1 unary, 2 binary, 3 ternary
    uint64_t precedence = 0;      // higher binds tighter; 0 outside expression precedence
    uint32_t associativity = 0;   // Associativity::Value
    uint8_t compoundAssignment = 0;
    uint8_t expressionOperator = 0;
    uint64_t ambiguity = 0;       // operators whose masks share a bit confuse when nested
};

// One line of a string literal or comment that spans lines.
struct LinePiece {
    uint32_t byteLength = 0;   // the line's bytes without its break
    uint32_t utf16Length = 0;  // the same in UTF-16 code units
    uint32_t breakLength = 0;  // 1 for LF, 2 for CR LF, 0 for the last piece
};

// An owning pointer that copies what it points to: the lazily made containers of a token below
// keep value semantics while costing one null pointer until their first element.
template <typename T>
class DeepCopyPtr {
public:
    DeepCopyPtr() = default;
    DeepCopyPtr(const DeepCopyPtr& other) : m_value(other.m_value ? std::make_unique<T>(*other.m_value) : nullptr) {}
    DeepCopyPtr(DeepCopyPtr&&) noexcept = default;
    DeepCopyPtr& operator=(const DeepCopyPtr& other) {
        if (this != &other) *this = DeepCopyPtr(other);
        return *this;
    }
    DeepCopyPtr& operator=(DeepCopyPtr&&) noexcept = default;

    const T* get() const { return m_value.get(); }
    T& make() {
        if (!m_value) m_value = std::make_unique<T>();
        return *m_value;
    }
    void reset() { m_value.reset(); }

private:
    std::unique_ptr<T> m_value;
};

// The pieces of a lexeme that holds line feeds. Nearly every lexeme has none, so the empty list
// is one null pointer and the pieces of the rare multi-line lexeme live on the heap.
class LinePieces {
public:
    bool empty() const { return !m_pieces.get() || m_pieces.get()->empty(); }
    size_t size() const { return m_pieces.get() ? m_pieces.get()->size() : 0; }
    const LinePiece& operator[](size_t index) const { return (*m_pieces.get())[index]; }
    const LinePiece* begin() const { return m_pieces.get() ? m_pieces.get()->data() : nullptr; }
    const LinePiece* end() const { return m_pieces.get() ? m_pieces.get()->data() + m_pieces.get()->size() : nullptr; }
    void push_back(const LinePiece& piece) { m_pieces.make().push_back(piece); }
    void clear() { m_pieces.reset(); }

private:
    DeepCopyPtr<std::vector<LinePiece>> m_pieces;
};

class LineTable;
struct LineGroup;

// One line of a parsed text: its number from 1 and the byte offset of its first byte. Every token
// read from the text refers to its line's record, so lines that come or go above the token, or
// bytes that change on a line above, move it by one change of the lines' records. A record holds
// both relative to its group of neighbouring lines, so that the lines below an edit move by a
// change of their groups, not of each record.
struct SourceLine {
    uint32_t number() const;
    uint32_t start() const;
    LineTable* table() const;

    // Less the group's shifts, modulo 2^32.
    uint32_t ownNumber = 0;
    uint32_t ownStart = 0;
    LineGroup* group = nullptr;
};

// Neighbouring lines of one text, in their order, and what is added to each one's number and
// start (modulo 2^32). A group stays as long as its table, also once its lines went.
struct LineGroup {
    uint32_t numberShift = 0;
    uint32_t startShift = 0;
    LineTable* table = nullptr;
    std::vector<SourceLine*> lines;
};

inline uint32_t SourceLine::number() const { return ownNumber + group->numberShift; }
inline uint32_t SourceLine::start() const { return ownStart + group->startShift; }
inline LineTable* SourceLine::table() const { return group->table; }

// The lines of one parsed text, in their order, each record at a fixed address for as long as
// any token refers to it. The tokenizer makes one per text; the tokens of the text and the copies
// of their positions hold it, and the last one to go frees it. Changing the records or their
// order is for the one who edits the text's tokens (the in-place edits, under the project lock).
// The records stand in groups of a few hundred lines: a stretch of lines moves by a change of
// the groups it covers (and of the records of the groups it covers in part), and a line that
// comes or goes changes its group's list and the groups' first lines.
class LineTable {
public:
    // A table of the lines of `text` (a line ends with its line feed), held by the caller once.
    static LineTable* make(std::string_view text);

    LineTable(const LineTable&) = delete;
    LineTable& operator=(const LineTable&) = delete;

    void retain(uint64_t count = 1) noexcept { m_references.fetch_add(count, std::memory_order_relaxed); }
    void release(uint64_t count = 1) noexcept {
        if (m_references.fetch_sub(count, std::memory_order_acq_rel) == count) delete this;
    }

    size_t size() const { return m_size; }
    // The record of the line at `index` of the order (from 0, below size()), whatever the
    // records' numbers say.
    SourceLine* at(size_t index) const;
    // The record of line `number` (from 1, at most size()), while the numbers follow the order.
    SourceLine* line(uint32_t number) const { return at(size_t(number) - 1); }
    // The records in line order.
    std::vector<SourceLine*> order() const;

    // Adds `numbers` to the numbers and `bytes` to the starts (modulo 2^32) of the lines at
    // [first, last) of the order.
    void shift(size_t first, size_t last, uint32_t numbers, uint32_t bytes);
    // New records, one per (number, start), put in the order before the line at `index` (at the
    // end when it is size()); returns them.
    std::vector<SourceLine*> insert(size_t index, const std::vector<std::pair<uint32_t, uint32_t>>& lines);
    // The line at `index` leaves the order; its record stays.
    void erase(size_t index);
    // A new record of this table, in no place of the order yet (setOrder puts it there).
    SourceLine* newLine(uint32_t number, uint32_t start);
    // The records in their new order (each one of this table, none twice), numbers and starts
    // as they are.
    void setOrder(const std::vector<SourceLine*>& order);

private:
    LineTable() = default;
    ~LineTable();

    SourceLine* newRecord();
    LineGroup* newGroup();
    // The group of the line at `index` (the last group for size()), by its place in m_groups.
    size_t groupOf(size_t index) const;
    // A group grown beyond twice the usual size is split behind its place in m_groups.
    void splitIfLarge(size_t group);

    std::atomic<uint64_t> m_references{0};
    // Records by blocks, so that their addresses never change.
    std::vector<std::unique_ptr<SourceLine[]>> m_blocks;
    size_t m_lastBlockUsed = 0;
    size_t m_lastBlockSize = 0;
    std::vector<std::unique_ptr<LineGroup>> m_groupStore;
    // The groups that hold lines, in line order, and the index of each one's first line.
    std::vector<LineGroup*> m_groups;
    std::vector<size_t> m_firstIndex;
    // The group of the records made by newLine, without shifts and in no place of the order.
    LineGroup* m_loose = nullptr;
    size_t m_size = 0;
};

// The line of a token: a record of its text's line table, or, for a token made without one (a
// test's, the standard library's), the line's number and start held in place (bit 0 set). A
// reference to a record holds its table.
class LineRef {
public:
    LineRef() = default;
    LineRef(const LineRef& other) noexcept : m_bits(other.m_bits) { retain(); }
    LineRef(LineRef&& other) noexcept : m_bits(other.m_bits) { other.m_bits = 0; }
    LineRef& operator=(const LineRef& other) noexcept {
        if (this != &other) {
            other.retain();
            release();
            m_bits = other.m_bits;
        }
        return *this;
    }
    LineRef& operator=(LineRef&& other) noexcept {
        if (this != &other) {
            release();
            m_bits = other.m_bits;
            other.m_bits = 0;
        }
        return *this;
    }
    ~LineRef() { release(); }

    uint32_t number() const { return record() ? record()->number() : uint32_t(m_bits >> 32); }
    uint32_t start() const { return record() ? record()->start() : uint32_t((m_bits >> 1) & 0x7FFFFFFFu); }
    // The record, or null for a line held in place.
    SourceLine* record() const { return (m_bits & 1) || !m_bits ? nullptr : reinterpret_cast<SourceLine*>(m_bits); }
    void set(SourceLine* line) noexcept {
        if (line) line->table()->retain();
        release();
        m_bits = reinterpret_cast<uintptr_t>(line);
    }
    // The same with the reference to the table taken already, where this holds no record (a line
    // held in place, or none), so that nothing is to be released: a token just made
    // (LineReferences).
    void adoptInPlaceOf(SourceLine* line) noexcept { m_bits = reinterpret_cast<uintptr_t>(line); }
    // A line held in place; a start beyond 31 bits is kept as its low 31 bits.
    void set(uint32_t number, uint32_t start) noexcept {
        release();
        m_bits = (uint64_t(number) << 32) | (uint64_t(start & 0x7FFFFFFFu) << 1) | 1u;
    }

private:
    void retain() const noexcept {
        if (SourceLine* line = record()) line->table()->retain();
    }
    void release() noexcept {
        if (SourceLine* line = record()) line->table()->release();
    }

    uint64_t m_bits = 0;
    static_assert(sizeof(uintptr_t) <= sizeof(uint64_t));
};

// The references to the records of one line table that the tokenizer hands to the tokens it
// makes, line after line: taken from the table's count a batch at a time, so that a token costs no
// atomic add of its own, and what is left of the last batch given back at the end.
class LineReferences {
public:
    explicit LineReferences(LineTable* table) : m_table(table) {}
    LineReferences(const LineReferences&) = delete;
    LineReferences& operator=(const LineReferences&) = delete;
    ~LineReferences() {
        if (m_spare > 0) m_table->release(m_spare);
    }

    // Sets `ref`, which holds no record, to the record of line `number` (from 1, at most the
    // table's size()).
    void refer(LineRef& ref, uint32_t number) {
        if (number != m_number) {
            m_record = m_table->line(number);
            m_number = number;
        }
        if (m_spare == 0) {
            m_table->retain(kBatch);
            m_spare = kBatch;
        }
        --m_spare;
        ref.adoptInPlaceOf(m_record);
    }

private:
    static constexpr uint64_t kBatch = 4096;

    LineTable* m_table;
    SourceLine* m_record = nullptr;
    uint32_t m_number = 0;
    uint64_t m_spare = 0;
};

// 32-bit counts: parsed sources stay far below 4 GiB (an editor's text is capped at 256 MiB), and
// every token is 40 bytes smaller. The line and the byte offset come from the line's record, so
// that a token's place within its line is all that a change elsewhere leaves as it was.
struct TokenPosition {
    LineRef lineRef;
    uint32_t byteInLine = 0;  // from 0
    uint32_t byteLength = 0;
    uint32_t column = 0;      // from 1, in UTF-16 code units
    uint32_t utf16Length = 0;
    LinePieces linePieces;    // empty unless the lexeme holds a line feed

    uint32_t line() const { return lineRef.number(); }  // from 1
    uint32_t byteOffset() const { return lineRef.start() + byteInLine; }  // from 0
    // A place on line `number` whose line starts at byte `lineStart`, without a line table.
    void setLine(uint32_t number, uint32_t lineStart = 0) { lineRef.set(number, lineStart); }
    void setLine(uint32_t number, uint32_t lineStart, uint32_t inLine) {
        lineRef.set(number, lineStart);
        byteInLine = inLine;
    }
    // The same line (and byte offsets) as `other`'s.
    void setLineOf(const TokenPosition& other) { lineRef = other.lineRef; }
    // Whether this place stands before `other` in their text.
    bool before(const TokenPosition& other) const {
        return line() != other.line() ? line() < other.line() : byteInLine < other.byteInLine;
    }

    // Calls visit(line, column, utf16Length) for each source line the lexeme covers: once for a
    // lexeme on one line, once per line piece otherwise (the lines after the first from column 1).
    template <typename Visit>
    void forEachLine(Visit&& visit) const {
        const uint32_t first = line();
        if (linePieces.empty()) {
            visit(first, column, utf16Length);
            return;
        }
        uint32_t at = first;
        for (const LinePiece& piece : linePieces) {
            visit(at, at == first ? column : 1u, piece.utf16Length);
            ++at;
        }
    }
};

class Token;
using TokenPtr = std::shared_ptr<Token>;

// An ordered list of tokens: the children or the noise of a token. Most tokens are lexemes and
// have neither, so the empty list is one null pointer; the first item makes one heap block that
// holds the count, the capacity and the items side by side. It behaves as a vector: inserting or
// erasing moves the items after the place and invalidates iterators there (all of them when the
// block grows).
class TokenList {
public:
    using value_type = TokenPtr;
    using size_type = size_t;
    using difference_type = std::ptrdiff_t;
    using reference = TokenPtr&;
    using const_reference = const TokenPtr&;
    using iterator = TokenPtr*;
    using const_iterator = const TokenPtr*;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    TokenList() = default;
    TokenList(std::initializer_list<TokenPtr> items);
    TokenList(const TokenList& other);
    TokenList(TokenList&& other) noexcept : m_block(other.m_block) { other.m_block = nullptr; }
    TokenList& operator=(const TokenList& other);
    TokenList& operator=(TokenList&& other) noexcept {
        swap(other);
        other.clear();
        return *this;
    }
    ~TokenList() { clear(); }

    bool empty() const { return !m_block || m_block->size == 0; }
    size_t size() const { return m_block ? m_block->size : 0; }
    size_t capacity() const { return m_block ? m_block->capacity : 0; }

    iterator begin() { return m_block ? m_block->items() : nullptr; }
    iterator end() { return m_block ? m_block->items() + m_block->size : nullptr; }
    const_iterator begin() const { return m_block ? m_block->items() : nullptr; }
    const_iterator end() const { return m_block ? m_block->items() + m_block->size : nullptr; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    reverse_iterator rbegin() { return reverse_iterator(end()); }
    reverse_iterator rend() { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

    // These require a non-empty list or an index below size().
    TokenPtr& front() { return *begin(); }
    const TokenPtr& front() const { return *begin(); }
    TokenPtr& back() { return end()[-1]; }
    const TokenPtr& back() const { return end()[-1]; }
    TokenPtr& operator[](size_t index) { return begin()[index]; }
    const TokenPtr& operator[](size_t index) const { return begin()[index]; }

    void push_back(const TokenPtr& token) { emplace_back(token); }
    void push_back(TokenPtr&& token) { emplace_back(std::move(token)); }
    template <typename... Args>
    TokenPtr& emplace_back(Args&&... args) {
        // Made first: the arguments may name an item of this list, which growing moves.
        TokenPtr item(std::forward<Args>(args)...);
        if (size() == capacity()) grow(size() + 1);
        TokenPtr* const place = new (m_block->items() + m_block->size) TokenPtr(std::move(item));
        ++m_block->size;
        return *place;
    }
    // Requires a non-empty list.
    void pop_back() { erase(end() - 1); }
    iterator insert(const_iterator position, TokenPtr token);
    // The items of [first, last), which must not lie in this list, go before `position`.
    iterator insert(const_iterator position, const_iterator first, const_iterator last);
    iterator erase(const_iterator position) { return erase(position, position + 1); }
    iterator erase(const_iterator first, const_iterator last);
    void reserve(size_t count) {
        if (count > capacity()) grow(count);
    }
    // Empties the list and gives its block back.
    void clear() noexcept;
    void swap(TokenList& other) noexcept { std::swap(m_block, other.m_block); }

    friend bool operator==(const TokenList& a, const TokenList& b);

private:
    struct Block {
        uint32_t size;
        uint32_t capacity;
        TokenPtr* items() { return reinterpret_cast<TokenPtr*>(this + 1); }
    };
    static_assert(sizeof(Block) % alignof(TokenPtr) == 0, "the items follow the header aligned");
    // A block for at least `count` items, the items moved over.
    void grow(size_t count);

    Block* m_block = nullptr;
};

inline void swap(TokenList& a, TokenList& b) noexcept { a.swap(b); }
using TokenPredicate = std::function<bool(const TokenPtr&)>;

// The named subtrees of a token, ordered by name. Most tokens have none, so the empty map is one
// null pointer; the map itself appears with the first role.
class TokenRoles {
public:
    using Map = std::map<std::string, TokenPtr>;
    using const_iterator = Map::const_iterator;

    bool empty() const { return !m_map.get() || m_map.get()->empty(); }
    size_t size() const { return m_map.get() ? m_map.get()->size() : 0; }
    const_iterator begin() const { return (m_map.get() ? *m_map.get() : emptyMap()).cbegin(); }
    const_iterator end() const { return (m_map.get() ? *m_map.get() : emptyMap()).cend(); }
    const_iterator find(const std::string& name) const { return m_map.get() ? m_map.get()->find(name) : end(); }
    TokenPtr& operator[](const std::string& name) { return m_map.make()[name]; }
    // Takes one role out (a recovery undoing a role it set); the other entries stay where they are.
    void erase(const std::string& name) {
        if (m_map.get()) m_map.make().erase(name);
    }
    void clear() { m_map.reset(); }

private:
    static const Map& emptyMap();
    DeepCopyPtr<Map> m_map;
};

// The construct that a token opens, as the packer links it: the node made of it and the last
// token it spans. Only a statement's or an expression's first token opens one, so the pair lives
// on the heap, made with the first link, and every other token holds one null pointer.
class ConstructLinks {
public:
    ConstructLinks() = default;
    ConstructLinks(const ConstructLinks&) = delete;
    ConstructLinks& operator=(const ConstructLinks&) = delete;
    ConstructLinks(ConstructLinks&&) noexcept = default;
    ConstructLinks& operator=(ConstructLinks&&) noexcept = default;

    // Empty pointers where no link was made or its token is gone.
    TokenPtr node() const { return m_links ? m_links->node.lock() : TokenPtr(); }
    TokenPtr end() const { return m_links ? m_links->end.lock() : TokenPtr(); }
    // Whether the node is linked and alive, without taking a reference to it.
    bool hasNode() const { return m_links && !m_links->node.expired(); }
    void set(const TokenPtr& node, const TokenPtr& end) {
        if (!m_links) m_links = std::make_unique<Links>();
        m_links->node = node;
        m_links->end = end;
    }
    void reset() { m_links.reset(); }

private:
    struct Links {
        std::weak_ptr<Token> node;
        std::weak_ptr<Token> end;
    };
    std::unique_ptr<Links> m_links;
};

class Token : public std::enable_shared_from_this<Token> {
public:
    // Tags that choose the constructors of tokens not read from source text.
    struct BuiltInTag {};
    struct FileTag {};
    struct IdentifierTag {};
    struct KeywordTag {};
    struct OperatorTag {};
    struct BareTag {};
    struct LiteralTag {};

    // The marker of a number that the tokenizer reported as malformed and read on: its value is
    // what reads of it as far as it is well formed, and it reports nothing of its own.
    static constexpr char32_t kReportedNumber = U'!';

    // From a tokenizer match: `lineStart` is the first byte of the lexeme's line, [begin, end)
    // the lexeme; `marker` the quote character of a string literal, '*' for a block comment,
    // '/' for a line comment, kReportedNumber or 0 otherwise; `fileName` the path of the file
    // being read, which locates the conversion errors this reports (then it throws
    // CompilerError).
    Token(uint32_t kind, const char* lineStart, const char* begin, const char* end, uint64_t line,
          uint64_t byteInLine, uint64_t byteOffset, char32_t marker, const std::string& fileName);
    // The same with the UTF-16 column (from 1) of `begin` already known. `sharedText`, when given,
    // holds the lexeme's bytes and becomes the value of an identifier (shared, not copied).
    Token(uint32_t kind, uint64_t column, const char* begin, const char* end, uint64_t line, uint64_t byteInLine,
          uint64_t byteOffset, char32_t marker, const std::string& fileName,
          const core::String* sharedText = nullptr);
    // A name in the standard library text that the type library renders.
    Token(BuiltInTag, uint64_t line, uint32_t length);
    // The token of a whole file; its value is the path.
    Token(FileTag, const std::string& path);
    // Synthetic tokens positioned like `model` (or at zero when it is empty).
    Token(IdentifierTag, const std::string& text, const TokenPtr& model);
    Token(KeywordTag, uint32_t keywordId, const TokenPtr& model);
    Token(OperatorTag, uint32_t operatorId, const TokenPtr& model);
    Token(BareTag, uint32_t kind, const TokenPtr& model);
    // Literals made from computed values.
    Token(LiteralTag, bool value, const TokenPtr& model);
    Token(LiteralTag, const std::string& value, const TokenPtr& model);
    Token(LiteralTag, const char* value, const TokenPtr& model) = delete;  // would become a bool
    Token(LiteralTag, int8_t value, const TokenPtr& model);
    Token(LiteralTag, uint8_t value, const TokenPtr& model);
    Token(LiteralTag, int16_t value, const TokenPtr& model);
    Token(LiteralTag, uint16_t value, const TokenPtr& model);
    Token(LiteralTag, int32_t value, const TokenPtr& model);
    Token(LiteralTag, uint32_t value, const TokenPtr& model);
    Token(LiteralTag, int64_t value, const TokenPtr& model);
    Token(LiteralTag, uint64_t value, const TokenPtr& model);
    Token(LiteralTag, float value, const TokenPtr& model);
    Token(LiteralTag, double value, const TokenPtr& model);

    Token(const Token&) = delete;
    Token& operator=(const Token&) = delete;

    // --- text and description ---
    std::string text() const;
    std::string valueText() const;
    std::string description() const;
    // The path of the file this token belongs to (through its parents); empty without parent.
    const std::string& fileName() const;

    // --- tree ---
    void appendChild(const TokenPtr& token);
    void prependChild(const TokenPtr& token);
    void appendNoise(const TokenPtr& token);
    // Sets `lexeme` aside in this token's noise, as the parse does with a lexeme that fits no
    // statement where it stands: it loses the tree it had (its children, roles, noise and the
    // construct it opened) and is marked `skipped`.
    void appendSkipped(const TokenPtr& lexeme);
    void setRole(const std::string& name, const TokenPtr& token);
    TokenPtr findRole(const std::string& name) const;
    TokenPtr removeChild(TokenList::const_iterator position);
    // The last or first child, taken out; an empty pointer when there are no children.
    TokenPtr popChild();
    TokenPtr popFrontChild();
    // Requires at least one child.
    TokenPtr& lastChild();
    void transferRolesAndNoise(const TokenPtr& target);
    void forEach(const std::function<void(const TokenPtr&)>& callback);
    // This object and `other` exchange their contents (kind, value, text, position, flags,
    // highlight kind; with subtrees also children, roles and noise) and their places in the flat
    // sequence, so the sequence lists the same contents in the same order while each object
    // keeps its place in the tree. Swapping with itself changes nothing.
    void swapContents(const TokenPtr& other, bool withSubtrees);
    void swapAndKeepAsNoise(const TokenPtr& other, bool withSubtrees);
    void swapAndKeepAsRole(const std::string& name, const TokenPtr& other, bool withSubtrees);

    // --- positions ---
    TokenPtr firstToken();
    TokenPtr lastToken();
    TokenPtr realToken();

    // --- flat sequence ---
    void setNext(const TokenPtr& token);
    std::weak_ptr<Token> next() const { return nextToken; }
    TokenPtr findNext(const TokenPredicate& predicate) const;
    TokenPtr findPrevious(const TokenPredicate& predicate) const;
    TokenPtr nextSignificant() const;
    // The nearest earlier token that is neither a comment nor whitespace, or empty.
    TokenPtr previousSignificant() const;
    // The newline token that ends the line of `token`. A token outside the flat sequence (made by
    // the packer) stands for its nearest ancestor inside it. Empty when the sequence ends before
    // a newline, or for an empty token.
    static TokenPtr lineEnd(const TokenPtr& token);
    // The first child of `token`; empty for an empty token or one without children.
    static TokenPtr firstChild(const TokenPtr& token) {
        return token && !token->children.empty() ? token->children.front() : TokenPtr();
    }

    // --- lines ---
    // Whether the token ends its line: a line break, or a backslash that continues the statement
    // on the next line (the break is part of its text).
    bool endsItsLine() const {
        return kind == TokenKind::NewLine ||
               (kind == TokenKind::Whitespace && !sourceText.empty() && sourceText.front() == '\\');
    }
    // Calls visit(line, column, utf16Length) for the token's text on each source line it covers,
    // line breaks left out: nothing for a line break, the backslash of a line continuation, one
    // call per line piece of a lexeme over several lines, otherwise one call.
    template <typename Visit>
    void forEachLinePart(Visit&& visit) const {
        if (kind == TokenKind::NewLine) return;
        if (endsItsLine()) {
            visit(position.line(), position.column, 1u);
            return;
        }
        position.forEachLine(visit);
    }

    // Whether this is a string literal or a block comment that the tokenizer read on to the end
    // of the text without its closing quote or "*/" (a quote that a backslash escapes closes none):
    // whatever followed it would be a part of it.
    bool isLeftOpen() const;

    // --- classification and highlighting ---
    void setHighlightKind(uint16_t kind);
    void markDisabled();
    void setOperator(uint32_t operatorId);
    void convertToKeyword();
    // Whether this is a keyword token with that keyword id (an identifier spelt like the keyword
    // is not).
    bool isKeyword(uint32_t keywordId) const { return kind == TokenKind::Keyword && id == keywordId; }
    bool isOperator(uint32_t operatorId) const { return kind == TokenKind::Operator && id == operatorId; }
    bool isLiteral() const;
    bool isCall() const;
    bool isLeftBracket() const;
    bool isWritable() const;
    bool isName() const;
    bool isPrimaryExpression() const;
    bool isReadable() const;

    // The description of this operator token's id (a zero description for any other token).
    uint64_t operatorArity() const;
    uint64_t operatorPrecedence() const;
    uint32_t operatorAssociativity() const;
    uint64_t operatorAmbiguity() const;
    bool isCompoundAssignment() const;
    bool isExpressionOperator() const;

    // UTF-16 code units of a UTF-8 byte range, counted without decoding.
    static uint64_t countUtf16Units(const char* begin, const char* end);
    static uint64_t countUtf16Units(std::string_view bytes) {
        return countUtf16Units(bytes.data(), bytes.data() + bytes.size());
    }

    // --- fixed vocabularies (immutable; texts live until the program ends) ---
    static const std::string& kindName(uint32_t kind);
    static const std::string& keywordText(uint32_t id);
    static const std::string& operatorText(uint32_t id);
    static const std::string& scopeName(uint32_t highlightKind);
    static bool lookupDirective(std::string_view text, uint32_t& id);
    static bool lookupKeyword(std::string_view text, uint32_t& id);
    static bool lookupContextualKeyword(std::string_view text, uint32_t& id);
    static bool lookupOperator(std::string_view text, uint32_t& id);
    static bool lookupBoolean(std::string_view text, core::Var& value);
    static bool isNullText(std::string_view text);
    // The description of an operator id, or null for an id without one.
    static const OperatorDescription* findOperatorDescription(uint32_t id);
    // The number of operator descriptions (one per operator id).
    static size_t operatorDescriptionCount();

    // --- fields --- (the small ones side by side in 8 bytes: the vocabularies fit 16 bits; the
    // child list right after them, so that a walk over a large tree, which reads the kind and
    // follows the children, finds both in the token's first cache line)
    uint16_t kind = 0;
    uint16_t id = 0;
    uint16_t highlightKind = 0;
    bool synthetic = false;
    // The rarely set flags share the last byte of the eight.
    bool builtIn : 1 = false;
    // Put in by the parse where the text lacks what the grammar requires (a name, a value, an
    // `end`, a condition), so that the tree keeps its shape: no text stands for it, and the parse
    // has reported what is missing. An argument written without its name gets an empty one too,
    // which the code model reports. Always synthetic.
    bool missing : 1 = false;
    // A lexeme that the parse set aside: it fits no statement where it stands (a line being typed,
    // a statement that does not pack, an inactive branch that does not), and hangs alone in the
    // noise of the node of its line, without a tree of its own.
    bool skipped : 1 = false;
    TokenList children;
    core::Var value;
    std::string sourceText;
    TokenPosition position;
    std::weak_ptr<Token> parent;
    TokenList noise;
    TokenRoles roles;
    ConstructLinks construct;
    std::weak_ptr<Token> prevToken;
    std::weak_ptr<Token> nextToken;

private:
    void copyPosition(const TokenPtr& model);
    void classifyMatch(char32_t marker, const std::string& fileName, const core::String* sharedText);
    void readStringLiteral();
    void readIntegral(const std::string& fileName, bool reported);
    void readFloatingPoint(const std::string& fileName, bool reported);
    void computeLinePieces();
    [[noreturn]] void fail(uint64_t sourceLine, const core::String& message, const std::string& fileName) const;
    const OperatorDescription& ownOperatorDescription() const;
};

// Every file holds one token per lexeme, so each byte here is a megabyte of a large project. A
// parse carves its tokens with their control blocks from its arena; one made on the heap with
// std::make_shared must stay within the allocator's 224-byte class (the next is 256).
static_assert(sizeof(Token) <= 208, "a token grew");
static_assert(TokenKind::kCount <= UINT16_MAX && KeywordId::kCount <= UINT16_MAX && OperatorId::kCount <= UINT16_MAX,
              "token kinds and ids are kept in 16 bits");

inline void Token::appendSkipped(const TokenPtr& lexeme) {
    lexeme->children.clear();
    lexeme->roles.clear();
    lexeme->noise.clear();
    lexeme->construct.reset();
    lexeme->skipped = true;
    appendNoise(lexeme);
}

// The child of `token` at `index`; an empty pointer without a token or past its last child.
inline TokenPtr childAt(const TokenPtr& token, size_t index) {
    if (!token || index >= token->children.size()) return TokenPtr();
    return *std::next(token->children.begin(), static_cast<std::ptrdiff_t>(index));
}

}  // namespace compiler
