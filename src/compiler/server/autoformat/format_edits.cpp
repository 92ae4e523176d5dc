// The formatter's edit classes, the edit registry and the text edits it turns into.
#include "compiler/server/autoformat/format_edits.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>

#include <boost/multi_index/hashed_index.hpp>
#include <boost/multi_index/mem_fun.hpp>
#include <boost/multi_index/ordered_index.hpp>
#include <boost/multi_index_container.hpp>

#include "compiler/parse_file.h"
#include "support/json/text_edits.h"
#include "compiler/server/autoformat/lexeme_runs.h"
#include "core/utf8.h"

namespace compiler {

namespace LSP = support::JSON::LSP;
using support::Autoformat::Amount;

uint64_t utf16LengthOf(std::string_view text) {
    uint64_t length = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0xF0 && byte <= 0xF7) {
            length += 2;
        } else if (byte < 0x80 || byte > 0xBF) {
            length += 1;
        }
    }
    return length;
}

namespace {

// Blanks and line breaks: what formatting changes.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool allBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return isBlank(c); });
}

std::string spacesOrText(uint64_t spaces, const std::string& text) {
    return spaces != 0 ? std::string(spaces, ' ') : text;
}

int64_t lengthOf(uint64_t spaces, const std::string& text) {
    return static_cast<int64_t>(spaces != 0 ? spaces : utf16LengthOf(text));
}

core::String toText(const std::string& text) { return core::String(text); }

}  // namespace

std::string SimpleTokenEdit::newText() const { return spacesOrText(spaces, text); }
int64_t SimpleTokenEdit::newLength() const { return lengthOf(spaces, text); }

void PrependEdit::apply(const EmitTextEdit& emit) const {
    if (spaces == 0 && text.empty()) return;
    emit(TextEdit::insertBefore(token, toText(newText())));
}

void ReplaceEdit::apply(const EmitTextEdit& emit) const {
    const std::string replacement = newText();
    if (replacement == token->valueText()) return;
    emit(TextEdit::replaceToken(token, toText(replacement)));
}

int64_t ReplaceEdit::lengthChange() const { return newLength() - static_cast<int64_t>(token->position.utf16Length); }

void RemoveEdit::apply(const EmitTextEdit& emit) const { emit(TextEdit::removeToken(token)); }

int64_t RemoveEdit::lengthChange() const { return -static_cast<int64_t>(token->position.utf16Length); }

void CustomEdit::apply(const EmitTextEdit& emit) const { emit(TextEdit::forRange(range, toText(spacesOrText(spaces, text)))); }

int64_t CustomEdit::lengthChange() const {
    // Only the characters count: a range over several lines is measured as if on one.
    const uint32_t replaced = range.end.character - range.start.character;
    return lengthOf(spaces, text) - static_cast<int64_t>(replaced);
}

// --- the registry ---

struct EditRegistry::Slot {
    TokenPtr token;
    // Not part of either key, so changed in place.
    mutable uint64_t priority = 0;
    mutable EditPtr primary;
    mutable std::vector<EditPtr> extras;
    // An edit that may join the token to a neighbour (a removal, a text other than blanks) was
    // registered: only such slots are looked at for the blanks that keep tokens apart.
    mutable bool mayJoin = false;

    // Document order; a slot without a token after every other.
    std::tuple<bool, uint32_t, uint32_t> position() const {
        if (!token) return {true, 0, 0};
        return {false, token->position.line(), token->position.column};
    }
    const Token* identity() const { return token.get(); }
};

namespace tags {
struct ByPosition {};
struct ByToken {};
}  // namespace tags

struct EditRegistry::Slots
    : boost::multi_index_container<
          EditRegistry::Slot,
          boost::multi_index::indexed_by<
              boost::multi_index::ordered_unique<
                  boost::multi_index::tag<tags::ByPosition>,
                  boost::multi_index::const_mem_fun<EditRegistry::Slot, std::tuple<bool, uint32_t, uint32_t>,
                                                    &EditRegistry::Slot::position>>,
              boost::multi_index::hashed_unique<
                  boost::multi_index::tag<tags::ByToken>,
                  boost::multi_index::const_mem_fun<EditRegistry::Slot, const Token*, &EditRegistry::Slot::identity>>>> {};

