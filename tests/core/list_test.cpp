// Tests of core::List: reads that never write, copy-on-write, indexing with its warning,
// concatenation, exact and approximate equality, and reads from several threads.
#include "core/list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "common/log_capture.h"
#include "common/param_name.h"
#include "core/var.h"

using core::List;
using core::String;
using core::Var;

namespace {

// Adds the values one by one through append, so the list ends up holding its own content. With no
// values append is not called and the list is returned as it was constructed.
List listOf(std::initializer_list<Var> values) {
    List list;
    for (const Var& value : values) list.append(value);
    return list;
}

// Gives the whole expected log text for one bad index: the location prefix, then for index 3 "List
// index 3 is out of bounds". Tests compare entire lines, so a change of wording in operator [] has
// to be made here too.
std::string outOfBounds(int32_t index) {
    return testing_support::engineLocation("src/core/list", "core::List::operator []") + "List index " +
           std::to_string(index) + " is out of bounds";
}

// --- indexing ---

struct IndexCase {
    int32_t index;
    // Zero can serve as the marker because the tested list holds 10, 20 and 30.
    int32_t expected;  // the element's value; 0 for an index out of bounds
};

class ListIndex : public testing::TestWithParam<IndexCase> {};

TEST_P(ListIndex, ConstAndMutableFormsAgree) {
    const IndexCase& row = GetParam();
    List list = listOf({Var(int32_t(10)), Var(int32_t(20)), Var(int32_t(30))});
    // Overload choice depends on constness: indexing through this reference takes the const
    // operator [], indexing list itself takes the mutable one.
    const List& constList = list;
    testing_support::LocatedLogCapture capture;

    // Both forms run before the branch, so a bad index logs twice and a good one not at all.
    const Var& read = constList[row.index];
    Var& written = list[row.index];
    if (row.expected != 0) {
        EXPECT_EQ(read, Var(row.expected));
        EXPECT_EQ(written, Var(row.expected));
        EXPECT_EQ(capture.count(), 0u);
        return;
    }
    EXPECT_FALSE(read.isValid());
    EXPECT_FALSE(written.isValid());
    EXPECT_EQ(capture.texts(), std::vector<std::string>(2, outOfBounds(row.index)));
    for (const auto& line : capture.lines()) EXPECT_EQ(line.level, core::Log::WARNING);
    // The mutable form must not grow the list to make room for the missing index.
    EXPECT_EQ(list.size(), 3u);
}

// With three elements the valid range is -3 to 2, negative indexes counting from the end: -1 is
// position 2 (30) and -3 is position 0 (10). 3 and -4 are the first misses on each side. The
// int32_t limits check that the bounds arithmetic does not wrap into a valid position.
INSTANTIATE_TEST_SUITE_P(List, ListIndex,
                         testing::Values(IndexCase{0, 10}, IndexCase{2, 30}, IndexCase{-1, 30}, IndexCase{-3, 10},
                                         IndexCase{3, 0}, IndexCase{-4, 0},
                                         IndexCase{std::numeric_limits<int32_t>::min(), 0},
                                         IndexCase{std::numeric_limits<int32_t>::max(), 0}),
                         testing_support::NameBy(&IndexCase::index));

TEST(List, EveryIndexOfAnEmptyListIsOutOfBounds) {
    List list;
    const List& constList = list;
    testing_support::LocatedLogCapture capture;
    // The const form comes first in each round, then the mutable one, which is why each text
    // appears twice in a row below.
    for (int32_t index : {0, -1, 1}) {
        EXPECT_FALSE(constList[index].isValid());
        EXPECT_FALSE(list[index].isValid());
    }
    EXPECT_EQ(capture.texts(), (std::vector<std::string>{outOfBounds(0), outOfBounds(0), outOfBounds(-1),
                                                         outOfBounds(-1), outOfBounds(1), outOfBounds(1)}));
    // Even the mutable form leaves the list without a content when there is nothing to hand out.
    EXPECT_EQ(list.contentPointer(), nullptr);
}

// A write through the out-of-range result reaches neither the list, nor the shared null, nor the
// next out-of-range result.
TEST(List, OutOfRangeWriteChangesNothingShared) {
    List a = listOf({Var(int32_t(1))});
    // The shared content makes an unwanted detach visible in sharesContentWith.
    List b = a;
    testing_support::LogCapture capture;

    // The reference is kept across the later calls to show what they do to the value behind it.
    Var& scratch = b[5];
    scratch = Var(int32_t(99));
    EXPECT_TRUE(a.sharesContentWith(b));  // no detach for an index out of range
    EXPECT_EQ(b.size(), 1u);
    EXPECT_FALSE(Var::sharedNull().isValid());
    EXPECT_FALSE(static_cast<const List&>(b)[5].isValid());
    EXPECT_FALSE(b[-7].isValid());  // the scratch value is reset on each hand-out
    // The 99 written above is gone through the old reference too: on one thread the mutable form
    // hands out the same object again.
    EXPECT_FALSE(scratch.isValid());
}

TEST(List, OutOfRangeScratchIsPerThread) {
    List list;
    testing_support::LogCapture capture;
    Var* mine = &list[0];
    *mine = Var("main thread");
    Var* theirs = nullptr;
    // The worker takes its reference from a list of its own, so only storage shared between
    // threads could make the two addresses equal.
    std::thread other([&] {
        List local;
        theirs = &local[0];
        *theirs = Var("other thread");
    });
    // After the join theirs can be read without a race. Only the address is used from here on,
    // since the value belonged to a thread that has ended.
    other.join();
    EXPECT_NE(mine, theirs);
    EXPECT_EQ(*mine, Var("main thread"));
}

// --- reads never create a content ---

TEST(List, ReadsOfAListWithoutContentLeaveItWithout) {
    // Being const, both lists can reach only the const overloads, the ones that must not create a
    // content.
    const List none;
    const List other;
    testing_support::LogCapture capture;
    EXPECT_EQ(none.size(), 0u);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_TRUE(none.content().elements.empty());
    EXPECT_EQ(&none.content(), &other.content());  // one constant empty content for all
    EXPECT_FALSE(none[0].isValid());
    EXPECT_TRUE(none == other);
    EXPECT_TRUE(none.approxEqual(other));
    EXPECT_FALSE(none.notApproxEqual(other));
    const List sum = none + other;
    // Checked after all the reads, so a content created by any one of them would show here.
    EXPECT_EQ(none.contentPointer(), nullptr);
    EXPECT_EQ(other.contentPointer(), nullptr);
    EXPECT_EQ(sum.contentPointer(), nullptr);
}

TEST(List, ConcurrentReadsOfOneListAgree) {
    const List none;
    const List filled = listOf({Var(int32_t(1)), Var("two"), Var(3.0)});
    std::vector<std::thread> threads;
    // Each thread counts in its own slot and the vector is not resized while they run, so the
    // counters need no lock.
    std::vector<int> failures(8, 0);
    for (size_t t = 0; t < failures.size(); ++t) {
        // t is captured by value because the loop goes on changing it; the lists and counters are
        // captured by reference and outlive the threads, which are joined below.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 2000; ++round) {
                if (!none.content().elements.empty() || none.size() != 0 || !none.isEmpty()) ++failures[t];
                if (filled.size() != 3 || !(filled[1] == Var("two")) || !(filled == filled)) ++failures[t];
                // Making and dropping a copy in each round has eight threads take and release the
                // same content at once.
                const List copy = filled;
                if (!copy.sharesContentWith(filled)) ++failures[t];
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failures, std::vector<int>(failures.size(), 0));
    EXPECT_EQ(none.contentPointer(), nullptr);
}

// --- copy-on-write ---

TEST(List, ChangesThroughACopyLeaveTheOriginal) {
    // Constness matters: a[0] below then uses the const form and cannot detach a by itself.
    const List a = listOf({Var(int32_t(1)), Var(int32_t(2))});
    List b = a;
    EXPECT_EQ(static_cast<const List&>(b)[0], Var(int32_t(1)));
    EXPECT_TRUE(b.sharesContentWith(a));  // reading through the const form does not copy

    // The mutable form detaches before it returns the reference, so the 7 lands in b's own copy
    // and a keeps its 1.
    b[0] = Var(int32_t(7));
    EXPECT_FALSE(b.sharesContentWith(a));
    EXPECT_EQ(a[0], Var(int32_t(1)));
    EXPECT_EQ(b[0], Var(int32_t(7)));

    // append is a second way to write and has to detach as well: c grows to three while a stays at
    // two.
    List c = a;
    c.append(Var(int32_t(3)));
    EXPECT_EQ(a.size(), 2u);
    EXPECT_EQ(c.size(), 3u);
    EXPECT_EQ(c[2], Var(int32_t(3)));
}

TEST(List, DetachKeepsAPrivateContentAndCopiesASharedOne) {
    List a = listOf({Var("x")});
    // The address of the content identifies it: the same address afterwards means that nothing was
    // copied.
    const List::SharedListContent* before = a.contentPointer();
    a.detach();
    EXPECT_EQ(a.contentPointer(), before);

    // Now the content has two owners, so detach gives b a new one and leaves a with the old.
    List b = a;
    b.detach();
    EXPECT_NE(b.contentPointer(), before);
    EXPECT_EQ(a.contentPointer(), before);
    EXPECT_EQ(b, a);

    List none;
    // Detaching a list without content creates an empty one, so a null pointer and an empty list
    // are different states.
    none.detach();
    EXPECT_NE(none.contentPointer(), nullptr);
    EXPECT_TRUE(none.isEmpty());
}

// The copy is shallow: append gives copy its own elements, but the list inside the first element
// still points to the content of inner.
TEST(List, ElementsKeepTheirNestedContentsShared) {
    const List inner = listOf({Var(int32_t(1))});
    List outer = listOf({Var(inner)});
    List copy = outer;
    copy.append(Var(int32_t(2)));
    const List copiedInner = core::cast::to<List>(copy[0], false);
    EXPECT_TRUE(copiedInner.sharesContentWith(inner));
}

TEST(List, AppendingAnElementOfTheSameListCopiesIt) {
    List list = listOf({Var("first")});
    // The argument refers into the list that append is about to grow. Going from 1 to 101 elements
    // can move the storage several times, so the value must be secured before the old storage
    // goes.
    for (int i = 0; i < 100; ++i) list.append(list[0]);
    EXPECT_EQ(list.size(), 101u);
    EXPECT_EQ(list[100], Var("first"));
}

TEST(List, CopyAndMoveHandOverTheContent) {
    List a = listOf({Var(int32_t(1))});
    const auto* content = a.contentPointer();
    List moved(std::move(a));
    EXPECT_EQ(moved.contentPointer(), content);
    // A moved-from list is left without content, which is a valid list and may be read.
    EXPECT_EQ(a.contentPointer(), nullptr);

    List target = listOf({Var(int32_t(5))});
    target = std::move(moved);
    EXPECT_EQ(target.contentPointer(), content);
    EXPECT_EQ(moved.contentPointer(), nullptr);

    // The alias turns the next assignments into self-move and self-copy; neither may release the
    // content before taking it over.
    List& self = target;
    target = std::move(self);
    EXPECT_EQ(target.contentPointer(), content);
    target = self;
    EXPECT_EQ(target.contentPointer(), content);
}

// --- concatenation ---

TEST(List, ConcatenationWithAnEmptyRightSharesTheLeft) {
    const List a = listOf({Var(int32_t(1))});
    const List sum = a + List();
    EXPECT_TRUE(sum.sharesContentWith(a));
}

TEST(List, ConcatenationAppendsTheRightAndChangesNeitherOperand) {
    const List a = listOf({Var(int32_t(1)), Var(int32_t(2))});
    const List b = listOf({Var("x")});
    const List sum = a + b;
    EXPECT_EQ(sum, listOf({Var(int32_t(1)), Var(int32_t(2)), Var("x")}));
    EXPECT_EQ(a.size(), 2u);
    EXPECT_EQ(b.size(), 1u);
    // Sharing works only for an empty right side. With an empty left the result is equal to b but
    // has a content of its own.
    EXPECT_EQ(List() + b, b);
    EXPECT_FALSE((List() + b).sharesContentWith(b));
    // The same list on both sides must not be read while it grows: [1, 2] gives [1, 2, 1, 2] and a
    // keeps two elements.
    EXPECT_EQ(a + a, listOf({Var(int32_t(1)), Var(int32_t(2)), Var(int32_t(1)), Var(int32_t(2))}));
    EXPECT_EQ(a.size(), 2u);
}

// --- equality ---

TEST(List, NoContentAndEmptyContentAreEqual) {
    const List none;
    List empty;
    // Gives empty a content without elements, while none has no content at all.
    empty.detach();
    EXPECT_TRUE(none == empty);
    EXPECT_TRUE(empty == none);
    EXPECT_TRUE(none.approxEqual(empty));
    EXPECT_EQ(empty.size(), 0u);
    EXPECT_TRUE(empty.isEmpty());
}

struct EqualityCase {
    std::vector<Var> left;
    std::vector<Var> right;
    // One flag stands for all four comparisons, since the rows hold only integers and strings that
    // match exactly or not at all.
    bool equal;
};

class ListEquality : public testing::TestWithParam<EqualityCase> {};

TEST_P(ListEquality, ExactAndApproximateAgreeOnExactValues) {
    List left;
    List right;
    for (const Var& value : GetParam().left) left.append(value);
    for (const Var& value : GetParam().right) right.append(value);
    EXPECT_EQ(left == right, GetParam().equal);
    EXPECT_EQ(left != right, !GetParam().equal);
    EXPECT_EQ(left.approxEqual(right), GetParam().equal);
    EXPECT_EQ(left.notApproxEqual(right), !GetParam().equal);
}

// The one-sided rows run in both directions, and the last row shares its first element, so
// comparing only the common part would wrongly report equality.
INSTANTIATE_TEST_SUITE_P(
    List, ListEquality,
    testing::Values(EqualityCase{{}, {}, true}, EqualityCase{{Var(int32_t(1))}, {}, false},
                    EqualityCase{{}, {Var(int32_t(1))}, false},
                    EqualityCase{{Var(int32_t(1)), Var("a")}, {Var(int32_t(1)), Var("a")}, true},
                    EqualityCase{{Var(int32_t(1)), Var("a")}, {Var(int32_t(1)), Var("b")}, false},
                    EqualityCase{{Var(int32_t(1)), Var(int32_t(2))}, {Var(int32_t(1))}, false}),
    testing_support::NameBy(&EqualityCase::left, &EqualityCase::right));

TEST(List, SharedContentIsApproximatelyEqualWithoutComparingElements) {
    // NaN separates the two comparisons on one shared content: approxEqual accepts it as a whole,
    // while == goes down to the element.
    const List a = listOf({Var(std::numeric_limits<double>::quiet_NaN())});
    const List b = a;
    EXPECT_TRUE(a.approxEqual(b));
    EXPECT_FALSE(a.notApproxEqual(b));
    EXPECT_FALSE(a == b);  // exact equality compares every element, and NaN is not equal to itself
    EXPECT_FALSE(a == a);
}

}  // namespace
