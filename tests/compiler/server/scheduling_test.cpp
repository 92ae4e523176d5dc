// When the project is reparsed: the cooldown timers on the pool, the reparse event and its three
// refusals, the progress token asked for each reparse, and the immediate and locked changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <limits>
#include <future>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/log_capture.h"
#include "common/temp_dir.h"
#include "compiler/server/message_stream.h"
#include "compiler/server/provider/provider.h"
#include "compiler/server/project/disk_checks.h"
#include "compiler/server/server.h"
#include "core/map.h"
#include "objects/baseobj.h"
#include "objects/parse_json.h"
#include "server_test_access.h"
#include "support/json/messages.h"
#include "support/threadpool_manager.h"

namespace {

using compiler::ServerTestAccess;

core::Var parse(const std::string& text) {
    return object::parseJson(core::String(text), core::Var(core::Var::ObjectRef()));
}

std::string text(const core::Var& value) { return core::cast::to<core::String>(value, false).toStdString(); }

bool contains(const std::vector<std::string>& texts, const std::string& wanted) {
    return std::find(texts.begin(), texts.end(), wanted) != texts.end();
}

bool containsPrefix(const std::vector<std::string>& texts, const std::string& prefix) {
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.rfind(prefix, 0) == 0; });
}

class Scheduling : public ::testing::Test {
protected:
    Scheduling() { server.connectStreams(&input, &output); }
    ~Scheduling() override { ServerTestAccess::pool(server, nullptr); }

    std::vector<core::Map> takeMessages() {
        std::istringstream written(output.str());
        output.str("");
        std::vector<core::Map> messages;
        for (;;) {
            const auto read = compiler::server::readMessage(written);
            if (read.status != compiler::server::ReadResult::Message) break;
            messages.push_back(core::cast::to<core::Map>(parse(read.body), false));
        }
        return messages;
    }

    // The file `name` of `folder` written, and its text read from disk as a parse reads it.
    void readFromDisk(const testing_support::TempDir& folder, const std::string& name) {
        folder.write(name, "x = 1\n");
        std::string text;
        ASSERT_TRUE(server.project().documents().textToParse(folder.file(name), text, false));
    }
    // The file written again with a later time: the clock of the file system may give the same
    // to two writes close together, and a write of the same size would not count as a change.
    static void writeLater(const testing_support::TempDir& folder, const std::string& name) {
        const auto modified = std::filesystem::last_write_time(folder.file(name));
        folder.write(name, "y = 2\n");
        std::filesystem::last_write_time(folder.file(name), modified + std::chrono::seconds(1));
    }

    // What a test of the server's own checks of the disk counts from.
    struct DiskChecksStart {
        uint64_t reparses = 0;
        uint64_t armed = 0;
    };
    // The server, idle with `pool`, starts checking the files it read from disk itself: at most
    // `watchLimit` folders watched, `delay` between two timed looks, and a reparse that a change
    // schedules kept due for the rest of the test.
    DiskChecksStart startDiskChecks(support::ThreadPoolManager& pool, size_t watchLimit, uint64_t delay) {
        ServerTestAccess::pool(server, &pool);
        server.project().tuning().diskCheckDelay = delay;
        server.project().tuning().watchLimit = watchLimit;
        server.project().tuning().reparsingCooldown = 600000;
        server.project().markCurrent(true);
        const DiskChecksStart start{server.project().status().reparseRequests, server.project().status().diskChecksArmed};
        server.project().watchFilesInServer();
        return start;
    }