EditRegistry::EditRegistry() : m_slots(std::make_unique<Slots>()) {}
EditRegistry::~EditRegistry() = default;

size_t EditRegistry::slotCount() const { return m_slots->size(); }

int64_t EditRegistry::lengthChangeOf(const TokenPtr& token) const {
    const auto& byToken = m_slots->get<tags::ByToken>();
    const auto found = byToken.find(token.get());
    if (found == byToken.end()) return 0;
    int64_t change = found->primary ? found->primary->lengthChange() : 0;
    for (const EditPtr& extra : found->extras) change += extra->lengthChange();
    return change;
}

// By identity first; a second token object at a taken position shares that position's slot.
const EditRegistry::Slot& EditRegistry::slotOf(const TokenPtr& token) {
    auto& byToken = m_slots->get<tags::ByToken>();
    const auto found = byToken.find(token.get());
    if (found != byToken.end()) return *found;
    Slot slot;
    slot.token = token;
    const auto& byPosition = m_slots->get<tags::ByPosition>();
    const auto same = byPosition.find(slot.position());
    if (same != byPosition.end()) return *same;
    return *m_slots->insert(std::move(slot)).first;
}

const EditRegistry::Slot* EditRegistry::findSlot(const TokenPtr& token) const {
    const auto& byToken = m_slots->get<tags::ByToken>();
    if (const auto found = byToken.find(token.get()); found != byToken.end()) return &*found;
    const auto& byPosition = m_slots->get<tags::ByPosition>();
    const auto same = byPosition.find(std::make_tuple(false, token->position.line(), token->position.column));
    return same != byPosition.end() ? &*same : nullptr;
}

void EditRegistry::setEdit(uint64_t priority, const TokenPtr& token, EditPtr edit) {
    store(priority, token, std::move(edit), true);
}

void EditRegistry::setTokenEdit(uint64_t priority, const TokenPtr& token, EditPtr edit, bool mayJoin) {
    // A token that the parser presumed (the "=" of a name before a value, a missing name) is in
    // no text: it stands at the place of the token after it, and blanks put before it would go
    // before that token again at every formatting, whatever blanks it already has.
    if (!token || token->synthetic) return;
    store(priority, token, std::move(edit), mayJoin);
}

void EditRegistry::store(uint64_t priority, const TokenPtr& token, EditPtr edit, bool mayJoin) {
    const Slot& slot = slotOf(token);
    if (slot.primary && priority <= slot.priority) return;
    slot.priority = priority;
    slot.primary = std::move(edit);
    slot.mayJoin = slot.mayJoin || mayJoin;
}

void EditRegistry::addEdit(const TokenPtr& token, EditPtr edit) {
    const Slot& slot = slotOf(token);
    slot.extras.push_back(std::move(edit));
    slot.mayJoin = true;
}

