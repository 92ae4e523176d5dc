// The formatter's pending edits: rules register edits on tokens (insert before a token, replace
// or remove it, keep it, or replace any range) with a priority; per token the strongest edit
// wins, extra edits are kept beside it. After the pass a removed blank stays where the tokens
// beside it would read as others without it, and the registry becomes the protocol's text edits:
// no-ops dropped, each the smallest change of its place; a range selects from them.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/stop_poll.h"
#include "compiler/token.h"
#include "compiler/server/autoformat/settings.h"
#include "support/json/lsp_core.h"

namespace compiler {

class LexemeRuns;

using EmitTextEdit = std::function<void(const support::JSON::LSP::TextEdit&)>;

// UTF-16 units of UTF-8 bytes, counted byte by byte: a four-byte lead counts 2, a continuation
// byte 0, every other byte 1.
uint64_t utf16LengthOf(std::string_view text);

class BaseEdit {
public:
    virtual ~BaseEdit() = default;
    // Hands the edit's text edit, if it makes one, to `emit`.
    virtual void apply(const EmitTextEdit& emit) const = 0;
    // By how many UTF-16 units the edit changes the width of its line.
    virtual int64_t lengthChange() const = 0;
};

// A plain token edit keeps its token as it is: it makes nothing, but holds the token's slot.
class TokenEdit : public BaseEdit {
public:
    explicit TokenEdit(TokenPtr editedToken) : token(std::move(editedToken)) {}
    void apply(const EmitTextEdit&) const override {}
    int64_t lengthChange() const override { return 0; }

    TokenPtr token;
};

// The new text of the two text-carrying token edits: `spaces` blanks when not 0, else `text`.
class SimpleTokenEdit : public TokenEdit {
public:
    std::string newText() const;
    int64_t newLength() const;

    uint64_t spaces = 0;
    std::string text;

protected:
    SimpleTokenEdit(TokenPtr editedToken, uint64_t spaceCount, std::string newText)
        : TokenEdit(std::move(editedToken)), spaces(spaceCount), text(std::move(newText)) {}
};

class PrependEdit : public SimpleTokenEdit {
public:
    PrependEdit(TokenPtr editedToken, uint64_t spaceCount, std::string newText)
        : SimpleTokenEdit(std::move(editedToken), spaceCount, std::move(newText)) {}
    void apply(const EmitTextEdit& emit) const override;
    int64_t lengthChange() const override { return newLength(); }
};

class ReplaceEdit : public SimpleTokenEdit {
public:
    ReplaceEdit(TokenPtr editedToken, uint64_t spaceCount, std::string newText)
        : SimpleTokenEdit(std::move(editedToken), spaceCount, std::move(newText)) {}
    void apply(const EmitTextEdit& emit) const override;
    int64_t lengthChange() const override;
};

class RemoveEdit : public TokenEdit {
public:
    using TokenEdit::TokenEdit;
    void apply(const EmitTextEdit& emit) const override;
    int64_t lengthChange() const override;
};

// Replaces any range (zero-based lines, UTF-16 characters) with spaces or a text.
class CustomEdit : public BaseEdit {
public:
    CustomEdit(uint64_t spaceCount, std::string newText, const support::JSON::LSP::Range& editRange)
        : spaces(spaceCount), text(std::move(newText)), range(editRange) {}
    void apply(const EmitTextEdit& emit) const override;
    int64_t lengthChange() const override;

    uint64_t spaces = 0;
    std::string text;
    support::JSON::LSP::Range range;
};

// The edits of one formatting pass, one slot per token position, read in document order.
class EditRegistry {
public:
    using EditPtr = std::shared_ptr<BaseEdit>;
    using Range = support::JSON::LSP::Range;

    EditRegistry();
    ~EditRegistry();
    EditRegistry(const EditRegistry&) = delete;
    EditRegistry& operator=(const EditRegistry&) = delete;

    // Becomes the token's competing edit when stronger than the one it has: an edit of equal or
    // lower priority than the stored one is dropped, so the first of equals stays.
    void setEdit(uint64_t priority, const TokenPtr& token, EditPtr edit);
    // Always kept, after the competing edit, in the order added.
    void addEdit(const TokenPtr& token, EditPtr edit);

