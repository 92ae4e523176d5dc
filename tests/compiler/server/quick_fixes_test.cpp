// Every quick fix on a real analysis: a source is analysed as an open start file, the diagnostic
// is taken as the editor received it (or, where the analysis cannot report it yet, built the way
// the checker reports it), the fix's edits are compared and applied as an editor applies them,
// and the fixed text is analysed again: the diagnostic is gone and no new error appears. Rows of
// the wrong shape, and rows whose walk would not find its target, give no edits.
#include "compiler/server/features/quick_fixes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/diagnostic_levels.h"
#include "compiler/server/apply_lsp_edits.h"
#include "compiler/server/message_stream.h"
#include "compiler/server/provider/document_requests.h"
#include "compiler/server/quick_fix_rows.h"
#include "compiler/server/server_test_access.h"
#include "compiler/token.h"
#include "support/json/lsp_core.h"
#include "support/json/messages.h"

namespace {

using compiler::ServerTestAccess;

namespace LSP = support::JSON::LSP;
using compiler::TokenPtr;
using quick_fix_rows::Distort;
using quick_fix_rows::FixRow;
using quick_fix_rows::kRows;
using quick_fix_rows::Place;

std::string editsText(const std::vector<LSP::TextEdit>& edits) {
    std::string out;
    for (const LSP::TextEdit& edit : edits) {
        if (!out.empty()) out += " | ";
        const LSP::Range& r = edit.range;
        out += std::to_string(r.start.line) + ":" + std::to_string(r.start.character) + "-" +
               std::to_string(r.end.line) + ":" + std::to_string(r.end.character) + " '" + edit.newText.toStdString() +
               "'";
    }
    return out;
}

struct RowNameOf {
    std::string operator()(const ::testing::TestParamInfo<FixRow>& info) const { return info.param.name; }
};

// The first token below `token` (the token included) for which `test` holds, depth first.
TokenPtr findBelow(const TokenPtr& token, const std::function<bool(const TokenPtr&)>& test) {
    if (!token) return nullptr;
    if (test(token)) return token;
    for (const TokenPtr& child : token->children)
        if (TokenPtr found = findBelow(child, test)) return found;
    return nullptr;
}

class QuickFixes : public testing_support::DocumentRequests, public ::testing::WithParamInterface<FixRow> {
protected:
    // Every optional diagnostic reported as a warning.
    testing_support::DiagnosticLevels levels{4, {}};

    // Writes the start file, opens it as the editor would and analyses the project.
    std::string analyseOpen(const std::string& text) {
        write("lib.k", "int32 width = 640\n");
        const std::string path = write("main.k", text);
        setStartFile(path);
        Access::openText(server, path, text);
        output.str("");
        server.project().reparseProjectNow();
        return path;
    }

    // The diagnostics of the last publication for `uri` written since the output was emptied.
    std::vector<LSP::Diagnostic> published(const std::string& uri) {
        std::istringstream written(output.str());
        std::vector<LSP::Diagnostic> last;
        for (;;) {
            const compiler::server::ReadResult read = compiler::server::readMessage(written);
            if (read.status != compiler::server::ReadResult::Message) break;
            const core::Var message = testing_support::json(read.body);
            if (text(member(message, "method")) != "\"textDocument/publishDiagnostics\"") continue;
            LSP::PublishDiagnosticsParams params;
            support::JSON::fromJSON(params, member(message, "params"));
            if (params.uri.text.toStdString() == uri) last = params.diagnostics;
        }
        return last;
    }

    // (code, message) of every stored report, and the messages of the errors.
    std::multiset<std::string> reportKeys() {
        std::multiset<std::string> keys;
        for (const auto& report : reports()) keys.insert(report.code + " " + report.message);
        return keys;
    }
    std::multiset<std::string> errors() {
        std::multiset<std::string> messages;
        for (const auto& report : reports())
            if (report.level >= 5) messages.insert(report.message);
        return messages;
    }