void EditRegistry::setPrependSpaces(uint64_t priority, const TokenPtr& token, uint64_t spaces) {
    setTokenEdit(priority, token, std::make_shared<PrependEdit>(token, spaces, std::string()), false);
}
void EditRegistry::setPrependEdit(uint64_t priority, const TokenPtr& token, std::string text) {
    const bool mayJoin = !allBlank(text);
    setTokenEdit(priority, token, std::make_shared<PrependEdit>(token, 0, std::move(text)), mayJoin);
}
void EditRegistry::setReplaceSpaces(uint64_t priority, const TokenPtr& token, uint64_t spaces) {
    setTokenEdit(priority, token, std::make_shared<ReplaceEdit>(token, spaces, std::string()), spaces == 0);
}
void EditRegistry::setReplaceEdit(uint64_t priority, const TokenPtr& token, std::string text) {
    const bool mayJoin = text.empty() || !allBlank(text);
    setTokenEdit(priority, token, std::make_shared<ReplaceEdit>(token, 0, std::move(text)), mayJoin);
}
void EditRegistry::setRemoveEdit(uint64_t priority, const TokenPtr& token) {
    setTokenEdit(priority, token, std::make_shared<RemoveEdit>(token), true);
}
void EditRegistry::setKeepEdit(uint64_t priority, const TokenPtr& token) {
    setTokenEdit(priority, token, std::make_shared<TokenEdit>(token), false);
}
void EditRegistry::setCustomEdit(uint64_t priority, const TokenPtr& token, std::string text, const Range& range) {
    setEdit(priority, token, std::make_shared<CustomEdit>(0, std::move(text), range));
}
void EditRegistry::addCustomEdit(const TokenPtr& token, const core::String& text, const Range& range) {
    addEdit(token, std::make_shared<CustomEdit>(0, text.toStdString(), range));
}
void EditRegistry::addCustomEdit(const TokenPtr& token, const char* text, const Range& range) {
    addEdit(token, std::make_shared<CustomEdit>(0, std::string(text), range));
}
void EditRegistry::addCustomEdit(const TokenPtr& token, int32_t spaces, const Range& range) {
    addEdit(token, std::make_shared<CustomEdit>(static_cast<uint64_t>(static_cast<int64_t>(spaces)), std::string(), range));
}
void EditRegistry::addCustomEdit(const TokenPtr& token, const Range& range) {
    addEdit(token, std::make_shared<CustomEdit>(0, std::string(), range));
}

// --- text edits ---

namespace {

bool before(const LSP::Position& a, const LSP::Position& b) {
    return std::tie(a.line, a.character) < std::tie(b.line, b.character);
}

// Byte offsets of protocol positions in one text. Lines end at "\n" only (a "\r" stays on its
// line); a position on a line the text does not have lies at the end of the text.
class LineIndex {
public:
    explicit LineIndex(std::string_view text) : m_text(text) {
        size_t lines = 1;
        for (const char c : text) lines += c == '\n' ? 1 : 0;
        m_starts.reserve(lines);
        m_starts.push_back(0);
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') m_starts.push_back(i + 1);
        }
    }

    // Walks from the line's start spending the UTF-16 budget of the character; the walk may
    // run past the line's end, but never past the text's. `exact` turns false for a position
    // that the text does not have (past its line's end or its last line). A walk goes on from
    // the last place found on the same line when the position lies at or after it, so that the
    // edits of one long line, asked for in their order, cost the line once rather than once each.
    size_t offsetOf(const LSP::Position& position, bool* exact = nullptr) {
        bool found = true;
        const auto inexact = [&] {
            found = false;
            if (exact) *exact = false;
        };
        if (position.line >= m_starts.size()) {
            inexact();
            return m_text.size();
        }
        const bool resumes = m_resume && m_resume->line == position.line && m_resume->character <= position.character;
        size_t offset = resumes ? m_resume->offset : m_starts[position.line];
        uint64_t budget = position.character - (resumes ? m_resume->character : 0);
        for (; offset < m_text.size(); ++offset) {
            const auto byte = static_cast<unsigned char>(m_text[offset]);
            if (byte >= 0xF0 && byte <= 0xF7) {
                if (budget < 2) break;
                budget -= 2;
            } else if (byte < 0x80 || byte > 0xBF) {
                if (budget == 0) break;
                if (byte == '\n') inexact();
                budget -= 1;
            }
        }
        if (budget > 0) inexact();
        // Only a place of the line itself: a walk from there reads what a walk from the line's
        // start would read on.
        if (found) m_resume = Place{position.line, position.character, offset};
        return offset;
    }

    std::string_view between(size_t begin, size_t end) const {
        begin = std::min(begin, m_text.size());
        end = std::min(std::max(begin, end), m_text.size());
        return m_text.substr(begin, end - begin);
    }

private:
    struct Place {
        uint32_t line;
        uint32_t character;
        size_t offset;
    };
    std::string_view m_text;
    std::vector<size_t> m_starts;
    std::optional<Place> m_resume;
};

