// Tests of core::Map: keys and their order, the two iteration orders, lookups by text, stores
// with and without replacing, copy-on-write, equality, the map of a list and concurrent reads.
#include "core/map.h"

#include <gtest/gtest.h>

#include "common/test_objects.h"

#include <atomic>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "common/log_capture.h"
#include "common/param_name.h"
#include "core/impl/map_internal.h"
#include "core/map_key.h"
#include "core/var.h"

using core::List;
using core::Map;
using core::String;
using core::Var;

namespace {

using Probe = testing_support::ProbeObject;

// Gives the location text expected in front of a message captured by LocatedLogCapture, so a test
// can check which function logged it.
std::string mapLocation(const char* function) { return testing_support::engineLocation("src/core/map", function); }

// The keys in iteration order, each as the text a reader of the test can compare: integers in
// decimal, texts in apostrophes, objects as #<creation number>.
std::vector<std::string> keysOf(const Map& map) {
    std::vector<std::string> keys;
    map.forEach([&](const Map::Key& key, const Var&) {
        // The sign is asked first because negative and non-negative integers are separate
        // alternatives with their own accessors: signed for the former, unsigned for the latter,
        // so values above the int64 range print correctly.
        if (key.isNegative()) keys.push_back(std::to_string(key.toInt64()));
        else if (key.isInteger()) keys.push_back(std::to_string(key.toUInt64()));
        else if (key.isText()) keys.push_back("'" + key.text().toStdString() + "'");
        else keys.push_back("#" + std::to_string(key.objectNumber()));
        // A false result would stop the iteration after the first key.
        return true;
    });
    return keys;
}

// Searching backwards from position 0 can only match at the very start, so the rest of the text is
// not scanned.
bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }
bool endsWith(const std::string& text, const std::string& suffix) {
    // The size check comes first: without it the unsigned subtraction would wrap for a short text
    // and compare() would throw.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// --- keys ---

TEST(MapKey, IntegersOfAnyWidthAreOneKeyAndNeverAText) {
    // The width and signedness of the integer do not matter, only its value, so int8 1 and uint64
    // 1 reach the same entry. The text "1" is a different key altogether.
    Map map;
    map.set(Var(int8_t(1)), Var("one"), true, false);
    EXPECT_EQ(map.get(Var(uint32_t(1))), Var("one"));
    EXPECT_EQ(map.get(Var(uint64_t(1))), Var("one"));
    EXPECT_EQ(map.get(Var(int64_t(1))), Var("one"));
    EXPECT_FALSE(map.get(Var("1")).isValid());
    EXPECT_FALSE(map.hasKey("1"));

    map.set(Var(int32_t(-1)), Var("minus one"), true, false);
    map.set(Var(uint64_t(0)), Var("zero"), true, false);
    // Three entries, not four: 1, -1 and 0. The lookups above added nothing.
    EXPECT_EQ(map.size(), 3u);
    EXPECT_EQ(keysOf(map), (std::vector<std::string>{"-1", "0", "1"}));
    EXPECT_EQ(map.get(Var(int16_t(-1))), Var("minus one"));
}

// The key range spans the int64 minimum to the uint64 maximum, more than either type holds alone.
// Stores are made out of order so that the result can only come from the key comparison.
TEST(MapKey, IntegerKeysRunFromMostNegativeToLargest) {
    Map map;
    map.set(int64_t(5), Var(true));
    map.set(Var(std::numeric_limits<uint64_t>::max()), Var(true), true, false);
    map.set(std::numeric_limits<int64_t>::min(), Var(true));
    map.set(int64_t(-5), Var(true));
    map.set(int64_t(0), Var(true));
    EXPECT_EQ(keysOf(map), (std::vector<std::string>{"-9223372036854775808", "-5", "0", "5",
                                                     "18446744073709551615"}));
}

// A pair of texts where `lower` must sort strictly before `higher`.
struct TextOrderCase {
    const char* lower;
    const char* higher;
};

class MapTextOrder : public testing::TestWithParam<TextOrderCase> {};

TEST_P(MapTextOrder, TextsOrderByBytes) {
    const Map::Key lower{String(GetParam().lower)};
    const Map::Key higher{String(GetParam().higher)};
    const Map::KeyLess less;
    EXPECT_TRUE(less(lower, higher));
    EXPECT_FALSE(less(higher, lower));
    // The comparison also takes a plain string_view on either side, which lets a text be compared
    // with a key without building a key from it. Both directions must agree with the key-to-key
    // order.
    EXPECT_TRUE(less(lower, std::string_view(GetParam().higher)));
    EXPECT_TRUE(less(std::string_view(GetParam().lower), higher));

    Map map;
    // The higher text is stored first, so insertion order would give the wrong sequence.
    map.set(GetParam().higher, Var(int32_t(2)));
    map.set(GetParam().lower, Var(int32_t(1)));
    EXPECT_EQ(keysOf(map), (std::vector<std::string>{std::string("'") + GetParam().lower + "'",
                                                     std::string("'") + GetParam().higher + "'"}));
}

INSTANTIATE_TEST_SUITE_P(Map, MapTextOrder,
                         testing::Values(TextOrderCase{"B", "a"}, TextOrderCase{"ab", "abc"},
                                         TextOrderCase{"abc", "abd"}, TextOrderCase{"", "a"},
                                         TextOrderCase{"z", "\xC3\xA9"}),  // bytes unsigned: 0xC3 > 'z'
                         testing_support::NameBy(&TextOrderCase::lower, &TextOrderCase::higher));

// The order across alternatives is integers, then texts, then objects. Objects go by creation
// number and not by insertion, which is why `second` is stored before `first`. A null object is a
// valid key with number 0 and so comes ahead of the real objects.
TEST(MapKey, AlternativesOrderIntegersTextsObjects) {
    auto first = object::make_shared<Probe>();
    auto second = object::make_shared<Probe>();
    Map map;
    map.set(Var(Var::ObjectRef(second)), Var(int32_t(2)), true, false);
    map.set("text", Var(int32_t(0)));
    map.set(Var(Var::ObjectRef(first)), Var(int32_t(1)), true, false);
    map.set(int64_t(-3), Var(int32_t(0)));
    map.set(Var(Var::ObjectRef()), Var(int32_t(0)), true, false);
    map.set(int64_t(3), Var(int32_t(0)));
    EXPECT_EQ(keysOf(map),
              (std::vector<std::string>{"-3", "3", "'text'", "#0", "#" + std::to_string(first->unique_object_number),
                                        "#" + std::to_string(second->unique_object_number)}));
    EXPECT_EQ(map.get(Var(Var::ObjectRef(first))), Var(int32_t(1)));
    EXPECT_EQ(map.get(Var(Var::ObjectRef())), Var(int32_t(0)));
}

// An accessor that does not fit the key's alternative returns a neutral value and does not throw:
// an empty text, a null object or 0. Callers therefore have to check the kind to tell a real 0
// from a mismatch.
TEST(MapKey, AccessorsReadEachAlternative) {
    auto probe = object::make_shared<Probe>();
    const Map::Key negative(int64_t(-2)), positive(int32_t(7)), text(String("k")), held{Var::ObjectRef(probe)};
    EXPECT_EQ(negative.kind(), Map::Key::NegativeInteger);
    EXPECT_EQ(positive.kind(), Map::Key::Integer);  // a non-negative int64 is kept as uint64
    EXPECT_EQ(Map::Key(int64_t(0)).kind(), Map::Key::Integer);
    EXPECT_EQ(negative.toInt64(), -2);
    EXPECT_EQ(positive.toUInt64(), 7u);
    EXPECT_TRUE(text.isText());
    EXPECT_EQ(text.text(), String("k"));
    EXPECT_TRUE(negative.text().isEmpty());
    EXPECT_TRUE(held.isObject());
    EXPECT_EQ(held.object().get(), probe.get());
    EXPECT_EQ(text.object().get(), nullptr);
    EXPECT_EQ(text.toInt64(), 0);
    // Equality ignores the integer width used to build the key, but never equates a text with an
    // integer.
    EXPECT_TRUE(Map::Key(uint32_t(7)) == positive);
    EXPECT_TRUE(Map::Key(String("1")) != Map::Key(int32_t(1)));
}

// The inner scope drops the test's own reference, leaving the map's key as the only owner. The
// probe must live on until the map goes, and must then be destroyed exactly once.
TEST(MapKey, ObjectKeyKeepsItsObjectAliveUntilTheEntryGoes) {
    std::atomic<int> destroyed{0};
    {
        Map map;
        {
            auto probe = object::make_shared<Probe>(&destroyed);
            map.set(Var(Var::ObjectRef(probe)), Var("held"), true, false);
        }
        EXPECT_EQ(destroyed.load(), 0);
        EXPECT_EQ(map.size(), 1u);
    }
    EXPECT_EQ(destroyed.load(), 1);
}

// --- unacceptable keys ---

class MapUnacceptableKey : public testing::TestWithParam<Var> {};

// The fourth argument of set() picks the way an unacceptable key is reported: true throws, false
// logs a warning. get() logs and returns an invalid value. In each case the key is rejected before
// the map is touched.
TEST_P(MapUnacceptableKey, GetLogsAndSetThrowsOrLogsWithoutChangingTheMap) {
    const Var& key = GetParam();
    String typeName;
    key.dynamicTypeName(typeName, false);
    // The messages end with the key's type name, so the expected ending is derived from the
    // parameter itself and one test body serves every type.
    const std::string suffix = " of type `" + typeName.toStdString() + "`";

    Map map;
    map.set("a", Var(int32_t(1)));
    // Shares the content with `map`; a store that detached before checking the key would break the
    // sharing and be noticed below.
    const Map copy = map;
    testing_support::LocatedLogCapture capture;

    EXPECT_FALSE(map.get(key).isValid());
    try {
        map.set(key, Var(int32_t(2)), true, true);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_TRUE(startsWith(error.what(), "Unacceptable key ")) << error.what();
        EXPECT_TRUE(endsWith(error.what(), suffix)) << error.what();
    }
    map.set(key, Var(int32_t(2)), true, false);
    EXPECT_TRUE(map.sharesContentWith(copy));  // neither detached nor changed
    EXPECT_EQ(map.size(), 1u);

    const auto texts = capture.texts();
    // Two lines for three calls: get() and the second set() each log one, while the throwing set()
    // reports through its exception alone.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_TRUE(startsWith(texts[0], mapLocation("core::Map::get") + "Unacceptable key ")) << texts[0];
    EXPECT_TRUE(endsWith(texts[0], suffix)) << texts[0];
    EXPECT_TRUE(startsWith(texts[1], mapLocation("core::Map::set") + "Unacceptable key ")) << texts[1];
    EXPECT_TRUE(endsWith(texts[1], suffix)) << texts[1];
    for (const auto& line : capture.lines()) EXPECT_EQ(line.level, core::Log::WARNING);
}

// Besides the invalid value, this rules out bool and floating-point keys: true is not taken as 1,
// nor 2.5 cut to 2.
INSTANTIATE_TEST_SUITE_P(Map, MapUnacceptableKey,
                         testing::Values(Var(), Var(true), Var(1.5f), Var(2.5), Var(List()), Var(Map()),
                                         Var(core::Vec2{})),
                         testing_support::NameBy());

// --- iteration orders ---

TEST(Map, SortedFlagChoosesTheOrderWithoutTouchingTheContent) {
    // The content keeps both orders, and the flag on the Map object selects which one forEach()
    // follows. Switching it is no write to the content, so the copy goes on sharing.
    Map map;
    map.set("b", Var(int32_t(0)));
    map.set(int64_t(2), Var(int32_t(0)));
    map.set(int64_t(-5), Var(int32_t(0)));
    map.set("a", Var(int32_t(0)));
    map.set(int64_t(10), Var(int32_t(0)));
    const Map shared = map;

    const std::vector<std::string> keyOrder{"-5", "2", "10", "'a'", "'b'"};
    const std::vector<std::string> insertionOrder{"'b'", "2", "-5", "'a'", "10"};
    EXPECT_EQ(keysOf(map), keyOrder);
    map.sorted = false;
    EXPECT_EQ(keysOf(map), insertionOrder);
    map.sorted = true;
    EXPECT_EQ(keysOf(map), keyOrder);
    EXPECT_TRUE(map.sharesContentWith(shared));
}

TEST(Map, ForEachStopsWhenTheVisitorSaysSo) {
    Map map;
    for (int64_t i = 0; i < 5; ++i) map.set(i, Var(i));
    int visited = 0;
    // The first call gives 1 < 2 and continues, the second gives 2 < 2 and stops, so the visitor
    // runs twice for five entries. On an empty map it is not called at all, and the count stays at
    // 2.
    map.forEach([&](const Map::Key&, const Var&) { return ++visited < 2; });
    EXPECT_EQ(visited, 2);
    Map().forEach([&](const Map::Key&, const Var&) { return ++visited > 0; });
    EXPECT_EQ(visited, 2);
}

// --- stores ---

TEST(Map, ReplacingKeepsTheKeysPlaceAndRefusingKeepsTheOldValue) {
    Map map;
    map.sorted = false;
    map.set("x", Var(int32_t(1)));
    map.set("y", Var(int32_t(2)));
    // Replacing a value does not count as a new insertion: "x" stays ahead of "y" in insertion
    // order.
    map.set("x", Var(int32_t(3)));
    EXPECT_EQ(keysOf(map), (std::vector<std::string>{"'x'", "'y'"}));
    EXPECT_EQ(map.get("x"), Var(int32_t(3)));

    testing_support::LocatedLogCapture capture;
    // With false as third argument an existing key keeps its value and a warning is logged. The
    // location names the set() of the shared content, since the refusal happens there and not in
    // Map::set.
    map.set("y", Var(int32_t(4)), false);
    EXPECT_EQ(map.get("y"), Var(int32_t(2)));
    EXPECT_EQ(map.size(), 2u);
    const auto texts = capture.texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(startsWith(texts[0], mapLocation("core::Map::SHARED_INTERNAL::set") +
                                         "Refused to replace a map entry "))
        << texts[0];
    EXPECT_EQ(capture.lines()[0].level, core::Log::WARNING);
}

// Each key is stored through one form and read through another, so the forms must all build equal
// keys. -4 stored as int64 is found through int8, and the last check shows that texts are
// case-sensitive.
TEST(Map, EveryStoreFormReachesTheSameEntries) {
    Map map;
    map.set(String("text"), Var(int32_t(1)));
    map.set("chars", Var(int32_t(2)));
    map.set(Var("var"), Var(int32_t(3)), true, false);
    map.set(int64_t(-4), Var(int32_t(4)));
    EXPECT_EQ(map.get(Var("text")), Var(int32_t(1)));
    EXPECT_EQ(map.get(String("chars")), Var(int32_t(2)));
    EXPECT_EQ(map.get("var"), Var(int32_t(3)));
    EXPECT_EQ(map.get(Var(int8_t(-4))), Var(int32_t(4)));
    EXPECT_TRUE(map.hasKey(String("var")));
    EXPECT_FALSE(map.hasKey("Var"));
}

TEST(Map, NonAsciiAndRepairedTextKeysAreFoundByEveryForm) {
    Map map;
    map.set("\xC3\xA9t\xC3\xA9", Var(int32_t(1)));
    EXPECT_EQ(map.get("\xC3\xA9t\xC3\xA9"), Var(int32_t(1)));
    EXPECT_TRUE(map.hasKey(String("\xC3\xA9t\xC3\xA9")));
    // An ill-formed key is stored and searched in its repaired form alike.
    map.set("bad\xFF", Var(int32_t(2)));
    EXPECT_EQ(map.get("bad\xFF"), Var(int32_t(2)));
    EXPECT_EQ(map.get(String("bad\xFF")), Var(int32_t(2)));
    // find() takes the raw characters, yet it has to repair them the same way as the store did, or
    // the entry would be missed.
    const Var* found = map.find("bad\xFF", nullptr);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, Var(int32_t(2)));
}

