// compiler::Project: the project's side of the server as the providers see it: the editor's
// documents and their texts, the analysis of the project with its reports, the settings that
// shape the project, the reparse and the requests that wait for it. The server implements it; its
// providers reach it through their context (provider/context.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compiler/server/server_ids.h"
#include "core/string.h"
#include "core/var.h"

namespace support::JSON {
class Exchange;
}  // namespace support::JSON

namespace compiler {

class Analysis;
class DocumentStore;
class ReportStore;

// How much of the analysis a feature needs resolved before it reads it.
enum class Resolution {
    // As the reparse and the documents opened since left it: the open documents' bodies.
    AsIs,
    // Every file's bodies (references and highlights list the uses in every file).
    EveryFile,
};

// The deferred part of a request that needs the parsed project: built by its provider with a copy
// of the request's parameters, then owned uniquely by whoever holds the waiting request.
class MessageProcessor {
public:
    MessageProcessor() = default;
    MessageProcessor(const MessageProcessor&) = delete;
    MessageProcessor& operator=(const MessageProcessor&) = delete;
    virtual ~MessageProcessor() = default;

    // Computes the answer and stores it in the exchange (the one the provider received, moved).
    virtual void run(support::JSON::Exchange& exchange) = 0;
};

class Project {
public:
    // One change of a document's text: the whole text, or a range (0-based lines, UTF-16
    // characters) replaced by a text.
    struct DocumentChange {
        bool ranged = false;
        uint32_t startLine = 0, startCharacter = 0, endLine = 0, endCharacter = 0;
        std::string text;
    };

    virtual ~Project() = default;

    // ---- documents ----
    // The project root as its UTF-8 text: the folder of the start file, or the workspace folder
    // before the first "root" setting; empty while the editor named neither. Main thread.
    virtual const std::string& projectRootText() const = 0;
    // The editor opened the document of `uri` with its text, changed it (every change in order),
    // the version the editor gave the result with either, closed it, or saved it: the server keeps
    // the texts and versions, edits the analysis in place or schedules a reparse. The library
    // document is the server's own text: none of these touch it. Main thread.
    virtual void openDocument(const std::string& uri, const std::string& text, std::optional<int32_t> version) = 0;
    virtual void changeDocument(const std::string& uri, const std::vector<DocumentChange>& changes,
                                std::optional<int32_t> version) = 0;
    virtual void closeDocument(const std::string& uri) = 0;
    virtual void documentSaved(const std::string& uri) = 0;
    // The editor's documents: their texts, open marks and URIs, URI to path and back. The store
    // takes its own lock in each call and hands none out.
    virtual DocumentStore& documents() = 0;
    // The client watches no files for the server (it declared no watcher, or refused the one
    // registered): the server checks the files it read from disk itself, at each open, close or
    // save of a document and every second while it is idle, and reparses when one changed. Main
    // thread.
    virtual void watchFilesInServer() = 0;
    // The client declared a watcher, which the server registers: until the client's first report
    // of a file of the project shows that the watcher works, the server checks the files as for a
    // client that watches none (a client may declare a watcher and never report). Main thread.
    virtual void watchFilesUntilClientReports() = 0;
    // The client reported a change of the file `path` (its watcher works): the server's own checks
    // that waited for it end, when the path is one of the project's. Main thread.
    virtual void clientReportedFile(const std::string& path) = 0;

    // ---- settings ----
    // Applies the "kestro" settings section ("simulate", "root"); when anything changed, asks the
    // editor to refresh its semantic tokens and schedules a reparse. A value that is not a map is
    // ignored. Main thread.
    virtual void applySettings(const core::Var& settings) = 0;
    // The workspace folder that "initialize" named (UTF-8 path text): the project root until the
    // first "root" setting; the start file and the file list stay as they are. Main thread.
    virtual void setWorkspaceRoot(const core::String& root) = 0;

    // ---- the analysis ----
    // The current analysis, resolved as far as `resolution` asks first. Main thread; the reference
    // stays valid until the next reparse or in-place change, so a feature reads it at once.
    virtual const Analysis& analysis(Resolution resolution = Resolution::AsIs) = 0;
    // Every compiler report by document path (the store locks itself in each call).
    virtual const ReportStore& reports() const = 0;

    // ---- scheduling and waiting ----
    // Runs the processor now when the project is parsed (the caller keeps both); otherwise moves
    // the exchange and the processor into the waiting list, to run after the reparse in arrival
    // order. Requests only; main thread.
    virtual void whenParsed(support::JSON::Exchange& exchange, std::unique_ptr<MessageProcessor> processor) = 0;
    // Makes the analysis current at once (no cooldown, no progress request) unless it is; false
    // once the server is to stop its work (shutdown), whether the analysis is current or not:
    // then nothing may be made from it.
    virtual bool ensureParsed() = 0;
    // Runs `change` with the project and the reports held still; schedules a reparse when it
    // returns true. Main thread.
    virtual void changeProject(const std::function<bool()>& change) = 0;
    // Answers every waiting request whose id the client wrote as the JSON text `writtenId` -32800
    // "Cancelled by client": a cancel names its request as the client wrote the request's id. An
    // id that is not waiting changes nothing.
    virtual void cancelWaitingRequest(const core::String& writtenId) = 0;
};

}  // namespace compiler