// The length of what two texts share at their start, never ending inside a character or
// between the carriage return and the line feed of a line break.
size_t sharedStart(std::string_view a, std::string_view b) {
    size_t shared = 0;
    const size_t limit = std::min(a.size(), b.size());
    while (shared < limit && a[shared] == b[shared]) ++shared;
    const auto inside = [&](size_t at) {
        const auto splits = [&](std::string_view text) {
            if (at >= text.size()) return false;
            return core::isContinuationByte(text[at]) || (text[at] == '\n' && at > 0 && text[at - 1] == '\r');
        };
        return splits(a) || splits(b);
    };
    while (shared > 0 && inside(shared)) --shared;
    return shared;
}

// The same at their end.
size_t sharedEnd(std::string_view a, std::string_view b) {
    size_t shared = 0;
    const size_t limit = std::min(a.size(), b.size());
    while (shared < limit && a[a.size() - 1 - shared] == b[b.size() - 1 - shared]) ++shared;
    const auto inside = [&](size_t length) {
        const auto splits = [&](std::string_view text) {
            const size_t at = text.size() - length;
            return core::isContinuationByte(text[at]) || (text[at] == '\n' && at > 0 && text[at - 1] == '\r');
        };
        return splits(a) || splits(b);
    };
    while (shared > 0 && inside(shared)) --shared;
    return shared;
}

// One change of the document: the bytes [begin, end) of the replaced text, from the start of
// the touching edits taken together, become `text`.
struct Change {
    size_t begin;
    size_t end;
    std::string_view text;
};

// The few changes of one place: at most the blanks before a word, the word, the blanks after it.
class Changes {
public:
    void push_back(const Change& change) { m_items[m_count++] = change; }
    const Change* begin() const { return m_items.data(); }
    const Change* end() const { return m_items.data() + m_count; }
    // Fewer edits first, then fewer bytes replaced and inserted.
    std::pair<size_t, size_t> size() const {
        size_t bytes = 0;
        for (const Change& change : *this) bytes += change.end - change.begin + change.text.size();
        return {m_count, bytes};
    }

private:
    std::array<Change, 3> m_items{};
    size_t m_count = 0;
};

// A text split into the blanks it starts with, what lies between, and the blanks it ends with.
struct Split {
    size_t lead;
    size_t core;
    size_t trail;
};

Split splitBlanks(std::string_view text) {
    size_t lead = 0;
    while (lead < text.size() && isBlank(text[lead])) ++lead;
    size_t trail = 0;
    while (trail < text.size() - lead && isBlank(text[text.size() - 1 - trail])) ++trail;
    return {lead, text.size() - lead - trail, trail};
}

// Appends the part of `replaced` [begin, end) replaced by `text`, without what they share.
void addTrimmed(Changes& changes, std::string_view replaced, size_t begin, size_t end,
                std::string_view text) {
    const std::string_view old = replaced.substr(begin, end - begin);
    const size_t start = sharedStart(old, text);
    const size_t tail = sharedEnd(old.substr(start), text.substr(start));
    if (old.size() - start - tail == 0 && text.size() - start - tail == 0) return;
    changes.push_back({begin + start, end - tail, text.substr(start, text.size() - start - tail)});
}

