// Tests of object::BASEOBJ and its references: layout, counts, the release protocol of the
// control record (also under threads), destruction and the hooks' lock.
#include "objects/baseobj.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <latch>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <utility>
#include <vector>

#include "common/param_name.h"

using core::String;

namespace {

// An engine object that reports its destruction.
class Probe : public object::BASEOBJ {
public:
    explicit Probe(std::atomic<int>* destroyed, const char* name = "probe") : m_destroyed(destroyed), m_name(name) {}
    ~Probe() override {
        if (m_destroyed != nullptr) m_destroyed->fetch_add(1);
    }
    String& toString(String& text) const override {
        text = String("`probe` '%1'").arg(m_name).toString();
        return text;
    }

private:
    std::atomic<int>* m_destroyed;
    const char* m_name;
};

// A second base before BASEOBJ, so the object does not start where BASEOBJ does, and a large
// alignment, so its storage must come from an aligned allocation.
struct FirstBase {
    virtual ~FirstBase() = default;
    uint64_t payload[3] = {1, 2, 3};
};
class alignas(64) Shifted : public FirstBase, public Probe {
public:
    using Probe::Probe;
};

uint32_t strongCount(const object::BASEOBJ* object) { return object->controlRecord->strongCount.load(); }
uint32_t weakCount(const object::BASEOBJ* object) { return object->controlRecord->weakCount.load(); }

ptrdiff_t offsetIn(const object::BASEOBJ& object, const void* field) {
    return static_cast<const char*>(field) - reinterpret_cast<const char*>(&object);
}

TEST(BaseObj, PublishedFieldOffsets) {
    std::atomic<int> destroyed{0};
    auto probe = object::make_shared<Probe>(&destroyed);
    const object::BASEOBJ& base = *probe;
    EXPECT_EQ(offsetIn(base, &base.___vTable), 8);
    EXPECT_EQ(offsetIn(base, &base.unique_object_number), 16);
    EXPECT_EQ(offsetIn(base, &base.cleaned), 24);
    static_assert(offsetof(object::BASEOBJ::VTable, ___destructor) == 8);
    static_assert(offsetof(object::BASEOBJ::VTable, ___cleanup) == 16);
    static_assert(offsetof(object::BASEOBJ::VTable, preRemove) == 24);
    static_assert(sizeof(object::BASEOBJ::VTable) == 32);
    static_assert(offsetof(object::ControlRecord, strongCount) == 8);
    static_assert(offsetof(object::ControlRecord, weakCount) == 12);
    static_assert(sizeof(object::shared_ptr<object::BASEOBJ>) == sizeof(void*));
}

TEST(BaseObj, NumbersGrowInOrderOfCreation) {
    std::atomic<int> destroyed{0};
    std::vector<object::shared_ptr<Probe>> made;
    for (int i = 0; i < 5; ++i) made.push_back(object::make_shared<Probe>(&destroyed));
    EXPECT_GT(made[0]->unique_object_number, 0u);  // 0 is left for "no object"
    for (size_t i = 1; i < made.size(); ++i) {
        EXPECT_GT(made[i]->unique_object_number, made[i - 1]->unique_object_number);
    }
}

TEST(BaseObj, NumbersStayDistinctWhenMadeOnManyThreads) {
    std::atomic<int> destroyed{0};
    constexpr int kThreads = 4, kPerThread = 500;
    std::vector<std::vector<uint64_t>> numbers(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                numbers[t].push_back(object::make_shared<Probe>(&destroyed)->unique_object_number);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    std::vector<uint64_t> all;
    for (const auto& list : numbers) {
        for (size_t i = 1; i < list.size(); ++i) EXPECT_GT(list[i], list[i - 1]);
        all.insert(all.end(), list.begin(), list.end());
    }
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    EXPECT_EQ(destroyed.load(), kThreads * kPerThread);
}

TEST(BaseObj, TextIsTheSecondVirtualOperationAndFillsTheGivenString) {
    std::atomic<int> destroyed{0};
    object::shared_ptr<object::BASEOBJ> asBase = object::make_shared<Probe>(&destroyed, "obj3");
    String text("old");
    String& result = asBase->toString(text);
    EXPECT_EQ(&result, &text);
    EXPECT_EQ(text.toStdString(), "`probe` 'obj3'");

    struct Plain : object::BASEOBJ {};
    auto plain = object::make_shared<Plain>();
    String plainText;
    EXPECT_EQ(plain->toString(plainText).toStdString(), "`baseobj` ''");
}

TEST(SharedPtr, EmptyReferences) {
    object::shared_ptr<object::BASEOBJ> empty;
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty.get(), nullptr);
    object::shared_ptr<object::BASEOBJ> copy(empty);
    object::shared_ptr<object::BASEOBJ> moved(std::move(empty));
    EXPECT_FALSE(copy);
    EXPECT_FALSE(moved);
    copy = std::move(moved);
    EXPECT_FALSE(copy);
    copy.reset();
    EXPECT_FALSE(copy);
}

TEST(SharedPtr, StrongCountIsStoredAsHoldersMinusOne) {
    std::atomic<int> destroyed{0};
    auto first = object::make_shared<Probe>(&destroyed);
    ASSERT_TRUE(first);
    ASSERT_NE(first->controlRecord, nullptr);
    EXPECT_EQ(first->controlRecord->object, first.get());
    EXPECT_EQ(strongCount(first.get()), 0u);
    EXPECT_EQ(weakCount(first.get()), 0u);
    {
        object::shared_ptr<Probe> second(first);
        object::shared_ptr<object::BASEOBJ> third(second);  // a copy to the base type shares the record
        EXPECT_EQ(third.get(), first.get());
        EXPECT_EQ(strongCount(first.get()), 2u);
    }
    EXPECT_EQ(strongCount(first.get()), 0u);
    EXPECT_EQ(destroyed.load(), 0);
    first.reset();
    EXPECT_FALSE(first);
    EXPECT_EQ(destroyed.load(), 1);
}

TEST(SharedPtr, MoveConstructionTakesTheReferenceWithoutCounting) {
    std::atomic<int> destroyed{0};
    auto source = object::make_shared<Probe>(&destroyed);
    Probe* raw = source.get();
    object::shared_ptr<object::BASEOBJ> target(std::move(source));
    EXPECT_FALSE(source);
    EXPECT_EQ(target.get(), raw);
    EXPECT_EQ(strongCount(raw), 0u);
}

TEST(SharedPtr, MoveAssignmentReleasesTheTargetsOldReference) {
    std::atomic<int> destroyedA{0};
    std::atomic<int> destroyedB{0};
    auto target = object::make_shared<Probe>(&destroyedA);
    auto source = object::make_shared<Probe>(&destroyedB);
    auto keepB = source;
    Probe* b = source.get();

    target = std::move(source);
    EXPECT_EQ(target.get(), b);
    EXPECT_FALSE(source);
    EXPECT_EQ(strongCount(b), 1u);  // target and keepB
    EXPECT_EQ(destroyedA.load(), 1);
    EXPECT_EQ(destroyedB.load(), 0);

    // Onto an empty target, and from an empty source.
    object::shared_ptr<Probe> empty;
    empty = std::move(target);
    EXPECT_EQ(empty.get(), b);
    target = std::move(source);
    EXPECT_FALSE(target);
    EXPECT_EQ(strongCount(b), 1u);
}

TEST(SharedPtr, MovingAReferenceOntoItselfLeavesItUnchanged) {
    std::atomic<int> destroyed{0};
    auto holder = object::make_shared<Probe>(&destroyed);
    Probe* raw = holder.get();
    object::shared_ptr<Probe>& alias = holder;
    holder = std::move(alias);
    EXPECT_EQ(holder.get(), raw);
    EXPECT_EQ(strongCount(raw), 0u);
    EXPECT_EQ(destroyed.load(), 0);
}

TEST(SharedPtr, CopyAssignmentSharesAndReleases) {
    std::atomic<int> destroyedA{0};
    std::atomic<int> destroyedB{0};
    auto a = object::make_shared<Probe>(&destroyedA);
    auto b = object::make_shared<Probe>(&destroyedB);
    a = b;
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(strongCount(b.get()), 1u);
    EXPECT_EQ(destroyedA.load(), 1);
}

TEST(SharedPtr, ObjectLivesUntilTheLastOfManyThreadsReleases) {
    std::atomic<int> destroyed{0};
    auto root = object::make_shared<Probe>(&destroyed);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([copy = root]() mutable {
            for (int i = 0; i < 5000; ++i) {
                object::shared_ptr<Probe> local(copy);
                object::shared_ptr<object::BASEOBJ> moved(std::move(local));
                EXPECT_TRUE(moved);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(strongCount(root.get()), 0u);
    EXPECT_EQ(destroyed.load(), 0);
    root.reset();
    EXPECT_EQ(destroyed.load(), 1);
}

// Orders in which one strong and some weak references are released; the record must go with
// the last of them, whichever it is, and the object with the strong one.
struct ReleaseOrderCase {
    int weakBefore;  // weak references released before the strong one
    int weakAfter;   // weak references released after it
};

class ControlRecordRelease : public ::testing::TestWithParam<ReleaseOrderCase> {};

TEST_P(ControlRecordRelease, RecordIsFreedWithTheLastReference) {
    const ReleaseOrderCase& c = GetParam();
    const uint64_t recordsBefore = object::ControlRecord::liveCount();
    std::atomic<int> destroyed{0};
    auto strong = object::make_shared<Probe>(&destroyed);
    object::ControlRecord* record = strong->controlRecord;
    std::vector<object::weak_ptr<Probe>> weak;
    for (int i = 0; i < c.weakBefore + c.weakAfter; ++i) weak.emplace_back(strong);
    EXPECT_EQ(record->weakCount.load(), static_cast<uint32_t>(c.weakBefore + c.weakAfter));
    EXPECT_EQ(object::ControlRecord::liveCount(), recordsBefore + 1);

    for (int i = 0; i < c.weakBefore; ++i) weak[i].reset();
    strong.reset();
    EXPECT_EQ(destroyed.load(), 1);
    if (c.weakAfter > 0) {
        // The object is gone, the record stays for the weak references left.
        EXPECT_EQ(object::ControlRecord::liveCount(), recordsBefore + 1);
        EXPECT_EQ(record->object, nullptr);
        EXPECT_EQ(record->weakCount.load(), static_cast<uint32_t>(c.weakAfter - 1));
    }
    for (int i = c.weakBefore; i < c.weakBefore + c.weakAfter; ++i) weak[i].reset();
    EXPECT_EQ(object::ControlRecord::liveCount(), recordsBefore);
}

INSTANTIATE_TEST_SUITE_P(Table, ControlRecordRelease,
                         ::testing::Values(ReleaseOrderCase{0, 0}, ReleaseOrderCase{1, 0}, ReleaseOrderCase{0, 1},
                                           ReleaseOrderCase{2, 0}, ReleaseOrderCase{0, 3}, ReleaseOrderCase{2, 2}),
                         testing_support::NameBy(&ReleaseOrderCase::weakBefore, &ReleaseOrderCase::weakAfter));

TEST(ControlRecord, WeakCopiesAndMovesCountLikeWeakReferences) {
    const uint64_t recordsBefore = object::ControlRecord::liveCount();
    std::atomic<int> destroyed{0};
    auto strong = object::make_shared<Probe>(&destroyed);
    object::ControlRecord* record = strong->controlRecord;
    object::weak_ptr<object::BASEOBJ> first(strong);
    object::weak_ptr<object::BASEOBJ> copy(first);
    object::weak_ptr<object::BASEOBJ> moved(std::move(copy));
    EXPECT_EQ(record->weakCount.load(), 2u);
    strong.reset();
    object::weak_ptr<object::BASEOBJ> late(moved);  // copied after the object is gone
    EXPECT_EQ(record->weakCount.load(), 2u);        // three weak references, minus one
    first = late;
    moved.reset();
    late.reset();
    EXPECT_EQ(object::ControlRecord::liveCount(), recordsBefore + 1);
    first.reset();
    EXPECT_EQ(object::ControlRecord::liveCount(), recordsBefore);
}

TEST(ControlRecord, LastStrongAndLastWeakReleasedTogetherFreeTheRecordOnce) {
    // Two threads release the last strong and the last weak reference of one record at the same
    // moment, record after record; each record must be freed exactly once (a double free or a
    // leak shows in the count, and in the sanitizer build as an error).
    constexpr int kRecords = 20000;
    const uint64_t recordsBefore = object::ControlRecord::liveCount();
    std::atomic<int> destroyed{0};
    std::vector<object::shared_ptr<Probe>> strong;
    std::vector<object::weak_ptr<Probe>> weak;
    strong.reserve(kRecords);
    weak.reserve(kRecords);
    for (int i = 0; i < kRecords; ++i) {
        strong.push_back(object::make_shared<Probe>(&destroyed));
        weak.emplace_back(strong.back());
    }
    // Both sides wait for each other before every record, so their releases overlap.
    std::barrier<> together(2);
    std::thread strongSide([&] {
        for (auto& reference : strong) {
            together.arrive_and_wait();
            reference.reset();
        }
    });
    std::thread weakSide([&] {
        for (auto& reference : weak) {
            together.arrive_and_wait();
            reference.reset();
        }
    });
    strongSide.join();
    weakSide.join();
    EXPECT_EQ(destroyed.load(), kRecords);
    EXPECT_EQ(object::ControlRecord::liveCount(), recordsBefore);
}

// Many threads start together on one object, each with strong references of its own that it
// copies, moves and releases; whichever thread drops the last one destroys the object, exactly
// once, and frees its record.
TEST(ControlRecord, ConcurrentCopiesAndReleasesDestroyTheObjectOnce) {
    constexpr int kThreads = 8, kRounds = 30, kCopies = 100;
    const uint64_t recordsBefore = object::ControlRecord::liveCount();
    std::atomic<int> destroyed{0};
    for (int round = 0; round < kRounds; ++round) {
        auto root = object::make_shared<Probe>(&destroyed);
        std::vector<object::shared_ptr<Probe>> own(kThreads, root);
        std::latch start(kThreads + 1);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                object::shared_ptr<Probe> mine(std::move(own[t]));
                start.arrive_and_wait();
                for (int i = 0; i < kCopies; ++i) {
                    object::shared_ptr<object::BASEOBJ> copy(mine);
                    object::shared_ptr<object::BASEOBJ> moved;
                    moved = std::move(copy);
                    if (!moved) ADD_FAILURE() << "a moved reference lost its object";
                }
                mine.reset();
            });
        }
        start.arrive_and_wait();
        root.reset();  // the main thread's reference goes while the others work
        for (auto& thread : threads) thread.join();
        EXPECT_EQ(destroyed.load(), round + 1);
    }
    EXPECT_EQ(object::ControlRecord::liveCount(), recordsBefore);
}

// The last strong reference goes while weak references to the same record are copied and
// released on other threads; the record must outlive every one of them and be freed once. The
// same threads serve every round; a barrier starts each round and another ends it.
TEST(ControlRecord, WeakReferencesReleasedWithTheLastStrongOneFreeTheRecordOnce) {
    constexpr int kThreads = 8, kRounds = 2000;
    const uint64_t recordsBefore = object::ControlRecord::liveCount();
    std::atomic<int> destroyed{0};
    object::shared_ptr<Probe> strong;
    std::vector<object::weak_ptr<Probe>> weak(kThreads);
    std::barrier<> start(kThreads + 1), done(kThreads + 1);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                start.arrive_and_wait();
                object::weak_ptr<Probe> mine(std::move(weak[t]));
                // Half the threads copy their weak reference once more before letting go.
                if ((t + round) % 2 == 0) object::weak_ptr<Probe> copy(mine);
                mine.reset();
                done.arrive_and_wait();
            }
        });
    }
    int firstBadRound = -1;
    for (int round = 0; round < kRounds; ++round) {
        strong = object::make_shared<Probe>(&destroyed);
        for (auto& reference : weak) reference = object::weak_ptr<Probe>(strong);
        start.arrive_and_wait();
        strong.reset();
        done.arrive_and_wait();
        const bool settled = destroyed.load() == round + 1 && object::ControlRecord::liveCount() == recordsBefore;
        if (!settled && firstBadRound < 0) firstBadRound = round;
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(firstBadRound, -1);
    EXPECT_EQ(destroyed.load(), kRounds);
    EXPECT_EQ(object::ControlRecord::liveCount(), recordsBefore);
}