// The functions treat a null pointer differently. hasKey() and set() log "Invalid key" and go on
// with the empty text; get() and find() report nothing and act as if the key were absent, even
// once an entry for "" exists.
TEST(Map, NullTextKeyMeansTheEmptyText) {
    Map map;
    testing_support::LocatedLogCapture capture;
    // Warns even though the map has no content yet. With the store and the second hasKey() that
    // makes the three expected lines.
    EXPECT_FALSE(map.hasKey(static_cast<const char*>(nullptr)));
    map.set(static_cast<const char*>(nullptr), Var("empty"));
    EXPECT_TRUE(map.hasKey(static_cast<const char*>(nullptr)));
    EXPECT_EQ(map.get(""), Var("empty"));
    EXPECT_FALSE(map.get(static_cast<const char*>(nullptr)).isValid());  // get logs nothing
    const Var fallback("fallback");
    // An entry for the empty text exists by now, but a null key still gives back the fallback
    // pointer.
    EXPECT_EQ(map.find(nullptr, &fallback), &fallback);
    EXPECT_EQ(capture.texts(), (std::vector<std::string>{mapLocation("core::Map::hasKey") + "Invalid key",
                                                         mapLocation("core::Map::set") + "Invalid key",
                                                         mapLocation("core::Map::hasKey") + "Invalid key"}));
}

