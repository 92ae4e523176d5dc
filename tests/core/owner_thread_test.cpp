// The owner of thread-bound state: which thread it names, and the check that stops a caller on
// another thread in builds with thread checks.
#include "core/owner_thread.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(OwnerThread, TheConstructingThreadOwnsUntilAnotherClaims) {
    core::OwnerThread owner;
    EXPECT_TRUE(owner.isCurrent());
    bool ownedThere = true;
    std::thread([&] { ownedThere = owner.isCurrent(); }).join();
    EXPECT_FALSE(ownedThere);
    std::thread([&] {
        owner.claim();
        ownedThere = owner.isCurrent();
    }).join();
    EXPECT_TRUE(ownedThere);
    EXPECT_FALSE(owner.isCurrent());
    owner.claim();
    EXPECT_TRUE(owner.isCurrent());
}

TEST(OwnerThread, TheCheckStopsACallerOnAnotherThread) {
    core::OwnerThread owner;
    owner.check("on the owner");  // returns
    EXPECT_DEATH(std::thread([&] { owner.check("compiler::Server::reparseProjectNow"); }).join(),
                 "Thread rule broken: compiler::Server::reparseProjectNow called outside its owner thread");
#if KESTRO_THREAD_CHECKS_ACTIVE
    EXPECT_DEATH(std::thread([&] { KESTRO_ASSERT_OWNER_THREAD(owner, "a checked entry"); }).join(), "a checked entry");
#else
    std::thread([&] { KESTRO_ASSERT_OWNER_THREAD(owner, "an unchecked entry"); }).join();
#endif
}

}  // namespace
