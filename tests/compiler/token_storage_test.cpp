// Tests of the storage behind tokens: compiler::TokenList, the list of a token's children and
// noise (order, inserting and erasing anywhere, growth, copies, moves, ownership), and
// compiler::TokenArena, from which a parse makes its tokens (tokens that outlive the parse's
// tree keep it, the last one frees it, the tokenizer makes the same tree in it as on the heap,
// a line taken out of its tokens outlives them, the tokens of every batch of the tokenizer's
// references to the line table hold it,
// while a chunk reuse is open a freed arena's chunks serve the next arenas on any thread, which
// wait for them beside a free that is on, and a parse ends at its next chunk once the pool's work
// is to stop).
#include "compiler/token_arena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "compiler/compiler_errors.h"
#include "compiler/parse_file.h"
#include "compiler/token.h"
#include "compiler/token_dump.h"
#include "compiler/tokenizer.h"
#include "common/resident_memory.h"
#include "support/threadpool_manager.h"

namespace {

using compiler::Token;
using compiler::TokenArena;
using compiler::TokenKind;
using compiler::TokenList;
using compiler::TokenPtr;

TokenPtr named(const std::string& text) {
    return std::make_shared<Token>(Token::IdentifierTag{}, text, TokenPtr());
}

std::string names(const TokenList& list) {
    std::string result;
    for (const TokenPtr& token : list) result += token ? token->valueText() : std::string("-");
    return result;
}

TokenList listOf(const std::string& letters) {
    TokenList list;
    for (char letter : letters) list.push_back(named(std::string(1, letter)));
    return list;
}

TEST(TokenList, EmptyListHasNoItemsAndNoBlock) {
    const TokenList list;
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.size(), 0u);
    EXPECT_EQ(list.capacity(), 0u);
    EXPECT_EQ(list.begin(), list.end());
    EXPECT_EQ(list.rbegin(), list.rend());
    EXPECT_EQ(sizeof(TokenList), sizeof(void*));
}

TEST(TokenList, KeepsOrderThroughGrowth) {
    TokenList list;
    std::string expected;
    for (int i = 0; i < 40; ++i) {
        const std::string letter(1, static_cast<char>('A' + i % 26));
        list.push_back(named(letter));
        expected += letter;
        ASSERT_EQ(names(list), expected) << i;
        ASSERT_GE(list.capacity(), list.size());
    }
    EXPECT_EQ(list.front()->valueText(), "A");
    EXPECT_EQ(list.back()->valueText(), "N");
    EXPECT_EQ(list[25]->valueText(), "Z");
    std::string backwards;
    for (auto item = list.rbegin(); item != list.rend(); ++item) backwards += (*item)->valueText();
    EXPECT_EQ(backwards, std::string(expected.rbegin(), expected.rend()));
}

struct EditRow {
    const char* name;
    const char* start;
    void (*edit)(TokenList&);
    const char* expected;
};

const EditRow kEdits[] = {
    {"insert_front", "bcd", [](TokenList& l) { l.insert(l.begin(), named("a")); }, "abcd"},
    {"insert_middle", "abd", [](TokenList& l) { l.insert(l.begin() + 2, named("c")); }, "abcd"},
    {"insert_end", "abc", [](TokenList& l) { l.insert(l.end(), named("d")); }, "abcd"},
    {"insert_into_empty", "", [](TokenList& l) { l.insert(l.end(), named("a")); }, "a"},
    {"insert_range_middle", "ad",
     [](TokenList& l) {
         const TokenList other = listOf("bc");
         l.insert(l.begin() + 1, other.begin(), other.end());
     },
     "abcd"},
    {"insert_empty_range", "ab",
     [](TokenList& l) {
         const TokenList other;
         l.insert(l.begin() + 1, other.begin(), other.end());
     },
     "ab"},
    {"erase_front", "xabc", [](TokenList& l) { l.erase(l.begin()); }, "abc"},
    {"erase_middle", "abxc", [](TokenList& l) { l.erase(l.begin() + 2); }, "abc"},
    {"erase_last", "abcx", [](TokenList& l) { l.erase(l.end() - 1); }, "abc"},
    {"erase_range", "axyzb", [](TokenList& l) { l.erase(l.begin() + 1, l.begin() + 4); }, "ab"},
    {"pop_back", "abcx", [](TokenList& l) { l.pop_back(); }, "abc"},
    {"push_own_item_while_growing", "a",
     [](TokenList& l) {
         // The one item fills the block: growing moves it while its copy is being made.
         while (l.size() < l.capacity()) l.push_back(named("b"));
         l.push_back(l.front());
     },
     nullptr},
    {"clear", "abc", [](TokenList& l) { l.clear(); }, ""},
};