    // Waits for the timers' posted events and runs them as the event loop would; the number run.
    size_t runPostedEvents(size_t expected, std::chrono::milliseconds patience = std::chrono::seconds(10)) {
        size_t run = 0;
        const auto until = std::chrono::steady_clock::now() + patience;
        while (run < expected && std::chrono::steady_clock::now() < until) {
            for (const auto& event : ServerTestAccess::takeEvents(server)) {
                EXPECT_FALSE((*event)()) << "a reparse event never ends the loop";
                ++run;
            }
            if (run < expected) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return run;
    }

    // Runs the posted events as the event loop would until `done` holds; false when it still does
    // not after the patience.
    bool runEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds patience = std::chrono::seconds(10)) {
        const auto until = std::chrono::steady_clock::now() + patience;
        while (!done() && std::chrono::steady_clock::now() < until) {
            for (const auto& event : ServerTestAccess::takeEvents(server)) EXPECT_FALSE((*event)());
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }

    // The token of the create request just sent, after checking it is the only message.
    std::string sentCreateRequest(std::string& requestId) {
        const auto messages = takeMessages();
        EXPECT_EQ(messages.size(), 1u);
        if (messages.size() != 1) return {};
        EXPECT_EQ(text(messages[0].get("method")), "window/workDoneProgress/create");
        requestId = text(messages[0].get("id"));
        return text(core::cast::to<core::Map>(messages[0].get("params"), false).get("token"));
    }

    // A reparse that has come due asks for its token: the token of the create request it sent,
    // the request's id in `requestId`.
    std::string reparseAsksForAToken(std::string& requestId) {
        // A reparse scheduled without a cooldown: its due time has passed when the event comes.
        const uint64_t cooldown = std::exchange(server.project().tuning().reparsingCooldown, 0);
        server.project().reparseProjectLater(1);
        server.project().tuning().reparsingCooldown = cooldown;
        server.project().reparseEvent();
        const std::string token = sentCreateRequest(requestId);
        EXPECT_EQ(token.rfind("parsing_", 0), 0u) << token;
        return token;
    }

    void answer(const std::string& requestId, const std::string& rest) {
        server.process(parse(R"({"jsonrpc":"2.0","id":")" + requestId + "\"," + rest + "}"));
    }

    std::istringstream input;
    std::ostringstream output;
    compiler::Server server;
};

TEST_F(Scheduling, ATimerPostsTheReparseAfterTheCooldown) {
    support::ThreadPoolManager pool;
    ServerTestAccess::pool(server, &pool);
    server.project().tuning().reparsingCooldown = 0;
    testing_support::LogCapture capture;
    const uint64_t before = server.project().status().reparseRequests;
    server.project().reparseProjectLater(1);
    EXPECT_FALSE(server.project().status().parsed);
    EXPECT_EQ(server.project().status().reparseRequests, before + 1);
    ASSERT_EQ(runPostedEvents(1), 1u);
    const auto texts = capture.texts();
    EXPECT_TRUE(containsPrefix(texts, "Reparsing project in 0 at ")) << "scheduling record";
    EXPECT_TRUE(contains(texts, "Waking up to reparse"));
    EXPECT_TRUE(contains(texts, "Reparsing project now?"));
    EXPECT_TRUE(contains(texts, "Requesting progress token for reparsing"));
    // The client cannot show progress: the reparse runs at once under no token.
    EXPECT_TRUE(contains(texts, "Requesting progress token for reparsing: failed"));
    EXPECT_EQ(server.project().status().reparseToken, compiler::ProgressToken(0));
    EXPECT_FALSE(server.project().status().reparseRequestPending);
    EXPECT_TRUE(server.project().status().parsed);
}

TEST_F(Scheduling, TheDueTimeFollowsTheFactorAndTheCooldown) {
    server.project().tuning().reparsingCooldown = 250;
    testing_support::LogCapture capture;
    const double now = double(core::Log::currentTime()) / 1000.0;
    server.project().reparseProjectLater(3);
    const double due = server.project().status().reparseDue;
    EXPECT_GE(due, now + 750);
    EXPECT_LT(due, now + 750 + 5000);
    EXPECT_TRUE(containsPrefix(capture.texts(), "Reparsing project in 750 at "));
}

// Each refusal of the reparse event names its reason, in this order of precedence; the event
// reparses only when none holds.
TEST(ReparseRefusal, NamesTheFirstReasonThatHolds) {
    struct Row {
        double dueFromNow;  // milliseconds
        bool pending, parsed, stopping;
        const char* reason;  // null: the event reparses
    };
    const Row rows[] = {
        {60000, false, false, false, "Still cooling down"},
        {60000, true, true, false, "Still cooling down"},  // cooling comes first
        {-1000, true, false, false, "About to reparse"},
        {-1000, true, true, false, "About to reparse"},  // a token on its way before the parsed flag
        {-1000, false, true, false, "Already reparsed"},
        {0, false, false, false, nullptr},  // due now
        {-1000, false, false, false, nullptr},
        {60000, true, true, true, "Shutting down"},  // the stop before all
        {-1000, false, false, true, "Shutting down"},
    };
    const double now = 1.0e6;
    for (const Row& row : rows) {
        compiler::ServerProject::ReparseState state;
        state.reparseDue = now + row.dueFromNow;
        state.reparseRequestPending = row.pending;
        state.parsed = row.parsed;
        const char* reason = compiler::reparseRefusal(state, now, row.stopping);
        EXPECT_STREQ(reason, row.reason) << row.dueFromNow << " " << row.pending << row.parsed << row.stopping;
    }
}

