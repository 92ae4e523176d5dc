// Folding ranges: one recursive pass over the token tree for include runs and blocks, one pass
// over the flat sequence for comments.
#include "compiler/server/features/folding_ranges.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "compiler/object_model/object_model.h"
#include "compiler/server/analysis/analysis.h"
#include "compiler/token.h"
#include "core/string.h"
#include "support/json/text_edits.h"

namespace compiler::features {

namespace LSP = support::JSON::LSP;

namespace {

// A run of consecutive lines (one-based first and last line; both 0 while no run is open).
struct Run {
    uint32_t first = 0;
    uint32_t last = 0;

    void extend(uint32_t line) {
        if (first == 0) first = line;
        last = line;
    }
    // Ends the run; true (with its lines) when it spans more than one line.
    bool close(uint32_t& from, uint32_t& to) {
        const bool folds = first != last;
        from = first;
        to = last;
        first = last = 0;
        return folds;
    }
};

// The comment scan visits every token except whitespace and line breaks.
bool visited(const TokenPtr& token) {
    return token->kind != TokenKind::Whitespace && token->kind != TokenKind::NewLine;
}

// The ranges of one document as the walks find them.
class Folding {
public:
    Folding(core::String documentPath, const ObjectModel* model) : documentPath(std::move(documentPath)), model(model) {}

    // Adds the ranges of the children of `holder` and, recursively, of the lists below them: runs of
    // `#include` lines ("imports"), block statements up to their `end` and the branches of `if`
    // and `switch` up to the line before the next branch or the `end` ("region").
    void collectBlockRanges(const Token& holder);
    // Adds the block ranges of the lists of the file tokens of this document found below `token`
    // (the statements that the model lists below `___main`'s declaration, in the order it lists
    // them).
    void collectMovedStatements(const TokenPtr& token);
    // Adds the runs of line comments that stand at the start of their lines and the block
    // comments over several lines ("comment"), walking the flat sequence from `first`; returns
    // the document's last line (zero-based).
    uint32_t collectCommentRanges(const TokenPtr& first);

    std::vector<LSP::FoldingRange> ranges;

private:
    // A range over the one-based lines `from` to `to`; none when `to` is before `from` or a line
    // is 0 (a token without position).
    void add(uint32_t from, uint32_t to, LSP::FoldingRangeKind kind);
    // A branch at the one-based line `from` that ends before the line `next` of the token after
    // it: none when that token shares the branch's line.
    void addBranch(uint32_t from, uint32_t next);
    void addBranchOf(const Token& branch);
    // The declarations of the methods that the model generated for the class that `token`
    // declares (the constructor holds the class body's statements), or null.
    const std::vector<TokenPtr>* generatedBelow(const Token& token) const {
        return model && token.kind == TokenKind::Keyword ? model->generatedDeclarationsOf(token) : nullptr;
    }

    // Whether the model lists `token`, a child of `holder`, under another parent than both (a
    // statement of a class body, which the constructor body lists: it is met there, after the
    // class's members; a top-level statement or `#include` of a file that the start file reaches,
    // which the model's file token lists: it is met there, below `___main`'s declaration).
    bool elsewhere(const Token& token, const Token& holder) const {
        if (!model) return false;
        const TokenPtr placed = model->parentOf(token);
        return placed.get() != &holder && placed != token.parent.lock();
    }
    // The member declarations of the instance that `token` declares (they stay in its block,
    // which runs as the instance's set-up), or null. They fold after the block's statements, as
    // if they followed the block.
    const std::vector<const Token*>* setUpMembersOf(const Token& token) const {
        if (!model || !token.isKeyword(KeywordId::Instance)) return nullptr;
        const ObjectModel::InstanceFacts* facts = model->instanceFacts(token);
        return facts && !facts->members.empty() ? &facts->members : nullptr;
    }
    // The ranges of one child of a list that collectBlockRanges walks, and below it.
    void collectChildRanges(const Token& token, Run& includes);