class TokenListEdit : public ::testing::TestWithParam<EditRow> {};

TEST_P(TokenListEdit, GivesTheExpectedOrder) {
    const EditRow& row = GetParam();
    TokenList list = listOf(row.start);
    row.edit(list);
    if (row.expected) {
        EXPECT_EQ(names(list), row.expected);
    } else {
        EXPECT_EQ(list.back(), list.front());
        EXPECT_EQ(list.back()->valueText(), "a");
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, TokenListEdit, ::testing::ValuesIn(kEdits),
                         [](const ::testing::TestParamInfo<EditRow>& info) { return std::string(info.param.name); });

TEST(TokenList, EraseReturnsThePlaceAfter) {
    TokenList list = listOf("abc");
    const auto after = list.erase(list.begin());
    EXPECT_EQ((*after)->valueText(), "b");
    const auto inserted = list.insert(list.begin() + 1, named("x"));
    EXPECT_EQ((*inserted)->valueText(), "x");
    EXPECT_EQ(names(list), "bxc");
}

TEST(TokenList, OwnsItsItems) {
    std::weak_ptr<Token> watched;
    {
        TokenList list;
        TokenPtr token = named("a");
        watched = token;
        list.push_back(std::move(token));
        list.push_back(named("b"));
        EXPECT_FALSE(watched.expired());
        list.erase(list.begin() + 1);
        EXPECT_FALSE(watched.expired());
    }
    EXPECT_TRUE(watched.expired());

    TokenList erased = listOf("ab");
    watched = erased.front();
    erased.erase(erased.begin());
    EXPECT_TRUE(watched.expired());
}

// Inserts and erases anywhere in a token list, one item or a range at a time, growing it past
// its capacity now and then: it holds what a vector holds after the same steps, and owns each
// item once (every token's count is the model's and the list's, none left behind by a gap closed
// or made).
TEST(TokenList, InsertsAndErasesAnywhereAsAVectorDoes) {
    std::vector<TokenPtr> pool;
    for (int made = 0; made < 40; ++made) pool.push_back(std::make_shared<Token>(Token::BareTag{}, TokenKind::Identifier, nullptr));
    std::mt19937 generator(5);
    compiler::TokenList list;
    std::vector<TokenPtr> model;
    for (int step = 0; step < 3000; ++step) {
        const size_t at = model.empty() ? 0 : generator() % (model.size() + 1);
        switch (generator() % 4) {
        case 0:
        case 1: {
            const TokenPtr& token = pool[generator() % pool.size()];
            const auto placed = list.insert(list.begin() + at, token);
            EXPECT_EQ(placed, list.begin() + at);
            model.insert(model.begin() + ptrdiff_t(at), token);
            break;
        }
        case 2: {
            const size_t count = generator() % 4;
            const size_t first = generator() % (pool.size() - count);
            list.insert(list.begin() + at, pool.data() + first, pool.data() + first + count);
            model.insert(model.begin() + ptrdiff_t(at), pool.begin() + ptrdiff_t(first),
                         pool.begin() + ptrdiff_t(first + count));
            break;
        }
        default: {
            if (model.empty()) break;
            const size_t first = generator() % model.size();
            const size_t last = std::min(model.size(), first + 1 + generator() % 3);
            const auto after = list.erase(list.begin() + first, list.begin() + last);
            EXPECT_EQ(after, list.begin() + first);
            model.erase(model.begin() + ptrdiff_t(first), model.begin() + ptrdiff_t(last));
        }
        }
        ASSERT_EQ(std::vector<TokenPtr>(list.begin(), list.end()), model) << "step " << step;
    }
    for (const TokenPtr& token : pool) {
        const long held = long(std::count(model.begin(), model.end(), token));
        EXPECT_EQ(token.use_count(), 1 + 2 * held);
    }
    list.clear();
    model.clear();
    for (const TokenPtr& token : pool) EXPECT_EQ(token.use_count(), 1);
}

TEST(TokenList, CopiesShareTokensAndMovesLeaveEmpty) {
    TokenList original = listOf("abc");
    TokenList copy = original;
    EXPECT_EQ(copy, original);
    copy.push_back(named("d"));
    EXPECT_EQ(names(original), "abc");
    EXPECT_EQ(copy.front(), original.front());

    TokenList moved = std::move(copy);
    EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): a moved list is empty
    EXPECT_EQ(names(moved), "abcd");

    moved = original;
    EXPECT_EQ(names(moved), "abc");
    moved = TokenList{named("z")};
    EXPECT_EQ(names(moved), "z");
    swap(moved, original);
    EXPECT_EQ(names(moved), "abc");
    EXPECT_EQ(names(original), "z");
    moved = moved;  // NOLINT: assigning a list to itself keeps it
    EXPECT_EQ(names(moved), "abc");
}