// The event logs the refusal and changes nothing: a reparse that is still cooling down, then one
// whose token is on its way.
TEST_F(Scheduling, TheReparseEventRefusesWhileCoolingOrPending) {
    server.project().tuning().reparsingCooldown = 60000;
    server.project().reparseProjectLater(1);
    {
        testing_support::LogCapture capture;
        server.project().reparseEvent();
        const auto texts = capture.texts();
        EXPECT_TRUE(contains(texts, "Reparsing project now?"));
        EXPECT_TRUE(contains(texts, "Not reparsing project now: Still cooling down"));
        EXPECT_FALSE(contains(texts, "Requesting progress token for reparsing"));
        EXPECT_FALSE(server.project().status().parsed);
        EXPECT_FALSE(server.project().status().reparseRequestPending);
    }
    EXPECT_TRUE(output.str().empty());
    server.session().clientFacts().clientSupportsWorkDoneProgress = true;
    std::string requestId;
    reparseAsksForAToken(requestId);
    testing_support::LogCapture capture;
    server.project().reparseEvent();
    EXPECT_TRUE(contains(capture.texts(), "Not reparsing project now: About to reparse"));
    EXPECT_TRUE(server.project().status().reparseRequestPending);
    EXPECT_TRUE(output.str().empty());
}

// The client's answer decides only the progress display: accepted keeps the token, an error
// answer denies it, and either way the reparse runs.
TEST_F(Scheduling, EveryAnswerToTheTokenRequestEndsInTheReparse) {
    server.session().clientFacts().clientSupportsWorkDoneProgress = true;
    struct Answer {
        const char* reply;
        const char* record;
        bool keepsToken;
    };
    const Answer answers[] = {
        {R"("result":null)", "Requesting progress token for reparsing: accepted", true},
        {R"("error":{"code":-32603,"message":"no progress here"})", "Requesting progress token for reparsing: denied",
         false},
    };
    uint64_t previousNumber = 0;
    for (const Answer& reply : answers) {
        testing_support::LogCapture capture;
        std::string requestId;
        const std::string token = reparseAsksForAToken(requestId);
        ASSERT_EQ(token.rfind("parsing_", 0), 0u) << token;
        const uint64_t number = std::stoull(token.substr(8));
        if (previousNumber != 0) {
            EXPECT_EQ(number, previousNumber + 1) << "tokens are numbered in turn";
        }
        previousNumber = number;
        EXPECT_TRUE(server.project().status().reparseRequestPending);
        EXPECT_FALSE(server.project().status().parsed);
        // Another event while the answer is awaited does not ask again.
        server.project().reparseEvent();
        EXPECT_TRUE(contains(capture.texts(), "Not reparsing project now: About to reparse"));
        EXPECT_TRUE(takeMessages().empty());

        answer(requestId, reply.reply);
        EXPECT_TRUE(contains(capture.texts(), reply.record)) << reply.record;
        EXPECT_FALSE(server.project().status().reparseRequestPending);
        EXPECT_TRUE(server.project().status().parsed) << reply.record;
        const compiler::ProgressToken expected =
            reply.keepsToken ? compiler::ProgressToken(core::String(token)) : compiler::ProgressToken(0);
        EXPECT_EQ(server.project().status().reparseToken, expected) << reply.record;
        if (reply.keepsToken) server.progress().endProgress(expected, core::String());
        takeMessages();
    }
}