    void distort(const std::string& path, Distort how) {
        const TokenPtr file = compiler::findFileOf(server, path);
        if (how != Distort::None && how != Distort::TextChanged) {
            // The tree is changed as only an edit taken in place changes one: the analysis takes
            // the file's parse for its own first, and no later build is given it.
            server.project().waitForOldStateFree();
            ASSERT_TRUE(server.project().analysis()->takePrivate(path, &server.project().parseCache()));
        }
        switch (how) {
        case Distort::None:
            break;
        case Distort::TextChanged:
            Access::storeText(server, path, "   " + server.project().documents().fileText(path));
            break;
        case Distort::TweenTypeBeforeWord: {
            const TokenPtr tween = findBelow(file, [](const TokenPtr& t) { return t->isKeyword(compiler::KeywordId::Tween); });
            ASSERT_TRUE(tween && tween->children.size() >= 4);
            *std::next(tween->children.begin(), 3) = tween->children.front();
            break;
        }
        case Distort::DotStartsElsewhere: {
            const TokenPtr dot = findBelow(file, [](const TokenPtr& t) { return t->isOperator(compiler::OperatorId::Dot); });
            ASSERT_TRUE(dot);
            auto stray = std::make_shared<compiler::Token>(compiler::Token::IdentifierTag{}, std::string("s"), dot);
            stray->synthetic = false;
            stray->position.setLine(1);
            stray->position.column = 1;
            dot->children.insert(dot->children.begin(), stray);
            ASSERT_EQ(dot->firstToken(), stray);
            break;
        }
        case Distort::CallNameMissing: {
            const TokenPtr call = findBelow(file, [](const TokenPtr& t) { return t->isOperator(compiler::OperatorId::Call); });
            ASSERT_TRUE(call && !call->children.empty());
            call->children.front() = std::make_shared<compiler::Token>(compiler::Token::IdentifierTag{},
                                                                       std::string("length"), call->children.front());
            break;
        }
        }
    }
};

TEST_P(QuickFixes, RewriteTheReportedCode) {
    const FixRow& row = GetParam();
    const std::string path = analyseOpen(row.source);
    const std::string uri = compiler::ServerProject::pathToUri(path);

    LSP::Diagnostic diagnostic;
    if (row.published) {
        // The diagnostic as the editor received it, and the same from the report it came from.
        const std::vector<LSP::Diagnostic> sent = published(uri);
        const auto found = std::find_if(sent.begin(), sent.end(), [&](const LSP::Diagnostic& d) {
            return d.code && std::get<core::String>(*d.code).toStdString() == row.code;
        });
        ASSERT_NE(found, sent.end()) << "no " << row.code << " among " << sent.size() << " diagnostics";
        diagnostic = *found;
        EXPECT_EQ(diagnostic.range.start.line, row.at.line);
        EXPECT_EQ(diagnostic.range.start.character, row.at.character);
        bool converted = false;
        server.project().reports().forEachReport({}, [&](const std::string&, const compiler::Report& report) {
            if (report.code.toStdString() != row.code) return;
            EXPECT_EQ(text(support::JSON::toJSON(compiler::publishedDiagnostic(report, *server.project().analysis(), server.project().documents()))), text(support::JSON::toJSON(diagnostic)));
            converted = true;
        });
        EXPECT_TRUE(converted);
    } else {
        diagnostic.range.start = {row.at.line, row.at.character};
        diagnostic.range.end = diagnostic.range.start;
        diagnostic.code = support::JSON::Variant<int32_t, core::String>(core::String(row.code));
        diagnostic.message = core::String("as the checker reports it");
    }
    if (row.moveTo) diagnostic.range.start = diagnostic.range.end = {row.moveTo->line, row.moveTo->character};
    if (row.typed) {
        Access::storeText(server, path, *row.typed);
        server.project().reparseProjectNow();
    }
    const std::string& current = row.typed ? *row.typed : row.source;
    distort(path, row.distort);
    if (HasFatalFailure()) return;

    const auto fix = compiler::features::quickFixes().find(core::String(row.code));
    ASSERT_NE(fix, compiler::features::quickFixes().end());
    const std::vector<LSP::TextEdit> edits =
        fix->second(*server.project().analysis(), path, server.project().documents().fileText(path), diagnostic);
    EXPECT_EQ(editsText(edits), row.edits);
    if (edits.empty()) return;

    const testing_support::AppliedLspEdits applied = testing_support::applyLspEdits(current, edits);
    ASSERT_TRUE(applied.text) << applied.refusal;
    const std::string& fixed = *applied.text;
    EXPECT_EQ(fixed, row.fixed);

    // The fixed text analysed again: the fixed diagnostic is gone, and no error is new.
    const std::multiset<std::string> keysBefore = reportKeys();
    const std::multiset<std::string> errorsBefore = errors();
    Access::storeText(server, path, fixed);
    server.project().reparseProjectNow();
    const std::multiset<std::string> keysAfter = reportKeys();
    if (row.published) {
        const std::string key = std::string(row.code) + " " + diagnostic.message.toStdString();
        EXPECT_EQ(keysAfter.count(key) + 1, keysBefore.count(key)) << key;
    }
    for (const std::string& error : errors()) EXPECT_TRUE(errorsBefore.count(error)) << "new error: " << error;
}

INSTANTIATE_TEST_SUITE_P(Rows, QuickFixes, ::testing::ValuesIn(kRows), RowNameOf());

TEST(QuickFixTable, HoldsOneFixPerOptionAndNothingElse) {
    const char* codes[] = {"diag-array", "diag-include_once", "diag-pre-inc-dec-operator",
                           "diag-redundant-explicit-tween-type", "diag-constant-syntax", "diag-comma-separated-loop",
                           "diag-not-allowed-attribute-override", "diag-separate-else-if",
                           "diag-procedure-style-call", "diag-redundant-explicit-cast",
                           "diag-missing-attribute-override"};
    const compiler::features::QuickFixTable& table = compiler::features::quickFixes();
    EXPECT_EQ(table.size(), std::size(codes));
    for (const char* code : codes) {
        const auto found = table.find(core::String(code));
        ASSERT_NE(found, table.end()) << code;
        EXPECT_TRUE(found->second) << code;
    }
    // Exact names only: no case folding, no prefixes.
    for (const char* other : {"DIAG-ARRAY", "diag-array ", "array", "", "diag-lossy-cast"})
        EXPECT_EQ(table.count(core::String(other)), 0u) << other;
}

}  // namespace