TEST(TokenArena, TokensOutliveTheHandleAndFreeTheArenaLast) {
    std::weak_ptr<Token> first;
    TokenPtr kept;
    {
        const TokenArena::Handle arena;
        TokenPtr parent = compiler::makeToken(arena.get(), Token::FileTag{}, std::string("a.k"));
        for (int i = 0; i < 2000; ++i) parent->appendChild(compiler::makeToken(arena.get(), Token::IdentifierTag{},
                                                                                std::string("x"), parent));
        first = parent->children.front();
        kept = parent->children.back();
        EXPECT_GT(arena.get()->chunkBytes(), size_t{16} << 10);  // more than one chunk was needed
        EXPECT_GE(arena.get()->chunkBytes(), arena.get()->carvedBytes());
    }
    // The tree is gone; the kept token still reads its own memory.
    EXPECT_TRUE(first.expired());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->valueText(), "x");
    EXPECT_TRUE(kept->parent.expired());
    kept.reset();
}

// A parse knows its text's size: a file of a few lines starts in a chunk that its tokens about
// fill, and a larger text in the usual first chunk; a small file's passes fit its chunk.
TEST(TokenArena, ASmallTextStartsInAChunkItsTokensFill) {
    struct Case {
        std::string text;
        size_t firstChunk;
    };
    const Case cases[] = {
        {"", size_t{4} << 10},
        {"x = 1\n", size_t{4} << 10},
        {"method value1() returns int32\n    return 1\nend\n", size_t{8} << 10},
        {"method value50000() returns int32\n    return 50000\nend\n", size_t{8} << 10},
        {"method value12345(int32 a, string b) returns int32\n    int32 c = a + 1\n    return c * 2\nend\n"
         "int32 result12345 = value12345(3, \"x\")\n",
         size_t{16} << 10},
        {std::string(2000, ' ') + "x = 1\n", size_t{16} << 10},
    };
    for (const Case& c : cases) {
        const TokenArena::Handle arena(c.text.size());
        EXPECT_EQ(arena.get()->chunkBytes(), 0u);
        compiler::makeToken(arena.get(), Token::FileTag{}, std::string("a.k"));
        EXPECT_EQ(arena.get()->chunkBytes(), c.firstChunk) << c.text.size();
    }
    // The whole parse of each small file (its three passes) fits its first chunk.
    for (const Case& c : cases) {
        if (c.firstChunk >= (size_t{16} << 10)) continue;
        const size_t before = TokenArena::liveChunkBytes();
        const TokenPtr file = compiler::parseFile("a.k", c.text);
        ASSERT_TRUE(file) << c.text;
        EXPECT_EQ(TokenArena::liveChunkBytes() - before, c.firstChunk) << c.text;
    }
}

