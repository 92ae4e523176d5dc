// The code resolution batch: its verdict, the order and the wait of its tasks on the pool, the
// logging of a body that fails with something other than CompilerError, the tasks' own failure
// hooks, and which methods have a body to resolve.
#include "compiler/code_model/resolve_code_batch.h"

#include <gtest/gtest.h>

#include <boost/thread/exceptions.hpp>
#include <boost/thread/thread.hpp>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "common/diagnostic_capture.h"
#include "common/fatal_exit_recorder.h"
#include "common/gate.h"
#include "common/log_capture.h"
#include "compiler/code_model/program_bodies.h"
#include "compiler/compiler_errors.h"
#include "compiler/fold_test_support.h"
#include "compiler/object_model/library_fixture.h"
#include "compiler/object_model/object_model.h"

namespace {

using namespace om_testing;
using compiler::ResolveCodeBatch;
using compiler::TokenKind;
using compiler::TokenPtr;
using support::ThreadPoolManager;
namespace Attribute = object_model::MethodAttribute;

using testing_support::kPatience;
// How long a test looks for a wait that must not have ended yet.
constexpr auto kGlimpse = std::chrono::milliseconds(100);

constexpr const char* kBatchSource = "src/compiler/code_model/resolve_code_batch";

// What a test body does when it is resolved.
enum class Outcome { Resolves, CompilerError, StdException, LineError, FileError };

using testing_support::Gate;

// Test bodies by method name: each records that it ran and how it ended, may wait at a gate
// first, and ends as its outcome says.
class Bodies {
public:
    void set(const std::string& name, Outcome outcome, Gate* gate = nullptr) { m_plans[name] = {outcome, gate}; }

    compiler::BodyResolver resolver() {
        return [this](const compiler::ObjectModel* model, const object_model::MethodPtr& method,
                      const std::shared_ptr<void>& context) {
            EXPECT_EQ(model, expectedModel);
            EXPECT_EQ(context, expectedContext);
            const Plan plan = m_plans.at(method->name);
            record(m_started, method->name);
            if (plan.gate) {
                EXPECT_TRUE(plan.gate->waitPatiently());
            }
            record(m_ended, method->name);
            switch (plan.outcome) {
                case Outcome::Resolves: return;
                case Outcome::CompilerError: throw compiler::CompilerError();
                case Outcome::StdException: throw std::runtime_error("broken tree");
                case Outcome::LineError: throw compiler::CompilerLineError();
                case Outcome::FileError: throw compiler::CompilerFileError();
            }
        };
    }
    std::vector<std::string> started() { return copy(m_started); }
    std::vector<std::string> ended() { return copy(m_ended); }
    // Wait until `count` bodies have started or ended.
    bool waitForStarted(size_t count) { return waitFor(m_started, count); }
    bool waitForEnded(size_t count) { return waitFor(m_ended, count); }

    const compiler::ObjectModel* expectedModel = nullptr;
    std::shared_ptr<void> expectedContext;

private:
    struct Plan {
        Outcome outcome;
        Gate* gate;
    };
    void record(std::vector<std::string>& list, const std::string& name) {
        std::lock_guard<std::mutex> lock(m_mutex);
        list.push_back(name);
        m_changed.notify_all();
    }
    bool waitFor(const std::vector<std::string>& list, size_t count) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, kPatience, [&] { return list.size() >= count; });
    }
    std::vector<std::string> copy(const std::vector<std::string>& list) {
        std::lock_guard<std::mutex> lock(m_mutex);
        return list;
    }

    std::map<std::string, Plan> m_plans;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_started;
    std::vector<std::string> m_ended;
};

// The pool, a small library for the methods, the two contexts and the test bodies.
class ResolveCodeBatchTest : public ::testing::Test {
protected:
    ResolveCodeBatchTest() {
        bodies.expectedModel = &model;
        bodies.expectedContext = context;
    }

    // Adds a method of class Box for each name, in order, with the outcome given.
    void addAll(ResolveCodeBatch& batch, const std::vector<std::pair<std::string, Outcome>>& plan,
                Gate* gate = nullptr) {
        for (const auto& [name, outcome] : plan) {
            bodies.set(name, outcome, gate);
            batch.add(&model, makeMethod(name, {}, box), context);
        }
    }

    ThreadPoolManager pool;
    FixtureLibrary library;
    const ClassPtr box = library.addClass("Box");
    const compiler::ObjectModel model;
    // Resolution contexts name the enclosing scope of the bodies; here there is none.
    const std::shared_ptr<void> context = compiler::code_model::enclosingScopeContext(nullptr);
    Bodies bodies;
};

