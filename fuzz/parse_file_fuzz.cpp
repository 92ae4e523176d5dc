// Fuzzing entry of the tokenizer and the whole per-file parse. Whatever the bytes, tokenizing must
// either give a file token whose flat sequence spells the text exactly, in order, or end with
// exactly one error diagnostic at a position inside the text. The recovering tokenizer (the
// language server's) gives the same tokens and no report where that one gives a file token, and
// otherwise reports that same diagnostic first (and every other inside the text) and still gives
// a file token that spells the text, unless it meets a carriage return alone, which ends it too.
// The per-file parse (tokenizer, the three packer passes and the AST processor) must never throw,
// must report an error whenever it gives no tree (the nesting limit of the processor reports
// through the log instead), and when it gives one, every token of that tree must have one holder
// (one child list, noise list or role) and every token of the flat sequence must be one of them.
// Parsed as the language server parses (inactive branches packed quietly, whatever they hold, and
// going on after grammar errors), a file's tree holds its whole text: its flat sequence spells the
// text; and where that parse gives no tree, neither does the parse that stops at the first error.
// Anything else aborts.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "compiler/diagnostics.h"
#include "compiler/tokenizer.h"
#include "compiler/parse_file.h"
#include "compiler/token.h"
#include "compiler/token_holders.h"
#include "compiler/token_packer.h"
#include "core/log.h"

namespace {

class CountingCollector final : public compiler::DiagnosticCollector {
public:
    void addError(const compiler::Diagnostic& diagnostic) override {
        if (count == 0) first = diagnostic;
        ++count;
        if (diagnostic.level == 5) ++errors;
        last = diagnostic;
        inside = inside && diagnostic.location.line >= 1 && diagnostic.location.line <= lines &&
                 diagnostic.location.column >= 1 && diagnostic.location.column <= columns + 1;
    }
    // Counts anew for a text on `textLines` lines whose columns count `textColumns` at most.
    void reset(uint64_t textLines, uint64_t textColumns) {
        count = 0;
        errors = 0;
        inside = true;
        lines = textLines;
        columns = textColumns;
    }
    size_t count = 0;
    size_t errors = 0;
    compiler::Diagnostic first;
    compiler::Diagnostic last;
    // Whether every report since the reset stood inside the text.
    bool inside = true;
    uint64_t lines = 0;
    uint64_t columns = 0;
};

// Counts the ERROR records of the log, where the AST processor's nesting limit reports; the log
// writes nowhere else while fuzzing.
class CountingSink final : public core::Log::LogSink {
public:
    void write(uint32_t level, const core::Log::LineBuffer&) override {
        if (level == core::Log::ERROR) ++errors;
    }
    size_t errors = 0;
};

CountingSink* installLogCounter() {
    core::Log::instance().setOutputs({});
    auto sink = std::make_unique<CountingSink>();
    CountingSink* installed = sink.get();
    core::Log::instance().addSink("fuzz-counter", std::move(sink));
    return installed;
}

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "tokenizer invariant broken: %s\n", what);
    std::abort();
}

// Compile-time constants fold to true, so that conditional blocks are explored; the literal keeps
// what it replaced, as the AST processor's does.
class TrueConstants final : public compiler::ConditionFolder {
public:
    compiler::TokenPtr fold(const compiler::TokenPtr& expression) override {
        if (expression->kind != compiler::TokenKind::CompileTimeConstant) return expression;
        auto literal = std::make_shared<compiler::Token>(compiler::Token::LiteralTag{}, true, expression);
        literal->setRole("original", expression);
        return literal;
    }
};

bool hasLoneCarriageReturn(std::string_view text) {
    for (size_t at = text.find('\r'); at != std::string_view::npos; at = text.find('\r', at + 1)) {
        if (at + 1 == text.size() || text[at + 1] != '\n') return true;
    }
    return false;
}

bool startsWithByteOrderMark(std::string_view text) {
    return text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF";
}

// Every token of the tree below `file` has one holder, and every token of the flat sequence from
// `file` hangs in that tree; returns the text they spell.
std::string checkSequence(const std::shared_ptr<compiler::Token>& file) {
    const std::string faults = compiler::tokenHolderFaults(*file);
    if (!faults.empty()) {
        std::fprintf(stderr, "%s", faults.c_str());
        broken("a token of the tree has no holder or more than one");
    }
    std::string spelled;
    for (std::shared_ptr<compiler::Token> token = file->next().lock(); token; token = token->next().lock()) {
        spelled += token->sourceText;
    }
    return spelled;
}

