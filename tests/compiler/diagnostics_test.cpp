// Tests of the diagnostic collector registration, the location helpers and reportError, and of
// the capturing fixture that the compiler tests share.
#include "compiler/diagnostics.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "common/diagnostic_capture.h"
#include "common/log_capture.h"
#include "common/param_name.h"
#include "compiler/token.h"
#include "kestro_program_options.h"

namespace {

using compiler::Token;
using compiler::TokenKind;
using compiler::TokenPtr;

// Drives the reporting helpers and checks where each report ends up: in the installed collector,
// in the log, in a capture, or nowhere. The installed collector is state shared by the tests and
// by the threads they start, so a test that installs its own puts the previous one back, either by
// hand or through a capturing fixture's lifetime. The later tests stack scopes that change a
// report's path: tentative work throws, a discard drops, a unique scope files a repeat once, and a
// capture keeps events until they are replayed. Their nesting order decides the outcome, so moving
// a brace changes what is tested.
class CountingCollector final : public compiler::DiagnosticCollector {
public:
    void addError(const compiler::Diagnostic&) override { ++count; }
    // A plain counter without a lock, so use this collector for reports from one thread; the
    // many-thread test uses the capturing fixture instead.
    int count = 0;
};

TEST(Diagnostics, SetCollectorReturnsThePreviousOne) {
    CountingCollector first;
    CountingCollector second;
    // Remembered because the two collectors are locals: the registration has to be back on the
    // original before they are destroyed.
    compiler::DiagnosticCollector* const original = compiler::setDiagnosticCollector(&first);
    EXPECT_EQ(compiler::diagnosticCollector(), &first);
    EXPECT_EQ(compiler::setDiagnosticCollector(&second), &first);
    EXPECT_EQ(compiler::diagnosticCollector(), &second);
    EXPECT_EQ(compiler::setDiagnosticCollector(original), &second);
    EXPECT_EQ(compiler::diagnosticCollector(), original);
}

TEST(Diagnostics, ReportErrorFilesOneDiagnosticWithoutCodeOrRelated) {
    testing_support::DiagnosticCapture capture;
    // The checker is the place in the compiler that reports, given as file, line and function; the
    // second location is the place in the document and has a column before its function.
    compiler::code_model::reportError(4, core::SourceInfo("src/compiler/check", 12, "compiler::check"),
                                      core::SourceInfo("doc.k", 3, 8, ""), core::String("Something odd"));
    const auto diagnostics = capture.diagnostics();
    // Fatal on purpose: the next line indexes the list, which must not happen when it is empty.
    ASSERT_EQ(diagnostics.size(), 1u);
    const compiler::Diagnostic& diagnostic = diagnostics[0];
    EXPECT_EQ(diagnostic.level, 4u);
    EXPECT_TRUE(diagnostic.code.isEmpty());
    EXPECT_STREQ(diagnostic.checker.file.c_str(), "src/compiler/check");
    EXPECT_EQ(diagnostic.checker.line, 12u);
    EXPECT_STREQ(diagnostic.checker.function.c_str(), "compiler::check");
    EXPECT_STREQ(diagnostic.location.file.c_str(), "doc.k");
    EXPECT_EQ(diagnostic.location.line, 3u);
    EXPECT_EQ(diagnostic.location.column, 8u);
    EXPECT_EQ(diagnostic.message.toStdString(), "Something odd");
    EXPECT_TRUE(diagnostic.related.empty());
}

struct LevelRow {
    uint32_t level;
    uint32_t logLevel;
};

class UncollectedReport : public testing::TestWithParam<LevelRow> {};

// Without a collector the report only reaches the log, never as a CRITICAL record.
TEST_P(UncollectedReport, IsLoggedAtTheMatchingLevel) {
    // A null collector is a valid setting and selects the path that writes to the log.
    compiler::DiagnosticCollector* const original = compiler::setDiagnosticCollector(nullptr);
    testing_support::LocatedLogCapture capture;
    compiler::code_model::reportError(GetParam().level, core::SourceInfo("src/compiler/x", 1, "compiler::x"),
                                      core::SourceInfo("doc.k", 2, 3, ""), core::String("Text"));
    // Restored before the assertions, since a failing ASSERT_EQ leaves the test at once and would
    // keep the null collector installed for the tests after it.
    compiler::setDiagnosticCollector(original);
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, GetParam().logLevel);
    EXPECT_EQ(lines[0].text, "src/compiler/x|compiler::x|0|COMPILER|doc.k\tText");
}

