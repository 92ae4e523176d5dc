// compiler::ReadBacklog: the messages that the input reader has read and that wait for their
// dispatch, in the order they came. While the main thread is busy (a reparse, a workspace
// command's edits) the reader reads on, and the editor's messages pile up here; a change of a
// document that a later change of the same document replaces by a whole text, with nothing but
// changes of documents between the two, is dropped as soon as the later one is read: its
// dispatch would only give the document a text that the later one replaces, with a version that
// the later one replaces too. So the pile holds at most one whole text of each document, however
// long the main thread stays busy and however fast the editor writes. Any other message keeps
// every change before it: what it asks is answered on the texts the editor had when it wrote it.
//
// Thread rule: its own lock, a leaf; the reader adds, the main thread takes.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "core/string.h"
#include "core/var.h"

namespace compiler {

// How a message bears on the changes that wait before it: a change of `document` (its URI as
// the editor wrote it), which replaces the document's text when every change it holds is a whole
// text; `document` is empty for any other message, and for a change that its dispatch would drop
// as malformed.
struct ChangeOf {
    std::string document;
    bool replacesText = false;
};
ChangeOf changeOf(const core::Var& message);

class ReadBacklog {
public:
    // A message read, the JSON text it was read from (empty but for the messages whose answers
    // name an id as the client wrote it), and whether its reader ended after it.
    struct Read {
        core::Var message;
        core::String text;
        bool lastOfItsReader = true;
        // A later whole text of the same document replaced it: nothing is left to dispatch.
        bool dropped = false;
    };

    // Appends a message read, whose bearing on the changes before it is `change` (changeOf, read
    // before the reader takes its lock), and drops the changes that it replaces; gives how many
    // it dropped. The reader.
    size_t add(Read read, const ChangeOf& change);
    // Takes the oldest message (one was added for each take). The main thread.
    Read take();
    // The messages that wait, those dropped included.
    size_t size() const;

private:
    struct Entry {
        Read read;
        std::string document;
    };

    mutable std::mutex m_mutex;
    std::deque<std::shared_ptr<Entry>> m_entries;
    // The changes of each document that wait after the last message that was no change.
    std::unordered_map<std::string, std::deque<std::shared_ptr<Entry>>> m_changes;
};

}  // namespace compiler