    template <std::integral Count>
    void setPrependEdit(uint64_t priority, const TokenPtr& token, Count spaces) {
        setPrependSpaces(priority, token, static_cast<uint64_t>(spaces));
    }
    void setPrependEdit(uint64_t priority, const TokenPtr& token, std::string text);
    template <std::integral Count>
    void setReplaceEdit(uint64_t priority, const TokenPtr& token, Count spaces) {
        setReplaceSpaces(priority, token, static_cast<uint64_t>(spaces));
    }
    void setReplaceEdit(uint64_t priority, const TokenPtr& token, std::string text);
    void setRemoveEdit(uint64_t priority, const TokenPtr& token);
    void setKeepEdit(uint64_t priority, const TokenPtr& token);
    void setCustomEdit(uint64_t priority, const TokenPtr& token, std::string text, const Range& range);
    void addCustomEdit(const TokenPtr& token, const core::String& text, const Range& range);
    void addCustomEdit(const TokenPtr& token, const char* text, const Range& range);
    void addCustomEdit(const TokenPtr& token, int32_t spaces, const Range& range);
    // Deletes the range.
    void addCustomEdit(const TokenPtr& token, const Range& range);

    // Keeps a blank wherever removing it would make the tokens around it read differently (a
    // number before "..", "-" before "-", "/" before a comment): the tokenizer reads each run of
    // tokens that the edits leave without a blank between them, and where it reads them otherwise
    // than one by one, the removal at the first difference becomes a single blank, until every
    // run reads as before. Only the slots from `first` to `last` (by position) when given.
    void keepTokensApart(const TokenPtr& first = TokenPtr(), const TokenPtr& last = TokenPtr());

    // Appends the text edits of `documentText` (the text the tokens were read from) to `out`.
    // Edits that change nothing are dropped, and each edit is the smallest change of its place:
    // touching edits are taken together, what the replaced text and the new text share at their
    // ends is left out, and a change of blanks beside a changed word (an operator's spelling, a
    // removed parenthesis) is an edit of its own. With `range`, those of the whole document's
    // edits that reach inside it, as they are (one that only touches its start or end is left out).
    void textEdits(std::string_view documentText, const Range* range,
                   std::vector<support::JSON::LSP::TextEdit>& out) const;

    size_t slotCount() const;

    // How much the edits registered on `token` (its competing edit and the extras) change the
    // width of its line; 0 for a token without edits.
    int64_t lengthChangeOf(const TokenPtr& token) const;

private:
    struct Slots;
    struct Slot;
    struct Outcome;
    class Junctions;
    const Slot& slotOf(const TokenPtr& token);
    const Slot* findSlot(const TokenPtr& token) const;
    // An edit of the token's own text or of the place before it; none for a token of no text.
    void setTokenEdit(uint64_t priority, const TokenPtr& token, EditPtr edit, bool mayJoin);
    void store(uint64_t priority, const TokenPtr& token, EditPtr edit, bool mayJoin);
    // What the edits of its slot make of a token.
    Outcome outcomeOf(const TokenPtr& token) const;
    void setPrependSpaces(uint64_t priority, const TokenPtr& token, uint64_t spaces);
    void setReplaceSpaces(uint64_t priority, const TokenPtr& token, uint64_t spaces);

    std::unique_ptr<Slots> m_slots;
    // How runs of tokens read, asked again by every alignment group and at the end of the pass.
    std::unique_ptr<LexemeRuns> m_lexemeRuns;
};

// The whitespace operations of the spacing rules. `whitespace` is the whitespace token beside
// `reference` on the side that `after` names, or empty; without one, spaces are inserted before
// the token after `reference` (after) or before `reference` itself.
void applyAmount(EditRegistry& registry, const TokenPtr& whitespace, const TokenPtr& reference, bool after,
                 support::Autoformat::Amount amount, uint64_t priority);
// The same with the whitespace token directly before or after `reference`; spaceAfter never
// adds a space at the end of a line.
void spaceBefore(EditRegistry& registry, const TokenPtr& reference, support::Autoformat::Amount amount,
                 uint64_t priority);
void spaceAfter(EditRegistry& registry, const TokenPtr& reference, support::Autoformat::Amount amount,
                uint64_t priority);
// Removes the newline tokens of a run of empty lines beyond the first `maxEmptyLines`; the
// strongest priority (34) asks for the run's own amount instead of the limit. Returns how many
// of the first lines keep their line break.
size_t trimEmptyLines(EditRegistry& registry, const std::vector<TokenPtr>& blankLines, uint32_t maxEmptyLines,
                      support::Autoformat::Amount amount, uint64_t priority);

// The highest edit priority.
inline constexpr uint64_t kStrongestEditPriority = 34;
// Above every rule: the blank that keeps two tokens apart.
inline constexpr uint64_t kTokensApartPriority = kStrongestEditPriority + 1;

}  // namespace compiler