// Levels 5 down to 2 map to ERROR, WARNING, INFO and DEBUG. The rows 0 and 6 lie outside that
// range and take the nearest end: 0 logs as DEBUG like 2, and 6 as ERROR like 5.
INSTANTIATE_TEST_SUITE_P(Diagnostics, UncollectedReport,
                         testing::Values(LevelRow{5, core::Log::ERROR}, LevelRow{4, core::Log::WARNING},
                                         LevelRow{3, core::Log::INFO}, LevelRow{2, core::Log::DEBUG},
                                         LevelRow{0, core::Log::DEBUG}, LevelRow{6, core::Log::ERROR}),
                         testing_support::NameBy(
                             [](const LevelRow& row) { return "level " + std::to_string(row.level); }));

TEST(Diagnostics, LocationsFromTokens) {
    // The shrug takes four bytes in UTF-8, so "name" starts at byte 2 + 4 + 1 = 7, which is the
    // start pointer given to the token below.
    const std::string text = "ab\xF0\x9F\xA4\xB7 name";
    const auto token = std::make_shared<Token>(TokenKind::Identifier, text.data(), text.data() + 7,
                                               text.data() + text.size(), 6, 7, 70, 0, "file.k");
    // The path passed in wins over the "file.k" that the token was built with.
    const core::SourceInfo inDocument = compiler::code_model::SourceLocation::fromToken(*token, "other.k");
    EXPECT_STREQ(inDocument.file.c_str(), "other.k");
    EXPECT_EQ(inDocument.line, 6u);
    // Columns count from 1 in UTF-16 units: 2 + 2 + 1 = 5 units come before the name, which gives
    // 6. Counting bytes would give 8.
    EXPECT_EQ(inDocument.column, 6u);  // "ab", two units for the shrug, the blank, then the name

    // A token without a parent has no document of its own.
    EXPECT_STREQ(compiler::code_model::SourceLocation::fromNode(*token).file.c_str(), "");
    const auto file = std::make_shared<Token>(Token::FileTag{}, "dir/file.k");
    // Attached only now, because the check above needs the token without a parent. From here on
    // the path comes from the file token, "dir/file.k", and still not from the token's own
    // "file.k".
    file->appendChild(token);
    const core::SourceInfo own = compiler::code_model::SourceLocation::fromNode(*token);
    EXPECT_STREQ(own.file.c_str(), "dir/file.k");
    EXPECT_EQ(own.line, 6u);
    EXPECT_EQ(own.column, 6u);
    EXPECT_STREQ(own.function.c_str(), "");
}

TEST(DiagnosticCapture, NestedCapturesRestoreTheOuterOne) {
    testing_support::DiagnosticCapture outer;
    const auto report = [](const char* message) {
        compiler::code_model::reportError(5, core::SourceInfo("f", 1, "g"), core::SourceInfo("d.k", 1, 1, ""),
                                          core::String(message));
    };
    report("first");
    {
        // Takes over from the outer capture until the end of this block, where its destructor puts
        // the outer one back; "third" below proves that.
        testing_support::DiagnosticCapture inner;
        report("second");
        EXPECT_EQ(inner.messages(), std::vector<std::string>{"second"});
    }
    report("third");
    EXPECT_EQ(outer.messages(), (std::vector<std::string>{"first", "third"}));
    // Index 1 is "third", as "second" never reached the outer capture. The fields are level, path,
    // line, column and message.
    EXPECT_EQ(outer.captured()[1], (testing_support::CapturedDiagnostic{5, "d.k", 1, 1, "third"}));
    outer.clear();
    EXPECT_EQ(outer.count(), 0u);
}