// A tree of `count` identifiers made in `arena`: the file token with its children.
TokenPtr treeIn(TokenArena* arena, int count) {
    TokenPtr parent = compiler::makeToken(arena, Token::FileTag{}, std::string("a.k"));
    for (int i = 0; i < count; ++i)
        parent->appendChild(compiler::makeToken(arena, Token::IdentifierTag{}, std::string("x"), parent));
    return parent;
}

// As a reparse does: the old trees go while the reuse is open, and the files are parsed again on
// other threads, whose arenas take the freed chunks (the first token of each parse lands where
// the old parse's first one was); the store gives back what is left when the reuse closes.
TEST(TokenArena, FreedChunksServeArenasOnOtherThreadsWhileAReuseIsOpen) {
    ASSERT_EQ(TokenArena::storedChunkBytes(), 0u);
    std::optional<TokenArena::ChunkReuse> reuse(std::in_place);
    const Token* oldFirst = nullptr;
    size_t oldChunks = 0;
    std::thread([&] {
        TokenPtr tree;
        {
            const TokenArena::Handle arena;
            tree = treeIn(arena.get(), 4000);
            oldChunks = arena.get()->chunkBytes();
        }
        oldFirst = tree.get();
    }).join();  // the tree goes with the thread's last reference
    EXPECT_EQ(TokenArena::storedChunkBytes(), oldChunks);
    const Token* newFirst = nullptr;
    size_t newChunks = 0;
    TokenPtr kept;
    std::thread([&] {
        const TokenArena::Handle arena;
        kept = treeIn(arena.get(), 100);
        newFirst = kept.get();
        newChunks = arena.get()->chunkBytes();
    }).join();
    EXPECT_EQ(newFirst, oldFirst);
    EXPECT_EQ(TokenArena::storedChunkBytes(), oldChunks - newChunks);
    // Another reuse open at once (two reparses of different servers) keeps the store.
    {
        const TokenArena::ChunkReuse another;
    }
    EXPECT_EQ(TokenArena::storedChunkBytes(), oldChunks - newChunks);
    reuse.reset();
    EXPECT_EQ(TokenArena::storedChunkBytes(), 0u);
    // Closed: a freed arena's chunks go back to the heap.
    kept.reset();
    EXPECT_EQ(TokenArena::storedChunkBytes(), 0u);
}

// A parse on another thread that makes a tree of `count` identifiers; `done` tells when its
// arena's first token is made, `first` where it lies.
struct ParseBeside {
    explicit ParseBeside(int count)
        : thread([this, count] {
              const TokenArena::Handle arena;
              tree = treeIn(arena.get(), count);
              first = tree.get();
              done = true;
          }) {}
    ~ParseBeside() {
        if (thread.joinable()) thread.join();
    }
    TokenPtr tree;
    const Token* first = nullptr;
    std::atomic<bool> done{false};
    std::thread thread;
};

