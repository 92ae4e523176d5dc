// An analysis built from source texts the way a reparse builds it, without a server: the texts
// are written to a temporary project folder and stored in a document store as an editor would
// have sent them, the first one is the start file, and the builder parses, models, indexes and
// resolves them. Cursor markers "$0" to "$9" in a text name positions; they are taken out before
// the text is written, and at() gives the 1-based line and UTF-16 column each one stood at.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/temp_dir.h"
#include "compiler/server/analysis/analysis.h"
#include "compiler/server/analysis/analysis_builder.h"
#include "compiler/server/analysis/document_store.h"
#include "compiler/server/report_store.h"
#include "compiler/server/text_markers.h"
#include "compiler/token.h"
#include "compiler/type_library/type_library.h"
#include "kestro_program_options.h"
#include "support/threadpool_manager.h"

namespace testing_support {

class AnalysisFromText {
public:
    using Place = MarkerPlace;

    // `files`: name and text with markers, the start file first; `open`: the names the editor has
    // open (the start file when empty).
    explicit AnalysisFromText(const std::vector<std::pair<std::string, std::string>>& files,
                              std::vector<std::string> open = {})
        : folder("kestro_analysis") {
        reports.install();
        documents.setRoot(folder.path());
        if (open.empty() && !files.empty()) open.push_back(files.front().first);
        for (const auto& [name, marked] : files) {
            const std::string text = takeMarkers(name, marked);
            if (const size_t slash = name.rfind('/'); slash != std::string::npos) folder.make(name.substr(0, slash));
            folder.write(name, text);
            documents.update(path(name), compiler::DocumentStore::EditorText{text});
        }
        for (const std::string& name : open)
            documents.update(path(name), compiler::DocumentStore::Open{compiler::DocumentStore::pathToUri(path(name))});
        current = std::make_shared<compiler::Analysis>(
            [this](const std::string& uri) -> const std::string& { return documents.uriToPath(uri); });
        // As at the start of every reparse: the registry goes back to the engine's own types.
        type_library::TypeLibraryImpl::processLibrary().reset();
        compiler::AnalysisBuilder::Settings settings;
        settings.project.root = folder.path();
        settings.project.rootText = folder.path();
        settings.project.startFile = path(files.front().first);
        settings.project.startFileName = files.front().first;
        // The process's options, as the server gives its own.
        settings.outOfProjectFileLevel = ProgramOptions::instance()->diagOutOfProjectFile().level;
        compiler::AnalysisBuilder::Observer quiet;
        compiler::AnalysisBuilder::build({.settings = settings,
                                          .documents = documents,
                                          .target = *current,
                                          .pool = pool,
                                          .openPaths = documents.openPaths()},
                                         quiet);
    }
    ~AnalysisFromText() {
        current.reset();
        reports.uninstall();
    }
    AnalysisFromText(const AnalysisFromText&) = delete;
    AnalysisFromText& operator=(const AnalysisFromText&) = delete;

    compiler::Analysis& analysis() { return *current; }
    std::string path(const std::string& name) const { return folder.file(name); }
    Place at(const std::string& name, int marker) const {
        const auto found = markers.find({name, marker});
        EXPECT_NE(found, markers.end()) << name << " has no marker $" << marker;
        return found == markers.end() ? Place{} : found->second;
    }
    // Where a token starts, in the same terms.
    static Place placeOf(const compiler::TokenPtr& token) {
        return token ? Place{token->position.line(), token->position.column} : Place{};
    }
    const compiler::ReportStore& diagnostics() const { return reports; }

private:
    std::string takeMarkers(const std::string& name, const std::string& marked) {
        MarkedText taken = testing_support::takeMarkers(marked);
        for (const auto& [marker, place] : taken.markers) markers[{name, marker}] = place;
        return std::move(taken.text);
    }

    support::ThreadPoolManager pool;
    TempDir folder;
    compiler::ReportStore reports;
    compiler::DocumentStore documents;
    std::map<std::pair<std::string, int>, Place> markers;
    std::shared_ptr<compiler::Analysis> current;
};

}  // namespace testing_support