TEST(DiagnosticCapture, AcceptsReportsFromManyThreads) {
    testing_support::DiagnosticCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 200; ++i) {
                const std::string text = "9x";
                // Converting "9x" files a report and then throws. The exception has to be caught
                // here, because one that leaves a thread's function terminates the whole program.
                try {
                    Token token(TokenKind::IntegralLiteral, text.data(), text.data(), text.data() + text.size(), 1, 0,
                                0, 0, "t.k");
                } catch (const compiler::CompilerError&) {
                }
            }
        });
    }
    // All threads must be finished before the count is read; 8 threads with 200 tokens each make
    // 1600 reports.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(capture.count(), 1600u);
    for (const auto& diagnostic : capture.captured()) {
        // Fatal, so that a damaged entry stops the loop instead of printing up to 1600 failures.
        ASSERT_EQ(diagnostic, (testing_support::CapturedDiagnostic{5, "t.k", 1, 1,
                                                                    "Cannot convert '9x' to an integral number"}));
    }
}

// The reporting helpers with related entries: rendered in argument order, codes from the
// settings, nothing at level 0, and a given collector instead of the installed one.
TEST(Diagnostics, RelatedEntriesAndOptionalReports) {
    using namespace compiler::code_model;
    testing_support::DiagnosticCapture capture;
    const core::SourceInfo checker("src/compiler/x", 1, "compiler::x");
    const core::SourceInfo here("a.k", 3, 4, "");
    const core::SourceInfo first("a.k", 1, 1, "");
    const core::SourceInfo nowhere;
    reportWithRelated(5, checker, here, core::String("one"), first, core::String("...  at %1").arg("a"));
    reportWithTwoRelated(4, checker, here, core::String("two"), first, core::string::Formatter(core::String("...  first")), nowhere,
                         core::String("...  second %1").arg(2));
    // Level 0 switches the option off, so this call and the next file nothing, related entry or
    // not.
    reportIfEnabled(DiagnosticSetting{0, core::String("diag-x")}, checker, here, core::String("quiet"));
    reportIfEnabledWithRelated(DiagnosticSetting{0, core::String("diag-x")}, checker, here, core::String("quiet"),
                               first, core::string::Formatter(core::String("...  never")));
    reportIfEnabledWithRelated(DiagnosticSetting{3, core::String("diag-x")}, checker, here, core::String("info"),
                               first, core::string::Formatter(core::String("...  noted")));
    const std::vector<compiler::Diagnostic> reports = capture.diagnostics();
    // Five calls were made and two of them had level 0, which leaves three reports.
    ASSERT_EQ(reports.size(), 3u);
    // Renders each related entry as path, line and text, for example "a.k:1 ...  at a", so that
    // order and content are compared together.
    const auto texts = [](const compiler::Diagnostic& diagnostic) {
        std::vector<std::string> lines;
        for (const auto& [place, text] : diagnostic.related) {
            lines.push_back(std::string(place.file.c_str()) + ":" + std::to_string(place.line) + " " +
                            text.toStdString());
        }
        return lines;
    };
    EXPECT_EQ(texts(reports[0]), std::vector<std::string>{"a.k:1 ...  at a"});
    EXPECT_EQ(reports[0].code.toStdString(), "");
    EXPECT_EQ(texts(reports[1]), (std::vector<std::string>{"a.k:1 ...  first", ":0 ...  second 2"}));
    EXPECT_EQ(reports[1].level, 4u);
    EXPECT_EQ(reports[2].level, 3u);
    EXPECT_EQ(reports[2].code.toStdString(), "diag-x");
    EXPECT_EQ(texts(reports[2]), std::vector<std::string>{"a.k:1 ...  noted"});

    // Never installed, only passed to the call: the report must reach it while the installed
    // capture stays at three.
    CountingCollector other;
    reportWithTwoRelatedTo(&other, 5, core::String("code"), checker, here, core::String("elsewhere"), first,
                           core::string::Formatter(core::String("a")), first,
                           core::string::Formatter(core::String("b")));
    EXPECT_EQ(other.count, 1);
    EXPECT_EQ(capture.count(), 3u);
}