// Beside a free (a supply open), a parse that needs more than its small share of the heap waits
// for the free instead of taking fresh memory: its arena's first carve returns once the old tree
// is freed on another thread, in the chunk that tree lay in, or once the supply closes (the free
// is over while something else still holds the old tree), from the heap.
TEST(TokenArena, BesideAFreeAParseWaitsForTheFreedChunks) {
    ASSERT_EQ(TokenArena::liveChunkBytes(), 0u);
    for (const bool freeTheOldTree : {true, false}) {
        SCOPED_TRACE(freeTheOldTree ? "the old tree freed" : "the supply closed");
        std::optional<TokenArena::ChunkReuse> reuse(std::in_place);
        TokenPtr old;
        {
            const TokenArena::Handle arena;
            old = treeIn(arena.get(), 100);  // one chunk: a share of it is less than a chunk
        }
        const Token* oldFirst = old.get();
        std::optional<TokenArena::ChunkSupply> supply(std::in_place);
        {
            ParseBeside parse(100);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            EXPECT_FALSE(parse.done) << "the parse took the heap while the free was on";
            if (freeTheOldTree)
                std::thread([&] { old.reset(); }).join();
            else
                supply.reset();
            parse.thread.join();
            EXPECT_EQ(parse.first == oldFirst, freeTheOldTree);
        }
        supply.reset();
        reuse.reset();
        old.reset();
        EXPECT_EQ(TokenArena::storedChunkBytes(), 0u);
        EXPECT_EQ(TokenArena::liveChunkBytes(), 0u);
    }
}

// The start of a parse needs no freed chunk: within a share of the chunks alive when the supply
// opened, a parse takes the heap at once while nothing is stored yet.
TEST(TokenArena, BesideAFreeAParseTakesItsShareOfTheHeapAtOnce) {
    ASSERT_EQ(TokenArena::liveChunkBytes(), 0u);
    const TokenArena::ChunkReuse reuse;
    std::vector<TokenPtr> old;
    for (int i = 0; i < 64; ++i) {
        const TokenArena::Handle arena;
        old.push_back(treeIn(arena.get(), 100));
    }
    std::optional<TokenArena::ChunkSupply> supply(std::in_place);
    ParseBeside parse(100);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!parse.done && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(parse.done) << "the parse waited within its share";
    supply.reset();  // lets a parse that waited go
}

// Once the pool's work is to stop, a parse ends at its next chunk: what the chunk in use still
// holds is carved, and the next chunk is refused with ParseStopped.
TEST(TokenArena, ANewChunkIsRefusedOnceThePoolsWorkIsToStop) {
    support::ThreadPoolManager pool;
    const TokenArena::Handle arena;
    const TokenPtr file = compiler::makeToken(arena.get(), Token::FileTag{}, std::string("a.k"));
    pool.requestStop();
    const size_t chunks = arena.get()->chunkBytes();
    int made = 0;
    bool refused = false;
    try {
        for (; made < 100000; ++made)
            file->appendChild(compiler::makeToken(arena.get(), Token::IdentifierTag{}, std::string("x"), file));
    } catch (const compiler::ParseStopped&) {
        refused = true;
    }
    EXPECT_TRUE(refused);
    EXPECT_GT(made, 0);
    EXPECT_EQ(arena.get()->chunkBytes(), chunks);
}

// A parse that waits beside a free for the chunks it stores ends too, although the free is still on.
TEST(TokenArena, AParseThatWaitsForFreedChunksStopsWithThePoolsWork) {
    ASSERT_EQ(TokenArena::liveChunkBytes(), 0u);
    support::ThreadPoolManager pool;
    std::optional<TokenArena::ChunkReuse> reuse(std::in_place);
    TokenPtr old;
    {
        const TokenArena::Handle arena;
        old = treeIn(arena.get(), 100);
    }
    std::optional<TokenArena::ChunkSupply> supply(std::in_place);
    std::atomic<bool> stopped{false};
    std::thread parse([&] {
        try {
            const TokenArena::Handle arena;
            treeIn(arena.get(), 100);
        } catch (const compiler::ParseStopped&) {
            stopped = true;
        }
    });
    pool.requestStop();
    parse.join();
    EXPECT_TRUE(stopped);
    supply.reset();
    reuse.reset();
    old.reset();
    EXPECT_EQ(TokenArena::storedChunkBytes(), 0u);
    EXPECT_EQ(TokenArena::liveChunkBytes(), 0u);
}

