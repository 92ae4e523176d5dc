// compiler::ParsedFile: the value of one parse and the fill of its position tables.
#include "compiler/server/analysis/parsed_file.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <utility>

#include "compiler/compile_profiles.h"
#include "compiler/token.h"
#include "compiler/token_fingerprint.h"
#include "kestro_program_options.h"

namespace compiler {

ParsedFile::ParsedFile(Made, TokenPtr tree, bool complete, ReportEvents reports)
    : m_tree(std::move(tree)), m_complete(complete), m_reports(std::move(reports)) {}

ParseSettings ParseSettings::current() {
    ParseSettings settings;
    settings.compilerProfile = &compiler::compilerProfile();
    settings.platformProfile = &compiler::platformProfile();
    settings.collector = diagnosticCollector();
    settings.permissive = ProgramOptions::permissive();
    settings.legacy = ProgramOptions::legacy();
    if (const ProgramOptions* options = ProgramOptions::instance()) {
        settings.withOptions = true;
        for (uint32_t id = 0; id < ProgramOptions::DiagnosticCount; ++id) {
            settings.diagnosticLevels.push_back(options->diagnostic(ProgramOptions::Diagnostic(id)).level);
            settings.storedLevels.push_back(options->diagLevels[id]);
        }
        settings.diagAll = options->diagAll;
        settings.compilationPermissive = options->compilationPermissive;
        settings.legacyMode = options->legacyMode;
        settings.intrusiveCallStackTracingLevel = options->intrusiveCallStackTracingLevel;
    }
    return settings;
}

uint64_t ParseKey::hashOf(std::string_view text) { return std::hash<std::string_view>()(text); }

bool ParseKey::sameAs(const ParseKey& other) const {
    if (textHash != other.textHash || path != other.path || inProject != other.inProject ||
        startFile != other.startFile || analysed != other.analysed || !settings != !other.settings)
        return false;
    if (settings && settings != other.settings && !(*settings == *other.settings)) return false;
    return text == other.text;
}

std::shared_ptr<const ParsedFile> ParsedFile::make(TokenPtr tree, bool complete, ReportEvents reports,
                                                   FileTokenLine fileTokenLine, std::optional<ParseKey> key) {
    auto made = std::make_shared<ParsedFile>(Made{}, std::move(tree), complete, std::move(reports));
    made->m_key = std::move(key);
    if (complete && made->m_tree) {
        const std::optional<uint32_t> fileLine =
            fileTokenLine == FileTokenLine::StartFile ? std::optional<uint32_t>(1) : std::nullopt;
        PositionIndex::fill(made->m_tree, made->m_significant, made->m_all, fileLine);
    }
#ifdef KESTRO_CHECK_FROZEN
    if (made->m_tree) made->m_digests = tokenTreeDigests(*made->m_tree);
#endif
    return made;
}

ParsedFile::~ParsedFile() { checkUnchanged("as its value was freed"); }

bool ParsedFile::checksUnchanged() {
#ifdef KESTRO_CHECK_FROZEN
    return true;
#else
    return false;
#endif
}

void ParsedFile::checkUnchanged([[maybe_unused]] const char* when) const {
#ifdef KESTRO_CHECK_FROZEN
    if (!m_tree || edited()) return;
    const std::string difference = firstDigestDifference(m_digests, *m_tree);
    if (difference.empty()) return;
    std::fprintf(stderr, "The parse of '%s' was written into after the parse, %s: %s\n", m_tree->fileName().c_str(),
                 when, difference.c_str());
    std::abort();
#endif
}

}  // namespace compiler