// Tentative work leaves no report: each one, optional or not, throws instead of being filed, on
// the thread that has the scope only; an enabled option's report too, a discarded one never.
TEST(Diagnostics, TentativeWorkThrowsWhereItWouldReport) {
    testing_support::DiagnosticCapture capture;
    const core::SourceInfo where("a.k", 3, 4, "");
    EXPECT_FALSE(compiler::isTentative());
    {
        const compiler::TentativeScope outer;
        {
            // Ending the inner scope must not end the outer one, so the state has to survive
            // nesting; the check after this block covers that.
            const compiler::TentativeScope inner;
            EXPECT_TRUE(compiler::isTentative());
        }
        EXPECT_TRUE(compiler::isTentative());
        EXPECT_THROW(compiler::code_model::reportError(5, core::SourceInfo(), where, core::String("no")),
                     compiler::TentativeWorkAbandoned);
        // The general entry point gets a related list and a lower level here, to show that neither
        // exempts a report from throwing.
        compiler::RelatedList related;
        related.emplace_back(where, core::String("related"));
        EXPECT_THROW(compiler::code_model::report(4, core::String(), core::SourceInfo(), where, core::String("no"),
                                                  std::move(related)),
                     compiler::TentativeWorkAbandoned);
        {
            // Discarding inside tentative work takes precedence: the report is dropped before it
            // could throw.
            const compiler::DiscardReportsScope discard;
            EXPECT_NO_THROW(compiler::code_model::reportError(5, core::SourceInfo(), where, core::String("dropped")));
        }
        // Starts as true, so the check below fails unless the thread really ran and found itself
        // outside tentative work.
        bool otherThread = true;
        std::thread([&otherThread] {
            otherThread = compiler::isTentative();
            compiler::code_model::reportError(5, core::SourceInfo(), core::SourceInfo("b.k", 1, 1, ""),
                                              core::String("filed"));
        }).join();
        EXPECT_FALSE(otherThread);
    }
    EXPECT_FALSE(compiler::isTentative());
    compiler::code_model::reportError(5, core::SourceInfo(), where, core::String("after"));
    // Only the other thread's report and the one made after the scope are filed; the two that
    // threw and the dropped one leave no trace.
    ASSERT_EQ(capture.diagnostics().size(), 2u);
    EXPECT_EQ(capture.diagnostics()[0].message.toStdString(), "filed");
    EXPECT_EQ(capture.diagnostics()[1].message.toStdString(), "after");
}

}  // namespace