// The smallest changes that turn `replaced` into `text`: what both share at their ends stays;
// when what is left holds words (an operator's other spelling, a removed or added parenthesis),
// the blanks before and after them change by edits of their own, so that every change of blanks
// is a change of blanks only.
Changes smallestChanges(std::string_view replaced, std::string_view text) {
    Changes changes;
    const size_t start = sharedStart(replaced, text);
    const size_t tail = sharedEnd(replaced.substr(start), text.substr(start));
    const size_t oldEnd = replaced.size() - tail;
    const std::string_view oldMiddle = replaced.substr(start, oldEnd - start);
    const std::string_view newMiddle = text.substr(start, text.size() - start - tail);
    const Split o = splitBlanks(oldMiddle);
    const Split n = splitBlanks(newMiddle);
    if (o.core == 0 && n.core == 0) {
        addTrimmed(changes, replaced, start, oldEnd, newMiddle);
        return changes;
    }
    const size_t oldCore = start + o.lead;
    const size_t oldTrail = oldCore + o.core;
    if (o.core != 0 && n.core != 0) {
        addTrimmed(changes, replaced, start, oldCore, newMiddle.substr(0, n.lead));
        addTrimmed(changes, replaced, oldCore, oldTrail, newMiddle.substr(n.lead, n.core));
        addTrimmed(changes, replaced, oldTrail, oldEnd, newMiddle.substr(n.lead + n.core));
        return changes;
    }
    // Only one side holds words: the other side's blanks go before them or after them, whichever
    // changes less.
    Changes before;
    Changes after;
    if (n.core == 0) {
        addTrimmed(before, replaced, start, oldCore, newMiddle);
        addTrimmed(before, replaced, oldCore, oldTrail, std::string_view());
        addTrimmed(before, replaced, oldTrail, oldEnd, std::string_view());
        addTrimmed(after, replaced, start, oldCore, std::string_view());
        addTrimmed(after, replaced, oldCore, oldTrail, std::string_view());
        addTrimmed(after, replaced, oldTrail, oldEnd, newMiddle);
    } else {
        addTrimmed(before, replaced, start, oldEnd, newMiddle.substr(0, n.lead));
        addTrimmed(before, replaced, oldEnd, oldEnd, newMiddle.substr(n.lead, n.core));
        addTrimmed(before, replaced, oldEnd, oldEnd, newMiddle.substr(n.lead + n.core));
        addTrimmed(after, replaced, start, start, newMiddle.substr(0, n.lead));
        addTrimmed(after, replaced, start, start, newMiddle.substr(n.lead, n.core));
        addTrimmed(after, replaced, start, oldEnd, newMiddle.substr(n.lead + n.core));
    }
    return after.size() < before.size() ? after : before;
}

// Where the bytes of a text put a position that starts at `from`.
LSP::Position advance(LSP::Position from, std::string_view bytes) {
    for (const char c : bytes) {
        if (c == '\n') {
            ++from.line;
            from.character = 0;
        } else {
            from.character += static_cast<uint32_t>(utf16LengthOf(std::string_view(&c, 1)));
        }
    }
    return from;
}

}  // namespace

void EditRegistry::textEdits(std::string_view documentText, const Range* range, std::vector<LSP::TextEdit>& out) const {
    // A range selects from the whole document's answer: edits picked before they are taken
    // together would be cut where their neighbours outside the range were, and differ from it.
    if (range) {
        std::vector<LSP::TextEdit> whole;
        textEdits(documentText, nullptr, whole);
        std::copy_if(whole.begin(), whole.end(), std::back_inserter(out), [range](const LSP::TextEdit& edit) {
            return before(range->start, edit.range.end) && before(edit.range.start, range->end);
        });
        return;
    }
    using Start = std::pair<uint32_t, uint32_t>;
    std::map<Start, std::vector<LSP::TextEdit>> byStart;
    const EmitTextEdit file = [&byStart](const LSP::TextEdit& edit) {
        byStart[{edit.range.start.line, edit.range.start.character}].push_back(edit);
    };
    StopPoll<> stop;
    for (const Slot& slot : m_slots->get<tags::ByPosition>()) {
        stop.step();
        if (slot.primary) slot.primary->apply(file);
        for (const EditPtr& extra : slot.extras) extra->apply(file);
    }

    LineIndex index(documentText);
    // Edits that touch are taken together, so that a blank removed and one inserted at the same
    // place cancel out; what they replace then shrinks to what changes. Not at the start of a
    // line: there an edit of the lines before (a removed empty line) meets one of the line's own
    // (its indentation), and the answer for a range of lines selects each on its own.
    struct Touching {
        LSP::Range range;
        size_t begin;
        size_t end;
        bool exact;  // both ends are places of the text, which the smallest changes are counted from
        std::string text;
    };
    std::optional<Touching> pending;
    const auto flush = [&] {
        const std::string_view replaced = index.between(pending->begin, pending->end);
        if (!pending->exact || pending->end < pending->begin) {
            out.push_back(LSP::TextEdit{pending->range, core::String(pending->text)});
            return;
        }
        LSP::Position at = pending->range.start;
        size_t walked = 0;
        for (const Change& change : smallestChanges(replaced, pending->text)) {
            at = advance(at, replaced.substr(walked, change.begin - walked));
            const LSP::Position end = advance(at, replaced.substr(change.begin, change.end - change.begin));
            out.push_back(LSP::TextEdit{{at, end}, core::String(std::string(change.text))});
            at = end;
            walked = change.end;
        }
    };
    for (const auto& [start, edits] : byStart) {
        stop.step();
        for (const LSP::TextEdit& edit : edits) {
            bool exact = true;
            const size_t startOffset = index.offsetOf(edit.range.start, &exact);
            const size_t endOffset = index.offsetOf(edit.range.end, &exact);
            const std::string_view replaced = index.between(startOffset, endOffset);
            const std::string_view newText(edit.newText.data(), edit.newText.size());
            if (endOffset >= startOffset && newText == replaced) continue;
            if (pending && pending->range.end == edit.range.start && edit.range.start.character != 0) {
                pending->text.append(newText);
                pending->range.end = edit.range.end;
                pending->end = endOffset;
                pending->exact = pending->exact && exact;
                continue;
            }
            if (pending) flush();
            pending = Touching{edit.range, startOffset, endOffset, exact, std::string(newText)};
        }
    }
    if (pending) flush();
}