// find() returns a pointer to the stored value itself, not a copy, so repeated calls give the same
// address while the map is unchanged. When the key is absent the caller's own fallback pointer
// comes back, and nothing is logged.
TEST(Map, FindGivesTheStoredValueOrTheFallback) {
    const Var fallback("fallback");
    Map map;
    testing_support::LogCapture capture;
    EXPECT_EQ(map.find("a", &fallback), &fallback);  // no content
    map.set("a", Var(int32_t(1)));
    const Var* found = map.find("a", &fallback);
    ASSERT_NE(found, &fallback);
    EXPECT_EQ(*found, Var(int32_t(1)));
    EXPECT_EQ(map.find("a", nullptr), found);
    EXPECT_EQ(map.find("b", &fallback), &fallback);
    EXPECT_EQ(capture.count(), 0u);
}

// Storing a list and reading it back passes the shared content along; its elements are not copied.
TEST(Map, StoredSharedValuesComeBackSharingTheirContent) {
    List list;
    list.append(Var(int32_t(1)));
    Map map;
    map.set("list", Var(list));
    const List back = core::cast::to<List>(map.get("list"), false);
    EXPECT_TRUE(back.sharesContentWith(list));
}

// --- reads never write ---

TEST(Map, ReadsOfADefaultMapLeaveItWithoutContent) {
    const Map map;
    testing_support::LogCapture capture;
    EXPECT_FALSE(map.get(Var("a")).isValid());
    EXPECT_FALSE(map.get(String("a")).isValid());
    EXPECT_FALSE(map.get("a").isValid());
    EXPECT_FALSE(map.hasKey("a"));
    EXPECT_FALSE(map.hasKey(String("a")));
    EXPECT_EQ(map.size(), 0u);
    EXPECT_TRUE(map.isEmpty());
    EXPECT_TRUE(map == Map());
    const Map copy = map;
    EXPECT_FALSE(copy.sharesContentWith(map));  // a content would be shared by the copy
    EXPECT_EQ(capture.count(), 0u);
}