// Makes `count` trees that each fill the first 16 KiB chunk of their arena and spill into a second
// one, and frees them: with a reuse open, the store keeps their chunks.
void storeFullChunks(int count) {
    {
        std::vector<TokenPtr> full;
        for (int i = 0; i < count; ++i) {
            const TokenArena::Handle arena;
            TokenPtr file = compiler::makeToken(arena.get(), Token::FileTag{}, std::string("a.k"));
            while (arena.get()->chunkBytes() == size_t{16} << 10)
                file->appendChild(compiler::makeToken(arena.get(), Token::IdentifierTag{}, std::string("x"), file));
            full.push_back(std::move(file));
        }
    }
    ASSERT_GE(TokenArena::storedChunkBytes(), size_t(count) * (16u << 10));
}

// The chunks that no parse took go back to the system when the reuse closes: they held tokens,
// so their pages are resident, and the allocator would keep them.
TEST(TokenArena, TheChunksLeftInTheStoreLeaveTheResidentSet) {
    if (!testing_support::kResidentSetMeasurable) GTEST_SKIP() << "the sanitizers map memory of their own";
    constexpr int kArenas = 2000;
    std::optional<TokenArena::ChunkReuse> reuse(std::in_place);
    ASSERT_NO_FATAL_FAILURE(storeFullChunks(kArenas));
    const double stored = testing_support::residentMiB();
    reuse.reset();
    const double closed = testing_support::residentMiB();
    // 2000 chunks of 16 KiB, all touched, and the first page of as many of 32 KiB: about 39 MiB,
    // less what the allocator writes into the blocks it takes back.
    EXPECT_GT(stored - closed, 16.0) << "with the chunks stored " << stored << " MiB, after the close " << closed
                                     << " MiB";
}

// A parse that takes chunks which held earlier trees leaves the pages it did not carve out of
// the resident set: each arena below takes a full 16 KiB chunk from the store and carves one
// token, so three of its four pages go back when its parse ends.
TEST(TokenArena, TheEndOfAParseHandsBackThePagesItLeftUnused) {
    if (!testing_support::kResidentSetMeasurable) GTEST_SKIP() << "the sanitizers map memory of their own";
    constexpr int kArenas = 2000;
    const TokenArena::ChunkReuse reuse;
    ASSERT_NO_FATAL_FAILURE(storeFullChunks(kArenas));
    const double stored = testing_support::residentMiB();
    std::vector<TokenPtr> kept;
    for (int i = 0; i < kArenas; ++i) {
        const TokenArena::Handle arena;
        kept.push_back(compiler::makeToken(arena.get(), Token::FileTag{}, std::string("b.k")));
    }
    const double parsed = testing_support::residentMiB();
    // Three quarters of 2000 chunks of 16 KiB: about 23 MiB.
    EXPECT_GT(stored - parsed, 16.0) << "with the chunks stored " << stored << " MiB, after the parses " << parsed
                                     << " MiB";
    for (const TokenPtr& file : kept) EXPECT_EQ(file->valueText(), "b.k");
}

TEST(TokenArena, WithoutAnArenaTokensComeFromTheHeap) {
    const TokenPtr token = compiler::makeToken(nullptr, Token::IdentifierTag{}, std::string("y"), TokenPtr());
    EXPECT_EQ(token->valueText(), "y");
}