// --- blanks that keep tokens apart ---

// What the edits of a slot make of its token: the text inserted before it, its own text (empty
// when it is removed) and the text inserted after it.
struct EditRegistry::Outcome {
    std::string before;
    std::string own;
    std::string after;
};

EditRegistry::Outcome EditRegistry::outcomeOf(const TokenPtr& token) const {
    Outcome outcome{std::string(), token->sourceText, std::string()};
    const Slot* slot = findSlot(token);
    if (!slot) return outcome;
    const LSP::Position start = positionOfToken(token, false);
    const LSP::Position end = positionOfToken(token, true);
    const EmitTextEdit shape = [&](const LSP::TextEdit& edit) {
        const std::string& text = edit.newText.toStdString();
        if (edit.range.start == start && edit.range.end == start) {
            outcome.before += text;
        } else if (edit.range.start == end && edit.range.end == end) {
            outcome.after += text;
        } else if (edit.range.start == start && edit.range.end == end) {
            outcome.own = text;
        }
        // An edit inside the token (the spaces of a comment) leaves where the token starts and ends.
    };
    if (slot->primary) slot->primary->apply(shape);
    for (const EditPtr& extra : slot->extras) extra->apply(shape);
    return outcome;
}

namespace {

bool isRemovableBlank(const Token& token) {
    return token.kind == TokenKind::Whitespace && !token.sourceText.empty() && token.sourceText.front() != '\\';
}

}  // namespace

// The text that the edits leave, walked as segments: each token gives the text inserted before
// it, its own text and the text inserted after it. A run is a row of segments that no blank parts.
class EditRegistry::Junctions {
public:
    Junctions(EditRegistry& registry, LexemeRuns& runs) : m_registry(registry), m_runs(runs) {}

    // Settles the run that the edits of `token` may have joined, unless a run settled before
    // holds it.
    void check(const TokenPtr& token) {
        if (m_lastRunEnd && !after(*token, *m_lastRunEnd)) return;
        const Outcome& made = outcome(token);
        const bool removed = made.own.empty() && !token->sourceText.empty();
        const bool respelt = made.own != token->sourceText && !allBlank(made.own);
        const bool inserted = !allBlank(made.before) || !allBlank(made.after);
        if (!removed && !respelt && !inserted) return;
        // The run starts from the first text of the token that is more than blanks, or for a
        // token removed whole, from the text before it.
        std::optional<Segment> anchor;
        for (const Span span : {Before, Own, After}) {
            const std::string_view made = text({token, span});
            if (!made.empty() && !allBlank(made)) {
                anchor = Segment{token, span};
                break;
            }
        }
        if (!anchor) anchor = step({token, Before}, false, nullptr);
        if (!anchor) return;
        std::vector<Element> run = runAround(*anchor);
        m_lastRunEnd = run.back().segment.token;
        settle(std::move(run));
    }

private:
    enum Span : uint8_t { Before, Own, After };
    struct Segment {
        TokenPtr token;
        Span span;
    };
    struct Element {
        Segment segment;
        std::vector<TokenPtr> removedBefore;  // the removed blanks between it and the element before
    };

