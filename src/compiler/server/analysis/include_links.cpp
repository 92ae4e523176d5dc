// The walk over the top-level statements for `#include` file names.
#include "compiler/server/analysis/include_links.h"

#include "compiler/object_model/hover_generators.h"
#include "compiler/object_model/object_model.h"
#include "compiler/server/analysis/analysis.h"

namespace compiler {

std::vector<IncludeLink> findIncludeLinks(const Analysis& analysis, const TokenPtr& mainBody) {
    std::vector<IncludeLink> links;
    // Only bodies and file tokens hold directives (an included file's token follows its
    // directive); statements are not entered.
    std::vector<TokenPtr> pending{mainBody};
    while (!pending.empty()) {
        const TokenPtr token = std::move(pending.back());
        pending.pop_back();
        if (!token) continue;
        if (token->isKeyword(KeywordId::HashInclude)) {
            // The build resolved the directive's name to the file it includes.
            const std::string* included = analysis.includedPath(*token);
            const TokenPtr fileName = ObjectModel::fileNameOf(*token);
            const TokenPtr file = fileName && included ? analysis.findFile(analysis.pathOf(*included)) : TokenPtr();
            if (file) {
                links.push_back({fileName, file,
                                 std::make_shared<FilenameHoverGenerator>(fileName, file, analysis.pathOf(*included))});
            }
            continue;
        } else if (token != mainBody && token->kind != TokenKind::File && token->kind != TokenKind::Body) {
            continue;
        }
        for (auto child = token->children.rbegin(); child != token->children.rend(); ++child) pending.push_back(*child);
    }
    return links;
}

}  // namespace compiler
