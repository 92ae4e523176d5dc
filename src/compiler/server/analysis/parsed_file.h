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
// Thread rule: made on any thread; nothing writes the tree's chain or the tables once make()
// returned, but for the edits taken in place (Analysis::applyEdits, and the preparation for
// them), which still change the tree and both tables of the one analysis that holds the value:
// the tables are mutable for them (editedTables()) until an edit takes a value of its own.
#pragma once

#include <memory>
#include <vector>

#include "compiler/diagnostics.h"
#include "compiler/server/analysis/position_index.h"
#include "compiler/token_fingerprint.h"

namespace compiler {

class Token;

class ParsedFile {
public:
    using TokenPtr = std::shared_ptr<Token>;
    // Where the tables file the file token: on its own line, or on line 1, where the object
    // model puts `___main`'s declaration below the start file's token.
    enum class FileTokenLine { AsParsed, StartFile };

    // The value of one parse: a complete tree gets its tables filled here (a shutdown leaves them
    // empty, as PositionIndex::fill does), a failed one none.
    static std::shared_ptr<const ParsedFile> make(TokenPtr tree, bool complete, ReportEvents reports,
                                                  FileTokenLine fileTokenLine = FileTokenLine::AsParsed);

    const TokenPtr& tree() const { return m_tree; }
    bool complete() const { return m_complete; }
    // What the parse reported, in its order (ReportEvents::replay files it).
    const ReportEvents& reports() const { return m_reports; }
    const PositionIndex& significantTokens() const { return m_significant; }
    const PositionIndex& allTokens() const { return m_all; }
    const PositionIndex& table(bool all) const { return all ? m_all : m_significant; }

    // The tables for the edits taken in place and their preparation, on the main thread of the
    // analysis that holds the value (see the thread rule above): not yet a value they leave alone.
    PositionIndex& editedTable(bool all) const {
        m_edited = true;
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
    mutable PositionIndex m_significant;
    mutable PositionIndex m_all;
    // Set once an edit taken in place asked for the tables: the tokens are the edit's since.
    mutable bool m_edited = false;
    // What the tokens were as the parse ended (tokenTreeDigests), in a build that checks it.
    std::vector<TokenDigest> m_digests;
};

}  // namespace compiler