// Reads through a const Map must be free of writes to shared state, so several threads may use one
// map without a lock as long as nobody changes it.
TEST(Map, ConcurrentReadsOfOneMapAgree) {
    Map map;
    for (int64_t i = 0; i < 64; ++i) map.set(String::number(static_cast<long>(i)), Var(i));
    const Map& shared = map;
    // One counter per thread: each thread writes only its own element, so no lock is needed, and
    // the vector is read only after all joins.
    std::vector<int> failures(8, 0);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < failures.size(); ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 500; ++round) {
                // Runs through the 64 stored numbers again and again; round 130, for example,
                // looks up the text key "2".
                const int64_t i = round % 64;
                const String key = String::number(static_cast<long>(i));
                if (!(shared.get(key) == Var(i)) || !shared.hasKey(key.data())) ++failures[t];
                if (shared.find("missing", nullptr) != nullptr) ++failures[t];
                // Copying shares the content, and the store then detaches the copy. It grows to 65
                // entries while the original must stay at 64 for the other threads.
                Map copy = shared;
                copy.set("mine", Var(int32_t(1)));  // a private copy per thread
                if (copy.size() != 65 || shared.size() != 64) ++failures[t];
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failures, std::vector<int>(failures.size(), 0));
}

// --- copy-on-write ---