// A change while the reparse's token is awaited asks for no token of its own: the one request
// stays, and its answer runs the reparse (which reads the project as the change left it). A
// client that does not answer within the wait holds it back no longer: the end of the wait runs
// the reparse without progress, and the answer that comes after it runs nothing and sends nothing.
TEST_F(Scheduling, AChangeWhileTheTokenIsAwaitedWaitsForThatAnswer) {
    support::ThreadPoolManager threads;  // the reparse frees the old state on the pool
    server.project().tuning().pool = &threads;
    server.session().clientFacts().clientSupportsWorkDoneProgress = true;
    server.project().tuning().reparsingCooldown = 0;
    struct Row {
        const char* answer;  // the client's answer within the wait; null: none before the wait ends
        const char* record;  // how the request ended
        bool keepsToken;
    };
    const Row rows[] = {
        {R"("result":null)", "Requesting progress token for reparsing: accepted", true},
        {R"("error":{"code":-32603,"message":"late"})", "Requesting progress token for reparsing: denied", false},
        {nullptr, "Requesting progress token for reparsing: no answer", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.record);
        testing_support::LogCapture capture;
        std::string requestId;
        const std::string token = reparseAsksForAToken(requestId);
        ASSERT_EQ(token.rfind("parsing_", 0), 0u) << token;

        server.project().reparseProjectLater(1);
        server.project().reparseEvent();
        EXPECT_TRUE(contains(capture.texts(), "Not reparsing project now: About to reparse"));
        EXPECT_TRUE(takeMessages().empty()) << "no second token request";
        EXPECT_TRUE(server.project().status().reparseRequestPending);
        EXPECT_FALSE(server.project().status().parsed);
        EXPECT_FALSE(containsPrefix(capture.texts(), "Not waiting any longer for progress token"));

        if (row.answer != nullptr)
            answer(requestId, row.answer);
        else
            server.progress().progressUnanswered(compiler::RequestId(core::String(requestId)));
        EXPECT_TRUE(contains(capture.texts(), row.record));
        EXPECT_TRUE(server.project().status().parsed);
        EXPECT_FALSE(server.project().status().reparseRequestPending);
        const compiler::ProgressToken expected =
            row.keepsToken ? compiler::ProgressToken(core::String(token)) : compiler::ProgressToken(0);
        EXPECT_EQ(server.project().status().reparseToken, expected);
        takeMessages();
        if (row.answer != nullptr) continue;

        // The answer after the wait finds nothing to run: no reparse, no progress, no callback.
        server.project().markCurrent(false);
        answer(requestId, R"("result":null)");
        EXPECT_FALSE(server.project().status().parsed);
        EXPECT_FALSE(contains(capture.texts(), "Requesting progress token for reparsing: accepted"));
        // It is still expected, so it draws no warning.
        for (const std::string& line : capture.texts())
            EXPECT_EQ(line.find("is not registered for an answer"), std::string::npos) << line;
        EXPECT_TRUE(takeMessages().empty());
        server.project().markCurrent(true);
    }
}

// The end of the wait for an answer: the requester's work runs without progress (a requester
// without a wait of its own takes it as a refusal), once, and the answer that follows runs nothing.
TEST_F(Scheduling, AnUnansweredTokenRequestEndsOnceAsARefusal) {
    struct Counting final : compiler::Server::ProgressCallbacks {
        int failed = 0, denied = 0, accepted = 0;
        void requestFailed() override { ++failed; }
        void requestDenied() override { ++denied; }
        void requestAccepted() override { ++accepted; }
    };
    support::ThreadPoolManager threads;  // the reparse frees the old state on the pool
    server.project().tuning().pool = &threads;
    server.session().clientFacts().clientSupportsWorkDoneProgress = true;
    auto callbacks = std::make_shared<Counting>();
    compiler::RequestId id;
    ASSERT_TRUE(server.progress().requestProgress(core::String("work_1"), callbacks, &id));
    std::string sentId;
    EXPECT_EQ(sentCreateRequest(sentId), "work_1");
    EXPECT_EQ(compiler::RequestId(core::String(sentId)), id);
    server.progress().progressUnanswered(id);
    EXPECT_EQ(callbacks->denied, 1);
    server.progress().progressUnanswered(id);
    answer(sentId, R"("result":null)");
    EXPECT_EQ(callbacks->denied, 1);
    EXPECT_EQ(callbacks->accepted, 0);
    EXPECT_EQ(callbacks->failed, 0);
    // The token was never accepted: progress under it sends nothing.
    EXPECT_FALSE(server.progress().beginProgress(core::String("work_1"), core::String("t"), core::String(), 0, false));
    EXPECT_TRUE(takeMessages().empty());

    // The reparse's callbacks name the end of the wait and reparse without the token.
    testing_support::LogCapture capture;
    std::string requestId;
    reparseAsksForAToken(requestId);
    server.progress().progressUnanswered(compiler::RequestId(core::String(requestId)));
    EXPECT_TRUE(contains(capture.texts(), "Requesting progress token for reparsing: no answer"));
    EXPECT_TRUE(server.project().status().parsed);
    EXPECT_FALSE(server.project().status().reparseRequestPending);
    EXPECT_EQ(server.project().status().reparseToken, compiler::ProgressToken(0));
}