TEST(ResolveCodeBatchEmpty, IsTrueAtOnceWithoutThePool) {
    ASSERT_EQ(ThreadPoolManager::instance(), nullptr);
    bool called = false;
    ResolveCodeBatch batch([&](const compiler::ObjectModel*, const object_model::MethodPtr&,
                               const std::shared_ptr<void>&) { called = true; });
    EXPECT_TRUE(batch.submitAndWait());
    EXPECT_FALSE(called);
}

TEST(ResolveCodeBatchEmpty, TasksWithoutAPoolAreRefusedBeforeAnyRuns) {
    FixtureLibrary library;
    bool called = false;
    ResolveCodeBatch batch([&](const compiler::ObjectModel*, const object_model::MethodPtr&,
                               const std::shared_ptr<void>&) { called = true; });
    batch.add(nullptr, makeMethod("f", {}), nullptr);
    EXPECT_THROW(batch.submitAndWait(), std::logic_error);
    EXPECT_FALSE(called);
}

// The verdict of whole batches, and what each kind of failing body leaves in the log: a
// CompilerError or CompilerLineError nothing (their raisers have reported them), anything
// else one ERROR record that names the method, never a CRITICAL one, and never a failure that reaches the pool.
TEST_F(ResolveCodeBatchTest, VerdictsAndTheRecordsOfFailedBodies) {
    struct Row {
        const char* name;
        std::vector<std::pair<std::string, Outcome>> plan;
        bool verdict;
        std::vector<std::string> records;  // after the location prefix of the task's run
    };
    const Row rows[] = {
        {"one body", {{"a", Outcome::Resolves}}, true, {}},
        {"all bodies resolve", {{"a", Outcome::Resolves}, {"b", Outcome::Resolves}, {"c", Outcome::Resolves}}, true, {}},
        {"one compiler error",
         {{"a", Outcome::Resolves}, {"b", Outcome::CompilerError}, {"c", Outcome::Resolves}, {"d", Outcome::Resolves}},
         false, {}},
        {"a standard exception",
         {{"a", Outcome::Resolves}, {"b", Outcome::StdException}, {"c", Outcome::Resolves}},
         false, {"Resolving the body of Box::b() failed: broken tree"}},
        {"an exception of no standard type",
         {{"a", Outcome::FileError}, {"b", Outcome::Resolves}},
         false, {"Resolving the body of Box::a() failed: unknown exception"}},
        {"a line error of arguments that hide a name", {{"a", Outcome::LineError}, {"b", Outcome::Resolves}}, false, {}},
        {"every kind at once",
         {{"a", Outcome::StdException}, {"b", Outcome::CompilerError}, {"c", Outcome::LineError},
          {"d", Outcome::Resolves}, {"e", Outcome::FileError}},
         false,
         {"Resolving the body of Box::a() failed: broken tree",
          "Resolving the body of Box::e() failed: unknown exception"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        testing_support::FatalExitRecorder exits;
        testing_support::LocatedLogCapture capture;
        Bodies fresh;
        fresh.expectedModel = &model;
        fresh.expectedContext = context;
        std::map<std::string, Outcome> outcomes;
        // Each task with its method's name, read before the tasks run: a completed task holds no method.
        std::vector<std::pair<std::shared_ptr<compiler::ResolveCodeTask>, std::string>> tasks;
        {
            ResolveCodeBatch batch(fresh.resolver());
            for (const auto& [name, outcome] : row.plan) {
                fresh.set(name, outcome);
                outcomes[name] = outcome;
                batch.add(&model, makeMethod(name, {}, box), context);
            }
            for (const auto& task : batch.queuedTasks()) tasks.emplace_back(task, task->method->name);
            EXPECT_EQ(batch.submitAndWait(), row.verdict);
            // Every body has run to its end before the verdict is given.
            EXPECT_EQ(fresh.ended().size(), row.plan.size());
        }
        for (const auto& [task, name] : tasks) {
            EXPECT_EQ(task->success, outcomes.at(name) == Outcome::Resolves) << name;
            EXPECT_TRUE(task->limited);
        }
        // The pool may warn of its own matters (a worker's priority); only the batch's records count.
        std::vector<std::string> records;
        const std::string prefix = testing_support::engineLocation(kBatchSource, "compiler::ResolveCodeTask::run");
        for (const testing_support::CapturedLine& line : capture.lines()) {
            EXPECT_LT(line.level, core::Log::CRITICAL) << line.text;
            if (line.text.rfind(kBatchSource, 0) != 0) continue;
            EXPECT_EQ(line.level, core::Log::ERROR) << line.text;
            EXPECT_EQ(line.text.rfind(prefix, 0), 0u) << line.text;
            records.push_back(line.text.substr(std::min(prefix.size(), line.text.size())));
        }
        std::sort(records.begin(), records.end());
        EXPECT_EQ(records, row.records);
        EXPECT_EQ(exits.exitCode(), -1);
        core::String failure;
        EXPECT_FALSE(pool.getFirstFailure(failure)) << failure.toStdString();
    }
}

// With one limited task at a time the pool runs them in the order it was handed them, which
// is the reverse of their addition.
TEST_F(ResolveCodeBatchTest, TasksGoToThePoolLastAddedFirst) {
    pool.setMaxLimitedTasks(1);
    ResolveCodeBatch batch(bodies.resolver());
    addAll(batch, {{"first", Outcome::Resolves}, {"second", Outcome::Resolves}, {"third", Outcome::Resolves}});
    std::vector<std::string> listed;
    for (const auto& task : batch.queuedTasks()) listed.push_back(task->method->name);
    EXPECT_EQ(listed, (std::vector<std::string>{"third", "second", "first"}));
    EXPECT_TRUE(batch.submitAndWait());
    EXPECT_EQ(bodies.started(), (std::vector<std::string>{"third", "second", "first"}));
}

// What the bodies report is filed in the order the bodies were added, whichever reports first
// (a failed body's reports keep their place), so that a file's diagnostics do not depend on the
// threads: here "first" reports only once "second" has.
TEST_F(ResolveCodeBatchTest, ReportsAreFiledInTheOrderTheBodiesWereAdded) {
    pool.setMaxLimitedTasks(2);
    testing_support::DiagnosticCapture capture;
    Gate secondReported;
    ResolveCodeBatch batch([&](const compiler::ObjectModel*, const object_model::MethodPtr& method,
                               const std::shared_ptr<void>&) {
        if (method->name == "first") {
            EXPECT_TRUE(secondReported.waitPatiently());
        }
        compiler::code_model::report(5, core::String(), core::SourceInfo(), core::SourceInfo(),
                                     core::String(method->name + " reported"));
        if (method->name == "second") secondReported.open();
        if (method->name == "third") throw compiler::CompilerError();
    });
    for (const char* name : {"first", "second", "third"}) batch.add(&model, makeMethod(name, {}, box), context);
    EXPECT_FALSE(batch.submitAndWait());
    EXPECT_EQ(capture.messages(), (std::vector<std::string>{"first reported", "second reported", "third reported"}));
}

// Two tasks run at a time, held at a gate, and the rest wait in the pool's queue; the batch
// waits for all of them, and a failure that ends first does not end the wait.
TEST_F(ResolveCodeBatchTest, WaitsWhileAnyTaskIsQueuedOrRunning) {
    pool.setMaxLimitedTasks(2);
    Gate gate;
    ResolveCodeBatch batch(bodies.resolver());
    addAll(batch, {{"a", Outcome::Resolves}, {"b", Outcome::Resolves}, {"c", Outcome::Resolves}}, &gate);
    // Handed over second, next to "held": it fails and finishes while the others are held.
    addAll(batch, {{"fails", Outcome::CompilerError}});
    addAll(batch, {{"held", Outcome::Resolves}}, &gate);
    std::future<bool> verdict = std::async(std::launch::async, [&] { return batch.submitAndWait(); });
    ASSERT_TRUE(bodies.waitForEnded(1));
    EXPECT_EQ(bodies.ended(), std::vector<std::string>{"fails"});
    // "c" takes the freed slot; "b" and "a" stay queued behind the two held tasks.
    ASSERT_TRUE(bodies.waitForStarted(3));
    EXPECT_EQ(verdict.wait_for(kGlimpse), std::future_status::timeout);
    std::vector<std::string> started = bodies.started();
    std::sort(started.begin(), started.end());
    EXPECT_EQ(started, (std::vector<std::string>{"c", "fails", "held"}));
    gate.open();
    ASSERT_EQ(verdict.wait_for(kPatience), std::future_status::ready);
    EXPECT_FALSE(verdict.get());
    EXPECT_EQ(bodies.ended().size(), 5u);
}

// Many quick bodies, so that the first ones finish while the later ones are still being
// handed over: the count is complete before the first goes, so the wait still covers all.
TEST_F(ResolveCodeBatchTest, EarlyFinishersDoNotEndTheWait) {
    constexpr int kTasks = 48;
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        Bodies quick;
        quick.expectedModel = &model;
        quick.expectedContext = context;
        ResolveCodeBatch batch(quick.resolver());
        for (int i = 0; i < kTasks; ++i) {
            const std::string name = "m" + std::to_string(i);
            // The first added is handed over last and fails: the verdict shows it was waited for.
            quick.set(name, i == 0 ? Outcome::CompilerError : Outcome::Resolves);
            batch.add(&model, makeMethod(name, {}, box), context);
        }
        EXPECT_FALSE(batch.submitAndWait());
        EXPECT_EQ(quick.ended().size(), static_cast<size_t>(kTasks));
    }
}

// A batch that is over holds nothing of the program, while it and its tasks still exist: every
// task has let go of its method and of the resolution context, so the caller may free the
// bodies as soon as the wait ends. Also when the pool made no thread: the refused task and the
// ones never handed over let go too (that row first, while the fixture's pool has no worker).
TEST_F(ResolveCodeBatchTest, AFinishedBatchHoldsNeitherMethodsNorContext) {
    struct Row {
        const char* name;
        bool refused;
    };
    for (const Row& row : {Row{"the pool made no thread", true}, Row{"the tasks ran", false}}) {
        SCOPED_TRACE(row.name);
        std::shared_ptr<void> scope = compiler::code_model::enclosingScopeContext(nullptr);
        const std::weak_ptr<void> watchedScope = scope;
        std::vector<std::weak_ptr<MethodPtr::element_type>> watchedMethods;
        ResolveCodeBatch batch([](const compiler::ObjectModel*, const object_model::MethodPtr&,
                                  const std::shared_ptr<void>&) {});
        for (const char* name : {"a", "b", "c"}) {
            const MethodPtr method = makeMethod(name, {}, box);
            watchedMethods.push_back(method);
            batch.add(&model, method, scope);
        }
        scope.reset();
        if (row.refused) {
            struct Refusing {
                static std::shared_ptr<boost::thread> create(const std::function<void()>&) {
                    throw boost::thread_resource_error(EAGAIN, "no thread for this test");
                }
            };
            const ThreadPoolManager::ThreadFactory previous = ThreadPoolManager::setThreadFactory(&Refusing::create);
            EXPECT_THROW(batch.submitAndWait(), boost::thread_resource_error);
            ThreadPoolManager::setThreadFactory(previous);
        } else {
            EXPECT_TRUE(batch.submitAndWait());
        }
        EXPECT_TRUE(watchedScope.expired());
        for (const auto& method : watchedMethods) EXPECT_TRUE(method.expired());
    }
}

// Once the work is to stop (a shutdown read during a reparse), a batch hands no more bodies to
// the pool: none of them runs, the batch has not succeeded, and it holds nothing of the program.
// The pool here can make no thread, so a body handed over would end the batch with that failure.
TEST_F(ResolveCodeBatchTest, AStopBeforeTheHandOverRunsNoBodyAndHoldsNothing) {
    struct Refusing {
        static std::shared_ptr<boost::thread> create(const std::function<void()>&) {
            throw boost::thread_resource_error(EAGAIN, "no thread for this test");
        }
    };
    ResolveCodeBatch batch(bodies.resolver());
    std::vector<std::weak_ptr<MethodPtr::element_type>> watchedMethods;
    for (const char* name : {"a", "b", "c"}) {
        bodies.set(name, Outcome::Resolves, nullptr);
        const MethodPtr method = makeMethod(name, {}, box);
        watchedMethods.push_back(method);
        batch.add(&model, method, context);
    }
    pool.requestStop();
    const ThreadPoolManager::ThreadFactory previous = ThreadPoolManager::setThreadFactory(&Refusing::create);
    bool succeeded = true;
    EXPECT_NO_THROW(succeeded = batch.submitAndWait());
    ThreadPoolManager::setThreadFactory(previous);
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(bodies.started(), std::vector<std::string>());
    for (const auto& method : watchedMethods) EXPECT_TRUE(method.expired());
}

// The server's own resolution: real methods, resolved concurrently, none of which raises.
TEST_F(ResolveCodeBatchTest, DefaultResolutionOfProjectMethods) {
    ResolveCodeBatch batch;
    for (int i = 0; i < 8; ++i) {
        const TokenPtr declaration = fold_testing::keyword(
            compiler::KeywordId::Method,
            {fold_testing::ident("m" + std::to_string(i)), fold_testing::op(compiler::OperatorId::Arguments, {}),
             fold_testing::bare(TokenKind::Body, {})});
        batch.add(&model, std::make_shared<MethodT>(declaration), context);
    }
    batch.add(&model, makeMethod("engine", {}, box), context);
    EXPECT_TRUE(batch.submitAndWait());
}

// A pool that cannot start a thread finishes the refused task itself; the batch drops the
// rest, gives up without hanging and lets the pool's exception through.
TEST_F(ResolveCodeBatchTest, RefusedThreadEndsTheBatchWithThePoolsException) {
    struct Refusing {
        static std::shared_ptr<boost::thread> create(const std::function<void()>&) {
            throw boost::thread_resource_error(EAGAIN, "no thread for this test");
        }
    };
    const ThreadPoolManager::ThreadFactory previous = ThreadPoolManager::setThreadFactory(&Refusing::create);
    {
        ResolveCodeBatch batch(bodies.resolver());
        addAll(batch, {{"a", Outcome::Resolves}, {"b", Outcome::Resolves}});
        EXPECT_THROW(batch.submitAndWait(), boost::thread_resource_error);
        EXPECT_TRUE(bodies.started().empty());
    }
    ThreadPoolManager::setThreadFactory(previous);
}

// What still reaches the task's failure hooks from the pool ends the process: both log at
// CRITICAL under their own names.
TEST_F(ResolveCodeBatchTest, FailureHooksLogCritical) {
    const auto task = std::make_shared<compiler::ResolveCodeTask>(&model, makeMethod("f", {}, box), context, nullptr);
    struct Row {
        const char* function;
        std::function<void()> call;
        const char* text;
    };
    const Row rows[] = {
        {"compiler::ResolveCodeTask::onException", [&] { task->onException(std::runtime_error("pool broke")); },
         "pool broke"},
        {"compiler::ResolveCodeTask::onThreadInterrupted",
         [&] { task->onThreadInterrupted(boost::thread_interrupted()); }, "Thread interrupted"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.function);
        testing_support::FatalExitRecorder exits;
        testing_support::LocatedLogCapture capture;
        row.call();
        ASSERT_EQ(capture.count(), 1u);
        EXPECT_EQ(capture.lines()[0].level, core::Log::CRITICAL);
        EXPECT_EQ(capture.lines()[0].text, testing_support::engineLocation(kBatchSource, row.function) + row.text);
        EXPECT_EQ(exits.exitCode(), 5);
    }
}

// Which methods have a body to resolve: only a project declaration of at least three
// children, neither built-in nor abstract; the body is its last child.
TEST(MethodBody, WhichMethodsHaveABodyToResolve) {
    using fold_testing::bare;
    using fold_testing::ident;
    using fold_testing::keyword;
    using fold_testing::op;
    FixtureLibrary library;
    const compiler::ObjectModel model;
    const auto declaration = [](std::vector<TokenPtr> rest) {
        TokenPtr token = keyword(compiler::KeywordId::Method, {ident("f"), op(compiler::OperatorId::Arguments, {})});
        for (const TokenPtr& child : rest) token->appendChild(child);
        return token;
    };
    struct Row {
        const char* name;
        TokenPtr declaration;  // empty: an engine method
        bool builtIn;
        object_model::MethodAttributes attributes;
        bool hasBody;
    };
    const Row rows[] = {
        {"declaration with a body", declaration({bare(TokenKind::Body, {})}), false, 0, true},
        {"body after the return type",
         declaration({keyword(compiler::KeywordId::Returns, {ident("int32")}), bare(TokenKind::Body, {})}), false, 0,
         true},
        {"no declaration", TokenPtr(), false, 0, false},
        {"built-in declaration", declaration({bare(TokenKind::Body, {})}), true, 0, false},
        {"abstract method", declaration({bare(TokenKind::Body, {})}), false, Attribute::Abstract, false},
        {"name and arguments only", declaration({}), false, 0, false},
        {"override is no reason to skip", declaration({bare(TokenKind::Body, {})}), false, Attribute::Override, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MethodPtr method;
        if (row.declaration) {
            row.declaration->builtIn = row.builtIn;
            method = std::make_shared<MethodT>(row.declaration);
        } else {
            method = makeMethod("f", {});
        }
        method->attributes |= row.attributes;
        const TokenPtr body = method->bodyToken();
        EXPECT_EQ(body, row.hasBody ? row.declaration->children.back() : TokenPtr());
        EXPECT_NO_THROW(method->resolveBody(&model, nullptr, 0));
        // Only a method with a body token gets a body node, built on that token.
        ASSERT_EQ(method->body != nullptr, row.hasBody);
        if (method->body) {
            EXPECT_EQ(compiler::code_model::bodyNode(method->body)->node, body);
        }
    }
}

}  // namespace