TEST(Map, StoresThroughACopyLeaveTheOriginalEvenWhenRefused) {
    Map a;
    a.set("k", Var(int32_t(1)));
    Map b = a;
    b.set("k", Var(int32_t(2)));
    EXPECT_EQ(a.get("k"), Var(int32_t(1)));
    EXPECT_EQ(b.get("k"), Var(int32_t(2)));

    Map c = a;
    testing_support::LogCapture capture;
    // The store is refused, yet the copy has already been detached by then, so the sharing ends
    // although no value changed. This differs from an unacceptable key, which is rejected before
    // any detaching.
    c.set("k", Var(int32_t(3)), false);
    EXPECT_FALSE(c.sharesContentWith(a));
    EXPECT_EQ(c.get("k"), Var(int32_t(1)));
    EXPECT_EQ(capture.count(), 1u);
}

// A detached copy needs the insertion order as well as the key order. "z", "m", 1 is the order of
// the stores, and 1, "m", "z" the key order; the flag itself also stays as it was.
TEST(Map, DetachCopiesBothOrders) {
    Map a;
    a.sorted = false;
    a.set("z", Var(int32_t(0)));
    a.set("m", Var(int32_t(0)));
    a.set(int64_t(1), Var(int32_t(0)));
    Map b = a;
    b.detach();
    EXPECT_FALSE(b.sharesContentWith(a));
    EXPECT_FALSE(b.sorted);
    EXPECT_EQ(keysOf(b), (std::vector<std::string>{"'z'", "'m'", "1"}));
    b.sorted = true;
    EXPECT_EQ(keysOf(b), (std::vector<std::string>{"1", "'m'", "'z'"}));
}