TEST_F(Scheduling, ATimerStillSleepingEndsAtThePoolsShutdownWithoutAnEvent) {
    server.project().tuning().reparsingCooldown = 60000;
    const auto started = std::chrono::steady_clock::now();
    {
        support::ThreadPoolManager pool;
        ServerTestAccess::pool(server, &pool);
        server.project().reparseProjectLater(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ServerTestAccess::pool(server, nullptr);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_TRUE(ServerTestAccess::takeEvents(server).empty());
}

// What the reparses freed goes back to the system once they have settled: a quick series of
// reparses releases once, after the last of them; a reparse never releases by itself; the event
// of an earlier reparse, or one while another reparse is due, releases nothing; and a release
// lets the events that wait for the main thread go first.
TEST_F(Scheduling, FreedMemoryIsReleasedOnceAfterTheLastOfASeriesOfReparses) {
    support::ThreadPoolManager pool;
    ServerTestAccess::pool(server, &pool);
    server.project().tuning().memoryReleaseDelay = 0;
    testing_support::LogCapture capture;
    std::vector<std::string> order;
    std::vector<uint64_t> releasedAfter;  // the count of reparses ended at each release
    server.project().tuning().memoryReleased = [&] {
        order.push_back("release");
        releasedAfter.push_back(server.project().status().reparsesEnded);
    };
    const uint64_t before = server.project().status().reparsesEnded;
    for (int i = 0; i < 3; ++i) {
        server.project().reparseProjectNow();
        EXPECT_TRUE(releasedAfter.empty()) << "reparse " << i;
    }
    ASSERT_EQ(server.project().status().reparsesEnded, before + 3);
    ASSERT_TRUE(runEventsUntil([&] { return !releasedAfter.empty(); }));
    EXPECT_EQ(releasedAfter, std::vector<uint64_t>{before + 3});
    EXPECT_TRUE(containsPrefix(capture.texts(), "Freed memory released: "));

    server.project().memoryReleaseEvent(before + 2);
    server.project().markCurrent(false);
    server.project().memoryReleaseEvent(before + 3);
    server.project().markCurrent(true);
    EXPECT_EQ(releasedAfter.size(), 1u);

    server.postEvent([&] {
        order.push_back("waiting event");
        return false;
    });
    server.project().memoryReleaseEvent(before + 3);
    EXPECT_EQ(releasedAfter.size(), 1u) << "the waiting event goes first";
    ASSERT_TRUE(runEventsUntil([&] { return releasedAfter.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"release", "waiting event", "release"}));
}

// A server that watches the files on disk itself checks those that no notification covers on the
// pool while it is idle: a check that finds nothing changed asks for no reparse and arms the next;
// one that finds a file changed has its text go and a reparse scheduled, and no check is armed
// while that is due.
TEST_F(Scheduling, TheIdleChecksOfTheDiskReparseOnlyWhenAFileChanged) {
    support::ThreadPoolManager pool;
    const testing_support::TempDir folder("kestro_disk_checks");
    readFromDisk(folder, "lib.k");
    const std::string path = folder.file("lib.k");
    const DiskChecksStart start = startDiskChecks(pool, 0, 1);
    const uint64_t before = start.reparses, armed = start.armed;
    ASSERT_TRUE(runEventsUntil([&] { return server.project().status().diskChecksArmed >= armed + 5; }));
    EXPECT_EQ(server.project().status().reparseRequests, before);
    EXPECT_EQ(server.project().documents().fileText(path), "x = 1\n");

    writeLater(folder, "lib.k");
    ASSERT_TRUE(runEventsUntil([&] { return server.project().status().reparseRequests == before + 1; }));
    EXPECT_FALSE(server.project().status().parsed);
    EXPECT_EQ(server.project().documents().fileText(path), "");
    const uint64_t due = server.project().status().diskChecksArmed;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(runPostedEvents(1, std::chrono::milliseconds(50)), 0u);
    EXPECT_EQ(server.project().status().diskChecksArmed, due);
    EXPECT_EQ(server.project().status().reparseRequests, before + 1);
}

// Where the notification covers the files, the idle server looks at them once, when their
// watch begins, and then only when a change is reported: no timer sleeps meanwhile.
TEST_F(Scheduling, TheNotifiedFilesAreCheckedWhenAChangeIsReported) {
    support::ThreadPoolManager pool;
    const testing_support::TempDir folder("kestro_disk_checks");
    readFromDisk(folder, "lib.k");
    const std::string path = folder.file("lib.k");
    const DiskChecksStart start = startDiskChecks(pool, std::numeric_limits<size_t>::max(),
                                                 compiler::DiskChecks::quiet);
    const uint64_t before = start.reparses, armed = start.armed;
    // The one look at the file covered anew.
    EXPECT_EQ(server.project().status().diskChecksArmed, armed + 1);
    ASSERT_TRUE(runEventsUntil([&] { return !server.project().status().diskCheckSleeps; }));
    EXPECT_EQ(server.project().status().diskChecksArmed, armed + 1);
    EXPECT_EQ(server.project().status().reparseRequests, before);

    testing_support::LogCapture capture;
    writeLater(folder, "lib.k");
    ASSERT_TRUE(runEventsUntil([&] { return server.project().status().reparseRequests == before + 1; }));
    EXPECT_TRUE(contains(capture.texts(), "Files changed on disk"));
    EXPECT_FALSE(server.project().status().parsed);
    EXPECT_EQ(server.project().documents().fileText(path), "");
    EXPECT_EQ(server.project().status().diskChecksArmed, armed + 2) << "the scheduled reparse stopped the checks";
    server.project().stopFileWatch();
}

// The files that no notification covers are looked at a slice at a time: a change of any of them
// is found within one round of slices, wherever the round stands when it comes.
TEST_F(Scheduling, TheFilesNotCoveredAreLookedAtASliceAtATime) {
    support::ThreadPoolManager pool;
    const testing_support::TempDir folder("kestro_disk_checks");
    const size_t count = 2 * compiler::DiskChecks::slice + 1;
    for (size_t index = 0; index < count; ++index) readFromDisk(folder, "lib" + std::to_string(index) + ".k");
    const DiskChecksStart start = startDiskChecks(pool, 0, 1);
    const uint64_t before = start.reparses, armed = start.armed;
    ASSERT_TRUE(runEventsUntil([&] { return server.project().status().diskChecksArmed >= armed + 4; }));
    EXPECT_EQ(server.project().status().reparseRequests, before);

    const std::string changed = "lib" + std::to_string(count / 2) + ".k";
    writeLater(folder, changed);
    const uint64_t atChange = server.project().status().diskChecksArmed;
    ASSERT_TRUE(runEventsUntil([&] { return server.project().status().reparseRequests == before + 1; }));
    // The check that slept at the change, then at most a round of three slices.
    EXPECT_LE(server.project().status().diskChecksArmed, atChange + 1 + 3);
    EXPECT_EQ(server.project().documents().fileText(folder.file(changed)), "");
    server.project().stopFileWatch();
}

// A reparse that no message started (a timer's, as the idle check of the disk schedules it) may
// begin while the last message that the reader read waits for its dispatch, the reader gone: it
// arms a reader all the same, so that a shutdown sent meanwhile is read, and what that reader
// reads comes behind the message that waits.
TEST_F(Scheduling, AReparseThatNoMessageStartedReadsOnBehindAMessageThatWaits) {
    support::ThreadPoolManager pool;
    ServerTestAccess::pool(server, &pool);
    testing_support::LogCapture capture;
    const auto frame = [](const std::string& body) {
        return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    };
    input.str(frame(R"({"jsonrpc":"2.0","method":"$/setTrace","params":{"value":"off"}})") +
              frame(R"({"jsonrpc":"2.0","method":"$/setTrace","params":{"value":"messages"}})"));
    const auto waitFor = [](const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return done();
    };
    const auto readersStarted = [&] {
        const std::vector<std::string> texts = capture.texts();
        return std::count(texts.begin(), texts.end(), std::string("Input reader starts"));
    };
    ServerTestAccess::readInput(server);
    // The reader posts the first message and ends; the message waits for the main thread.
    ASSERT_TRUE(waitFor([&] { return !ServerTestAccess::readerHolds(server); }));
    ASSERT_EQ(readersStarted(), 1);
    server.project().reparseProjectNow();
    EXPECT_TRUE(waitFor([&] { return readersStarted() == 2; })) << "no reader read during the reparse";
    // The second message, then the end of the input, come behind the first.
    std::vector<std::shared_ptr<compiler::EventQueue::Event>> events;
    EXPECT_TRUE(waitFor([&] {
        for (auto& event : ServerTestAccess::takeEvents(server)) events.push_back(event);
        return events.size() >= 3;
    }));
    ServerTestAccess::pool(server, nullptr);
}

// A client that declares a watcher has the server look at the disk itself until its first report
// of a file of the project; a report of a file elsewhere proves nothing, and after a refused
// registration the server looks for good.
TEST(SchedulingWatchers, TheServerLooksAtTheDiskUntilTheDeclaredWatcherReports) {
    struct Case {
        const char* name;
        bool refused;
        const char* reported;
        bool looksAfter;
    };
    const Case cases[] = {
        {"a report of a file of the project", false, "/work/project/lib/a.k", false},
        {"a report of a file elsewhere", false, "/elsewhere/a.k", true},
        {"a report after a refused registration", true, "/work/project/a.k", true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        compiler::Server fresh;
        fresh.project().setWorkspaceRoot(core::String("/work/project"));
        fresh.project().watchFilesUntilClientReports();
        EXPECT_TRUE(fresh.project().status().checksDisk);
        if (each.refused) fresh.project().watchFilesInServer();
        fresh.project().clientReportedFile(each.reported);
        EXPECT_EQ(fresh.project().status().checksDisk, each.looksAfter);
    }
}

TEST_F(Scheduling, EnsureParsedReparsesOnlyWhenNeeded) {
    support::ThreadPoolManager threads;  // the reparse frees the old state on the pool
    server.project().tuning().pool = &threads;
    {
        testing_support::LogCapture capture;
        server.project().markCurrent(true);
        server.project().ensureParsed();
        EXPECT_TRUE(contains(capture.texts(), "No need to reparse, all is up-to-date"));
        EXPECT_FALSE(contains(capture.texts(), "Ensure parsed"));
    }
    // Not parsed: at once, even while a token request is awaited.
    server.session().clientFacts().clientSupportsWorkDoneProgress = true;
    std::string requestId;
    reparseAsksForAToken(requestId);
    ASSERT_TRUE(server.project().status().reparseRequestPending);
    testing_support::LogCapture capture;
    server.project().ensureParsed();
    EXPECT_TRUE(contains(capture.texts(), "Ensure parsed"));
    EXPECT_TRUE(server.project().status().parsed);
    EXPECT_FALSE(contains(capture.texts(), "Requesting progress token for reparsing"));
}

TEST_F(Scheduling, ChangeProjectHoldsTheProjectLockAndSchedulesOnTrue) {
    const uint64_t before = server.project().status().reparseRequests;
    bool lockedDuringChange = false;
    server.project().changeProject([&] {
        // Another thread cannot take the project lock while the change runs.
        lockedDuringChange = !std::async(std::launch::async, [&] {
                                  std::unique_lock<std::mutex> lock(ServerTestAccess::projectMutex(server),
                                                                    std::try_to_lock);
                                  return lock.owns_lock();
                              }).get();
        return false;
    });
    EXPECT_TRUE(lockedDuringChange);
    EXPECT_EQ(server.project().status().reparseRequests, before);
    server.project().markCurrent(true);
    server.project().changeProject([] { return true; });
    EXPECT_EQ(server.project().status().reparseRequests, before + 1);
    EXPECT_FALSE(server.project().status().parsed);
    // Both locks are free again.
    std::unique_lock<std::mutex> lock(ServerTestAccess::projectMutex(server), std::try_to_lock);
    EXPECT_TRUE(lock.owns_lock());
    EXPECT_EQ(server.project().reports().countReports(), 0u);
}

}  // namespace