    static bool after(const Token& a, const Token& b) {
        return std::make_tuple(a.position.line(), a.position.column) > std::make_tuple(b.position.line(), b.position.column);
    }

    const Outcome& outcome(const TokenPtr& token) {
        auto found = m_outcomes.find(token.get());
        if (found == m_outcomes.end()) found = m_outcomes.emplace(token.get(), m_registry.outcomeOf(token)).first;
        return found->second;
    }

    std::string_view text(const Segment& segment) {
        const Outcome& made = outcome(segment.token);
        return segment.span == Before ? made.before : segment.span == Own ? made.own : made.after;
    }

    // The next (or previous) segment that holds text, gathering the removed blanks passed on the
    // way; none at either end of the document.
    std::optional<Segment> step(Segment at, bool forward, std::vector<TokenPtr>* removed) {
        for (;;) {
            if (forward && at.span != After) {
                at.span = static_cast<Span>(at.span + 1);
            } else if (!forward && at.span != Before) {
                at.span = static_cast<Span>(at.span - 1);
            } else {
                TokenPtr token = forward ? at.token->next().lock() : at.token->prevToken.lock();
                if (!token || token->kind == TokenKind::File) return std::nullopt;
                at = Segment{std::move(token), forward ? Before : After};
            }
            if (!text(at).empty()) return at;
            if (at.span == Own && removed && isRemovableBlank(*at.token)) removed->push_back(at.token);
        }
    }

    std::vector<Element> runAround(const Segment& anchor) {
        std::vector<Element> left;
        std::vector<TokenPtr> removed;
        Segment at = anchor;
        while (const std::optional<Segment> previous = step(at, false, &removed)) {
            if (isBlank(text(*previous).back()) || isBlank(text(at).front())) break;
            left.push_back(Element{at, std::move(removed)});
            removed.clear();
            at = *previous;
        }
        std::vector<Element> run{Element{at, {}}};
        run.insert(run.end(), std::make_move_iterator(left.rbegin()), std::make_move_iterator(left.rend()));
        at = anchor;
        removed.clear();
        while (const std::optional<Segment> next = step(at, true, &removed)) {
            if (isBlank(text(at).back()) || isBlank(text(*next).front())) break;
            run.push_back(Element{*next, std::move(removed)});
            removed.clear();
            at = *next;
        }
        return run;
    }

    // Keeps blanks of the run until the tokenizer reads it as its elements: at each difference the
    // first removed blank after where it starts (else the last one before) stays as one blank,
    // which splits the run in two.
    void settle(std::vector<Element> run) {
        std::vector<std::vector<Element>> pending;
        pending.push_back(std::move(run));
        std::vector<std::string_view> texts;
        while (!pending.empty()) {
            std::vector<Element> current = std::move(pending.back());
            pending.pop_back();
            if (current.size() < 2) continue;
            texts.clear();
            for (const Element& element : current) texts.push_back(text(element.segment));
            const std::optional<size_t> difference = m_runs.firstDifference(texts);
            if (!difference) continue;
            size_t chosen = 0;
            size_t before = 0;
            size_t offset = 0;
            for (size_t i = 1; i < current.size(); ++i) {
                offset += texts[i - 1].size();
                if (current[i].removedBefore.empty()) continue;
                if (offset > *difference) {
                    chosen = i;
                    break;
                }
                before = i;
            }
            if (chosen == 0) chosen = before;
            // Nothing removed to keep: the tokens touched as written.
            if (chosen == 0) continue;
            for (const TokenPtr& blank : current[chosen].removedBefore) keep(blank);
            std::vector<Element> right(std::make_move_iterator(current.begin() + static_cast<ptrdiff_t>(chosen)),
                                     std::make_move_iterator(current.end()));
            right.front().removedBefore.clear();
            current.resize(chosen);
            pending.push_back(std::move(current));
            pending.push_back(std::move(right));
        }
    }