TEST(BaseObj, DestroyRunsTheObjectsDestructorEntryAndFreesItsStorage) {
    static std::atomic<int> entryCalls{0};
    entryCalls = 0;
    static const object::BASEOBJ::VTable table = {
        nullptr,
        [](object::BASEOBJ* self) {
            entryCalls.fetch_add(1);
            object::BASEOBJ::nativeVTable.___destructor(self);
        },
        nullptr, nullptr};
    std::atomic<int> destroyed{0};
    auto shifted = object::make_shared<Shifted>(&destroyed);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(shifted.get()) % 64, 0u);
    shifted->___vTable = &table;
    shifted.reset();  // frees the storage from the start of the most derived object
    EXPECT_EQ(entryCalls.load(), 1);
    EXPECT_EQ(destroyed.load(), 1);
}

TEST(BaseObj, ObjectsMadeInCppUseTheNativeTable) {
    std::atomic<int> destroyed{0};
    auto probe = object::make_shared<Probe>(&destroyed);
    EXPECT_EQ(probe->___vTable, &object::BASEOBJ::nativeVTable);
    EXPECT_EQ(probe->cleaned, 0u);
    EXPECT_EQ(probe->refTrackingSettings, object::BASEOBJ::ref_tracking_off);
    EXPECT_EQ(probe->scriptReferences, 0u);
}

