// The messages read that wait for their dispatch (see read_backlog.h).
#include "compiler/server/read_backlog.h"

#include <utility>
#include <variant>

#include "core/list.h"
#include "core/map.h"
#include "support/json/lsp_text_sync.h"
#include "support/json/messages.h"

namespace compiler {

namespace {

constexpr const char* kDidChange = "textDocument/didChange";

// The member `key` of a value that is a map; null for any other value.
core::Var member(const core::Var& value, const char* key) {
    if (!value.isMap()) return core::Var();
    return core::cast::to<core::Map>(value, false).get(key);
}

// Every change of the list is a whole text (none has a range that is not null), and there is one.
bool wholeTextsAlone(const core::Var& changes) {
    if (!changes.isList()) return false;
    const core::List list = core::cast::to<core::List>(changes, false);
    if (list.isEmpty()) return false;
    for (const core::Var& change : list.content().elements) {
        // As the change's reader tells the two kinds apart.
        if (!change.isMap() ||
            support::JSON::details::holdsNonNull(core::cast::to<core::Map>(change, false),
                                                 support::JSON::LSP::TextDocumentContentChangeEvent::selectorKey))
            return false;
    }
    return true;
}

}  // namespace

ChangeOf changeOf(const core::Var& message) {
    // Read in full only when it may be one: a notification (no id) of that method.
    const core::Var method = member(message, "method");
    if (!method.isString() || !(method.toString() == core::String(kDidChange))) return {};
    if (core::cast::to<core::Map>(message, false).hasKey("id")) return {};
    if (!(support::JSON::dispatchedMethod(message) == core::String(kDidChange))) return {};
    const core::Var params = member(message, "params");
    const core::Var uri = member(member(params, "textDocument"), "uri");
    if (!uri.isString()) return {};
    ChangeOf change{uri.toString().toStdString(), false};
    // Whole texts alone are read as the dispatch reads them (a ranged change is never read here:
    // a fault in a hint it holds is logged, once, by the dispatch), so that a change the dispatch
    // would drop as malformed never replaces one that it would take.
    if (!wholeTextsAlone(member(params, "contentChanges"))) return change;
    try {
        support::JSON::LSP::DidChangeTextDocumentParams read;
        support::JSON::fromJSON(read, params);
        change.replacesText = true;
    } catch (...) {
        return {};
    }
    return change;
}

size_t ReadBacklog::add(Read read, const ChangeOf& change) {
    auto entry = std::make_shared<Entry>(Entry{std::move(read), change.document});
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.push_back(entry);
    if (change.document.empty()) {
        // What it asks is answered on the texts that the changes before it make.
        m_changes.clear();
        return 0;
    }
    std::deque<std::shared_ptr<Entry>>& changes = m_changes[change.document];
    size_t dropped = 0;
    if (change.replacesText) {
        for (const std::shared_ptr<Entry>& replaced : changes) {
            // Its text and message go now: the pile keeps what the dispatch will read.
            replaced->read = Read{core::Var(), core::String(), replaced->read.lastOfItsReader, true};
            ++dropped;
        }
        changes.clear();
    }
    changes.push_back(std::move(entry));
    return dropped;
}

ReadBacklog::Read ReadBacklog::take() {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::shared_ptr<Entry> entry = std::move(m_entries.front());
    m_entries.pop_front();
    // Taken, it can be replaced no more: it is the oldest change of its document that waits,
    // unless a message that was no change came after it.
    if (!entry->document.empty()) {
        const auto found = m_changes.find(entry->document);
        if (found != m_changes.end() && !found->second.empty() && found->second.front() == entry) {
            found->second.pop_front();
            if (found->second.empty()) m_changes.erase(found);
        }
    }
    return std::move(entry->read);
}

size_t ReadBacklog::size() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries.size();
}

}  // namespace compiler