// clear() on a copy must let go of the shared content or work on its own, never empty the one the
// original still uses.
TEST(Map, ClearOnACopyLeavesTheOriginal) {
    Map a;
    a.set("k", Var(int32_t(1)));
    Map b = a;
    b.clear();
    EXPECT_TRUE(b.isEmpty());
    EXPECT_EQ(a.size(), 1u);
    EXPECT_EQ(a.get("k"), Var(int32_t(1)));
}

// The flag lives in the Map object and not in the shared content, so each of the four copy and
// move operations has to carry it over separately.
TEST(Map, CopyAndMoveCarryTheSortedFlag) {
    Map a;
    a.sorted = false;
    a.set("k", Var(int32_t(1)));
    const Map copied(a);
    EXPECT_FALSE(copied.sorted);
    EXPECT_TRUE(copied.sharesContentWith(a));

    Map moved(std::move(a));
    EXPECT_FALSE(moved.sorted);
    EXPECT_TRUE(moved.sharesContentWith(copied));
    // A moved-from map is left empty and usable, and that is relied on here by reading it.
    EXPECT_TRUE(a.isEmpty());

    Map target;
    target = std::move(moved);
    EXPECT_FALSE(target.sorted);
    EXPECT_TRUE(target.sharesContentWith(copied));
    EXPECT_TRUE(moved.isEmpty());
    Map& self = target;
    // Moving a map onto itself, here through a reference, must keep the content; releasing the
    // target first would lose it.
    target = std::move(self);
    EXPECT_TRUE(target.sharesContentWith(copied));

    Map assigned;
    assigned = copied;
    EXPECT_FALSE(assigned.sorted);
    EXPECT_TRUE(assigned.sharesContentWith(copied));
}

// --- equality ---

TEST(Map, SameEntriesInAnyOrderAreEqual) {
    Map a;
    a.set("x", Var(int32_t(1)));
    a.set(int64_t(2), Var("two"));
    Map b;
    b.sorted = false;
    b.set(int64_t(2), Var("two"));
    b.set("x", Var(int32_t(1)));
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(b == a);
    EXPECT_TRUE(a.approxEqual(b));
    EXPECT_FALSE(a.notApproxEqual(b));
}

