// compiler::DocumentNotifications: what a document shows in the editor after an analysis, its
// diagnostics and its semantic highlighting, sent for the open documents (and the errors of the
// other reported files) at the end of a reparse, and for one document after an edit applied in
// place. Made for the moment of sending over the project's store, reports and analysis. Main
// thread.
#pragma once

#include <cstdint>
#include <string>

namespace compiler {

class Analysis;
class DocumentStore;
class ReportStore;
struct ClientFacts;

struct DocumentNotifications {
    DocumentStore& documents;
    ReportStore& reports;
    const Analysis& analysis;
    const ClientFacts& client;

    // Publishes the reports of one path whose level is at least `minimumLevel` (an empty list
    // for a path without reports); of a path that is not open, none that its method bodies'
    // resolution made (what a fresh analysis shows of a file nothing opened).
    void diagnostics(const std::string& path, int32_t minimumLevel) const;
    // Sends the semantic highlighting of one document (no lines when it is not parsed).
    void highlighting(const std::string& path) const;
    // The notifications of one open document: its diagnostics (when asked for) and, when the
    // client enabled it, its semantic highlighting.
    void document(const std::string& path, bool withDiagnostics) const;
    // The notifications of every open document and, with diagnostics, the errors (level 5 only)
    // of every other file that has an entry in the report store.
    void all(bool withDiagnostics) const;
    // An empty "textDocument/publishDiagnostics" under `uri`: the editor's document of that URI
    // shows no diagnostics any more.
    static void none(const std::string& uri);
};

}  // namespace compiler
