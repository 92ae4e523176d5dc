// A server over string streams with a project written to a temporary folder: the root, the start
// file and the thread pool set up as a reparse needs them, the log captured, and the stored
// reports and written messages read back.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/log_capture.h"
#include "common/temp_dir.h"
#include "compiler/server/analysis/analysis_builder.h"
#include "compiler/server/server.h"
#include "compiler/server/server_test_access.h"
#include "kestro_program_options.h"
#include "support/threadpool_manager.h"

namespace testing_support {

struct StoredReport {
    std::string path;
    int32_t level;
    std::string code;
    std::string message;
    uint64_t line;
    uint64_t column;
};

class ProjectOnDisk : public ::testing::Test {
protected:
    using Access = compiler::ServerTestAccess;

    ProjectOnDisk() : folder("kestro_project") {
        // The project's work runs on the test's pool (the server's own exists only while it runs).
        server.project().tuning().pool = &pool;
        server.connectStreams(&input, &output);
        server.project().setWorkspaceRoot(core::String(folder.path()));
    }

    std::string write(const std::string& name, const std::string& text) {
        folder.make(name.find('/') == std::string::npos ? std::string() : name.substr(0, name.rfind('/')));
        folder.write(name, text);
        return folder.file(name);
    }
    // The "root" setting: the start file, whose folder becomes the project root.
    void setStartFile(const std::string& path) { server.project().setRoot(path); }
    // Parses one file into the server's analysis as a parse task would, and waits for the tasks of
    // its includes: the build, without the model or a constant resolver, of a project that starts
    // there, or of no project and the file as an open document outside it.
    void parse(const std::string& path, bool inProject = true) {
        compiler::AnalysisBuilder::Settings settings = server.project().buildSettings();
        settings.withConstantResolver = false;
        // The level of out-of-project includes as the process's options hold it now (a test sets it).
        settings.outOfProjectFileLevel = ProgramOptions::instance()->diagOutOfProjectFile().level;
        settings.project.startFile = inProject ? path : std::string();
        compiler::AnalysisBuilder::Observer quiet;
        compiler::AnalysisBuilder::build({.settings = settings,
                                          .documents = server.project().documents(),
                                          .target = *server.project().analysis(),
                                          .pool = pool,
                                          .openPaths = inProject ? std::vector<std::string>() : std::vector{path},
                                          .parseOnly = true},
                                         quiet);
    }
    std::vector<StoredReport> reports() {
        std::vector<StoredReport> all;
        server.project().reports().forEachReport({}, [&](const std::string& path, const compiler::Report& report) {
            all.push_back({path, report.level, report.code.toStdString(), report.message.toStdString(),
                           report.location.line, report.location.column});
        });
        return all;
    }
    size_t logged(const std::string& text) const {
        size_t count = 0;
        for (const std::string& line : capture.texts()) count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }
    size_t written(const std::string& text) const {
        const std::string all = output.str();
        size_t count = 0;
        for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++count;
        return count;
    }

    LogCapture capture;
    support::ThreadPoolManager pool;
    TempDir folder;
    std::istringstream input;
    std::ostringstream output;
    compiler::Server server;
};

}  // namespace testing_support