struct TrackingCase {
    uint32_t settings;
};

class ReferenceHooks : public ::testing::TestWithParam<TrackingCase> {};

TEST_P(ReferenceHooks, WaitForTheObjectsLockAndChangeNoCount) {
    std::atomic<int> destroyed{0};
    auto probe = object::make_shared<Probe>(&destroyed);
    probe->setRefTracking(GetParam().settings);
    std::atomic<bool> copied{false};
    std::thread copier;
    {
        std::lock_guard<std::recursive_mutex> held(probe->objectLock);
        copier = std::thread([&] {
            object::shared_ptr<Probe> copy(probe);
            copied = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // The increment hook waits for the lock before the copy is complete.
        EXPECT_FALSE(copied.load());
    }
    copier.join();
    EXPECT_TRUE(copied.load());
    EXPECT_EQ(strongCount(probe.get()), 0u);

    // On the thread that holds the lock the hooks re-enter it.
    {
        std::lock_guard<std::recursive_mutex> held(probe->objectLock);
        object::shared_ptr<Probe> copy(probe);
        object::shared_ptr<Probe> moved(std::move(copy));
        EXPECT_EQ(strongCount(probe.get()), 1u);
    }
    EXPECT_EQ(strongCount(probe.get()), 0u);
    EXPECT_EQ(destroyed.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReferenceHooks,
    ::testing::Values(TrackingCase{object::BASEOBJ::ref_tracking_off},
                      TrackingCase{object::BASEOBJ::ref_tracking_summary},
                      TrackingCase{object::BASEOBJ::ref_tracking_immediate},
                      TrackingCase{object::BASEOBJ::ref_tracking_immediate | object::BASEOBJ::ref_tracking_filter_engine}),
    testing_support::NameBy([](const TrackingCase& c) {
        const uint32_t mode = c.settings & 3;
        return std::string(mode == object::BASEOBJ::ref_tracking_immediate ? "immediate"
                           : mode == object::BASEOBJ::ref_tracking_summary ? "summary"
                                                                           : "off") +
               (c.settings & object::BASEOBJ::ref_tracking_filter_engine ? " engine filter" : "");
    }));

}  // namespace
