// compiler::ParsedFile: the value of one parse and the fill of its position tables.
#include "compiler/server/analysis/parsed_file.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

#include "compiler/token.h"
#include "compiler/token_fingerprint.h"

namespace compiler {

ParsedFile::ParsedFile(Made, TokenPtr tree, bool complete, ReportEvents reports)
    : m_tree(std::move(tree)), m_complete(complete), m_reports(std::move(reports)) {}

std::shared_ptr<const ParsedFile> ParsedFile::make(TokenPtr tree, bool complete, ReportEvents reports,
                                                   FileTokenLine fileTokenLine) {
    auto made = std::make_shared<ParsedFile>(Made{}, std::move(tree), complete, std::move(reports));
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
    if (!m_tree || m_edited) return;
    const std::string difference = firstDigestDifference(m_digests, *m_tree);
    if (difference.empty()) return;
    std::fprintf(stderr, "The parse of '%s' was written into after the parse, %s: %s\n", m_tree->fileName().c_str(),
                 when, difference.c_str());
    std::abort();
#endif
}

}  // namespace compiler
