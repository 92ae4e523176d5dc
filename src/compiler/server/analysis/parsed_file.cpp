// compiler::ParsedFile: the value of one parse and the fill of its position tables.
#include "compiler/server/analysis/parsed_file.h"

#include <optional>
#include <utility>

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
    return made;
}

}  // namespace compiler
