// The walk over the top-level statements for `#include` file names.
#include "compiler/server/analysis/include_links.h"

#include <string>
#include <string_view>
#include <unordered_map>

#include "compiler/object_model/hover_generators.h"
#include "compiler/object_model/object_model.h"
#include "compiler/server/analysis/analysis.h"

namespace compiler {

namespace {

// Looks up the files that many directives include (a start file may include every file of the
// project): by a hash of the paths made once, rather than a walk down the analysis's map each.
class IncludedFiles {
public:
    IncludedFiles(const Analysis& analysis, size_t directives) : m_analysis(analysis) {
        if (directives < kIndexedFrom) return;
        m_index.reserve(analysis.parsedFiles().size());
        for (const auto& [path, file] : analysis.parsedFiles()) m_index.emplace(path, &file);
    }
    // As Analysis::findFile.
    TokenPtr find(const std::string& path) const {
        if (m_index.empty()) return m_analysis.findFile(path);
        const auto found = m_index.find(path);
        return found != m_index.end() ? *found->second : m_analysis.findFile(path);
    }

private:
    static constexpr size_t kIndexedFrom = 256;
    const Analysis& m_analysis;
    std::unordered_map<std::string_view, const TokenPtr*> m_index;
};

}  // namespace

std::vector<IncludeLink> findIncludeLinks(const Analysis& analysis, const TokenPtr& mainBody) {
    // Only bodies and file tokens hold directives (an included file's token follows its
    // directive); statements are not entered.
    std::vector<Token*> directives;
    std::vector<Token*> pending{mainBody.get()};
    while (!pending.empty()) {
        Token* const token = pending.back();
        pending.pop_back();
        if (!token) continue;
        if (token->isKeyword(KeywordId::HashInclude)) {
            directives.push_back(token);
            continue;
        } else if (token != mainBody.get() && token->kind != TokenKind::File && token->kind != TokenKind::Body) {
            continue;
        }
        for (auto child = token->children.rbegin(); child != token->children.rend(); ++child)
            pending.push_back(child->get());
    }
    const IncludedFiles files(analysis, directives.size());
    std::vector<IncludeLink> links;
    links.reserve(directives.size());
    for (const Token* directive : directives) {
        // The build resolved the directive's name to the file it includes.
        const std::string* included = analysis.includedPath(*directive);
        const TokenPtr fileName = included ? ObjectModel::fileNameOf(*directive) : TokenPtr();
        if (!fileName) continue;
        const std::string& path = analysis.pathOfKept(*included);
        if (const TokenPtr file = files.find(path))
            links.push_back({std::make_shared<FilenameHoverGenerator>(fileName, file, path)});
    }
    return links;
}

}  // namespace compiler