namespace {

// A collector that files the messages in their order, for the capture's replay.
class OrderedCollector final : public compiler::DiagnosticCollector {
public:
    void addError(const compiler::Diagnostic& diagnostic) override { messages.push_back(diagnostic.message.toStdString()); }
    std::vector<std::string> messages;
};

// Repeated calls with the same message and line give identical reports, which the unique scope
// test relies on.
void reportAt(const char* message, uint32_t line = 1) {
    compiler::code_model::reportError(5, core::SourceInfo("f", 1, "g"), core::SourceInfo("d.k", line, 1, ""),
                                      core::String(message));
}

// A captured piece of work files nothing and logs nothing while it runs; its replay files the
// reports and writes the log records in the order they were made, the reports to the collector
// they were made for.
TEST(CaptureReports, KeepsTheWorksReportsAndRecordsInOrderUntilReplayed) {
    OrderedCollector collector;
    compiler::DiagnosticCollector* const previous = compiler::setDiagnosticCollector(&collector);
    testing_support::LogCapture log;
    // Declared outside the block so that the kept events outlive the capture scope and can be
    // replayed after it has ended.
    compiler::ReportEvents events;
    {
        compiler::CaptureReportsScope capture;
        reportAt("first");
        // A log record placed between two reports, so that the capture has to keep both kinds in
        // one sequence.
        compiler::code_model::logParseRecord(core::Log::ERROR, core::SourceInfo("f", 2, "g"),
                                             core::SourceInfo("d.k", 2, 1, ""), core::String("between"));
        reportAt("second", 3);
        events = std::move(capture.captured());
    }
    EXPECT_TRUE(collector.messages.empty());
    EXPECT_EQ(log.count(), 0u);
    // Two reports and one log record.
    ASSERT_EQ(events.events.size(), 3u);
    events.replay();
    EXPECT_EQ(collector.messages, (std::vector<std::string>{"first", "second"}));
    const std::vector<std::string> texts = log.texts();
    // The replayed reports went to the collector and not to the log, so "between" is the single
    // record.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("between"), std::string::npos);
    // Outside a capture both go where they always went.
    reportAt("after");
    compiler::code_model::logParseRecord(core::Log::ERROR, core::SourceInfo(), core::SourceInfo(),
                                         core::String("logged"));
    EXPECT_EQ(collector.messages.back(), "after");
    // "between" and "logged"; the report "after" went to the collector and adds no record.
    EXPECT_EQ(log.count(), 2u);
    compiler::setDiagnosticCollector(previous);
}

// The scopes that drop a report, or throw for it, decide before the capture: what it keeps is what
// would have been filed. The innermost capture keeps, and the outer one gets nothing of it.
TEST(CaptureReports, TakesWhatWouldHaveBeenFiled) {
    OrderedCollector collector;
    compiler::DiagnosticCollector* const previous = compiler::setDiagnosticCollector(&collector);
    compiler::CaptureReportsScope outer;
    {
        const compiler::UniqueReportsScope unique;
        reportAt("twice");
        // Same message and place as the call before, so the unique scope lets just the first one
        // through to the capture.
        reportAt("twice");
        {
            const compiler::DiscardReportsScope discard;
            reportAt("dropped");
        }
        {
            compiler::CaptureReportsScope inner;
            reportAt("inner");
            // The inner events are never replayed, so "inner" ends with this block and reaches
            // neither the outer capture nor the collector.
            EXPECT_EQ(inner.captured().events.size(), 1u);
        }
        {
            const compiler::TentativeScope tentative;
            EXPECT_THROW(reportAt("tentative"), compiler::TentativeWorkAbandoned);
        }
    }
    ASSERT_EQ(outer.captured().events.size(), 1u);
    // Replayed while the outer scope object still exists, yet the report is expected in the
    // collector and not back in the capture it came from.
    outer.captured().replay();
    EXPECT_EQ(collector.messages, std::vector<std::string>{"twice"});
    compiler::setDiagnosticCollector(previous);
}

// What a capture kept, filed again inside another capture, is kept by that one in its order among
// the others' reports: a build that captures its findings keeps those of its passes that captured
// their own first.
TEST(CaptureReports, AReplayInsideAnotherCaptureIsKeptByIt) {
    OrderedCollector collector;
    compiler::DiagnosticCollector* const previous = compiler::setDiagnosticCollector(&collector);
    {
        compiler::CaptureReportsScope outer;
        reportAt("first");
        compiler::ReportEvents kept;
        {
            compiler::CaptureReportsScope inner;
            reportAt("second");
            // Moved out before the inner scope ends, since the events belong to it.
            kept = std::move(inner.captured());
        }
        // The inner scope is gone and the outer one is active, so "second" lands in the outer
        // capture, between "first" and "third".
        kept.replay();
        reportAt("third");
        // Replaying into an enclosing capture must not leak to the collector, even though the
        // events were made for it.
        EXPECT_TRUE(collector.messages.empty());
        ASSERT_EQ(outer.captured().events.size(), 3u);
        outer.captured().replay();
    }
    EXPECT_EQ(collector.messages, (std::vector<std::string>{"first", "second", "third"}));
    compiler::setDiagnosticCollector(previous);
}

}  // namespace
