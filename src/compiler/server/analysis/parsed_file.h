// compiler::ParsedFile: what the parse made of one file, as a value of its own: the tree (the file
// token; complete, or the partial tree of a failed parse, maybe empty), whether the parse
// completed, what it reported (captured while it ran, filed from here once it was over), and the
// two position tables of a complete tree (position_index.h: every lexeme, and the significant
// ones), filled from the tree's flat chain by the parse task right after the parse, on the pool.
// The analysis holds one per parsed path and answers its position queries from it.
//
// The tables are filled as the analysis's queries expect them once the object model is built
// over the trees: the model adds its own tokens only beside the parse's chain, which it leaves as
// the parse made it, and hangs `___main`'s declaration, on line 1, below the start file's token
// (which keeps its own place). A start file's value files its file token on line 1, with it.
//
// A value made by a build's parse task carries its key (ParseKey): everything the parse read to
// make it. The project keeps such values across reparses (parse_cache.h), and a later build whose
// parse of the path would read the same takes the value instead of parsing again, so that the old
// and the new analysis share it.
//
// Thread rule: made on any thread; nothing writes the tree's chain or the tables once make()
// returned, so any thread reads a value without a lock, but for the edits taken in place
// (Analysis::applyEdits), which change the tree and both tables of a value that one analysis
// alone holds: the cache lets go of it first and an edit of a value another analysis still
// shares is declined (Analysis::takePrivate); the value is then marked edited, and no cache takes
// it again. The tables are mutable for those edits (editedTable()).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/diagnostics.h"
#include "compiler/server/analysis/position_index.h"
#include "compiler/token_fingerprint.h"

namespace compiler {

class Token;

// What one build's parse of any file reads besides the file's own facts (ParseKey): the
// project's texts that the compile-time constants read, the parse's options, and the process's
// state that the passes read, taken whole rather than field by field where the parse may read
// any of it (every diagnostic's level, the settings' permissive and legacy modes). Compared by
// value; made once per build, on the thread that drives it, while no parse runs.
struct ParseSettings {
    // The root and the start file (the constants `#project`, `#start_file*` and the paths made
    // absolute read them), and whether the build's parse has its constant resolver at all.
    std::string root, rootText, startFile, startFileName;
    bool withConstantResolver = true;
    // The texts read from disk keep their carriage returns (the text compared is the one parsed).
    bool keepCarriageReturns = false;
    bool recoverFromErrors = true;
    bool quietInactiveBranches = true;
    // The compile profiles in force ("simulate": `#jit`, `#win32`, ...), by their rows.
    const void* compilerProfile = nullptr;
    const void* platformProfile = nullptr;
    // The settings (ProgramOptions) as the passes read them; none outside their lifetime.
    bool withOptions = false;
    std::vector<int32_t> diagnosticLevels;  // the effective level of each, by ProgramOptions::Diagnostic
    std::vector<int32_t> storedLevels;      // and the codes stored for them, with `diag-all`
    int32_t diagAll = 0;
    bool permissive = true, legacy = false, compilationPermissive = true, legacyMode = false;
    uint32_t intrusiveCallStackTracingLevel = 0;
    // The collector the parse's reports go to (its ReportEvents name it).
    const void* collector = nullptr;

    // The process's part as it stands now (the project's part left empty).
    static ParseSettings current();
    bool operator==(const ParseSettings&) const = default;
};

// Everything one file's parse depends on: the path, the text as parsed (empty for a file that is
// not analysed), whether the file is the project's, whether it is the start file (its tables file
// the file token on line 1) and whether it is analysed, and the build's settings.
struct ParseKey {
    std::string path;
    // The text by its length and two hashes, one of them seeded anew by each process, so that a
    // text of the same length and hashes is another text only by a chance no file is written to
    // meet: the key holds no copy of the text.
    uint64_t textSize = 0;
    uint64_t textHash = 0;
    uint64_t textCheck = 0;
    bool inProject = true;
    bool startFile = false;
    bool analysed = true;
    std::shared_ptr<const ParseSettings> settings;

    void setText(std::string_view text);
    // The same inputs: every fact and setting, the text by its length and hashes.
    bool sameAs(const ParseKey& other) const;
};

class ParsedFile {
public:
    using TokenPtr = std::shared_ptr<Token>;
    // Where the tables file the file token: on its own line, or on line 1, where the object
    // model puts `___main`'s declaration below the start file's token.
    enum class FileTokenLine { AsParsed, StartFile };

    // The value of one parse: a complete tree gets its tables filled here (a shutdown leaves them
    // empty, as PositionIndex::fill does), a failed one none.
    static std::shared_ptr<const ParsedFile> make(TokenPtr tree, bool complete, ReportEvents reports,
                                                  FileTokenLine fileTokenLine = FileTokenLine::AsParsed,
                                                  std::optional<ParseKey> key = std::nullopt);

    const TokenPtr& tree() const { return m_tree; }
    bool complete() const { return m_complete; }
    // What the parse reported, in its order (ReportEvents::replay files it).
    const ReportEvents& reports() const { return m_reports; }
    const PositionIndex& significantTokens() const { return m_significant; }
    const PositionIndex& allTokens() const { return m_all; }
    const PositionIndex& table(bool all) const { return all ? m_all : m_significant; }
    // What the parse read, for a value a build's parse task made; null otherwise.
    const ParseKey* key() const { return m_key ? &*m_key : nullptr; }
    // An edit taken in place changed the value (Analysis::takePrivate marks it first): it no
    // longer is what its key's parse makes, and no cache keeps it.
    bool edited() const { return m_edited.load(std::memory_order_acquire); }
    void markEdited() const { m_edited.store(true, std::memory_order_release); }

    // The tables for the edits taken in place and their preparation, on the main thread of the
    // analysis that holds the value (see the thread rule above): not yet a value they leave alone.
    PositionIndex& editedTable(bool all) const {
        markEdited();
        return all ? m_all : m_significant;
    }

    // A build made to check it (KESTRO_CHECK_FROZEN) stops the process when the value's tokens are
    // no longer as the parse left them, unless an edit taken in place changed them: `when` names
    // the moment in the message. It checks as the value goes too. Without the check, nothing.
    void checkUnchanged(const char* when) const;
    // Whether this build checks it.
    static bool checksUnchanged();

    struct Made {};  // for make() alone
    ParsedFile(Made, TokenPtr tree, bool complete, ReportEvents reports);
    ~ParsedFile();
    ParsedFile(const ParsedFile&) = delete;
    ParsedFile& operator=(const ParsedFile&) = delete;

private:
    // The tree first: the tables, which hold its tokens in the order they were made, go before
    // it, so that its free finds them in the cache.
    TokenPtr m_tree;
    bool m_complete = false;
    ReportEvents m_reports;
    std::optional<ParseKey> m_key;
    // Set once an edit taken in place asked for the tables (or took the value for its own): the
    // tokens are the edit's since.
    mutable std::atomic<bool> m_edited{false};
    mutable PositionIndex m_significant;
    mutable PositionIndex m_all;
    // What the tokens were as the parse ended (tokenTreeDigests), in a build that checks it.
    std::vector<TokenDigest> m_digests;
};

}  // namespace compiler