    // One blank, whatever was written, so that the text does not hang on how it was spaced.
    void keep(const TokenPtr& blank) {
        m_registry.setReplaceEdit(kTokensApartPriority, blank, 1);
        m_outcomes[blank.get()].own.assign(1, ' ');
    }

    EditRegistry& m_registry;
    std::unordered_map<const Token*, Outcome> m_outcomes;
    LexemeRuns& m_runs;
    TokenPtr m_lastRunEnd;
};

void EditRegistry::keepTokensApart(const TokenPtr& first, const TokenPtr& last) {
    if (!m_lexemeRuns) m_lexemeRuns = std::make_unique<LexemeRuns>();
    Junctions junctions(*this, *m_lexemeRuns);
    const auto& byPosition = m_slots->get<tags::ByPosition>();
    const auto key = [](const TokenPtr& token) {
        return std::make_tuple(false, token->position.line(), token->position.column);
    };
    const auto begin = first ? byPosition.lower_bound(key(first)) : byPosition.begin();
    const auto end = last ? byPosition.upper_bound(key(last)) : byPosition.end();
    StopPoll<> stop;
    for (auto slot = begin; slot != end; ++slot) {
        stop.step();
        if (slot->mayJoin && slot->token) junctions.check(slot->token);
    }
}

// --- whitespace operations ---

namespace {

bool isWhitespace(const TokenPtr& token) {
    // A line continuation is a backslash followed by the line break it hides.
    return token && token->kind == TokenKind::Whitespace && !token->sourceText.starts_with('\\');
}

}  // namespace

void applyAmount(EditRegistry& registry, const TokenPtr& whitespace, const TokenPtr& reference, bool after,
                 Amount amount, uint64_t priority) {
    if (!reference) return;
    const TokenPtr target = after ? reference->next().lock() : reference;
    switch (amount) {
    case Amount::Keep:
        if (whitespace) registry.setKeepEdit(priority, whitespace);
        break;
    case Amount::Remove:
        if (whitespace) {
            registry.setRemoveEdit(priority, whitespace);
        } else if (target) {
            registry.setPrependEdit(priority, target, 0);
        }
        break;
    case Amount::Single:
        if (whitespace) {
            registry.setReplaceEdit(priority, whitespace, 1);
        } else if (target) {
            registry.setPrependEdit(priority, target, 1);
        }
        break;
    case Amount::AtLeastOne:
        if (whitespace) {
            registry.setKeepEdit(priority, whitespace);
        } else if (target) {
            registry.setPrependEdit(priority, target, 1);
        }
        break;
    default:
        break;
    }
}

void spaceBefore(EditRegistry& registry, const TokenPtr& reference, Amount amount, uint64_t priority) {
    if (!reference) return;
    const TokenPtr previous = reference->prevToken.lock();
    applyAmount(registry, isWhitespace(previous) ? previous : TokenPtr(), reference, false, amount, priority);
}

void spaceAfter(EditRegistry& registry, const TokenPtr& reference, Amount amount, uint64_t priority) {
    if (!reference) return;
    const TokenPtr next = reference->next().lock();
    const bool lineEnds = !next || next->kind == TokenKind::NewLine;
    if (lineEnds && (amount == Amount::Single || amount == Amount::AtLeastOne)) return;
    applyAmount(registry, isWhitespace(next) ? next : TokenPtr(), reference, true, amount, priority);
}

size_t trimEmptyLines(EditRegistry& registry, const std::vector<TokenPtr>& blankLines, uint32_t maxEmptyLines,
                      Amount amount, uint64_t priority) {
    if (amount == Amount::Ignore || amount == Amount::Keep) return blankLines.size();
    uint64_t keep = maxEmptyLines;
    if (priority == kStrongestEditPriority) {
        if (amount == Amount::Remove || amount == Amount::Single) keep = 0;
        if (amount == Amount::AtLeastOne) keep = std::max<uint64_t>(keep, 1) - 1;
    }
    for (size_t i = keep; i < blankLines.size(); ++i) registry.setRemoveEdit(priority, blankLines[i]);
    return std::min<size_t>(keep, blankLines.size());
}

}  // namespace compiler