// Entries for both sides and the expected verdict. The cases cover a missing entry on either side,
// a different value and a different key, so a comparison that only checked whether one side is
// contained in the other would fail.
struct MapEqualityCase {
    std::vector<std::pair<const char*, int32_t>> left;
    std::vector<std::pair<const char*, int32_t>> right;
    bool equal;
};

class MapEquality : public testing::TestWithParam<MapEqualityCase> {};

// The values are whole numbers, for which approximate comparison leaves no tolerance: 1 and 2
// differ either way. Each negated form must be the exact opposite of its partner.
TEST_P(MapEquality, ExactAndApproximateAgreeOnExactValues) {
    Map left;
    Map right;
    for (const auto& [key, value] : GetParam().left) left.set(key, Var(value));
    for (const auto& [key, value] : GetParam().right) right.set(key, Var(value));
    EXPECT_EQ(left == right, GetParam().equal);
    EXPECT_EQ(left != right, !GetParam().equal);
    EXPECT_EQ(left.approxEqual(right), GetParam().equal);
    EXPECT_EQ(left.notApproxEqual(right), !GetParam().equal);
}

INSTANTIATE_TEST_SUITE_P(
    Map, MapEquality,
    testing::Values(MapEqualityCase{{}, {}, true}, MapEqualityCase{{{"a", 1}}, {}, false},
                    MapEqualityCase{{}, {{"a", 1}}, false}, MapEqualityCase{{{"a", 1}}, {{"a", 1}}, true},
                    MapEqualityCase{{{"a", 1}}, {{"a", 2}}, false}, MapEqualityCase{{{"a", 1}}, {{"b", 1}}, false},
                    MapEqualityCase{{{"a", 1}, {"b", 2}}, {{"a", 1}}, false}),
    testing_support::NameBy(&MapEqualityCase::left, &MapEqualityCase::right));

TEST(Map, NoContentAndEmptyContentAreEqual) {
    Map empty;
    // Detaching a default map gives it a content of its own without entries. Such a map and one
    // with no content must compare equal in both directions.
    empty.detach();
    EXPECT_TRUE(Map() == empty);
    EXPECT_TRUE(empty == Map());
    EXPECT_TRUE(empty.approxEqual(Map()));
    EXPECT_FALSE(Map().notApproxEqual(empty));
}

// --- the map of a list ---

TEST(Map, ListBecomesASortedMapByPosition) {
    List list;
    list.append(Var("first"));
    list.append(Var("second"));
    const Map map(list);
    EXPECT_TRUE(map.sorted);
    EXPECT_EQ(map.size(), 2u);
    std::vector<Map::Key::Kind> kinds;
    map.forEach([&](const Map::Key& key, const Var&) {
        kinds.push_back(key.kind());
        return true;
    });
    EXPECT_EQ(kinds, (std::vector<Map::Key::Kind>{Map::Key::Integer, Map::Key::Integer}));
    EXPECT_EQ(keysOf(map), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(map.get(Var(uint64_t(0))), Var("first"));
    EXPECT_EQ(map.get(Var(int32_t(1))), Var("second"));
    EXPECT_TRUE(Map(List()).isEmpty());
}

// --- the shared content directly ---

TEST(MapContent, FindGivesTheSharedNullWhenAbsent) {
    Map map;
    map.set("k", Var(int32_t(1)));
    // detach() returns the map's own content, which gives direct access to the inner lookups.
    const Map::SHARED_INTERNAL& content = map.detach();
    EXPECT_EQ(content.find(Map::Key(String("k"))), Var(int32_t(1)));
    // Compares addresses, not values: an absent key yields a reference to the one shared null, so
    // no temporary is returned. findText() signals the same case with a null pointer.
    EXPECT_EQ(&content.find(Map::Key(String("none"))), &Var::sharedNull());
    EXPECT_EQ(content.findText("none"), nullptr);
}

}  // namespace
