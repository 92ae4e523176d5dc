// compiler::Server: the record file of the conversation with the editor (option `record`). One
// line per event: "v" the format version and the program version, ">" an incoming body, "<" an
// outgoing message, "^" a file text read by a reparse. A single "#" in the file name rotates
// through ten files.
#include "compiler/server/server.h"
#include "core/log_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <fstream>
#include <stdexcept>

#include <boost/filesystem.hpp>

#include "compiler/server/analysis/document_store.h"
#include "compiler/server/analysis/server_log.h"
#include "kestro_program_options.h"
#include "support/file_utils.h"

namespace compiler {

namespace {

KESTRO_LOG_SOURCE(kSource);
constexpr uint32_t kRecordFormatVersion = 2;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The file name of a rotating record: the "#" replaced by the digit after that of the most
// recently modified file of the same pattern, or by 0 when there is none.
std::string rotatedName(const std::string& name) {
    const std::string absolute = fs::FilenameAbsolute(core::String(name), fs::CurrentDirectory()).toStdString();
    const size_t hash = absolute.find('#');
    const std::string prefix = absolute.substr(0, hash);
    const std::string suffix = absolute.substr(hash + 1);
    const boost::filesystem::path directory = boost::filesystem::path(fs::impl_boost::Utf8ToWide(absolute)).parent_path();

    std::time_t latest = 0;
    char digit = 0;
    for (const boost::filesystem::directory_entry& entry : boost::filesystem::directory_iterator(directory)) {
        const std::string candidate = fs::impl_boost::PathToUtf8(entry.path());
        if (!boost::filesystem::is_regular_file(entry.status())) continue;
        if (candidate.size() != absolute.size() || candidate.compare(0, prefix.size(), prefix) != 0 ||
            candidate.compare(candidate.size() - suffix.size(), suffix.size(), suffix) != 0 ||
            !isDigit(candidate[hash]))
            continue;
        const std::time_t modified = boost::filesystem::last_write_time(entry.path());
        if (modified > latest) {
            latest = modified;
            digit = candidate[hash];
        }
    }
    const char next = latest != 0 ? static_cast<char>('0' + (digit - '0' + 1) % 10) : '0';
    return prefix + next + suffix;
}

}  // namespace

bool Server::setupRecording() {
    const std::string& option = ProgramOptions::instance()->record;
    if (option.empty()) return true;
    try {
        const std::string name = option.find('#') == std::string::npos ? option : rotatedName(option);
        // The record holds the user's sources and everything the editor said: only its owner may
        // read it, also when an older record of wider access is overwritten.
        const int descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (descriptor >= 0) {
            ::fchmod(descriptor, S_IRUSR | S_IWUSR);
            ::close(descriptor);
        }
        auto stream = std::make_unique<std::ofstream>(boost::filesystem::path(fs::impl_boost::Utf8ToWide(name)).native(),
                                                      std::ios::out | std::ios::trunc | std::ios::binary);
        if (!*stream) throw std::runtime_error("Cannot open file \"" + name + "\" to record LSP messages.");
        m_channel.startRecording(std::move(stream));
        recordLine(core::String("v\t%1\t%2\n").arg(kRecordFormatVersion).arg(core::String("%1 '%2' %3")
                                                         .arg(ProgramOptions::versionNumber())
                                                         .arg(ProgramOptions::releaseName())
                                                         .arg(ProgramOptions::buildRevision())
                                                         .toString()).toString());
        return true;
    } catch (const std::exception& error) {
        // The text holds a file name, so it is logged as it is, not as a template.
        core::logMessage(core::Log::COMPILER, core::Log::ERROR,
                         core::SourceInfo(kSource, __LINE__, "compiler::Server::setupRecording"), core::SourceInfo(),
                         core::String(error.what()), false);
        return false;
    }
}

void Server::recordLine(const core::String& line) {
    m_channel.record(line);
}

void Server::recordTextsRead(DocumentStore& documents, uint64_t since) {
    if (!m_channel.recording()) return;
    // Recorded in one piece, so that no message's line comes between two texts.
    core::String lines;
    documents.forEachTextReadSince(since, [&](const std::string& path, const std::string& text) {
        lines += core::String("^\t") + core::String(path) + core::String("\t") + core::String(text).cEncode(true) +
                 core::String("\n");
    });
    m_channel.record(lines);
}

}  // namespace compiler