    const core::String documentPath;
    const ObjectModel* const model;
};

void Folding::add(uint32_t from, uint32_t to, LSP::FoldingRangeKind kind) {
    if (from == 0 || to < from) return;
    LSP::FoldingRange range;
    range.startLine = from - 1;
    range.endLine = to - 1;
    range.kind = kind;
    ranges.push_back(std::move(range));
}

void Folding::addBranch(uint32_t from, uint32_t next) {
    if (next > from) add(from, next - 1, LSP::FoldingRangeKind::Region);
}

void Folding::addBranchOf(const Token& branch) {
    // A branch folds up to the line before the next branch, or before the `end` of the statement
    // that holds it. Outside its statement the packer leaves a branch's value beside it, on its
    // own line: such a branch folds nothing.
    const TokenPtr parent = branch.parent.lock();
    // A clause that the parse presumed (a `case` line missing) has no line of its own.
    if (!parent || branch.missing) return;
    TokenPtr following;
    for (auto at = parent->children.begin(); at != parent->children.end(); ++at) {
        if (at->get() != &branch) continue;
        if (++at != parent->children.end()) following = *at;
        break;
    }
    if (following) {
        addBranch(branch.position.line(), following->position.line());
    } else if (const TokenPtr end = parent->findRole("end")) {
        // An `end` that the parse presumed stands at the last token of the block, on the line
        // that the branch still takes.
        addBranch(branch.position.line(), end->position.line() + (end->missing ? 1 : 0));
    }
}

void Folding::collectBlockRanges(const Token& holder) {
    Run includes;
    // In an instance's block its members are passed over (in their order), to be met after it.
    const TokenPtr above = holder.kind == TokenKind::Body ? holder.parent.lock() : TokenPtr();
    const std::vector<const Token*>* const passed = above ? setUpMembersOf(*above) : nullptr;
    size_t nextPassed = 0;
    for (const TokenPtr& token : holder.children) {
        if (passed && nextPassed < passed->size() && (*passed)[nextPassed] == token.get()) {
            ++nextPassed;
            continue;
        }
        if (elsewhere(*token, holder)) continue;
        collectChildRanges(*token, includes);
    }
    // After the block of an instance, its members.
    if (const std::vector<const Token*>* members = setUpMembersOf(holder))
        for (const Token* member : *members) collectChildRanges(*member, includes);
    // A run that reaches the end of the list folds like one that a later keyword ends.
    uint32_t from = 0;
    uint32_t to = 0;
    if (includes.close(from, to)) add(from, to, LSP::FoldingRangeKind::Imports);
}

void Folding::collectChildRanges(const Token& token, Run& includes) {
    uint32_t from = 0;
    uint32_t to = 0;
    if (token.kind == TokenKind::Keyword) {
        if (token.id == KeywordId::HashInclude) {
            includes.extend(token.position.line());
        } else {
            if (includes.close(from, to)) add(from, to, LSP::FoldingRangeKind::Imports);
            switch (token.id) {
            case KeywordId::Case:
            case KeywordId::Elseif:
            case KeywordId::Else:
                addBranchOf(token);
                break;
            case KeywordId::Define:
            case KeywordId::If:
            case KeywordId::Instance:
            case KeywordId::Method:
            case KeywordId::Property:
            case KeywordId::Scope:
            case KeywordId::Switch:
                if (const TokenPtr end = token.findRole("end"))
                    add(token.position.line(), end->position.line(), LSP::FoldingRangeKind::Region);
                break;
            case KeywordId::Loop:
                // A loop keeps its `end` as its last child.
                if (!token.children.empty())
                    add(token.position.line(), token.children.back()->position.line(), LSP::FoldingRangeKind::Region);
                break;
            default:
                break;
            }
        }
    }
    // The analysis hangs the tree of an included file after its `#include`: its lines are
    // another document's and fold nothing here.
    if (token.kind != TokenKind::File || token.value.toString() == documentPath) collectBlockRanges(token);
    // After the members, as if they followed them.
    if (const std::vector<TokenPtr>* generated = generatedBelow(token))
        for (const TokenPtr& declaration : *generated) collectBlockRanges(*declaration);
}

void Folding::collectMovedStatements(const TokenPtr& token) {
    for (const TokenPtr& child : token->children) {
        if (!child || elsewhere(*child, *token)) continue;
        if (child->kind == TokenKind::File && child->value.toString() == documentPath) {
            collectBlockRanges(*child);  // a file is included once
        } else {
            collectMovedStatements(child);
        }
        if (const std::vector<TokenPtr>* generated = generatedBelow(*child))
            for (const TokenPtr& declaration : *generated) collectMovedStatements(declaration);
    }
}

uint32_t Folding::collectCommentRanges(const TokenPtr& first) {
    Run lineComments;
    uint32_t from = 0;
    uint32_t to = 0;
    uint32_t lastLine = 0;
    TokenPtr previous;
    TokenPtr next;
    for (TokenPtr token = first; token; token = std::move(next)) {
        next = token->findNext(visited);
        if (!next) {
            // Only blanks and line breaks follow: the last of them ends the document.
            TokenPtr last = token;
            while (TokenPtr after = last->next().lock()) last = std::move(after);
            lastLine = positionOfToken(last, true).line;
        }
        const uint32_t line = token->position.line();
        const bool startsItsLine = !previous || previous->position.line() < line;
        const bool comment = token->kind == TokenKind::Comment;
        if (comment && token->highlightKind == HighlightKind::CommentLine && startsItsLine) {
            lineComments.extend(line);
        } else if (lineComments.close(from, to)) {
            add(from, to, LSP::FoldingRangeKind::Comment);
        }
        const auto pieces = static_cast<uint32_t>(token->position.linePieces.size());
        if (comment && token->highlightKind == HighlightKind::CommentBlock && pieces >= 1) {
            // Alone when no code shares its first line before it nor its last line after it;
            // otherwise its last line stays visible with that code.
            const bool alone = startsItsLine && (!next || line + pieces <= next->position.line());
            if (alone)
                add(line, line + pieces - 1, LSP::FoldingRangeKind::Comment);
            else if (pieces > 2)
                add(line, line + pieces - 2, LSP::FoldingRangeKind::Comment);
        }
        // The file token carries the first line's number but stands on no line: a comment on the
        // first line has nothing before it.
        if (token->kind != TokenKind::File) previous = std::move(token);
    }
    // A run that reaches the end of the document folds like one that a later token ends.
    if (lineComments.close(from, to)) add(from, to, LSP::FoldingRangeKind::Comment);
    return lastLine;
}

}  // namespace

std::vector<LSP::FoldingRange> foldingRanges(const Analysis& analysis, const std::string& path) {
    const TokenPtr file = analysis.findFile(path);
    if (!file) return {};
    const ObjectModel* const model = analysis.objectModel().get();
    Folding folding(file->value.toString(), model);
    folding.collectBlockRanges(*file);
    // The model lists the top-level statements of every file that the start file reaches in the
    // generated `___main` of the start file, under a file token of their own path: they are met
    // there. `___main`'s declaration comes after the start file's own children, where it stands in
    // the model; an included document's statements are found below it.
    const TokenPtr main = model ? model->mainDeclaration() : TokenPtr();
    if (main && main->parent.lock() == file) folding.collectBlockRanges(*main);
    else if (main) folding.collectMovedStatements(main);
    const uint32_t lastLine = folding.collectCommentRanges(file);
    // Every line of a range is one of the document's.
    std::erase_if(folding.ranges, [lastLine](const LSP::FoldingRange& range) { return range.endLine > lastLine; });
    return std::move(folding.ranges);
}

}  // namespace compiler::features
