// The whole-workspace formatting (see format_all.h).
#include "compiler/server/provider/format_all.h"

#include <map>
#include <memory>
#include <utility>

#include "compiler/compiler_errors.h"
#include "compiler/parse_file.h"
#include "compiler/server/analysis/analysis.h"
#include "compiler/server/analysis/document_store.h"
#include "compiler/server/messaging.h"
#include "compiler/server/provider/context.h"
#include "compiler/server/provider/formatter_server.h"
#include "compiler/token.h"
#include "compiler/tokenizer.h"
#include "compiler/server/autoformat/formatter.h"
#include "support/file_utils.h"
#include "support/json/lsp_formatting.h"

namespace compiler::provider {

namespace LSP = support::JSON::LSP;
using support::Autoformat::Indents;

namespace {

// Counts the "autoformatAll" runs of the process; its tokens are "autoformattingAll_1", ...
uint64_t autoformatRuns = 0;

// The title of the formatting's progress, which also names it when it left files unchanged.
const char* const kAutoformatTitle = "Autoformatting all";

support::Autoformat::SettingsLayer::Ptr indentationLayer(const Indentation& indentation) {
    support::Autoformat::Settings settings;
    settings.indents = indentation.indents;
    if (indentation.indents == Indents::UseSpaces) settings.indent_size = indentation.size;
    return std::make_shared<const support::Autoformat::SettingsLayer>(
        nullptr, support::Autoformat::SettingsLayer::Kind::Base, "<Document Indentation>", std::move(settings));
}

}  // namespace

std::optional<Indentation> ownIndentation(std::string_view text) {
    std::vector<Lexeme> lexemes;
    // A text that the grammar rejects tells what it holds before the fault.
    readLexemes(text, lexemes);
    size_t tabs = 0;
    size_t spaces = 0;
    // How far lines indented with spaces go deeper than the code line before them: how often, and
    // in which order each was met first.
    std::map<uint64_t, std::pair<size_t, size_t>> deeper;
    uint64_t previous = 0;
    bool lineStart = true;
    for (size_t index = 0; index < lexemes.size(); ++index) {
        if (!lineStart) {
            lineStart = lexemes[index].kind == TokenKind::NewLine;
            continue;
        }
        lineStart = false;
        std::string_view blanks;
        // A line continuation is a blank lexeme too, which begins with its backslash.
        if (lexemes[index].kind == TokenKind::Whitespace && lexemes[index].text.front() != '\\') {
            blanks = lexemes[index].text;
            if (++index == lexemes.size()) break;
        }
        const uint32_t kind = lexemes[index].kind;
        // Lines of blanks alone and comment lines tell nothing.
        if (kind == TokenKind::NewLine) {
            lineStart = true;
            continue;
        }
        if (kind == TokenKind::Comment || kind == TokenKind::Whitespace) continue;
        if (blanks.empty()) {
            previous = 0;
        } else if (blanks.front() == '\t') {
            ++tabs;
        } else if (blanks.find('\t') == std::string_view::npos) {
            ++spaces;
            const uint64_t width = blanks.size();
            if (width > previous) {
                auto& [count, order] = deeper[width - previous];
                if (count++ == 0) order = deeper.size();
            }
            previous = width;
        }
    }
    if (tabs == 0 && spaces == 0) return std::nullopt;
    if (spaces <= tabs) return Indentation{Indents::UseTabs, 0};
    uint64_t step = 0;
    std::pair<size_t, size_t> best{0, 0};
    for (const auto& [width, seen] : deeper) {
        if (seen.first > best.first || (seen.first == best.first && seen.second < best.second)) {
            best = seen;
            step = width;
        }
    }
    return Indentation{Indents::UseSpaces, uint32_t(step)};
}

FormatAll::FormatAll(Context* context, bool openOnly)
    : WorkspaceCommand(context, openOnly, kAutoformatTitle, "autoformattingAll", autoformatRuns) {}

const std::optional<Indentation>& FormatAll::projectIndentation() {
    if (project) return *project;
    DocumentStore& documents = context->project().documents();
    const Analysis& analysis = context->project().analysis();
    std::optional<Indentation> found;
    if (!analysis.startFile().empty()) found = ownIndentation(documents.fileText(analysis.startFile()));
    if (!found) {
        std::map<std::pair<Indents, uint32_t>, size_t> shown;
        for (const std::string_view path : analysis.projectFileList()) {
            if (const std::optional<Indentation> own = ownIndentation(documents.fileText(std::string(path))))
                ++shown[{own->indents, own->size}];
        }
        size_t most = 0;
        for (const auto& [indentation, files] : shown) {
            if (files > most) {
                most = files;
                found = Indentation{indentation.first, indentation.second};
            }
        }
    }
    project = found;
    return *project;
}

std::optional<FileEdits> FormatAll::formatFile(const std::string& path, core::String& error) {
    DocumentStore& documents = context->project().documents();
    // The edits apply to the text the server holds for the document, else the file's.
    std::string text;
    if (!documents.sourceText(path, text, context->session().clientFacts().clientIsVisualStudioCode != 0)) text.clear();
    const LSP::FormattingOptions* options = context->session().lastFormattingOptions();
    support::Autoformat::SettingsLayer::Ptr base;
    if (options == nullptr) {
        std::optional<Indentation> indentation = ownIndentation(text);
        if (!indentation) indentation = projectIndentation();
        if (indentation) base = indentationLayer(*indentation);
    }
    const std::unique_ptr<Formatter> formatter = documentFormatter(*context, path, std::move(base));
    if (!formatter->format(error, options)) return std::nullopt;
    FileEdits made;
    made.path = path;
    formatter->textEdits(text, nullptr, made.edits);
    return made;
}

std::vector<FileEdits> FormatAll::make(const ProgressToken& token) {
    const core::String root(context->project().projectRootText());
    // The open documents, or the project's files.
    const PathList& projectFiles = context->project().analysis().projectFileList();
    const std::vector<std::string> files = openOnly ? context->project().documents().openPaths()
                                                    : std::vector<std::string>(projectFiles.begin(), projectFiles.end());
    const size_t total = files.size();
    size_t done = 0;
    // The standard library text, which the editor has open once a definition led there, is the
    // server's rendering and no file of the project: formatting it would move the lines that the
    // definitions of library names lead to.
    DocumentStore& documents = context->project().documents();
    std::vector<FileEdits> made;
    // The formatter reads the file trees of the current analysis and takes no lock: the analysis
    // is the main thread's, which runs this loop to its end, so no change or reparse comes between
    // two files.
    for (const std::string& path : files) {
        // Many small files take as long as one large one.
        throwIfStopRequested();
        const core::String relative = fs::FilenameRelative(core::String(path), root);
        if (!documents.isStandardLibrary(path)) {
            core::String error;
            if (std::optional<FileEdits> edits = formatFile(path, error)) {
                made.push_back(std::move(*edits));
            } else if (!error.isEmpty()) {
                messages::showMessage(core::String("Cannot autoformat %1:\n%2").arg(relative).arg(error).toString(),
                                      messages::MessageWarning);
            }
        }
        ++done;
        context->progress().reportProgress(token, relative, uint32_t(done * 100 / total), false);
    }
    return made;
}

std::optional<FileEdits> FormatAll::remake(const std::string& path) {
    if (!context->project().ensureParsed()) return std::nullopt;
    core::String error;
    try {
        return formatFile(path, error);
    } catch (const ParseStopped&) {
        // As from an analysis that the stop left unfinished: nothing is made.
        return std::nullopt;
    }
}

}  // namespace compiler::provider
