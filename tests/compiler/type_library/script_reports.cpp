/*
 * Runs one in-memory script through parsing, model building and body resolution, then flattens the
 * captured diagnostics into strings that tests can compare. The option levels and the type library
 * are reached through process-wide accessors, so both are prepared before parsing starts. The
 * capture is also in place by then, and its contents are read only after resolution ends.
 */
#include "script_reports.h"

#include <gtest/gtest.h>

#include "common/diagnostic_capture.h"
#include "common/diagnostic_levels.h"
#include "compiler/code_model/program_bodies.h"
#include "compiler/compiler_errors.h"
#include "compiler/object_model/object_model.h"
#include "compiler/parse_file.h"
#include "compiler/type_library/type_library.h"
#include "support/threadpool_manager.h"

namespace testing_support {

std::vector<std::string> resolveScript(const std::string& script,
                                       std::vector<std::pair<ProgramOptions::Diagnostic, int32_t>> levels,
                                       const compiler::code_model::TokenLinkSink& links) {
    DiagnosticLevels saved({});
    // If an id appears twice in `levels`, the later pair wins.
    for (const auto& [id, level] : levels) ProgramOptions::instance()->diagLevels[id] = level;
    DiagnosticCapture capture;
    type_library::TypeLibraryImpl& library = type_library::TypeLibraryImpl::processLibrary();
    library.reset();
    support::ThreadPoolManager pool;
    compiler::ObjectModel::FileMap files;
    const compiler::TokenPtr root = compiler::parseFile("main.k", script);
    EXPECT_TRUE(root);
    // EXPECT_TRUE records a failure but does not leave the function. The empty result equals that
    // of a script with no reports, so only the failed expectation tells them apart.
    if (!root) return {};
    files.emplace("main.k", root);
    // The model keeps references to its includes (one file includes none), root folder and start file.
    const compiler::IncludeTable includes;
    const std::string rootFolder;
    const std::string startFile = "main.k";
    compiler::ObjectModel model(files, includes, rootFolder, startFile);
    // A fault that ends the build (a class declared twice) has been reported already.
    try {
        // A throw here skips body resolution, yet the reports captured so far are still formatted
        // below.
        model.build();
        compiler::code_model::resolveProgramBodies(&model, links);
    } catch (const compiler::CompilerError&) {
    }
    std::vector<std::string> reports;
    for (const compiler::Diagnostic& report : capture.diagnostics()) {
        std::string text = std::to_string(report.level) + " " + std::to_string(report.location.line) + ":" +
                           std::to_string(report.location.column) + " " + report.message.toStdString();
        for (const auto& [place, note] : report.related) {
            // A place in the rendered library moves whenever a declaration is added: its file only.
            const std::string file = place.file.c_str() ? place.file.c_str() : "";
            // "/a/b/lib.k" becomes "lib.k". Without a slash, npos + 1 wraps to 0 and the whole
            // name is kept.
            const std::string where = file == "main.k" || file.empty()
                                          ? std::to_string(place.line) + ":" + std::to_string(place.column)
                                          : file.substr(file.find_last_of('/') + 1);
            text += " [" + where + " " + note.toStdString() + "]";
        }
        reports.push_back(std::move(text));
    }
    library.reset();
    return reports;
}

}  // namespace testing_support