// Every lexeme of the tokenizer's flat sequence from `file` in order: linked both ways, each the
// bytes of the text at its offset, none empty, under the file token, together the whole text (but
// a byte order mark at its start); the last statement line is closed.
void checkLexemes(const std::shared_ptr<compiler::Token>& file, std::string_view text) {
    uint64_t offset = startsWithByteOrderMark(text) ? 3 : 0;
    uint64_t line = 1;
    std::shared_ptr<compiler::Token> previous = file;
    for (std::shared_ptr<compiler::Token> token = file->next().lock(); token; token = token->next().lock()) {
        if (token->prevToken.lock() != previous) broken("previous link does not match the sequence");
        if (token->sourceText.empty()) broken("a lexeme without text");
        if (token->position.byteOffset() != offset) broken("byte offset does not follow the previous lexeme");
        if (text.substr(offset, token->sourceText.size()) != token->sourceText) broken("lexeme differs from the text");
        if (token->position.line() < line) broken("lines go backwards");
        if (token->position.column < 1) broken("column before the line start");
        if (token->parent.lock() != file) broken("a lexeme outside the file token");
        line = token->position.line();
        offset += token->sourceText.size();
        previous = token;
    }
    if (offset != text.size()) broken("the sequence does not cover the text");
    if (!file->children.empty() && file->children.back()->kind != compiler::TokenKind::NewLine) {
        broken("the last statement line is not closed");
    }
}

// The same lexemes, kinds and values.
bool sameLexemes(const std::shared_ptr<compiler::Token>& first, const std::shared_ptr<compiler::Token>& second) {
    std::shared_ptr<compiler::Token> a = first->next().lock();
    std::shared_ptr<compiler::Token> b = second->next().lock();
    for (; a && b; a = a->next().lock(), b = b->next().lock()) {
        if (a->kind != b->kind || a->sourceText != b->sourceText || a->valueText() != b->valueText()) return false;
    }
    return !a && !b;
}

bool sameReport(const compiler::Diagnostic& a, const compiler::Diagnostic& b) {
    return a.level == b.level && a.location.line == b.location.line && a.location.column == b.location.column &&
           a.message.toStdString() == b.message.toStdString();
}

// As the language server parses, with the conditions evaluated by the processor; its reports are
// not counted.
void checkQuietParse(std::string_view text) {
    compiler::ParseOptions options;
    options.quietInactiveBranches = true;
    options.recoverFromErrors = true;
    const std::shared_ptr<compiler::Token> file = compiler::parseFile("fuzz.k", text, options);
    if (!file) {
        // What ends the recovering parse (the tokenizer, the nesting limit, the AST processor)
        // ends the other one too.
        options.recoverFromErrors = false;
        if (compiler::parseFile("fuzz.k", text, options)) broken("a recovering parse gave no tree where a stopping one did");
        return;
    }
    const std::string_view lexemes = text.substr(startsWithByteOrderMark(text) ? 3 : 0);
    if (checkSequence(file) != lexemes) broken("the tree of a quietly parsed file lost part of its text");
}

void checkParse(std::string_view text, CountingCollector& collector) {
    static TrueConstants folder;
    compiler::ParseOptions options;
    options.conditionFolder = &folder;
    static CountingSink* const logErrors = installLogCounter();
    collector.count = 0;
    collector.errors = 0;
    logErrors->errors = 0;
    const std::shared_ptr<compiler::Token> file = compiler::parseFile("fuzz.k", text, options);
    if (!file) {
        if (collector.errors == 0 && logErrors->errors == 0) broken("a file without tree must report an error");
        return;
    }
    if (file->kind != compiler::TokenKind::File || file->fileName() != "fuzz.k") broken("the tree is no file token");
    checkSequence(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Reports go to this collector instead of the log, which would only slow the search down.
    static CountingCollector* const collector = [] {
        auto* installed = new CountingCollector();
        compiler::setDiagnosticCollector(installed);
        return installed;
    }();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const uint64_t lines = 1 + static_cast<uint64_t>(std::count(text.begin(), text.end(), '\n'));
    collector->reset(lines, size);

    const std::shared_ptr<compiler::Token> file = compiler::tokenizeFile("fuzz.k", text);
    const compiler::Diagnostic stopped = collector->first;
    if (!file) {
        if (collector->count != 1) broken("a failed file must report exactly one diagnostic");
        if (collector->last.level != 5) broken("a failed file reports an error");
        if (!collector->inside) broken("error place outside the text");
    } else {
        if (collector->count != 0) broken("a tokenized file reports nothing");
        checkLexemes(file, text);
    }

    // After bytes that are no UTF-8 the columns count each lead byte as its sequence would.
    collector->reset(lines, compiler::Token::countUtf16Units(text));
    const std::shared_ptr<compiler::Token> mended = compiler::tokenizeFile("fuzz.k", text, nullptr, true);
    if (file) {
        if (!mended || collector->count != 0 || !sameLexemes(file, mended))
            broken("the recovering tokenizer reads a text without errors otherwise");
    } else {
        if (collector->count == 0 || !sameReport(collector->first, stopped))
            broken("the recovering tokenizer does not report the first error first, unchanged");
        if (collector->errors != collector->count || !collector->inside) broken("a recovered error outside the text");
        if (mended) {
            checkLexemes(mended, text);
        } else if (!hasLoneCarriageReturn(text)) {
            broken("the recovering tokenizer gave up without a carriage return alone");
        }
    }

    checkParse(text, *collector);
    checkQuietParse(text);
    return 0;
}