TEST(TokenArena, TokenizedTreeMatchesTheHeapTree) {
    const std::string text =
        "// A file with a bit of everything\n"
        "define point\n  int32 x = 1\n  method int32 sum(int32 a, int32 b)\n    return a + b * x\n  end\nend\n"
        "#if 1\nstring s = \"text\"\n#else\nstring t = 'other'\n#end\n"
        "point p\nint32 r = p.sum(1, [2, 3][0]) /* block */\n";
    const TokenPtr onHeap = compiler::tokenizeFile("same.k", text);
    TokenPtr inArena;
    {
        const TokenArena::Handle arena;
        inArena = compiler::tokenizeFile("same.k", text, arena.get());
    }
    ASSERT_TRUE(onHeap);
    ASSERT_TRUE(inArena);
    EXPECT_EQ(compiler::dumpIndented(*inArena), compiler::dumpIndented(*onHeap));
    EXPECT_EQ(compiler::dumpSequence(*inArena), compiler::dumpSequence(*onHeap));
    size_t lexemes = 0;
    for (TokenPtr token = inArena->nextToken.lock(); token; token = token->nextToken.lock()) ++lexemes;
    EXPECT_GT(lexemes, 50u);
}

// A line taken out of the tokens of an arena (a copy or a move of a position, a token made on the
// heap or in the arena after their model) holds the text's line table, so it reads its line once
// the tree and the arena's handle are gone (a read of a freed table is a fault of the address
// sanitizer).
TEST(TokenArena, ALineTakenOutOfTheArenaHoldsItsTable) {
    const std::string text = "int32 a = 1\n\nstring b = \"two\"\nint32 c = a + 3\n";
    std::optional<compiler::TokenPosition> copied;
    std::optional<compiler::TokenPosition> moved;
    TokenPtr onHeap;
    TokenPtr madeInArena;
    {
        const TokenArena::Handle arena;
        const TokenPtr file = compiler::tokenizeFile("lines.k", text, arena.get());
        ASSERT_TRUE(file);
        TokenPtr lexeme;
        for (TokenPtr token = file->nextToken.lock(); token && !lexeme; token = token->nextToken.lock()) {
            if (token->sourceText == "c") lexeme = token;
        }
        ASSERT_TRUE(lexeme);
        ASSERT_TRUE(lexeme->position.lineRef.record());
        copied = lexeme->position;
        compiler::TokenPosition again = lexeme->position;
        moved = std::move(again);
        onHeap = std::make_shared<Token>(Token::IdentifierTag{}, std::string("n"), lexeme);
        madeInArena = compiler::makeToken(arena.get(), Token::IdentifierTag{}, std::string("m"), lexeme);
    }
    for (const compiler::TokenPosition* position :
         {&*copied, &*moved, &onHeap->position, &madeInArena->position}) {
        EXPECT_EQ(position->line(), 4u);
        EXPECT_EQ(position->byteOffset(), text.find("c ="));
    }
    madeInArena.reset();
    EXPECT_EQ(onHeap->position.line(), 4u);
}

// The tokenizer hands its tokens their references to the line table a batch at a time: a token
// of the first batch and one of the last hold the table once the tree is gone, and the spare ones
// go back (a read of a freed table is a fault, a table never freed a leak, of the sanitizers).
TEST(TokenArena, TokensOfEveryBatchHoldTheLineTable) {
    std::string text;
    constexpr size_t kLines = 5000;  // two lexemes a line: more than one batch
    for (size_t line = 0; line < kLines; ++line) text += "x" + std::to_string(line) + "\n";
    TokenPtr first;
    TokenPtr last;
    {
        const TokenArena::Handle arena;
        const TokenPtr file = compiler::tokenizeFile("batches.k", text, arena.get());
        ASSERT_TRUE(file);
        first = file->nextToken.lock();
        for (TokenPtr token = first; token; token = token->nextToken.lock()) {
            if (token->kind == TokenKind::Identifier) last = token;
        }
    }
    ASSERT_TRUE(first);
    ASSERT_TRUE(last);
    EXPECT_EQ(first->position.line(), 1u);
    EXPECT_EQ(last->sourceText, "x" + std::to_string(kLines - 1));
    EXPECT_EQ(last->position.line(), kLines);
    EXPECT_EQ(last->position.byteOffset(), text.rfind('x'));
    first.reset();
    EXPECT_EQ(last->position.line(), kLines);
}

}  // namespace
